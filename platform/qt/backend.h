// The Qt 6 backend's shared pieces: pictures, unit conversions, the settings
// chosen at start-up, the tests' observers, and the X11 calls the toolkit
// does not offer. The live windows are in window_backend.h, the handle
// tables in handles.h.
#pragma once

#include "platform/forms.h"
#include "platform/win32.h"

#include "common/xwayland.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace forms {
struct Picture::Data {
    QImage image;
};
} // namespace forms

namespace forms::detail {

// Twips to the layer's whole pixels (nearest, ties to even), and back.
int ToPx(float twips);
float ToTwips(int px);
QPoint ToPixels(float x, float y);

QColor ToQColor(Colour colour);
QFont ToQFont(const Font& font);

// Run-time settings chosen at start-up.
struct Settings {
    float twipsPerPixel { 15 };
    std::int32_t dragFullWindows { 1 };
    bool shuttingDown { false };
    Form* startupForm { nullptr };
};
Settings& Current();

// The tests' observers of what is shown as text.
std::function<void(const MessageBoxSeen&)>& MessageBoxObserver();
std::function<void(DrawingWindow&, const std::string&)>& PrintObserver();

// Unload request from outside (window manager, session, signal) on a form.
void RequestUnload(Form& form, UnloadMode mode);

// From the first window on: the server's echoes of our own moves no longer
// cost the toolkit's round trips (configure_filter.cpp).
void DropConfigureEchoes();

// X11 pieces the toolkit does not offer.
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
// A top-level window of ours is about to hide or go: it leaves the band and
// hands the keyboard back to the window that had it before it took it.
void WindowGoing(QWidget& widget);
// From start-up on: other windows raised over the band, close requests.
void WatchDesktop();
// The work area from the docks' struts, where the manager publishes none.
std::optional<QRect> StrutWorkArea();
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

} // namespace forms::detail
