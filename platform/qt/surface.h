// The drawing of one window: what the drawing calls change and the paint
// event shows.
//
// The backing image has the window's size in forms pixels, at a device pixel
// ratio of 1 whatever the screen's: the paint event enlarges it by the whole
// scale factor without smoothing, so every forms pixel of the drawing, text
// included, is a square block of whole device pixels. A drawing that holds
// nothing but its clear colour is kept as that colour alone (no image) until
// something is drawn: a screen-wide lane costs nothing until a car parks.
// Drawing goes only through a Painter, which honours the selected clip and
// schedules the window's repaint when it ends.
#pragma once

#include "platform/forms.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace forms::detail {

class Surface {
public:
    Surface(QWidget& widget, Colour clearColour);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Follows the widget's size: the drawing stays at the top-left corner,
    // what is new has the clear colour.
    void FitWidget();
    // Everything to one colour; cheap when already clear in it.
    void Clear(Colour colour);

    // Limits every later drawing (forms pixels); none: the whole window.
    void SetClip(std::optional<QRegion> clip) { m_clip = std::move(clip); }
    const std::optional<QRegion>& Clip() const { return m_clip; }
    // Whether a drawing at `target` (forms pixels) would change anything.
    bool Reaches(const QRect& target) const;

    // In the widget's paint event, with the painter already clipped.
    void ShowOn(QPainter& painter) const;

    class Painter : public QPainter {
    public:
        explicit Painter(Surface& surface);
        ~Painter();
        Painter(const Painter&) = delete;
        Painter& operator=(const Painter&) = delete;

    private:
        Surface& m_surface;
    };

private:
    QImage& DrawOn(); // the image, made real if it was only a colour
    void ScheduleRepaint();

    QPointer<QWidget> m_widget;
    QImage m_image;
    QSize m_size; // forms pixels
    bool m_clean { true }; // nothing drawn since it was cleared to m_clearColour
    Colour m_clearColour;
    std::optional<QRegion> m_clip;
};

} // namespace forms::detail
