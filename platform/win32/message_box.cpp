// The system's message box: owned by the dialog of ours it goes above,
// minimised as the dialog rules say, and what it shows read back from the
// box itself for the one who asked: as soon as the box has set itself up
// (its WM_INITDIALOG has returned), its texts and buttons are final and no
// key can have closed it yet. A hook on this thread's window procedures sees
// it come; a procedure of ours in front of the box's own meets its minimise.
#include "platform/win32/come_back.h"
#include "platform/win32/helper_windows.h"
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

#include <string_view>
#include <utility>

namespace forms::backend {

namespace {

class BoxWatch {
public:
    // Watches for the next box while it lives; a box inside the shown
    // callback gets a watch of its own.
    explicit BoxWatch(const std::function<void(const MessageBoxSeen&)>& shown)
        : m_shown(shown), m_outer(std::exchange(s_current, this))
    {
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &BoxWatch::Watch, nullptr, ::GetCurrentThreadId());
        if (!m_hook)
            ReportFailure("SetWindowsHookExW for watching a message box");
    }
    ~BoxWatch()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
        s_current = m_outer;
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

private:
    static ::BOOL CALLBACK CountButtons(::HWND child, ::LPARAM count)
    {
        wchar_t name[16] {};
        ::GetClassNameW(child, name, 16);
        // The box is not shown yet: a button's own style says whether it will be.
        if (std::wstring_view(name) == L"Button" && (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            ++*reinterpret_cast<int*>(count);
        return win32::TRUE;
    }

    static std::wstring Text(::HWND window)
    {
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static MessageBoxSeen Read(::HWND box)
    {
        MessageBoxSeen what;
        what.title = Narrow(Text(box));
        constexpr int TextId = 0xFFFF, IconId = 20; // the message box's own controls
        if (::HWND text = ::GetDlgItem(box, TextId))
            what.text = Narrow(Text(text));
        ::EnumChildWindows(box, &BoxWatch::CountButtons, reinterpret_cast<::LPARAM>(&what.buttons));
        ::HWND icon = ::GetDlgItem(box, IconId);
        what.icon = icon && (::GetWindowLongW(icon, GWL_STYLE) & WS_VISIBLE) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        return what;
    }

    static ::LRESULT CALLBACK Watch(int code, ::WPARAM wParam, ::LPARAM lParam)
    {
        BoxWatch* self = s_current;
        const auto* call = reinterpret_cast<const ::CWPRETSTRUCT*>(lParam);
        wchar_t name[16] {};
        if (self && !self->m_seen && code == HC_ACTION && call->message == WM_INITDIALOG
            && ::GetClassNameW(call->hwnd, name, 16) && std::wstring_view(name) == L"#32770") {
            self->m_seen = true;
            FitTitle(call->hwnd);
            InFront(call->hwnd);
            if (self->m_shown)
                self->m_shown(Read(call->hwnd));
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // As wide as a manager's title bar needs for the whole title (the box
    // sizes itself to its text and buttons): widened about its centre, its
    // controls moved along by half of it.
    static void FitTitle(::HWND box)
    {
        ::NONCLIENTMETRICSW metrics {};
        metrics.cbSize = sizeof metrics;
        if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            ReportFailure("SystemParametersInfoW for the caption's font");
            return;
        }
        const std::wstring title = Text(box);
        ::SIZE extent {};
        ::HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
        if (::HDC dc = ::GetDC(box)) {
            const ::HGDIOBJ before = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
            ::GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
            ::SelectObject(dc, before);
            ::ReleaseDC(box, dc);
        }
        if (font)
            ::DeleteObject(font);
        ::RECT r {};
        ::GetWindowRect(box, &r);
        const int grow = core::MessageBoxWidthForTitle(extent.cx, ::GetSystemMetrics(win32::SM_CYCAPTION)) - (r.right - r.left);
        if (grow <= 0)
            return;
        ::SetWindowPos(box, nullptr, r.left - grow / 2, r.top, r.right - r.left + grow, r.bottom - r.top,
                       win32::SWP_NOZORDER | win32::SWP_NOACTIVATE);
        for (::HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::RECT c {};
            ::GetWindowRect(child, &c);
            ::MapWindowPoints(nullptr, box, reinterpret_cast<::POINT*>(&c), 2);
            ::SetWindowPos(child, nullptr, c.left + grow / 2, c.top, 0, 0,
                           win32::SWP_NOSIZE | win32::SWP_NOZORDER | win32::SWP_NOACTIVATE);
        }
    }

    static constexpr const wchar_t* BoxsOwn = L"RuvelkaBoxProcedure";

    // Our procedure in front of the box's own, until the box goes.
    static void InFront(::HWND box)
    {
        const ::LONG_PTR own = ::GetWindowLongPtrW(box, GWLP_WNDPROC);
        if (!own || !::SetPropW(box, BoxsOwn, reinterpret_cast<::HANDLE>(own))) {
            ReportFailure("SetPropW for a message box's procedure");
            return;
        }
        ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<::LONG_PTR>(&BoxWatch::Procedure));
    }

    static ::LRESULT CALLBACK Procedure(::HWND box, ::UINT message, ::WPARAM wParam, ::LPARAM lParam)
    {
        const auto own = reinterpret_cast<::WNDPROC>(::GetPropW(box, BoxsOwn));
        if (::LRESULT result = 0; MeetMinimise(box, message, wParam, lParam, core::MessageBoxFacts, result))
            return result;
        if (message == WM_NCDESTROY) {
            ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<::LONG_PTR>(own));
            ::RemovePropW(box, BoxsOwn);
        }
        return ::CallWindowProcW(own, box, message, wParam, lParam);
    }

    static inline BoxWatch* s_current = nullptr;
    const std::function<void(const MessageBoxSeen&)>& m_shown;
    BoxWatch* m_outer;
    ::HHOOK m_hook { nullptr };
    bool m_seen { false };
};

} // namespace

void MessageBox(const std::string& title, const std::string& text, const Window* owner,
                const std::function<void(const MessageBoxSeen&)>& shown)
{
    const BoxWatch watch(shown);
    // Owned by the dialog of ours it goes above, which every manager stacks
    // it over, or else by the hidden window, as the dialogs are: a dialog of
    // the program to a shell or window manager, with no taskbar entry. The
    // box disables its owner, and gives it the keyboard back after; the rest
    // it leaves to us.
    const auto* above = static_cast<const SystemWindow*>(owner);
    const OthersDisabled modal(above);
    // Above the game's own topmost windows, so it can always be answered.
    if (!::MessageBoxW(above ? above->Native() : HelperWindows::OwnerWindow(), Wide(text).c_str(), Wide(title).c_str(),
                       MB_OK | MB_APPLMODAL | MB_TOPMOST | MB_SETFOREGROUND))
        ReportFailure("MessageBoxW");
}

} // namespace forms::backend
