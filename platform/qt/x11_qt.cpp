// The few X11 conventions the toolkit does not cover: the resource DPI before
// the toolkit starts, the active window of any client, and the topmost band.
#include "platform/qt/backend.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace forms::detail::x11 {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection()
{
    auto* app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return app ? app->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Whether a window manager offers _NET_ACTIVE_WINDOW (EWMH).
bool ManagerHasActiveWindow(xcb_connection_t* c)
{
    const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == active)
            return true;
    return false;
}

// The child of the root that holds `w`.
xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = Root(c);
    while (w != XCB_WINDOW_NONE && w != root) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree || tree->parent == root)
            return w;
        w = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

} // namespace

DisplayProbe ProbeDisplay()
{
    DisplayProbe probe;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return probe;
    }
    probe.reachable = true;
    std::optional<double>& dpi = probe.dpi;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20), nullptr));
    if (reply) {
        const std::string resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        std::size_t at = resources.find("Xft.dpi:");
        if (at != std::string::npos && (at == 0 || resources[at - 1] == '\n')) {
            const double value = std::strtod(resources.c_str() + at + 8, nullptr);
            if (value > 0)
                dpi = value;
        }
    }
    xcb_disconnect(c);
    return probe;
}

std::uint32_t ActiveWindow()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;
    if (ManagerHasActiveWindow(c)) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return 0;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    }
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return 0;
    return TopLevel(c, focus->focus);
}

void Activate(std::uint32_t xid)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    if (ManagerHasActiveWindow(c)) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xid;
        event.type = Atom(c, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager: the request of a user's choice
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xid, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

void Sync()
{
    if (xcb_connection_t* c = Connection())
        Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void KeepAbove(QWidget& widget)
{
    const Qt::WindowFlags flags = widget.windowFlags() | Qt::WindowStaysOnTopHint;
    if (widget.windowFlags() != flags) {
        // Not setWindowFlags: that recreates and hides the window.
        widget.overrideWindowFlags(flags);
        if (QWindow* window = widget.windowHandle())
            window->setFlags(flags);
    }
    // The band is ordered by call order: the newest topmost window goes on top.
    widget.raise();
}

} // namespace forms::detail::x11
