// Close requests from a window manager (WM_DELETE_WINDOW) reach their
// window's events even while a modal loop would keep them from the
// toolkit's own handling.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/delete_window.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <optional>

namespace forms::backend::x11 {

namespace {

class DeleteRequests final : public QAbstractNativeEventFilter {
public:
    explicit DeleteRequests(xcb_connection_t* c)
        : m_protocol(c)
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const std::optional<xcb_window_t> asked =
            m_protocol.AskedToClose(static_cast<const xcb_generic_event_t*>(message));
        if (!asked)
            return false;
        for (WidgetWindow* w : WidgetWindow::Live()) {
            if (w->IsForm() && w->Widget() && NativeId(*w->Widget()) == *asked) {
                // The layer decides, whatever modal loop runs; the window may go inside.
                w->Events().CloseRequested();
                return true;
            }
        }
        return false;
    }

private:
    DeleteWindowProtocol m_protocol;
};

} // namespace

void WatchDeleteRequests()
{
    static bool watching = false;
    xcb_connection_t* c = Connection();
    if (!c || watching)
        return;
    watching = true;
    qApp->installNativeEventFilter(new DeleteRequests(c)); // lives as long as the process
}

} // namespace forms::backend::x11
