// On the Win32 backend the native id is the HWND value behind each handle.
#include "tests/support/native_window.h"

#include "platform/win32/native.h"

namespace xtest {

std::uint32_t NativeWindow(win32::HWND window) { return forms::detail::NativeWindow(window); }
win32::HWND WindowFromNative(std::uint32_t native) { return forms::detail::WindowFromNative(native); }

} // namespace xtest
