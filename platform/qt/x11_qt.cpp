// The few X11 conventions the toolkit does not cover, in the toolkit's
// pixels: the active window of any client, the manager and its frames (the
// xcb side is platform/x11/manager_hints.h). The band and the keyboard are
// topmost_band.cpp's and keyboard_hand_back.cpp's, the screen and the work
// area x11_screen.cpp's.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/manager_hints.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace forms::backend::x11 {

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
    if (ManagerHasActiveWindow(c))
        return ManagerActiveWindow(c);
    return top;
}

void Activate(std::uint32_t xid)
{
    if (xcb_connection_t* c = Connection()) {
        ActivateWindow(xid, InBand(xid), ManagerHasActiveWindow(c));
    }
}

bool ManagerRuns()
{
    xcb_connection_t* c = Connection();
    return c && ManagerRuns(c);
}

std::optional<QRect> VisibleFrame(QWidget& window)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t id = c ? NativeId(window) : xcb_window_t { XCB_WINDOW_NONE };
    if (id == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::optional<Rect> frame = FrameOnRoot(c, id);
    if (!frame)
        return std::nullopt;
    const QRect device(frame->x, frame->y, frame->width, frame->height);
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
    if (!ManagerTellsFrameExtents(c))
        return {}; // and the window is not made for nothing
    const auto id = static_cast<xcb_window_t>(window.winId()); // the window exists from here, unmapped
    const std::optional<std::array<std::uint32_t, 4>> e = RequestFrameExtents(c, id);
    if (!e)
        return {};
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    auto px = [&](std::uint32_t v) { return static_cast<int>(std::lround(v / ratio)); };
    return QMargins(px((*e)[0]), px((*e)[2]), px((*e)[1]), px((*e)[3]));
}

void Sync()
{
    if (xcb_connection_t* c = Connection())
        Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace forms::backend::x11
