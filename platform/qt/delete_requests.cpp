// Close requests from a window manager (WM_DELETE_WINDOW) reach their
// window's events even while a modal loop would keep them from the
// toolkit's own handling.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

namespace forms::backend::x11 {

namespace {

class DeleteRequests final : public QAbstractNativeEventFilter {
public:
    explicit DeleteRequests(xcb_connection_t* c)
        : m_protocols(Atom(c, "WM_PROTOCOLS"))
        , m_deleteWindow(Atom(c, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto& e = *reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (e.type != m_protocols || e.format != 32 || e.data.data32[0] != m_deleteWindow)
            return false;
        for (WidgetWindow* w : WidgetWindow::Live()) {
            if (w->IsForm() && w->Widget() && NativeId(*w->Widget()) == e.window) {
                // The layer decides, whatever modal loop runs; the window may go inside.
                w->Events().CloseRequested();
                return true;
            }
        }
        return false;
    }

private:
    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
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
