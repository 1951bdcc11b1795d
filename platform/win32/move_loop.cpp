// The move loop (move_loop.h): the system's own, started as a press on the
// caption would start it.
#include "platform/win32/move_loop.h"

namespace forms::backend {

namespace {
int g_leftPresses = 0;
} // namespace

LeftPress::LeftPress() { ++g_leftPresses; }
LeftPress::~LeftPress() { --g_leftPresses; }
bool LeftPress::Active() { return g_leftPresses > 0; }

void RunMoveLoop(::HWND window, bool fullWindow)
{
    // The button as of the press being handled: a release still queued ends the loop at once.
    if (!LeftPress::Active() || ::GetKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0)
        return; // the button is up already: nothing to follow
    // The loop shows the window or its outline as the system setting says;
    // for the loop's length it says what the program asked, in memory only,
    // and is put back after.
    ::BOOL before = win32::TRUE;
    ::SystemParametersInfoW(win32::SPI_GETDRAGFULLWINDOWS, 0, &before, 0);
    const bool change = (before != 0) != fullWindow;
    if (change)
        ::SystemParametersInfoW(win32::SPI_SETDRAGFULLWINDOWS, fullWindow ? 1 : 0, nullptr, 0);
    ::POINT at {};
    ::GetCursorPos(&at);
    // The window may be gone when this returns: nothing of it is touched after.
    ::SendMessageW(window, win32::WM_NCLBUTTONDOWN, win32::HTCAPTION, MAKELPARAM(at.x, at.y));
    if (change)
        ::SystemParametersInfoW(win32::SPI_SETDRAGFULLWINDOWS, before != 0 ? 1 : 0, nullptr, 0);
}

} // namespace forms::backend
