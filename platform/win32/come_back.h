// A window of ours that the system or a window manager minimised, treated as
// the dialog rules say (core::OnMinimised). On Windows a minimise reaches the
// window as SC_MINIMIZE or a minimised size. Under wine a window manager may
// minimise a window without a minimise box, which wine then keeps from the
// window (the system still holds it shown and normal): what the window sees
// is that it lost the keyboard, and the screen no longer shows it.
#pragma once

#include "platform/core/dialog_rules.h"
#include "platform/win32/windows_api.h"

namespace forms::backend {

// First in a window procedure of a top-level window of ours (one of our
// class, or a message box the backend watches): true when the message is
// handled, with `result`; otherwise the procedure goes on as it would.
bool MeetMinimise(::HWND window, ::UINT message, ::WPARAM wParam, ::LPARAM lParam, const core::WindowFacts& facts,
                  ::LRESULT& result);

} // namespace forms::backend
