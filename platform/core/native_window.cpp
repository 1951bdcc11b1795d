/*
 * Translates between the window handles the program holds and the native ids the system uses, in
 * both directions, with 0 meaning no window on either side.
 */
#include "platform/native_window.h"

#include "platform/core/live_window.h"

namespace forms {

using detail::LiveWindow;
using detail::Table;

std::uint32_t NativeWindow(win32::HWND window)
{
    if (LiveWindow* w = Table().WindowOf(window))
        return w->Native().NativeId();
    return Table().NativeOfForeign(window).value_or(0);
}

win32::HWND WindowFromNative(std::uint32_t native)
{
    // Leaves before the table is asked, so "no window" is never looked up.
    if (native == 0)
        return 0;
    // A form first: a picture box may share its form's id.
    const std::vector<LiveWindow*> windows = Table().Windows();
    for (bool forms : { true, false })
        for (LiveWindow* w : windows)
            if ((w->OwnerForm() != nullptr) == forms && w->Native().NativeId() == native)
                return w->Hwnd();
    return Table().Foreign(native);
}

} // namespace forms
