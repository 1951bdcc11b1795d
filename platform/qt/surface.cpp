/*
 * Keeps a window's drawing as an image of only the part drawn on so far, with the clear colour
 * standing for the rest. m_drawn is the place of m_image in the window, and the two change
 * together. A Painter has Cover grow the image to its reach, draws in window coordinates and
 * schedules a repaint when it ends; ShowOn then puts colour and image on the widget.
 */
#include "platform/qt/surface.h"

#include "platform/qt/backend.h"

namespace forms::detail {

Surface::Surface(QWidget& widget, Colour clearColour)
    : m_widget(&widget), m_size(widget.size()), m_clearColour(clearColour)
{
}

void Surface::Resize(QSize size)
{
    m_size = size;
    const QRect kept = m_drawn & QRect(QPoint(), size);
    if (kept == m_drawn)
        return;
    if (kept.isEmpty()) {
        m_image = QImage();
        m_drawn = QRect();
        return;
    }
    // The copy is in image coordinates: with 50 x 50 drawn at (10, 10) and a new size of 40 x 40,
    // the 30 x 30 at the image's own corner stays.
    m_image = m_image.copy(kept.translated(-m_drawn.topLeft()));
    m_drawn = kept;
}

void Surface::Clear(Colour colour)
{
    m_image = QImage();
    m_drawn = QRect();
    m_clearColour = colour;
    ScheduleRepaint();
}

bool Surface::Reaches(const QRect& target) const
{
    const QRect inside = target & QRect(QPoint(), m_size);
    // Tests the clip's real region, so a target in a gap between its rectangles does not count.
    return !inside.isEmpty() && (!m_clip || m_clip->intersects(inside));
}

void Surface::ShowOn(QPainter& painter) const
{
    const QRect shown = painter.clipBoundingRect().toAlignedRect() & QRect(QPoint(), m_size);
    if (!m_drawn.contains(shown))
        painter.fillRect(shown, ToQColor(m_clearColour));
    if (!m_image.isNull())
        painter.drawImage(m_drawn.topLeft(), m_image); // nearest pixel: no smoothing is asked for
}

QImage& Surface::Cover(const QRect& reach)
{
    QRect wanted = reach & QRect(QPoint(), m_size);
    if (m_clip)
        wanted &= m_clip->boundingRect();
    if (wanted.isEmpty() || m_drawn.contains(wanted))
        return m_image.isNull() ? m_nowhere : m_image;
    // The union may take in pixels nobody drew: 10 x 10 at (0, 0) and at (20, 0) make 30 x 10, and
    // the gap gets the clear colour.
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

void Surface::ScheduleRepaint()
{
    if (m_widget)
        m_widget->update();
}

Surface::Painter::Painter(Surface& surface, const QRect& reach) : m_surface(surface)
{
    QImage& target = surface.Cover(reach);
    if (target.isNull())
        target = QImage(1, 1, QImage::Format_RGB32); // m_nowhere, made once
    // Cover may replace m_image, so one Painter must end before the next begins on the same
    // surface.
    begin(&target);
    if (&target != &surface.m_image)
        return; // reaches no pixel of the window: whatever it draws is thrown away
    // With m_drawn at (20, 10), a point drawn at (25, 10) lands on image pixel (5, 0). The clip is
    // set after this because it is in window coordinates too.
    translate(-surface.m_drawn.topLeft());
    if (surface.m_clip)
        setClipRegion(*surface.m_clip);
}

Surface::Painter::~Painter()
{
    end();
    m_surface.ScheduleRepaint();
}

} // namespace forms::detail
