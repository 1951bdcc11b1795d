// Runs on a display of 120 dots per inch: 12 twips per pixel.
#include "rgn/mod_RGN_Proc.h"
#include "tests/rgn/rgn_support.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

namespace {

// The car's sizes are fixed twips: the window is larger than 17 x 11 pixels,
// while the region and the picture stay 17 x 11 and the rest is cut away.
TEST(At120Dpi, TheCarWindowIsLargerButTheCarIsNot)
{
    ASSERT_EQ(forms::Screen::TwipsPerPixelX(), 12);
    auto& f = forms::Ref<xtest::TestForm<1>>();
    f.Move(1200, 1200);
    mod_RGN_Proc::MakeRGNForm(0, f, forms::vbTrue);
    f.Show();
    xtest::Settle();
    EXPECT_EQ(f.Width(), 21 * 12);  // 255 twips, realised as 21 pixels
    EXPECT_EQ(f.Height(), 14 * 12); // 165 twips, 14 pixels
    const xtest::Shot shot = xtest::Grab(100, 100, 22, 15);
    const auto car = rgntest::ShapePixels(0, 0, 0);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 22; ++x)
            ASSERT_EQ(shot.At(100 + x, 100 + y), car.contains({ x, y }) ? rgntest::CarColour(x, y) : rgntest::DesktopColour)
                << x << "," << y;
    forms::Unload(f); // the suite's leak-checked cases count from no window
}

} // namespace
