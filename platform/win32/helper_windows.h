// The backend's two hidden windows: a message-only window that gets the
// timers and the close requests posted from signal handlers, and a hidden
// top-level window that owns the captioned forms without a taskbar button
// and hears of the end of the session and of the screen changing. Made once,
// by Start.
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

class HelperWindows {
public:
    // False, and a line on stderr, when the system made either.
    static bool Make();
    static ::HWND MessageWindow();
    static ::HWND OwnerWindow();
    // A window of one unseen pixel, of the band's kind (topmost, no taskbar
    // button), that owns the popup menus and takes the foreground for their
    // keys: shown only meanwhile and never placed then, so that wine keeps it
    // its own (it hands a window placed while it has the foreground to the
    // window manager). Made at its first use; null when the system made none.
    static ::HWND MenuOwner();
    // wParam: the UnloadMode.
    static constexpr ::UINT WM_APP_REQUEST = WM_APP + 1;
    static constexpr ::UINT WM_APP_SCREEN = WM_APP + 2; // the screen or the work area changed

private:
    static ::LRESULT CALLBACK Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
};

} // namespace forms::backend
