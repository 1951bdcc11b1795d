// Minimised windows brought back (come_back.h).
#include "platform/win32/come_back.h"

#include "platform/win32/on_screen.h"

namespace forms::backend {

namespace {

// Posted to the window: whether it is still to be seen is looked at once
// the system and the manager are done with what they do now. A manager may
// take the keyboard first and the window off the screen a while after
// (metacity, on a loaded machine): a window that lost the keyboard is
// looked at again, every LookEvery ms, LooksAfter times.
constexpr ::UINT WM_APP_LOOK = WM_APP + 40;
constexpr ::UINT_PTR LookAgain = 0x52564C4B; // the window's timer for it
constexpr ::UINT LookEvery = 100;
constexpr ::UINT_PTR LooksAfter = 30;
constexpr const wchar_t* LooksLeft = L"RuvelkaLooksLeft";

// The window being brought back: what it is told meanwhile is our own doing.
::HWND g_bringing = nullptr;

// Taken off the screen behind the system's back: shown and enabled (one
// under a box of ours is disabled, and covered by it), yet most of it is
// not on the screen, where the system has no window of its own over it.
bool TakenOffScreen(::HWND window)
{
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || !MostlyOffScreen(window))
        return false;
    ::RECT r {};
    ::GetWindowRect(window, &r);
    const ::POINT centre { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    const ::HWND there = ::WindowFromPoint(centre);
    return there == window || ::IsChild(window, there);
}

void BringBack(::HWND window, core::WhenMinimised rule)
{
    g_bringing = window;
    if (!::IsIconic(window)) {
        // Hidden and shown again, the system asks a manager for it anew,
        // which every manager shows, and gives the keyboard as to a window
        // just shown.
        ::ShowWindow(window, SW_HIDE);
    }
    ::ShowWindow(window, rule == core::WhenMinimised::ComeBackActive ? SW_RESTORE : SW_SHOWNOACTIVATE);
    ::SetWindowPos(window, system::InsertTop, 0, 0, 0, 0, win32::SWP_NOMOVE | win32::SWP_NOSIZE | win32::SWP_NOACTIVATE);
    if (rule == core::WhenMinimised::ComeBackActive)
        ::SetForegroundWindow(window);
    g_bringing = nullptr;
}

void LookNoMore(::HWND window)
{
    ::KillTimer(window, LookAgain);
    ::RemovePropW(window, LooksLeft);
}

} // namespace

bool MeetMinimise(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam, const core::WindowFacts& facts,
                  ::LRESULT& result)
{
    (void)lParam;
    const core::WhenMinimised rule = core::OnMinimised(facts);
    if (rule == core::WhenMinimised::Stay || window == g_bringing)
        return false;
    switch (message) {
    case WM_SYSCOMMAND:
        // Asked to minimise: it does not go in the first place.
        if ((wParam & 0xFFF0) != SC_MINIMIZE)
            return false;
        if (rule == core::WhenMinimised::ComeBackActive)
            ::SetForegroundWindow(window);
        result = 0;
        return true;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            ::PostMessageW(window, WM_APP_LOOK, 0, 0);
        return false;
    case WM_ACTIVATE:
        // Not stopped by the keyboard coming back: wine may give it back to
        // a window the manager has just taken off the screen.
        if (LOWORD(wParam) == WA_INACTIVE && rule == core::WhenMinimised::ComeBackActive) {
            ::SetPropW(window, LooksLeft, reinterpret_cast<::HANDLE>(LooksAfter));
            ::PostMessageW(window, WM_APP_LOOK, 0, 0);
        }
        return false;
    case WM_TIMER:
        if (wParam != LookAgain)
            return false;
        [[fallthrough]];
    case WM_APP_LOOK:
        if (::IsIconic(window) || TakenOffScreen(window)) {
            LookNoMore(window);
            BringBack(window, rule);
        } else if (const auto left = reinterpret_cast<::UINT_PTR>(::GetPropW(window, LooksLeft)); left > 0) {
            ::SetPropW(window, LooksLeft, reinterpret_cast<::HANDLE>(left - 1));
            ::SetTimer(window, LookAgain, LookEvery, nullptr);
        } else {
            LookNoMore(window);
        }
        result = 0;
        return true;
    case WM_NCDESTROY:
        LookNoMore(window);
        return false;
    default:
        return false;
    }
}

} // namespace forms::backend
