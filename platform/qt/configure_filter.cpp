// Moves without round trips. A move of one of our windows is known to the
// toolkit the moment it is made (QWidget::move sets the geometry and sends the
// move event at once); the server's ConfigureNotify that follows only repeats
// it. Yet the toolkit answers every such event with four synchronous round
// trips: it asks the server where the window is, and marks its frame margins
// stale, which the widget then measures again at once. A rolling car moves
// twenty times a second, so those echoes are dropped: an event that tells the
// toolkit exactly the geometry it already has changes nothing it keeps. Any
// other configure event (a window manager's placement, a frame, a new size)
// goes through as before.
#include "platform/qt/x11.h"
#include "platform/qt/widget_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <unordered_map>

namespace forms::backend {

namespace {

const QWindow* WindowOfOurs(xcb_window_t xid)
{
    for (const WidgetWindow* w : WidgetWindow::Live()) {
        const QWidget* widget = w->Widget();
        if (widget && widget->isWindow() && widget->internalWinId() == xid)
            return widget->windowHandle();
    }
    return nullptr;
}

class ConfigureEchoFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        if (generic->response_type == XCB_DESTROY_NOTIFY) {
            m_passedSize.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(generic)->window);
            return false;
        }
        // Only the server's own events: a window manager's synthetic one
        // carries a position the toolkit must hear.
        if (generic->response_type != XCB_CONFIGURE_NOTIFY)
            return false;
        const auto& event = *reinterpret_cast<const xcb_configure_notify_event_t*>(generic);
        if (event.event != event.window)
            return false; // a parent's view of it
        const QWindow* window = WindowOfOurs(event.window);
        if (!window)
            return false;
        // A new size goes through, so the toolkit's own record of the last
        // size it heard (it repaints a window that shrank) stays true.
        const QSize size(event.width, event.height);
        const auto passed = m_passedSize.find(event.window);
        if (passed == m_passedSize.end() || passed->second != size) {
            m_passedSize[event.window] = size;
            return false;
        }
        // In the server's pixels: the scale factor is whole.
        const QRect known = window->geometry();
        const auto ratio = static_cast<int>(std::lround(window->devicePixelRatio()));
        return QRect(event.x, event.y, event.width, event.height) ==
               QRect(known.topLeft() * ratio, known.size() * ratio);
    }

private:
    std::unordered_map<xcb_window_t, QSize> m_passedSize;
};

} // namespace

void DropConfigureEchoes()
{
    static ConfigureEchoFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ConfigureEchoFilter; // lives as long as the application
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace forms::backend
