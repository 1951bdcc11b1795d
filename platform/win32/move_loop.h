// The system's own move loop for a window, and what it needs to know first:
// whether a left press on one of our windows is being handled. Only then can
// the button be down for the loop; the asynchronous state is not this
// program's to read while another window is the foreground (wine answers
// "up" then), so the loop trusts the press and the queued key state only.
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

// Held while a left press is handed to the layer; nests.
class LeftPress {
public:
    LeftPress();
    ~LeftPress();
    LeftPress(const LeftPress&) = delete;
    LeftPress& operator=(const LeftPress&) = delete;
    static bool Active();
};

// Moves `window` with the pointer until the left button is released;
// returns at once when the button is not down. `fullWindow`: the window
// itself moves, not an outline.
void RunMoveLoop(::HWND window, bool fullWindow);

} // namespace forms::backend
