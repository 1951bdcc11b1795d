// Runs on a display at one of the densities of the table (tests/CMakeLists.txt
// runs it at each): every pixel of the layer's own is a square block of whole
// screen pixels, for a picture, the car, a parked car and the balloon alike.
#include "game/frm_Version.h"
#include "platform/forms.h"
#include "platform/winapi.h"
#include "rgn/mod_RGN_Proc.h"
#include "tests/rgn/rgn_support.h"
#include "tests/support/icon_pixels.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/x_env.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using rgntest::DesktopColour;

struct Density {
    int dpi;
    int factor; // screen pixels across one of the layer's pixels
    float twipsPerPixel;
};

constexpr Density Densities[] = {
    { 100, 1, 15 }, { 120, 1, 15 }, { 144, 2, 15 }, { 168, 2, 15 }, { 192, 2, 15 }, { 216, 2, 15 },
};

// The screen over a rectangle of the layer's pixels, one colour per pixel of
// the layer's; every screen pixel of a block must have its block's colour.
class DensityTest : public rgntest::LeakCheckedTest {
protected:
    void SetUp() override
    {
        // A scale the player sets for every Qt program multiplies the density.
        const char* userScale = std::getenv("RUVELKA_TEST_USER_SCALE");
        const int dpi = xtest::Env().dpi * (userScale ? std::atoi(userScale) : 1);
        const auto* found = std::find_if(std::begin(Densities), std::end(Densities), [&](const Density& d) { return d.dpi == dpi; });
        ASSERT_NE(found, std::end(Densities)) << "no row for " << dpi << " dpi";
        here = *found;
    }

    std::vector<std::uint32_t> Blocks(int x, int y, int width, int height)
    {
        return BlocksAt(x * here.factor, y * here.factor, width, height);
    }

    // The same from a screen pixel that need not start a block of the screen's
    // grid (a client area inside a frame the system draws); a system control
    // (a push button, at the system's own size) may lie at `unblocked`.
    std::vector<std::uint32_t> BlocksAt(int screenX, int screenY, int width, int height,
                                        const xtest::Rect& unblocked = { 0, 0, 0, 0 })
    {
        const int k = here.factor;
        const xtest::Shot shot = xtest::Grab(screenX, screenY, width * k, height * k);
        std::vector<std::uint32_t> out;
        for (int by = 0; by < height; ++by)
            for (int bx = 0; bx < width; ++bx) {
                const std::uint32_t colour = shot.At(screenX + bx * k, screenY + by * k);
                const bool system = bx >= unblocked.x && bx < unblocked.x + unblocked.width && by >= unblocked.y
                                    && by < unblocked.y + unblocked.height;
                for (int dy = 0; dy < k && !system; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        if (shot.At(screenX + bx * k + dx, screenY + by * k + dy) != colour) {
                            ADD_FAILURE() << "the block of pixel " << bx << "," << by << " is not one colour";
                            return out;
                        }
                out.push_back(colour);
            }
        return out;
    }

    // The car as the library must show it with its top-left corner at (x, y):
    // its picture inside the silhouette, the desktop around it.
    void ExpectCarAt(int x, int y)
    {
        const auto car = rgntest::ShapePixels(0, 0, 0);
        const std::vector<std::uint32_t> seen = Blocks(x - 1, y - 1, 19, 13);
        ASSERT_EQ(seen.size(), 19U * 13U);
        for (int py = -1; py < 12; ++py)
            for (int px = -1; px < 18; ++px)
                ASSERT_EQ(seen[static_cast<std::size_t>((py + 1) * 19 + px + 1)],
                          car.contains({ px, py }) ? rgntest::CarColour(px, py) : DesktopColour)
                    << px << "," << py;
    }

    Density here {};
};

// The work area's bottom edge, in the layer's pixels, is the last whole block
// above the panel (the whole screen where none is set): nothing of the game
// stands on a panel.
TEST_F(DensityTest, TheWorkAreaEndsOnTheLastWholeBlockAboveThePanel)
{
    const char* bottom = std::getenv("RUVELKA_WORKAREA_BOTTOM");
    const int device = bottom ? std::atoi(bottom) : 800;
    EXPECT_EQ(win32::GetSystemMetrics(win32::SM_CYFULLSCREEN) + win32::GetSystemMetrics(win32::SM_CYCAPTION), device / here.factor);
}

TEST_F(DensityTest, APictureIsDrawnInWholeBlocks)
{
    EXPECT_EQ(forms::Screen::TwipsPerPixelX(), here.twipsPerPixel);
    EXPECT_EQ(forms::Screen::Width(), 1280 / here.factor * here.twipsPerPixel) << "the screen in the layer's own pixels";

    static const char* const checker[] = { "3 2 2 1", "r c #FF0000", "b c #0000FF", "rbr", "brb" };
    auto& f = forms::Ref<xtest::TestForm<1>>();
    f.Move(100 * here.twipsPerPixel, 100 * here.twipsPerPixel);
    f.SetWidth(17 * here.twipsPerPixel);
    f.SetHeight(11 * here.twipsPerPixel);
    f.SetBackColor(forms::RGB(255, 255, 255));
    f.PaintPicture(forms::Picture::FromXpm(checker), 0, 0);
    f.Show();
    xtest::Settle();
    EXPECT_EQ(f.Width(), 17 * here.twipsPerPixel);

    const std::vector<std::uint32_t> seen = Blocks(100, 100, 18, 12);
    ASSERT_EQ(seen.size(), 18U * 12U);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 18; ++x) {
            std::uint32_t want = x < 17 && y < 11 ? 0xFFFFFF : DesktopColour;
            if (x < 3 && y < 2)
                want = (x + y) % 2 == 0 ? 0xFF0000 : 0x0000FF;
            ASSERT_EQ(seen[static_cast<std::size_t>(y * 18 + x)], want) << x << "," << y;
        }
}

