// What a test needs to see and drive the real desktop: pixels, window shapes,
// stacking, the cursor, and synthetic input in xdotool's words. On X11 these
// ask the server and run xdotool; on Windows they ask USER and GDI from
// inside the test program and type through SendInput, so a window id is an
// X window id on one and an HWND value on the other.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

// A block of the screen as 0xRRGGBB values.
struct Shot {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int px, int py) const { return pixels[static_cast<std::size_t>((py - y) * width + (px - x))]; }
    // The block as text, one character per pixel from `legend` (colour -> char, '?' otherwise).
    std::string Picture(const std::vector<std::pair<std::uint32_t, char>>& legend) const
    {
        std::string out;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                char ch = '?';
                for (const auto& [colour, c] : legend)
                    if (pixels[static_cast<std::size_t>(row * width + col)] == colour)
                        ch = c;
                out += ch;
            }
            out += '\n';
        }
        return out;
    }
};

Shot Grab(int x, int y, int width, int height);

struct Rect {
    int x, y, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The bounding shape of an X window (one rectangle of its size when unshaped).
std::vector<Rect> ShapeRects(std::uint32_t window);
// Mapped children of the root, bottom to top.
std::vector<std::uint32_t> Stacking();
std::uint32_t FocusWindow();
// The cursor image under the pointer, as 0xAARRGGBB, with its hot spot.
struct CursorImage {
    int width { 0 }, height { 0 }, hotX { 0 }, hotY { 0 };
    std::vector<std::uint32_t> argb;
};
CursorImage Cursor();
// The top-level window whose title (_NET_WM_NAME or WM_NAME) is `title`; 0 if none is mapped.
std::uint32_t FindWindow(const std::string& title);
// Whether a mapped window (or one in a window manager's frame) is the
// process's (its _NET_WM_PID). X11 only.
bool ShowsWindowOf(int pid);
// The child of the root that holds a window: its frame, under a window manager.
std::uint32_t TopLevel(std::uint32_t window);
// A window just shown takes input now: on Windows its thread has made it
// active or holds it as its menu; on X11 a mapped window always does.
bool TakesInput(std::uint32_t window);
// Where a window is on the screen.
Rect Geometry(std::uint32_t window);
// Where a window's client area is on the screen: inside whatever frame the
// system or a manager draws around it.
Rect ClientArea(std::uint32_t window);
// Whether a taskbar lists a top-level window, as the window itself says: on
// X11 one a manager may take (not override-redirect) whose _NET_WM_STATE
// lacks skip-taskbar (set by the client before it maps, kept or set by a
// manager after); on Windows a window unowned and not a tool window, or one
// that asks for a button (WS_EX_APPWINDOW).
bool TaskbarLists(std::uint32_t window);
// A window's Win32 styles and owner as the system reads them back, in words
// from "popup", "caption", "tool window", "topmost", "app window" and "owned
// by a hidden window" or "owned by a shown window", in that order, with ", "
// between. Windows only.
std::string Win32Styles(std::uint32_t window);
// Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void RequestClose(std::uint32_t window);
// Root-window geometry.
Rect ScreenRect();
// The work area of the first desktop (_NET_WORKAREA); the screen when none is set.
Rect WorkArea();
// A property of the root window as bytes; empty when it is not set. X11 only.
std::string RootProperty(const char* name);
// The density the desktop is set to (96 when it names none).
int DesktopDpi();
// A window manager runs, EWMH or not (never on Windows: there the system is its own).
bool WindowManagerRuns();
// A compositing manager draws the screen: one owns _NET_WM_CM_S0 (never on Windows).
bool CompositorRuns();
// Sets the work area, as a panel that appears or goes away does.
void SetWorkArea(const Rect& area);
// A property of 32-bit items (cardinals, atoms, windows) of a window; empty when unset. X11 only.
std::vector<std::uint32_t> Cardinals(std::uint32_t window, const char* name);
std::uint32_t Root();
std::uint32_t AtomOf(const char* name);
// Asks the window manager to minimise a client window, as its minimise button
// or key would (ICCCM's WM_CHANGE_STATE to IconicState), again every half
// second until the window is seen unmapped for it; false when it is not
// within the timeout. X11 only.
bool Minimise(std::uint32_t window, std::chrono::milliseconds timeout);
// Whether a window and every window it lies in are mapped. X11 only.
bool Viewable(std::uint32_t window);
// Where a window is on the screen, however deep a manager has put it. X11 only.
Rect ScreenGeometry(std::uint32_t window);
// A client window's frame as its manager says it draws it: the client grown
// by its _NET_FRAME_EXTENTS, else its top-level window with its border (the
// window itself without a manager). X11 only.
Rect VisibleFrame(std::uint32_t client);

// Runs xdotool with these arguments and waits for it. On Windows the
// arguments are typed by the test program itself: mousemove X Y, mousedown,
// mouseup and click with a button number, key with key names, sleep SECONDS.
int Xdo(const std::string& args);
// Starts xdotool and returns at once; it runs on while the caller processes events.
int XdoAsync(const std::string& args);
bool Finished(int pid, int* status = nullptr);

// Presses Return in the background while it lives: answers the modal message
// boxes of code that then ends its process.
class ReturnPresser {
public:
    ReturnPresser();
    ~ReturnPresser();
    ReturnPresser(const ReturnPresser&) = delete;
    ReturnPresser& operator=(const ReturnPresser&) = delete;

private:
    int m_pid { 0 };
};

void Stop(int pid);

// A window of another X client (xmessage), mapped at (x, y) while this lives.
class ForeignWindow {
public:
    ForeignWindow(int x, int y);
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    std::uint32_t Window() const { return m_window; } // 0 if it never showed

private:
    int m_pid { 0 };
    std::uint32_t m_window { 0 };
};

} // namespace xtest
