// What a test needs to see and drive the real X server: pixels, window
// shapes, stacking, the cursor, and synthetic input through xdotool.
#pragma once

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
    std::string Picture(const std::vector<std::pair<std::uint32_t, char>>& legend) const;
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
// The child of the root that holds a window: its frame, under a window manager.
std::uint32_t TopLevel(std::uint32_t window);
// Where a window is on the screen.
Rect Geometry(std::uint32_t window);
// Asks a window to close, as a window manager's close button does (WM_DELETE_WINDOW).
void RequestClose(std::uint32_t window);
// Root-window geometry.
Rect ScreenRect();
// The work area of the first desktop (_NET_WORKAREA); the screen when none is set.
Rect WorkArea();
// A property of the root window as bytes; empty when it is not set.
std::string RootProperty(const char* name);
// A property of 32-bit items (cardinals, atoms, windows) of a window; empty when unset.
std::vector<std::uint32_t> Cardinals(std::uint32_t window, const char* name);
std::uint32_t Root();
std::uint32_t AtomOf(const char* name);

// Runs xdotool with these arguments and waits for it.
int Xdo(const std::string& args);
// Starts xdotool and returns at once; it runs on while the caller processes events.
int XdoAsync(const std::string& args);
bool Finished(int pid, int* status = nullptr);

// Presses Return every 200 ms in the background while it lives: answers the
// modal message boxes of code that then ends its process.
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
