// A window's drawing on Qt: the image over what was drawn, its Painter, and
// each drawing call of platform/backend.h's Surface as the QPainter calls
// that make it.
#include "platform/qt/image_surface.h"

#include "platform/qt/convert.h"
#include "platform/qt/fonts.h"
#include "platform/qt/pictures.h"
#include "platform/qt/region.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace forms::backend {

// Lives for one drawing call: the constructor grows the image to the reach and starts painting on
// it, and the destructor ends the painting before it asks for the repaint.
class ImageSurface::Painter : public QPainter {
public:
    Painter(ImageSurface& surface, const QRect& reach) : m_surface(surface)
    {
        // Cover may replace m_image and move m_drawn, so it runs before begin and before translate
        // reads the corner.
        QImage& target = surface.Cover(reach);
        if (target.isNull())
            target = QImage(1, 1, QImage::Format_RGB32); // m_nowhere, made once
        begin(&target);
        if (&target != &surface.m_image)
            return; // reaches no pixel of the window: whatever it draws is thrown away
        // With m_drawn at (40, 10), window pixel (45, 12) lands on image pixel (5, 2). The clip is
        // set after the shift, so it too is taken in window coordinates.
        translate(-surface.m_drawn.topLeft());
        if (surface.m_clip)
            setClipRegion(*surface.m_clip);
    }
    ~Painter()
    {
        end();
        m_surface.ScheduleRepaint();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

private:
    ImageSurface& m_surface;
};

ImageSurface::ImageSurface(QWidget& widget, Colour clearColour)
    : m_widget(&widget), m_size(widget.size()), m_clearColour(clearColour)
{
}

void ImageSurface::Resize(QSize size)
{
    m_size = size;
    const QRect kept = m_drawn & QRect(QPoint(), size);
    // Growing the window, or cutting off only undrawn parts, leaves the image as it is.
    if (kept == m_drawn)
        return;
    if (kept.isEmpty()) {
        m_image = QImage();
        m_drawn = QRect();
        return;
    }
    // A 100 x 20 image at (50, 0) in a window cut to 80 x 60 keeps its left 30 x 20 pixels.
    m_image = m_image.copy(kept.translated(-m_drawn.topLeft()));
    m_drawn = kept;
}

void ImageSurface::ShowOn(QPainter& painter) const
{
    const QRect shown = painter.clipBoundingRect().toAlignedRect() & QRect(QPoint(), m_size);
    // The image is opaque and has the clear colour in its own gaps, so the fill is needed only
    // when the clip reaches past it.
    if (!m_drawn.contains(shown))
        painter.fillRect(shown, ToQColor(m_clearColour));
    if (!m_image.isNull())
        painter.drawImage(m_drawn.topLeft(), m_image); // nearest pixel: no smoothing is asked for
}

void ImageSurface::Clear(Colour colour)
{
    // Dropping the image is the whole clear: the selected clip is not consulted, and Cover fills
    // later images with the new colour.
    m_image = QImage();
    m_drawn = QRect();
    m_clearColour = colour;
    ScheduleRepaint();
}

void ImageSurface::SetClip(const Region* clip)
{
    if (clip)
        m_clip = clip->region; // a copy: the caller keeps its region
    else
        m_clip.reset();
}

bool ImageSurface::Reaches(const Rect& target) const
{
    // Tests the clip's exact shape, where Cover goes by its bounding box.
    const QRect inside = ToQRect(target) & QRect(QPoint(), m_size);
    return !inside.isEmpty() && (!m_clip || m_clip->intersects(inside));
}

void ImageSurface::FillRect(const Rect& area, Colour colour)
{
    const QRect rect = ToQRect(area);
    Painter p(*this, rect);
    p.fillRect(rect, ToQColor(colour));
}

void ImageSurface::DrawLine(Point from, Point to, Colour colour)
{
    const QPoint a = ToQPoint(from), b = ToQPoint(to);
    // The ends may come in either order, and the margin keeps both inside the reach: (10, 5) to
    // (4, 5) covers at least x 4 to 10.
    Painter p(*this, QRect(a, b).normalized().adjusted(-1, -1, 1, 1));
    p.setPen(QPen(ToQColor(colour), 1));
    p.drawLine(a, b);
}

void ImageSurface::DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour)
{
    const QFont qfont = ToQFont(font);
    const QFontMetrics metrics(qfont);
    const QString shown = QString::fromStdString(text);
    const QPoint cell = ToQPoint(at);
    // The caller gives the cell's top-left corner, but drawText wants the baseline: y 30 with an
    // ascent of 12 draws at 42.
    const QPoint baseline(cell.x(), cell.y() + metrics.ascent());
    // Glyphs may overhang their cell, by less than a line height.
    const int overhang = metrics.height();
    const QRect reach = (metrics.boundingRect(shown).translated(baseline) |
                         QRect(cell, QSize(metrics.horizontalAdvance(shown), metrics.height())))
                            .adjusted(-overhang, -overhang, overhang, overhang);
    Painter p(*this, reach);
    p.setFont(qfont);
    p.setPen(ToQColor(colour));
    p.drawText(baseline, shown);
}

void ImageSurface::DrawPicture(Point at, const Picture& picture, bool opaque)
{
    const QImage& image = ImageOf(picture);
    const QRect target(ToQPoint(at), image.size());
    Painter p(*this, target);
    // Source replaces the pixels below instead of blending with them by the picture's alpha.
    if (opaque)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.topLeft(), image);
}

void ImageSurface::FillRegion(const Region& region, Colour colour)
{
    Painter p(*this, region.region.boundingRect());
    for (const QRect& rect : region.region)
        p.fillRect(rect, ToQColor(colour));
}

// Keeps m_image exactly the size of m_drawn, and both change together. A reach that is empty after
// clipping, or already held, costs no copy.
QImage& ImageSurface::Cover(const QRect& reach)
{
    QRect wanted = reach & QRect(QPoint(), m_size);
    if (m_clip)
        wanted &= m_clip->boundingRect();
    if (wanted.isEmpty() || m_drawn.contains(wanted))
        return m_image.isNull() ? m_nowhere : m_image;
    // The union also takes in the gap between old and new: 10 x 10 at (30, 0) joined by 10 x 10 at
    // (10, 0) makes 30 x 10 at (10, 0), and the old pixels go to x 20 in it.
    const QRect grown = m_drawn.isEmpty() ? wanted : m_drawn.united(wanted);
    QImage next(grown.size(), QImage::Format_RGB32);
    next.fill(ToQColor(m_clearColour));
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(m_drawn.topLeft() - grown.topLeft(), m_image);
    }
    m_image = std::move(next);
    m_drawn = grown;
    return m_image;
}

void ImageSurface::ScheduleRepaint()
{
    // The pointer turns null when the widget is deleted, so drawing may outlast it. Qt merges
    // repeated updates into one paint event.
    if (m_widget)
        m_widget->update();
}

} // namespace forms::backend
