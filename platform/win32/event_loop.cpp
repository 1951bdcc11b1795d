// The event loop, nested loops and DoEvents (event_loop.h).
#include "platform/win32/event_loop.h"

#include "platform/win32/units.h"
#include "platform/win32/system_window.h"

#include <chrono>

namespace forms::backend {

namespace {

// Every message waiting now; bounded, since a due timer is always waiting.
void Pump()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    ::MSG msg;
    while (std::chrono::steady_clock::now() < deadline && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

} // namespace

void Dispatch(::MSG& msg)
{
    ForgetScreen();
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        if (SystemWindow* form = SystemWindow::Of(::GetAncestor(msg.hwnd, GA_ROOT)); form && form->PressDefault())
            return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

void RunNestedLoop(const bool& running)
{
    ::MSG msg;
    while (running) {
        const ::BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) {
            ReportFailure("GetMessageW");
            return;
        }
        Dispatch(msg);
    }
}

void RunEventLoop()
{
    ::MSG msg;
    ::BOOL got;
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) > 0)
        Dispatch(msg);
    if (got < 0)
        ReportFailure("GetMessageW");
}

void ProcessEvents()
{
    // Moves and shows first, then every window with something to repaint
    // paints now, and the system gets the pixels.
    Pump();
    for (SystemWindow* w : SystemWindow::TopLevel())
        if (::IsWindowVisible(w->Native()))
            ::RedrawWindow(w->Native(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    Pump();
}

void AwaitEvents()
{
    // A look reads the screen: a few milliseconds between looks.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Pump();
}

} // namespace forms::backend