TEST_F(DensityTest, TheCarAndAParkedCarAreTheCarInWholeBlocks)
{
    auto& car = forms::Ref<xtest::TestForm<1>>();
    car.Move(100 * here.twipsPerPixel, 100 * here.twipsPerPixel);
    mod_RGN_Proc::MakeRGNForm(0, car, forms::vbTrue);
    car.Show();

    auto& lane = forms::Ref<xtest::TestForm<2>>();
    mod_RGN_Proc::InitRGNCanvas(lane, 1, -1, -1);
    float x = 300 * here.twipsPerPixel, y = 200 * here.twipsPerPixel;
    mod_RGN_Proc::AddRGNCanvas(0, lane, x, y);
    mod_RGN_Proc::ApplyRGNCanvas(lane);
    lane.Show();
    xtest::Settle();
    ExpectCarAt(100, 100);
    ExpectCarAt(300, 200);
}

TEST_F(DensityTest, TheBalloonIsInWholeBlocksWithItsTextInside)
{
    auto& balloon = forms::Ref<xtest::TestForm<5>>();
    mod_RGN_Proc::MakeRGNTalkWindow(balloon, "92pt", 100 * here.twipsPerPixel, 100 * here.twipsPerPixel, 0, forms::vbFalse);
    xtest::Settle();
    const int left = static_cast<int>(balloon.Left() / here.twipsPerPixel);
    const int top = static_cast<int>(balloon.Top() / here.twipsPerPixel);
    const int width = static_cast<int>(balloon.Width() / here.twipsPerPixel);
    const int text = static_cast<int>(balloon.TextWidth("92pt") / here.twipsPerPixel);
    EXPECT_EQ(width, text + 15) << "the frame holds the text";
    const std::vector<std::uint32_t> seen = Blocks(left, top, width, 18);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(width) * 18U);
    // Ink, where the text is, only inside the body: columns 8 to text + 7, rows 2 to 14.
    int ink = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = seen[static_cast<std::size_t>(y * width + x)];
            const bool body = x >= 8 && x <= text + 7 && y >= 2 && y <= 14;
            if (body && c != 0xFFFFFF) {
                ++ink;
            } else {
                ASSERT_TRUE(c == 0xFFFFFF || c == 0x000000 || c == DesktopColour) << x << "," << y;
            }
        }
    EXPECT_GT(ink, 10) << "the text shows";
}

