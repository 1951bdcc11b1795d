// The hidden windows and what reaches them (helper_windows.h).
#include "platform/win32/helper_windows.h"

#include "platform/win32/event_loop.h"
#include "platform/win32/one_shot_timer.h"
#include "platform/win32/units.h"

namespace forms::backend {

namespace {

constexpr const wchar_t* HelperClass = L"RuvelkaHelper";

// Plain values: a signal handler reads the message window.
::HWND g_messageWindow = nullptr;
::HWND g_ownerWindow = nullptr;

::HWND MakeHelper(::HWND parent)
{
    ::HWND made = ::CreateWindowExW(0, HelperClass, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (!made)
        ReportFailure(parent ? "CreateWindowExW for the message window" : "CreateWindowExW for the owner window");
    return made;
}

} // namespace

bool HelperWindows::Make()
{
    if (g_messageWindow && g_ownerWindow)
        return true;
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &HelperWindows::Procedure;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = HelperClass;
    if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ReportFailure("RegisterClassExW for the hidden windows");
        return false;
    }
    if (!g_messageWindow)
        g_messageWindow = MakeHelper(HWND_MESSAGE);
    if (!g_ownerWindow)
        g_ownerWindow = MakeHelper(nullptr);
    return g_messageWindow && g_ownerWindow;
}

::HWND HelperWindows::MenuOwner()
{
    static ::HWND owner = [] {
        ::HWND made = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, HelperClass, L"", WS_POPUP, 0, 0, 1, 1,
                                        g_ownerWindow, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (!made) {
            ReportFailure("CreateWindowExW for the menus' owner");
            return made;
        }
        // Nothing of it shows, and presses pass through it.
        if (::HRGN none = ::CreateRectRgn(0, 0, 0, 0); !none || !::SetWindowRgn(made, none, win32::FALSE))
            ReportFailure("SetWindowRgn for the menus' owner");
        return made;
    }();
    return owner;
}

::HWND HelperWindows::MessageWindow() { return g_messageWindow; }
::HWND HelperWindows::OwnerWindow() { return g_ownerWindow; }

::LRESULT CALLBACK HelperWindows::Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        ForgetScreen(); // also when a loop of the system's dispatches it
        OneShotTimer::Fired(wParam);
        return 0;
    case WM_APP_REQUEST:
        core::OnCloseRequest(static_cast<UnloadMode>(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off or shut-down: an unload request on the startup form, which
        // ends the program when it goes.
        core::OnCloseRequest(UnloadMode::AppWindows);
        return win32::TRUE;
    case WM_ENDSESSION:
        if (wParam)
            End(0);
        return 0;
    // A resolution or a monitor changed, or a taskbar moved, grew or went:
    // broadcast to the top-level windows, so the owner window hears it. The
    // forms hear it from the loop, not inside the sender's broadcast.
    case WM_DISPLAYCHANGE:
        ForgetScreen();
        ::PostMessageW(hwnd, WM_APP_SCREEN, 0, 0);
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA) {
            ForgetScreen();
            ::PostMessageW(hwnd, WM_APP_SCREEN, 0, 0);
        }
        return 0;
    case WM_APP_SCREEN:
        core::OnScreenChanged();
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace forms::backend
