// The screen, the work area, the caption's height and the foreground, in
// forms pixels and native ids.
#include "platform/core/work_area.h"
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

#include <optional>

namespace forms::backend {

namespace {

// A native id back to the window handle it came from: handles are 32-bit
// values, sign-extended in a 64-bit process.
::HWND HandleOf(std::uint32_t native)
{
    return reinterpret_cast<::HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(native)));
}

// The primary monitor, whose corner is (0, 0) on Windows, and the work area
// the system gives, which wine still gives as it was for a while after the
// resolution shrank: the core keeps it on the monitor.
core::GameScreen ReadGameScreen()
{
    core::DesktopReport report;
    report.factor = Factor();
    report.screen = Size { ::GetSystemMetrics(win32::SM_CXSCREEN), ::GetSystemMetrics(win32::SM_CYSCREEN) };
    report.monitors = { core::Monitor { Rect { 0, 0, report.screen.width, report.screen.height }, true } };
    ::RECT work {};
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        report.published = Rect { work.left, work.top, work.right - work.left, work.bottom - work.top };
    return core::GameScreenOf(report);
}

// Read once for each event: under wine every reading asks its display
// cache (a third of a millisecond), and the game reads the work area for
// each slot of the lane it draws and at every tick.
struct KeptScreen {
    core::GameScreen screen;
    int factor; // at which it was read
};
std::optional<KeptScreen>& Kept()
{
    static std::optional<KeptScreen> kept;
    return kept;
}

core::GameScreen GameScreen()
{
    std::optional<KeptScreen>& kept = Kept();
    if (!kept || kept->factor != Factor())
        kept = KeptScreen { ReadGameScreen(), Factor() };
    return kept->screen;
}

// The caption's height, in device pixels, kept as the screen is: wine works
// it out from the caption's font at each reading (a DC made, the font
// selected and measured), and the work area's height reads it.
std::optional<int>& KeptCaption()
{
    static std::optional<int> kept;
    return kept;
}

} // namespace

void ForgetScreen()
{
    Kept().reset();
    KeptCaption().reset();
}

Size ScreenSize() { return GameScreen().size; }

Rect WorkArea() { return GameScreen().work; }

int CaptionHeight()
{
    std::optional<int>& kept = KeptCaption();
    if (!kept)
        kept = ::GetSystemMetrics(win32::SM_CYCAPTION);
    return FromDevice(*kept);
}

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
