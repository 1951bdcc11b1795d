// The backend's native window id behind a handle, for tests that look at the
// server's windows directly: an X window id on X11, the HWND value itself on
// Windows. Each backend's test support gives these two functions.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace xtest {

// 0 for a handle without a native window (unknown, or gone).
std::uint32_t NativeWindow(win32::HWND window);
// One handle for each native window, ours or another program's.
win32::HWND WindowFromNative(std::uint32_t native);

} // namespace xtest