// The balloon of the worked example and its mirror: the 96 DPI frame, pixel
// for pixel, in blocks, with the tail's tip on the anchor; text only on the
// body's white.
TEST_F(DensityTest, TheBalloonIsTheNinetySixDpiPictureInBlocks)
{
    struct Case {
        int direction;
        int anchorX;
    };
    for (const Case c : { Case { 0, 200 }, Case { 1, 300 } }) {
        SCOPED_TRACE(c.direction);
        auto& balloon = forms::Ref<xtest::TestForm<5>>();
        mod_RGN_Proc::MakeRGNTalkWindow(balloon, "92pt", c.anchorX * here.twipsPerPixel, 300 * here.twipsPerPixel, c.direction,
                                        forms::vbFalse);
        xtest::Settle();
        const int n = static_cast<int>(balloon.TextWidth("92pt") / here.twipsPerPixel);
        std::vector<std::string> frame = rgntest::BalloonFrame(n);
        if (c.direction == 1)
            frame = rgntest::Mirror(frame);
        const int width = n + 15;
        const int left = c.direction == 0 ? c.anchorX : c.anchorX - width;
        const std::vector<std::uint32_t> seen = Blocks(left - 2, 280, width + 4, 22);
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(width + 4) * 22U);
        int ink = 0;
        for (int y = -2; y < 20; ++y)
            for (int x = -2; x < width + 2; ++x) {
                const bool in = x >= 0 && x < width && y >= 0 && y < 18;
                const char want = in ? frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : '.';
                const std::uint32_t got = seen[static_cast<std::size_t>((y + 2) * (width + 4) + x + 2)];
                const bool body = x >= 8 && x <= n + 7 && y >= 2 && y <= 14;
                if (want == 'w' && body && got != 0xFFFFFF) {
                    ++ink;
                    continue;
                }
                ASSERT_EQ(got, rgntest::BalloonColour(want)) << "column " << x << ", row " << y;
            }
        EXPECT_GT(ink, 10) << "the text shows";
        forms::Unload(balloon);
    }
}

// The about box: its client area the 96 DPI size in blocks, the program icon
// at Image1's place, (12, 16), and the etched rule across the whole width,
// white on row 58 with two rows of the line colour under it.
TEST_F(DensityTest, TheAboutBoxIsTheNinetySixDpiPictureInBlocks)
{
    auto& about = forms::Ref<frm_Version>();
    about.Show();
    xtest::Settle();
    const xtest::Rect client = xtest::ClientArea(xtest::NativeWindow(about.hWnd()));
    ASSERT_EQ(client.width, 263 * here.factor);
    ASSERT_EQ(client.height, 75 * here.factor);
    // The OK button is the system's, at the system's size.
    const std::vector<std::uint32_t> seen = BlocksAt(client.x, client.y, 263, 75, xtest::Rect { 205, 8, 53, 23 });
    ASSERT_EQ(seen.size(), 263U * 75U);
    const auto at = [&](int x, int y) { return seen[static_cast<std::size_t>(y * 263 + x)]; };
    constexpr std::uint32_t Face = 0xF0F0F0, LineColour = 0x808080;
    for (int y = 0; y < fixtures::IconSize; ++y)
        for (int x = 0; x < fixtures::IconSize; ++x)
            ASSERT_EQ(at(12 + x, 16 + y), fixtures::IconPixel(x, y).value_or(Face)) << x << "," << y;
    for (int x = 0; x < 263; ++x) {
        ASSERT_EQ(at(x, 58), 0xFFFFFFU) << x;
        ASSERT_EQ(at(x, 59), LineColour) << x;
        ASSERT_EQ(at(x, 60), LineColour) << x;
    }
    forms::Unload(about);
}

} // namespace
