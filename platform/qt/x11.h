// The X11 pieces Qt does not offer, for the rest of the backend: the display
// before the toolkit starts, the active window of any client, the topmost
// band and the keyboard's hand-back, the work area from the docks' struts,
// the manager's frames, and the filter of the server's configure echoes.
// Defined in x11_qt.cpp, x11_desktop.cpp and configure_filter.cpp.
#pragma once

#include "platform/qt/xwayland.h"

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

namespace forms::backend {

// From the first window on: the server's echoes of our own moves no longer
// cost the toolkit's round trips (configure_filter.cpp).
void DropConfigureEchoes();

namespace x11 {

// Whether the display named by DISPLAY answers, and its Xft.dpi if it has one.
struct DisplayProbe {
    bool reachable { false };
    std::optional<double> dpi;
};
DisplayProbe ProbeDisplay();
std::uint32_t ActiveWindow();        // 0 when none
void Activate(std::uint32_t xid);
void ActivateWindow(std::uint32_t xid, bool inBand, bool managerActivates);
// The topmost band: a window without a manager (override-redirect) joins it
// on top; a dialog is kept above by its manager, and the band stays under it.
void KeepAbove(QWidget& widget);
// A top-level window of ours is about to show: a window of the band is put
// under a screen locker's window first, where one is up.
void BeforeShow(QWidget& widget);
// A dialog about to show (its owner) and just shown (its kind, buttons and
// taskbar entry), as managers read them (dialog_hints.cpp).
void PrepareDialog(QWidget& dialog, bool shown);
// A top-level window of ours is about to hide or go: it leaves the band and
// hands the keyboard back to the window that had it before it took it.
void WindowGoing(QWidget& widget);
// From start-up on: other windows raised over the band, close requests.
void WatchDesktop();
// The work area in whole toolkit pixels inside the panels; none without a connection.
std::optional<QRect> WorkArea();
void ForgetWorkArea(); // the desktop changed: read it afresh next time
// The frame the manager will put around a window not yet shown (left, top,
// right, bottom); none without a manager or one that does not say.
QMargins FrameExtents(QWidget& window);
bool ManagerRuns(); // an EWMH window manager
// The screens' output names and the manager's name, to tell XWayland and its compositor.
xwayland::Server DescribeServer();
// Where a shown window's frame is, as the manager says it draws it; none
// while it has no frame.
std::optional<QRect> VisibleFrame(QWidget& window);
// Round trip to the server: every request made so far has been handled and
// the events it caused (expose, configure) are on their way.
void Sync();

} // namespace x11

} // namespace forms::backend
