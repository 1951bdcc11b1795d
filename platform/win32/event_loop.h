// The message pump of the event loop and of every nested loop of ours: one
// message at a time, with the one key the forms handle themselves (Return
// presses a form's default button).
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

void Dispatch(::MSG& msg);
// The screen and work area are read once for each event (desktop.cpp):
// before the next one, or when the system tells of a change, they are read
// again.
void ForgetScreen();
// Handles messages while `running` holds; a quit message ends it and is
// passed on to the loop further out.
void RunNestedLoop(const bool& running);

} // namespace forms::backend
