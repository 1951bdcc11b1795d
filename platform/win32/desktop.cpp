// The screen, the work area, the caption's height and the foreground, in
// forms pixels and native ids.
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

#include <algorithm>

namespace forms::backend {

namespace {

// A native id back to the window handle it came from: handles are 32-bit
// values, sign-extended in a 64-bit process.
::HWND HandleOf(std::uint32_t native)
{
    return reinterpret_cast<::HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(native)));
}

} // namespace

Size ScreenSize()
{
    return Size { FromDevice(::GetSystemMetrics(win32::SM_CXSCREEN)), FromDevice(::GetSystemMetrics(win32::SM_CYSCREEN)) };
}

Rect WorkArea()
{
    ::RECT work {};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        work = ::RECT { 0, 0, ::GetSystemMetrics(win32::SM_CXSCREEN), ::GetSystemMetrics(win32::SM_CYSCREEN) };
    // Whole forms pixels inside the panels.
    const int f = Factor();
    const int left = FromDevice(work.left), top = FromDevice(work.top);
    const int right = FloorDiv(work.right, f), bottom = FloorDiv(work.bottom, f);
    return Rect { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

int CaptionHeight() { return FromDevice(::GetSystemMetrics(win32::SM_CYCAPTION)); }

std::uint32_t ForegroundWindow()
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(::GetForegroundWindow()));
}

bool SetForegroundWindow(std::uint32_t native)
{
    ::HWND window = HandleOf(native);
    if (native == 0 || !::IsWindow(window) || !::SetForegroundWindow(window))
        return false;
    if (SystemWindow* ours = SystemWindow::Of(window))
        ours->AwaitDisplay();
    return true;
}

void ReleaseCapture()
{
    // Its result says nothing the layer could act on: no grab is left either way.
    ::ReleaseCapture();
}

} // namespace forms::backend
