#include "platform/qt/surface.h"

#include "platform/qt/backend.h"

namespace forms::detail {

Surface::Surface(QWidget& widget, Colour clearColour) : m_widget(&widget), m_clearColour(clearColour)
{
    FitWidget();
}

void Surface::FitWidget()
{
    if (!m_widget)
        return;
    const QSize size = m_widget->size().expandedTo(QSize(1, 1));
    if (m_size == size)
        return;
    m_size = size;
    if (m_image.isNull())
        return; // still only a colour
    QImage next(size, QImage::Format_RGB32);
    next.fill(ToQColor(m_clearColour));
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), m_image);
    p.end();
    m_image = std::move(next);
}

void Surface::Clear(Colour colour)
{
    // A pass over a possibly screen-sized image: none when it is only a
    // colour, or already clear in this one.
    if (!m_image.isNull() && !(m_clean && m_clearColour == colour))
        m_image.fill(ToQColor(colour));
    m_clean = true;
    m_clearColour = colour;
    ScheduleRepaint();
}

bool Surface::Reaches(const QRect& target) const
{
    const QRect inside = target & (m_widget ? m_widget->rect() : QRect());
    return !inside.isEmpty() && (!m_clip || m_clip->intersects(inside));
}

void Surface::ShowOn(QPainter& painter) const
{
    if (m_image.isNull())
        painter.fillRect(m_widget ? m_widget->rect() : QRect(), ToQColor(m_clearColour));
    else
        painter.drawImage(QPoint(0, 0), m_image); // nearest pixel: no smoothing is asked for
}

QImage& Surface::DrawOn()
{
    if (m_image.isNull()) {
        m_image = QImage(m_size, QImage::Format_RGB32);
        m_image.fill(ToQColor(m_clearColour));
    }
    m_clean = false;
    return m_image;
}

void Surface::ScheduleRepaint()
{
    if (m_widget)
        m_widget->update();
}

Surface::Painter::Painter(Surface& surface) : QPainter(&surface.DrawOn()), m_surface(surface)
{
    if (surface.m_clip)
        setClipRegion(*surface.m_clip);
}

Surface::Painter::~Painter()
{
    end();
    m_surface.ScheduleRepaint();
}

} // namespace forms::detail
