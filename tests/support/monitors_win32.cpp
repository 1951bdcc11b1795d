// The resolution on Windows, changed from inside the test program as a
// player's program (a game, a projector's tool) changes it (monitors.h).
#include "tests/support/monitors.h"

#include <windows.h>

#include <stdexcept>

namespace xtest {

void SetResolution(int width, int height)
{
    DEVMODEW mode {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    // For this session only; the system tells the top-level windows before it returns.
    const LONG result = ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL)
        throw std::runtime_error("ChangeDisplaySettingsExW to " + std::to_string(width) + "x" +
                                 std::to_string(height) + " failed: " + std::to_string(result));
}

} // namespace xtest
