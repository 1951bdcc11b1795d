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
    return !shape || !m_widget || !shape->intersected(m_widget->rect()).isEmpty();
}

void WindowBackend::ApplyShape()
{
    if (!m_widget)
        return;
    if (!Table().WindowRegion(m_handles.hwnd))
        m_widget->clearMask();
    else if (!ShapeShowsAnything())
        // An empty mask means "no mask" to the toolkit; a window with an empty
        // region must show nothing and take no clicks instead.
        m_widget->setMask(QRegion(-1, -1, 1, 1));
    else
        m_widget->setMask(*Table().WindowRegion(m_handles.hwnd));
}

} // namespace forms::detail
