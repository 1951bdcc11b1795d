// The requests to close that come from outside the windows: a signal, the
// console closing, the task manager. They arrive in a signal handler or on
// the console's own thread, so they reach the GUI thread only as a post to
// the message window, which hands them to the layer as any other event.
#include "platform/win32/helper_windows.h"
#include "platform/win32/units.h"

#include <csignal>

namespace forms::backend {

namespace {

void OnSignal(int)
{
    ::PostMessageW(HelperWindows::MessageWindow(), HelperWindows::WM_APP_REQUEST,
                   static_cast<::WPARAM>(UnloadMode::AppTaskManager), 0);
}

::BOOL WINAPI OnConsoleEvent(::DWORD)
{
    OnSignal(0);
    return win32::TRUE;
}

} // namespace

void WatchCloseRequests()
{
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGBREAK, OnSignal);
    if (!::SetConsoleCtrlHandler(OnConsoleEvent, win32::TRUE))
        ReportFailure("SetConsoleCtrlHandler");
}

} // namespace forms::backend
