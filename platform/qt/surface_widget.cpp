#include "platform/qt/surface_widget.h"

#include "platform/qt/backend.h"
#include "platform/qt/window_backend.h"

#include <algorithm>

#include <QCloseEvent>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace forms::detail {

SurfaceWidget::SurfaceWidget(WindowBackend& backend, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_backend(&backend)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_backend) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // Everything below is in the window's own forms pixels, of which the
    // native window may hold only a part.
    const QPoint offset = m_backend->NativeOffset();
    p.translate(-offset);
    // Only what the window shows.
    QRegion visible = event->region().translated(offset);
    if (const QRegion* shape = Table().WindowRegion(m_backend->Hwnd()))
        visible &= *shape;
    if (visible.isEmpty())
        return;
    p.setClipRegion(visible);
    m_backend->Drawing().ShowOn(p);
    for (const Image& img : m_images)
        p.drawImage(img.at, img.image);
    for (const Line& line : m_lines) {
        // A straight line covers whole pixels: its row (column) and, for a
        // wider pen, the ones below (right of) it, ends included.
        if (line.from.y() == line.to.y() || line.from.x() == line.to.x()) {
            const QPointF a(std::min(line.from.x(), line.to.x()), std::min(line.from.y(), line.to.y()));
            const QPointF b(std::max(line.from.x(), line.to.x()), std::max(line.from.y(), line.to.y()));
            const bool across = line.from.y() == line.to.y();
            p.fillRect(QRectF(a, b + (across ? QPointF(1, line.width) : QPointF(line.width, 1))), line.colour);
            continue;
        }
        QPen pen(line.colour);
        pen.setWidth(line.width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(line.from, line.to);
    }
    if (!m_backend->OwnerForm()) {
        auto& box = static_cast<PictureBox&>(m_backend->Owner());
        if (box.BorderStyle() == 1) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(QRect(QPoint(), m_backend->Size()).adjusted(0, 0, -1, -1));
        }
    }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    Form* form = m_backend ? m_backend->OwnerForm() : nullptr;
    if (!form)
        return QWidget::mousePressEvent(event);
    m_pressOffset = event->position().toPoint();
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton: button = vbLeftButton; break;
    case Qt::RightButton: button = vbRightButton; break;
    case Qt::MiddleButton: button = vbMiddleButton; break;
    default: return;
    }
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    const float tpp = Current().twipsPerPixel;
    const QPointF at = event->position() + QPointF(m_backend->NativeOffset());
    const float x = static_cast<float>(at.x()) * tpp;
    const float y = static_cast<float>(at.y()) * tpp;
    RunEvent([&] { form->MouseDown(button, shift, x, y); });
}

void SurfaceWidget::closeEvent(QCloseEvent* event)
{
    // The form decides in QueryUnload; the window goes only through Unload.
    event->ignore();
    if (Form* form = m_backend ? m_backend->OwnerForm() : nullptr)
        RequestUnload(*form, UnloadMode::FormControlMenu);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_backend && m_defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_backend)
        m_backend->WidgetResized();
}

} // namespace forms::detail
