// On the Qt backend the native id is the X window id it keeps for each handle.
#include "tests/support/native_window.h"

#include "platform/qt/native.h"

namespace xtest {

std::uint32_t NativeWindow(win32::HWND window) { return forms::detail::NativeWindow(window); }
win32::HWND WindowFromNative(std::uint32_t native) { return forms::detail::WindowFromNative(native); }

} // namespace xtest
