// Whether the system keeps a shown window's pixels, as the Win32 backend
// reads it of wine, against what the run's wine does: its unmanaged mode and
// a virtual desktop map every window at once; in its default mode an X
// window manager maps what wine hands it, when it gets to it.
// RUVELKA_SCREEN_KEPT says which the run is ("1" or "0"); on a virtual
// desktop RUVELKA_VIRTUAL_DESKTOP gives its size, which the screen then has.
#include "platform/win32/on_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(KeptPixels, TheRunsWineSaysWhetherAManagerMapsItsWindows)
{
    const char* kept = std::getenv("RUVELKA_SCREEN_KEPT");
    ASSERT_NE(kept, nullptr) << "RUVELKA_SCREEN_KEPT names what the run's wine does";
    if (const char* desktop = std::getenv("RUVELKA_VIRTUAL_DESKTOP")) {
        const std::string screen = std::to_string(GetSystemMetrics(win32::SM_CXSCREEN)) + "x" +
                                   std::to_string(GetSystemMetrics(win32::SM_CYSCREEN));
        ASSERT_EQ(screen, desktop) << "wine made no virtual desktop of the prefix's settings";
    }
    EXPECT_EQ(forms::backend::SystemKeepsPixels(), std::string(kept) == "1");
}
