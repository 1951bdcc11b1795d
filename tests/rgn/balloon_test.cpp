/*
 * Builds the speech balloon on screen and compares it pixel by pixel with an expected frame. One
 * helper makes a balloon from an anchor in pixels and returns the text's width n. Another compares
 * a screen grab with the frame for that n, which is generated from a drawn 30-pixel example. The
 * tests cover both tail directions, another direction value, empty text, rebuilding and focus.
 */
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"
#include "rgn/mod_RGN_UserFunction.h"
#include "tests/rgn/fixtures.h"
#include "tests/rgn/rgn_support.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using namespace mod_RGN_Proc;
using rgntest::DesktopColour;
using xtest::Settle;
using xtest::TestForm;

using rgntest::Mirror;
using rgntest::Rows;

std::vector<std::string> Frame(int n) { return rgntest::BalloonFrame(n); }
std::uint32_t Colour(char c) { return rgntest::BalloonColour(c); }

class Balloon : public rgntest::LeakCheckedTest {
protected:
    TestForm<5>& form = forms::Ref<TestForm<5>>();

    // Shows a balloon anchored at (ax, ay) pixels; returns the text's width in pixels.
    int Show(const std::string& text, int ax, int ay, int direction, forms::Boolean keepFocus = forms::vbFalse)
    {
        // The call takes twips, hence the factor 15: an anchor of (200, 400) pixels is passed as
        // (3000, 6000). Settling comes before any caller grabs the screen.
        mod_RGN_UserFunction::MakeRGNTalkWindow(form, text, ax * 15.0, ay * 15.0, direction, keepFocus);
        Settle();
        return static_cast<int>(form.TextWidth(text)) / 15;
    }

    // Compares the screen at (left, top) with the frame; the text may only
    // put ink on white inside the body, columns 8 to n + 7 in both directions.
    void ExpectFrame(const std::vector<std::string>& frame, int left, int top, int n, bool text)
    {
        // The grab adds two pixels on each side, so 18 rows become 22. A balloon that is too large
        // or misplaced then fails in the margin, where '.' expects the desktop colour.
        const int width = static_cast<int>(frame[0].size());
        const xtest::Shot shot = xtest::Grab(left - 2, top - 2, width + 4, 22);
        int ink = 0;
        for (int y = -2; y < 20; ++y)
            for (int x = -2; x < width + 2; ++x) {
                const bool in = x >= 0 && x < width && y >= 0 && y < 18;
                const char c = in ? frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : '.';
                const std::uint32_t got = shot.At(left + x, top + y);
                const bool body = x >= 8 && x <= n + 7 && y >= 2 && y <= 14;
                // A non-white pixel counts as ink only on a 'w' cell inside the body; every other
                // cell must match its colour exactly.
                if (text && c == 'w' && body && got != 0xFFFFFF) {
                    ++ink;
                    continue;
                }
                ASSERT_EQ(got, Colour(c)) << "column " << x << ", row " << y << " n " << n;
            }
        if (text) {
            EXPECT_GT(ink, 10) << "the text shows";
        }
    }
};

TEST(BalloonFrame, TheGeneralFrameIsTheExampleAtThirtyPixels)
{
    // Checks the generator itself, since the other tests use it for widths that were never drawn
    // by hand.
    EXPECT_EQ(Frame(30), Rows(fixtures::Balloon30));
}

TEST_F(Balloon, DirectionZeroMatchesTheFrameForAnyText)
{
    for (const std::string text : { "92pt", "-4pt", "100pt", "あっあてちゃった・・・", "" }) {
        SCOPED_TRACE(text);
        const int n = Show(text, 200, 400, 0);
        // The n body columns have 8 columns to their left and 7 to their right; 270 twips are 18
        // rows of 15.
        EXPECT_EQ(form.Width(), (n + 15) * 15.0F);
        EXPECT_EQ(form.Height(), 270);
        EXPECT_EQ(form.Caption(), "MakeRGNTalkWindowTitle");
        // The tail's tip is the pixel whose bottom-left corner is the anchor.
        ExpectFrame(Frame(n), 200, 382, n, !text.empty());
        EXPECT_EQ(xtest::Grab(200, 399, 1, 1).pixels[0], 0x000000U);
        forms::Unload(form);
    }
}

TEST_F(Balloon, DirectionOneIsTheMirrorEndingAtTheAnchor)
{
    const int n = Show("92pt", 300, 400, 1);
    // The tip's bottom-right corner is the anchor.
    ExpectFrame(Mirror(Frame(n)), 300 - (n + 15), 382, n, true);
    // The mirrored frame's last column, n + 14, falls on pixel 299, and 399 is the lowest of the
    // 18 rows that start at 382.
    EXPECT_EQ(xtest::Grab(299, 399, 1, 1).pixels[0], 0x000000U);
}

TEST_F(Balloon, AnEmptyTextGivesTheFifteenPixelBalloon)
{
    // Without text there are no body columns, so 8 + 7 = 15 columns remain, or 225 twips.
    EXPECT_EQ(Show("", 200, 400, 0), 0);
    EXPECT_EQ(form.Width(), 225);
    ExpectFrame(Frame(0), 200, 382, 0, false);
}

TEST_F(Balloon, OtherDirectionsGiveThePlainRectangleUnderTheBlackFrame)
{
    const int n = Show("92pt", 200, 400, 2);
    const int width = n + 15;
    const xtest::Shot shot = xtest::Grab(198, 380, width + 4, 22);
    for (int y = 380; y < 402; ++y)
        for (int x = 198; x < 202 + width; ++x) {
            const bool in = x >= 200 && x < 200 + width && y >= 382 && y < 400;
            ASSERT_EQ(shot.At(x, y), in ? 0x000000U : DesktopColour) << x << "," << y;
        }
}

TEST_F(Balloon, ASecondCallRebuildsWithOneFrame)
{
    Show("100pt", 200, 400, 0);
    const int n = Show("92pt", 200, 400, 0);
    // A second call that kept the first call's picture box or regions would raise these counts.
    EXPECT_EQ(form.PictureBoxCount(), 1);
    EXPECT_EQ(win32::diag::WindowOwnedRegions(), 2) << "the balloon's and its frame's";
    ExpectFrame(Frame(n), 200, 382, n, true);
    EXPECT_TRUE(mod_RGN_Data::SystemShapeTableLoaded);
}

TEST_F(Balloon, KeepFocusDecidesWhoHasTheForeground)
{
    const xtest::ForeignWindow another(400, 300);
    const std::uint32_t other = another.Window();
    ASSERT_NE(other, 0U) << "the other program's window showed";
    const win32::HWND theirs = xtest::WindowFromNative(other);

    // The other window must hold the foreground first, or the keepFocus check below would prove
    // nothing.
    win32::SetForegroundWindow(theirs);
    ASSERT_TRUE(xtest::ProcessUntil([&] { return win32::GetForegroundWindow() == theirs; }));
    Show("92pt", 200, 400, 0, forms::vbTrue);
    EXPECT_TRUE(xtest::ProcessUntil([&] { return win32::GetForegroundWindow() == theirs; }));
    EXPECT_TRUE(form.Visible());

    Show("92pt", 200, 400, 0, forms::vbFalse);
    EXPECT_TRUE(xtest::ProcessUntil([&] { return win32::GetForegroundWindow() == form.hWnd(); }));

}

} // namespace
