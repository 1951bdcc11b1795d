// Start-up: the density the program plays at, and the system set up for the
// factor that follows from it, with the backend's window class and hidden
// windows.
#include "platform/win32/helper_windows.h"
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

#include <cstdio>

namespace forms::backend {

std::optional<double> ProbeDensity(int, char**)
{
    // The manifest says so for the program; a test has none.
    ::SetProcessDPIAware();
    ::HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

bool Start(int, char**, int factor)
{
    SetFactor(factor);
    if (!SystemWindow::RegisterWindowClass() || !HelperWindows::Make()) {
        std::fputs("ruvelka: the system made no window for the program\n", stderr);
        return false;
    }
    return true;
}

} // namespace forms::backend
