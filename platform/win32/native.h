// The system's window behind a handle, and the handle of a system window: the
// backend's own link between its handles and the system's windows, as plain
// numbers (a window handle's value fits in 32 bits). It includes no system
// header, so the tests' support code can reach it too.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace forms::detail {

// 0 for a handle without a system window (unknown, or gone).
std::uint32_t NativeWindow(win32::HWND window);
// One handle for each system window: ours, or another program's (kept for later calls).
win32::HWND WindowFromNative(std::uint32_t native);

} // namespace forms::detail
