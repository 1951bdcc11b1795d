// The system's popup menu at the pointer: item i of the captions has the
// command i + 1, so the index comes back as the layer numbers it,
// separators included.
#include "platform/win32/helper_windows.h"
#include "platform/win32/units.h"

#include <memory>

namespace forms::backend {

std::optional<std::size_t> PopupMenu(backend::Window& owner, const std::vector<std::string>& captions)
{
    struct Destroyer {
        void operator()(::HMENU menu) const noexcept { ::DestroyMenu(menu); }
    };
    const std::unique_ptr<std::remove_pointer_t<::HMENU>, Destroyer> popup(::CreatePopupMenu());
    if (!popup) {
        ReportFailure("CreatePopupMenu");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const bool separator = captions[i] == "-";
        if (!::AppendMenuW(popup.get(), separator ? MF_SEPARATOR : MF_STRING, separator ? 0 : i + 1,
                           separator ? nullptr : Wide(captions[i]).c_str())) {
            ReportFailure("AppendMenuW");
            return std::nullopt;
        }
    }
    ::POINT at {};
    ::GetCursorPos(&at);
    // The menu closes when its owner loses the foreground, so the owner takes
    // it first; the menu's keys come to the foreground's thread. Under a
    // window manager wine gives the keyboard itself only to a window it keeps
    // its own, as it keeps the menus' owner: a window it handed to the manager
    // gets the keyboard only when the manager offers it, at the time of the
    // manager's last event, which the server may refuse as older than the
    // last change of the keyboard (icewm's, at the start of a session). The
    // form's own window may also move meanwhile (a rolling car): the menus'
    // owner does not.
    (void)owner;
    ::HWND window = HelperWindows::MenuOwner();
    if (!window)
        return std::nullopt;
    ::HWND previous = ::GetForegroundWindow();
    ::ShowWindow(window, SW_SHOWNA);
    ::SetForegroundWindow(window);
    const int chosen = static_cast<int>(::TrackPopupMenuEx(
        popup.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, window, nullptr));
    ::PostMessageW(window, WM_NULL, 0, 0);
    // It keeps the foreground no longer than its menu.
    if (::GetForegroundWindow() == window)
        ::SetForegroundWindow(previous && previous != window && ::IsWindow(previous) ? previous : ::GetDesktopWindow());
    ::ShowWindow(window, SW_HIDE);
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > captions.size())
        return std::nullopt;
    return static_cast<std::size_t>(chosen) - 1;
}

} // namespace forms::backend
