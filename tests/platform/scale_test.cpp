// Runs on a display whose Xft.dpi is 192: the layer keeps 15 twips per pixel
// and draws every pixel of its own as 2 x 2 screen pixels.
#include "platform/forms.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/x_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleAt192, PixelsAreDrawnTwoByTwo)
{
    EXPECT_EQ(forms::Screen::TwipsPerPixelX(), 15);
    EXPECT_EQ(forms::Screen::Width(), 1280 / 2 * 15) << "the screen in the layer's own pixels";

    static const char* const checker[] = { "3 2 2 1", "r c #FF0000", "b c #0000FF", "rbr", "brb" };
    auto& f = forms::Ref<xtest::TestForm<1>>();
    f.Move(1500, 1500); // 100 of the layer's pixels: 200 on the screen
    f.SetWidth(255);
    f.SetHeight(165);
    f.SetBackColor(forms::RGB(255, 255, 255));
    f.PaintPicture(forms::Picture::FromXpm(checker), 0, 0);
    f.Show();
    xtest::Settle();
    EXPECT_EQ(f.Width(), 255);

    const xtest::Shot shot = xtest::Grab(200, 200, 36, 24);
    // 34 screen pixels of window (the 3 x 2 picture, then white), then the desktop.
    const std::string white(28, '.');
    EXPECT_EQ(shot.Picture({ { 0xFF0000, 'r' }, { 0x0000FF, 'b' }, { 0xFFFFFF, '.' }, { 0x000000, ' ' } }).substr(0, 4 * 37),
              "rrbbrr" + white + "  \n" + "rrbbrr" + white + "  \n" + "bbrrbb" + white + "  \n" + "bbrrbb" + white + "  \n");
    EXPECT_EQ(shot.At(233, 221), 0xFFFFFFU) << "17 x 11 pixels are 34 x 22 on the screen";
    EXPECT_EQ(shot.At(234, 200), 0x000000U);
    EXPECT_EQ(shot.At(200, 222), 0x000000U);
}

} // namespace
