// The few X11 conventions the toolkit does not cover: the resource DPI before
// the toolkit starts, the active window of any client, the manager and its
// frames. The band and the keyboard are x11_desktop.cpp's, the screen and the
// work area x11_screen.cpp's.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <string>

namespace forms::backend::x11 {

namespace {

// Whether a window manager offers _NET_ACTIVE_WINDOW (EWMH).
bool ManagerHasActiveWindow(xcb_connection_t* c)
{
    const std::vector<std::uint32_t> atoms = Cardinals(c, Root(c), Atom(c, "_NET_SUPPORTED"));
    return std::find(atoms.begin(), atoms.end(), Atom(c, "_NET_ACTIVE_WINDOW")) != atoms.end();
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
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const xcb_window_t top = focus && focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? TopLevel(c, focus->focus) : XCB_NONE;
    // The band takes the keyboard without the manager, which never hears of it.
    if (InBand(top))
        return top;
    if (ManagerHasActiveWindow(c)) {
        const std::vector<std::uint32_t> active = Cardinals(c, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"));
        return active.empty() ? 0 : active[0];
    }
    return top;
}

void Activate(std::uint32_t xid)
{
    if (xcb_connection_t* c = Connection()) {
        ActivateWindow(xid, InBand(xid), ManagerHasActiveWindow(c));
    }
}

// Any manager, EWMH or not (twm): the one client that may redirect the
// root's children.
bool ManagerRuns()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Root(c)), nullptr));
    return a && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

std::optional<QRect> VisibleFrame(QWidget& window)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t id = c ? NativeId(window) : xcb_window_t { XCB_WINDOW_NONE };
    if (id == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_window_t frame = TopLevel(c, id);
    if (frame == id || frame == XCB_NONE)
        return std::nullopt; // not (yet) framed
    QRect device;
    const std::vector<std::uint32_t> e = Cardinals(c, id, Atom(c, "_NET_FRAME_EXTENTS"));
    if (e.size() >= 4) {
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, Root(c), 0, 0), nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        if (!at || !g)
            return std::nullopt;
        device = QRect(at->dst_x, at->dst_y, g->width, g->height)
                     .marginsAdded(QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                                            static_cast<int>(e[3])));
    } else {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
        if (!g)
            return std::nullopt;
        device = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    }
    // The toolkit's pixels start at the monitor's corner, which they share
    // with the server's; the frame is on the game's monitor.
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    const QPoint origin = Screen().screen.topLeft();
    auto px = [ratio](int v) { return static_cast<int>(std::lround(v / ratio)); };
    return QRect(origin + QPoint(px(device.x() - origin.x()), px(device.y() - origin.y())),
                 QSize(px(device.width()), px(device.height())));
}

QMargins FrameExtents(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return {};
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported = Cardinals(c, Root(c), Atom(c, "_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return {};
    const auto id = static_cast<xcb_window_t>(window.winId()); // the window exists from here, unmapped
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    AskManager(c, id, request);
    xcb_flush(c);
    // The manager answers by setting the property; a short, bounded wait.
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::uint32_t> e = Cardinals(c, id, extents);
        if (e.size() >= 4) {
            const double ratio = std::max(1.0, qApp->devicePixelRatio());
            auto px = [&](std::uint32_t v) { return static_cast<int>(std::lround(v / ratio)); };
            return QMargins(px(e[0]), px(e[2]), px(e[1]), px(e[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return {};
}

void Sync()
{
    if (xcb_connection_t* c = Connection())
        Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace forms::backend::x11
