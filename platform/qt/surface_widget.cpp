// The widget of a window: its paint event (the drawing through the window's
// shape, then the controls, then a picture box's border), and the presses,
// close requests, Return key and resizes it hands to its window.
#include "platform/qt/surface_widget.h"

#include "platform/qt/convert.h"
#include "platform/qt/widget_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace forms::backend {

namespace {

// The controls' painter (core/controls_overlay.h) on the widget's painter.
struct ControlsPainter {
    QPainter& p;

    void DrawImage(Point at, const QImage& image) { p.drawImage(QPointF(at.x, at.y), image); }
    void FillRect(const Rect& area, Colour colour) { p.fillRect(QRectF(ToQRect(area)), ToQColor(colour)); }
    void DrawLine(Point from, Point to, Colour colour, int width)
    {
        QPen pen(ToQColor(colour));
        pen.setWidth(width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    }
    void DrawLabel(const Rect& where, const QImage& text) { p.drawImage(QPointF(where.x, where.y), text); }
    void DrawBorder(Size client, Colour colour)
    {
        p.setPen(ToQColor(colour));
        p.drawRect(QRect(QPoint(), ToQSize(client)).adjusted(0, 0, -1, -1));
    }
};

} // namespace

SurfaceWidget::SurfaceWidget(WidgetWindow& window, QWidget* parent, Qt::WindowFlags flags, bool translucent)
    : QWidget(parent, flags), m_window(&window)
{
    // Before the native window exists: the toolkit picks a 32-bit visual for it.
    if (translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

bool SurfaceWidget::event(QEvent* event)
{
    // A window is made when first shown, and anew when the toolkit replaces it.
    if (m_window && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) && isWindow())
        m_window->NativeWindowMade();
    const bool shown = event->type() == QEvent::Show && isWindow();
    const bool handled = QWidget::event(event);
    // Mapped by the server when it gets to it: DoEvents waits for that.
    if (shown && m_window)
        m_window->Events().Shown();
    return handled;
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_window) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), testAttribute(Qt::WA_TranslucentBackground) ? Qt::transparent : Qt::black);
        return;
    }
    // Everything below is in the window's own forms pixels, of which the
    // native window may hold only a part.
    const QPoint offset = m_window->NativeOffset();
    p.translate(-offset);
    // Only what the window shows.
    QRegion visible = event->region().translated(offset);
    if (const std::optional<QRegion>& shape = m_window->Shape())
        visible &= *shape;
    if (m_window->CutByAlpha()) {
        // Whole pixels, no blending: alpha 0 outside the shape, what was drawn inside.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region().translated(offset).subtracted(visible))
            p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (visible.isEmpty())
        return;
    p.setClipRegion(visible);
    m_window->Image().ShowOn(p);
    ControlsPainter painter { p };
    m_controls.PaintOver(painter, FromQSize(m_window->ClientQSize()));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    // A picture box's press is its form's: ignored here, the toolkit hands
    // it to the form's widget, at the form's coordinates.
    if (!m_window || !m_window->IsForm())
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
    const QPointF at = event->position() + QPointF(m_window->NativeOffset());
    // The window may go inside: nothing of it is touched after.
    m_window->Events().Pressed(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void SurfaceWidget::closeEvent(QCloseEvent* event)
{
    // The layer decides; the window goes only when the layer destroys it.
    event->ignore();
    if (m_window && m_window->IsForm())
        m_window->Events().CloseRequested();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_window && m_defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_window)
        m_window->WidgetResized();
}

} // namespace forms::backend
