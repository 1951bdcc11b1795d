// The X window id behind a handle, and the handle of an X window: the
// backend's own link between its handles and the server's windows. It
// includes no Qt header, so the tests' support code can reach it too.
#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace forms::detail {

// 0 for a handle without a window on the server (unknown, or gone).
std::uint32_t NativeWindow(win32::HWND window);
// One handle for each X window: ours, or another client's (kept for later calls).
win32::HWND WindowFromNative(std::uint32_t xid);

} // namespace forms::detail
