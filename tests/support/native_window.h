// The system's window id behind a handle, for tests that look at the
// display's windows directly: an X window id on X11, the HWND value itself
// on Windows.
#pragma once

#include "platform/native_window.h"

namespace xtest {

using forms::NativeWindow;
using forms::WindowFromNative;

} // namespace xtest
