// The X11 pieces Qt does not offer, for the rest of the backend: the display
// before the toolkit starts, the active window of any client, the topmost
// band and the keyboard's hand-back, the primary monitor and its work area,
// the manager's frames, how the server cuts shaped windows, and the filter
// of the server's configure echoes.
// Defined in x11_qt.cpp, topmost_band.cpp, keyboard_hand_back.cpp,
// delete_requests.cpp, x11_screen.cpp, x11_cutting.cpp and configure_filter.cpp,
// the toolkit's side of platform/x11/'s xcb code: manager_hints.h,
// display_probe.h, band_server.h, keyboard_hand_back.h, delete_window.h,
// screen_report.h, server_offers.h and configure_echoes.h.
#pragma once

#include "platform/x11/cutting.h"
#include "platform/x11/display_probe.h"

#include <QMargins>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>

class QWidget;

namespace forms::backend {

// From the first window on: the server's echoes of our own moves no longer
// cost the toolkit's round trips (configure_filter.cpp).
void DropConfigureEchoes();

namespace x11 {

// ProbeDisplay(): platform/x11/display_probe.h.
std::uint32_t ActiveWindow();        // 0 when none
void Activate(std::uint32_t xid);
void ActivateWindow(std::uint32_t xid, bool inBand, bool managerActivates);
// A window of ours going: the keyboard it took goes back to the window that
// had it before.
void HandBackKeyboard(std::uint32_t xid);
// Whether a window is a child of the root, from the stack the band keeps
// while it is busy (no round trip), else asked.
bool OnRoot(std::uint32_t xid);
// The topmost band: a window without a manager (override-redirect) joins it
// on top; a dialog is kept above by its manager, and the band stays under it.
void KeepAbove(QWidget& widget);
// A top-level window of ours is about to show: a window of the band is put
// under a screen locker's window first, where one is up.
void BeforeShow(QWidget& widget);
// A window of the band shown to the server after it joined the band: it
// takes its place in the band's order.
void ShownLate(QWidget& widget);
// A dialog about to show (its owner, no taskbar entry) and just shown (its
// kind and buttons, no taskbar entry asked again), as managers read them
// (dialog_hints.cpp).
void PrepareDialog(QWidget& dialog, bool shown);
// The same for a message box, but transient only for the dialog it goes
// above, as its caller makes it: a manager places a transient box beside
// the window it is transient for, and the car's is no place for it.
void PrepareMessageBox(QWidget& box, bool shown);
// A top-level window of ours is about to hide or go: it leaves the band and
// hands the keyboard back to the window that had it before it took it.
void WindowGoing(QWidget& widget);
// From start-up on: other windows raised over the band, close requests.
void WatchDesktop();
// The manager's close requests (WM_DELETE_WINDOW), from start-up on.
void WatchDeleteRequests();
// The screen the game plays on, in toolkit pixels on the X screen: the
// primary monitor, and its work area in whole toolkit pixels inside the
// panels. A form's position is relative to the screen's top-left corner.
struct ScreenLayout {
    QRect screen;
    QRect work;
};
ScreenLayout Screen();
// The primary monitor on the X screen (RandR's primary, else its first),
// clipped to it, in device pixels, as the server places windows: what a
// screen locker's window covers.
QRect PrimaryMonitorDevice();
// A top-level window's position as the toolkit has it, from the game's
// monitor's corner in forms pixels, and back. Where a forms pixel is a block,
// the toolkit counts a window's position from the corner of the screen it is
// on now, not the game's.
QPoint FromToolkit(const QWidget& window, QPoint at);
QPoint ToToolkit(const QWidget& window, QPoint at);
// The same from a given corner of the game's monitor.
QPoint FromToolkit(const QWidget& window, QPoint at, QPoint game);
QPoint ToToolkit(const QWidget& window, QPoint at, QPoint game);
// The desktop may have changed: read afresh, and the layer hears from the
// event loop if anything moved. The screen's own watch does so for every
// event that may change it (RandR, the root, a panel).
void ForgetWorkArea();
// The frame the manager will put around a window not yet shown (left, top,
// right, bottom); none without a manager or one that does not say.
QMargins FrameExtents(QWidget& window);
bool ManagerRuns(); // a window manager, EWMH or not
// What the server offers to cut a window to a shape with.
cutting::Server DescribeServer();
// How this display cuts the shaped windows, from start-up on (the bounding
// shape until then).
void UseCut(const cutting::CutDecision& decision);
bool CutsByAlpha(); // a 32-bit window, transparent outside its shape
bool CutsByShape(); // the bounding shape too (a window not cut by alpha has it always)
bool RepaintsShownOnMap(); // a window mapped: those shown are repainted
// A top-level window's input shape, in the widget's pixels (null: the whole
// window): presses outside it reach what lies below. Nothing while it has no
// native window.
void SetInputShape(QWidget& window, const QRegion* shape);
// Where a shown window's frame is, as the manager says it draws it; none
// while it has no frame.
std::optional<QRect> VisibleFrame(QWidget& window);
// Round trip to the server: every request made so far has been handled and
// the events it caused (expose, configure) are on their way.
void Sync();

} // namespace x11

} // namespace forms::backend
