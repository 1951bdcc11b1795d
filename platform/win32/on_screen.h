// Whether the display shows what a window holds: the window's own pixels
// next to the screen's at the same place, inside its shape. A window manager
// (wine's default under X11) may map a window well after it was shown, and
// what was painted before is then lost until the next paint; the screen is
// the one witness of that on every system.
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

// True when every pixel of the window's shape that lies on the screen shows
// the window's own (a window whose shape holds nothing shows all it has);
// false while anything else shows there, another program's window too.
bool ShowsOnScreen(::HWND window);
// Whether a window shown shows at once what it holds, and keeps it: where
// the system composes every window from pixels of its own (Windows' desktop
// compositor; wine where no X window manager maps its windows, in its
// unmanaged mode or on a virtual desktop).
bool SystemKeepsPixels();
// True when less than half of the pixels of its shape that lie on the screen
// show the window's own: something took it off the screen, or covers most of it.
bool MostlyOffScreen(::HWND window);

} // namespace forms::backend
