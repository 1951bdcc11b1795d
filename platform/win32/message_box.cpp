// The system's message box, and what it shows read back from the box itself
// for the one who asked: as soon as the box has set itself up (its
// WM_INITDIALOG has returned), its texts and buttons are final and no key
// can have closed it yet. A hook on this thread's window procedures sees it.
#include "platform/win32/helper_windows.h"
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

#include <optional>
#include <string_view>
#include <utility>

namespace forms::backend {

namespace {

class BoxReader {
public:
    // Watches for the next box while it lives; a box inside the shown
    // callback gets a reader of its own.
    explicit BoxReader(const std::function<void(const MessageBoxSeen&)>& shown)
        : m_shown(shown), m_outer(std::exchange(s_current, this))
    {
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &BoxReader::Watch, nullptr, ::GetCurrentThreadId());
        if (!m_hook)
            ReportFailure("SetWindowsHookExW for reading a message box");
    }
    ~BoxReader()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
        s_current = m_outer;
    }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;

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
        ::EnumChildWindows(box, &BoxReader::CountButtons, reinterpret_cast<::LPARAM>(&what.buttons));
        ::HWND icon = ::GetDlgItem(box, IconId);
        what.icon = icon && (::GetWindowLongW(icon, GWL_STYLE) & WS_VISIBLE) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        return what;
    }

    static ::LRESULT CALLBACK Watch(int code, ::WPARAM wParam, ::LPARAM lParam)
    {
        BoxReader* self = s_current;
        const auto* call = reinterpret_cast<const ::CWPRETSTRUCT*>(lParam);
        wchar_t name[16] {};
        if (self && !self->m_seen && code == HC_ACTION && call->message == WM_INITDIALOG
            && ::GetClassNameW(call->hwnd, name, 16) && std::wstring_view(name) == L"#32770") {
            self->m_seen = true;
            self->m_shown(Read(call->hwnd));
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline BoxReader* s_current = nullptr;
    const std::function<void(const MessageBoxSeen&)>& m_shown;
    BoxReader* m_outer;
    ::HHOOK m_hook { nullptr };
    bool m_seen { false };
};

} // namespace

void MessageBox(const std::string& title, const std::string& text, const Window* owner,
                const std::function<void(const MessageBoxSeen&)>& shown)
{
    std::optional<BoxReader> reader;
    if (shown)
        reader.emplace(shown);
    // Owned by the hidden window, as the dialogs are: a dialog of the
    // program to a shell or window manager, with no taskbar entry. The box
    // then disables only its owner, so it disables the rest itself.
    const OthersDisabled modal(nullptr);
    // Above the game's own topmost windows, so it can always be answered.
    if (!::MessageBoxW(HelperWindows::OwnerWindow(), Wide(text).c_str(), Wide(title).c_str(),
                       MB_OK | MB_APPLMODAL | MB_TOPMOST | MB_SETFOREGROUND))
        ReportFailure("MessageBoxW");
}

} // namespace forms::backend
