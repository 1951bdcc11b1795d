#include "platform/qt/window_backend.h"

#include "platform/qt/backend.h"

#include <QEventLoop>

namespace forms::detail {

WindowBackend::WindowBackend(DrawingWindow& owner, Form* form, QWidget* parentWidget, Qt::WindowFlags flags)
    : m_owner(owner),
      m_form(form),
      m_widget(new SurfaceWidget(*this, parentWidget, flags)),
      m_surface(*m_widget, owner.m_drawing.backColor),
      m_handles(Table().AddWindow(*this))
{
    DropConfigureEchoes();
}

WindowBackend::~WindowBackend()
{
    Table().RemoveWindow(m_handles.hwnd);
    if (m_modalLoop)
        m_modalLoop->quit();
    if (m_widget) {
        m_widget->Detach();
        HideWidget();
        // Later: the widget may be in the middle of one of its own events.
        m_widget->deleteLater();
    }
}

QPoint WindowBackend::Position() const
{
    return m_widget->pos() - NativeOffset();
}

QSize WindowBackend::Size() const
{
    return m_cut ? m_size : m_widget->size();
}

QRect WindowBackend::FrameGeometry() const
{
    if (m_cut)
        return QRect(Position(), m_size); // borderless
    return m_form ? m_widget->frameGeometry() : m_widget->geometry();
}

void WindowBackend::Move(QPoint at)
{
    m_widget->move(at + NativeOffset());
}

void WindowBackend::Resize(QSize size)
{
    if (m_cut)
        m_size = size;
    else
        m_widget->resize(size);
    if (Table().WindowRegion(m_handles.hwnd))
        ApplyShape(); // the part the region covers may have changed
    m_surface.Resize(size);
}

void WindowBackend::WidgetResized()
{
    if (!m_cut)
        m_surface.Resize(m_widget->size());
}

bool WindowBackend::MayCut() const
{
    // Controls are placed in the window's own coordinates, so a window with
    // any keeps its whole size; a frame would be the window manager's to cut.
    return m_form && m_widget->isWindow() && (m_widget->windowFlags() & Qt::FramelessWindowHint) &&
           !m_widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void WindowBackend::HideWidget()
{
    if (!m_widget)
        return;
    x11::WindowGoing(*m_widget);
    m_widget->hide();
}

bool WindowBackend::ShapeShowsAnything() const
{
    const QRegion* shape = Table().WindowRegion(m_handles.hwnd);
    return !shape || !m_widget || !shape->intersected(QRect(QPoint(), Size())).isEmpty();
}

void WindowBackend::ApplyShape()
{
    if (!m_widget)
        return;
    const QPoint at = Position();
    const QSize size = Size();
    const QRegion* shape = Table().WindowRegion(m_handles.hwnd);
    m_cut.reset();
    if (shape && MayCut()) {
        // Only where it saves something: a window its region mostly fills
        // (the car, a balloon) keeps its own size and place on the server.
        const QRect box = shape->intersected(QRect(QPoint(), size)).boundingRect();
        if (2LL * box.width() * box.height() < 1LL * size.width() * size.height())
            m_cut = box.isEmpty() ? QRect(0, 0, 1, 1) : box; // nothing to see: one pixel, masked away
    }
    m_size = size;
    const QRect native = m_cut.value_or(QRect(QPoint(), size));
    if (m_widget->size() != native.size())
        m_widget->resize(native.size());
    if (m_widget->pos() != at + native.topLeft())
        m_widget->move(at + native.topLeft());
    if (!shape)
        m_widget->clearMask();
    else if (!ShapeShowsAnything())
        // An empty mask means "no mask" to the toolkit; a window with an empty
        // region must show nothing and take no clicks instead.
        m_widget->setMask(QRegion(-1, -1, 1, 1));
    else
        m_widget->setMask(shape->translated(-native.topLeft()));
}

} // namespace forms::detail
