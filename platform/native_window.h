// The system's window behind a handle, and the handle of a system window:
// the link from the layer's handles to the display, for the tests' support
// code (screenshots, stacking, input). An id is an X window id or an HWND's
// 32-bit value.
#pragma once

#include "platform/winapi.h"

#include <cstdint>

namespace forms {

// 0 for a handle without a system window (unknown, or gone). A picture box's
// id is its form's where the system gives it none of its own.
std::uint32_t NativeWindow(win32::HWND window);
// One handle for each system window: ours, or another program's (kept for later calls).
win32::HWND WindowFromNative(std::uint32_t native);

} // namespace forms
