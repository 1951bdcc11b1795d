// The move loop: an application-wide event filter that moves the window to
// each pointer position, swallows presses, and ends the nested loop at the
// release (or when the window goes).
#include "platform/qt/move_loop.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace forms::backend {

void MoveLoop::Run()
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    qApp->installEventFilter(this);
    m_window->grabMouse();
    m_loop.exec();
    qApp->removeEventFilter(this);
    if (m_window)
        m_window->releaseMouse();
}

bool MoveLoop::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_window)
            m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
        return true;
    case QEvent::MouseButtonRelease:
        if (m_window)
            m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
        m_loop.quit();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        if (!m_window)
            m_loop.quit();
        return false;
    }
}

} // namespace forms::backend
