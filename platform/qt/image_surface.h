// A window's drawing on Qt (platform/backend.h's Surface): what the drawing
// calls change and the paint event shows.
//
// The drawing is the window's size in forms pixels, but only the part that
// has been drawn since the last clear is held: one image over the bounding
// box of what was drawn, grown as drawing reaches further, and the clear
// colour everywhere else. A screen-wide lane thus holds what its cars cover.
// The image has a device pixel ratio of 1 whatever the screen's: the paint
// event enlarges it by the whole scale factor without smoothing, so every
// forms pixel of the drawing, text included, is a square block of whole
// device pixels. Drawing goes only through a Painter, which honours the
// selected clip and schedules the window's repaint when it ends.
#pragma once

#include "platform/backend.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

class QPainter;

namespace forms::backend {

class ImageSurface final : public Surface {
public:
    ImageSurface(QWidget& widget, Colour clearColour);
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // The window's new size (forms pixels): the drawing stays at the top-left
    // corner, what is new has the clear colour.
    void Resize(QSize size);
    // In the widget's paint event, with the painter in forms pixels of the
    // window and already clipped.
    void ShowOn(QPainter& painter) const;

    void Clear(Colour colour) override;
    void SetClip(const Region* clip) override;
    bool Reaches(const Rect& target) const override;
    void FillRect(const Rect& area, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour) override;
    void DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour) override;
    void DrawPicture(Point at, const Picture& picture, bool opaque) override;
    void FillRegion(const Region& region, Colour colour) override;

private:
    // Draws in forms pixels of the window; `reach` holds every pixel the
    // drawing may change (what lies outside it may be lost).
    class Painter;

    QImage& Cover(const QRect& reach); // the image, grown to hold `reach`
    void ScheduleRepaint();

    QPointer<QWidget> m_widget;
    QSize m_size; // forms pixels
    QImage m_image; // null when nothing is drawn
    QRect m_drawn; // where m_image lies in the window; empty when nothing is drawn
    QImage m_nowhere; // the target of a drawing that reaches no pixel
    Colour m_clearColour;
    std::optional<QRegion> m_clip;
};

} // namespace forms::backend
