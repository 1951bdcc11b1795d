/*
 * Follows a canvas form through its batches: it is initialised, shapes are added one by one, and
 * the batch is then applied to the window. The form's Tag carries the state between the calls, as
 * the handle of the pending region, a comma and the mode. The tests check that text, who owns the
 * regions and, through screen grabs, what each mode paints. Positions are passed by reference
 * because adding a shape writes the snapped value back.
 */
#include "rgn/mod_RGN_Proc.h"
#include "tests/rgn/rgn_support.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

namespace {

using namespace mod_RGN_Proc;
using rgntest::CarColour;
using rgntest::DesktopColour;
using xtest::Settle;
using xtest::TestForm;
using xtest::TwipsX;
using xtest::TwipsY;

// A handle of 0 in the Tag means that no region is pending.
class Canvas : public rgntest::LeakCheckedTest {
protected:
    TestForm<1>& form = forms::Ref<TestForm<1>>();

    // The handle the Tag names before its comma.
    win32::HRGN Pending() { return static_cast<win32::HRGN>(LeadingNumber(form.Tag())); }
};

TEST(LeadingNumber, ReadsLikeTheToolkit)
{
    // Spaces are skipped even between digits, so "1 2" reads as 12. Reading stops at the first
    // character that cannot continue the number, so "3.5.1" gives 3.5, and text with no leading
    // number gives 0.
    struct Case { const char* text; double value; };
    for (const Case& c : { Case { "0", 0 }, Case { " 12.5", 12.5 }, Case { "2,9", 2 }, Case { "x", 0 },
                           Case { "", 0 }, Case { "-7", -7 }, Case { " 1.0", 1 }, Case { "3.5.1", 3.5 },
                           Case { "+4x", 4 }, Case { "1 2", 12 } })
        EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(Canvas, InitSetsPlaceSizeTagAndDrawing)
{
    // A size of -1 stands for the screen's width and the work area's height.
    InitRGNCanvas(form, 1, -1, -1);
    EXPECT_EQ(form.Tag(), "0,1");
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 0);
    EXPECT_EQ(form.Width(), forms::Screen::Width());
    EXPECT_EQ(form.Height(), GetWorkAreaHeight());
    EXPECT_TRUE(form.AutoRedraw());

    InitRGNCanvas(form, 0, TwipsX(312), TwipsY(117));
    EXPECT_EQ(form.Tag(), "0,0");
    EXPECT_EQ(form.Width(), TwipsX(312));
    EXPECT_EQ(form.Height(), TwipsY(117));
    EXPECT_FALSE(form.Visible()) << "it does not show the form";
}

TEST_F(Canvas, TagLifeCycle)
{
    InitRGNCanvas(form, 1, TwipsX(100), TwipsY(40));
    form.SetTag("0, 1.0"); // read as mode 1, written back as digits
    float x = 0, y = 0;

    AddRGNCanvas(0, form, x, y);
    const win32::HRGN first = Pending();
    // The first shape's region becomes the pending one, and the mode that was set as " 1.0" comes
    // back as plain 1.
    EXPECT_EQ(form.Tag(), std::to_string(first) + ",1");
    EXPECT_TRUE(win32::diag::IsRegion(first));

    x = TwipsX(20);
    AddRGNCanvas(0, form, x, y);
    const win32::HRGN second = Pending();
    EXPECT_NE(second, first);
    EXPECT_FALSE(win32::diag::IsRegion(first)) << "merged and deleted";
    auto both = rgntest::ShapePixels(0, 0, 0);
    both.merge(rgntest::ShapePixels(0, 20, 0));
    EXPECT_EQ(rgntest::Pixels(second), both);

    ApplyRGNCanvas(form);
    EXPECT_EQ(form.Tag(), "0,1");
    EXPECT_EQ(win32::diag::WindowOwnedRegions(), 1) << "the window owns the union";
    // Once applied, the region belongs to the window, so deleting it through the old handle must
    // fail.
    EXPECT_FALSE(win32::DeleteObject(second));

    ApplyRGNCanvas(form); // an empty batch takes the shape off
    EXPECT_EQ(form.Tag(), "0,1");
    const win32::HRGN copy = win32::CreateRectRgn(0, 0, 0, 0);
    // ERROR is how GetWindowRgn reports that the window has no region.
    EXPECT_EQ(win32::GetWindowRgn(form.hWnd(), copy), win32::ERROR);
    win32::DeleteObject(copy);

    form.SetTag("7,2,9");
    EXPECT_EQ(LeadingNumber(form.Tag().substr(form.Tag().find(',') + 1)), 2);
}

TEST_F(Canvas, PositionsAreSnappedAndWrittenBack)
{
    InitRGNCanvas(form, 0, TwipsX(400), TwipsY(40));
    // A twip short of the next pixel snaps back to this one.
    float x = static_cast<float>(TwipsX(201) - 1), y = static_cast<float>(TwipsY(2) - 1);
    AddRGNCanvas(0, form, x, y);
    EXPECT_EQ(x, TwipsX(200));
    EXPECT_EQ(y, TwipsY(1));
    // Integer positions are snapped and written back too. At 15 twips a pixel, 983 * 15 + 5 =
    // 14750 becomes 14745.
    std::int32_t slot = TwipsX(983) + 5, baseline = 0;
    AddRGNCanvas(0, form, slot, baseline);
    EXPECT_EQ(slot, TwipsX(983));
    auto expected = rgntest::ShapePixels(0, 200, 1);
    expected.merge(rgntest::ShapePixels(0, 983, 0));
    EXPECT_EQ(rgntest::Pixels(Pending()), expected);
    ApplyRGNCanvas(form);
}

TEST_F(Canvas, NothingLeaksOverManyBatches)
{
    InitRGNCanvas(form, 1, -1, -1);
    auto batch = [&] {
        // These are 51 shapes at 20 places, x running from 1280 down to 900 pixels. From i = 20
        // on, each shape falls on one already in the batch, so merging duplicates is covered too.
        for (int i = 0; i <= 50; ++i) {
            std::int32_t x = TwipsX(1280 - 20 * (i % 20)), y = TwipsY(733);
            AddRGNCanvas(0, form, x, y);
        }
        ApplyRGNCanvas(form);
    };
    batch();
    // The baseline is taken after one batch because the window owns a region from then on; later
    // batches may replace it but not add to it.
    const int afterFirst = win32::diag::LiveRegions();
    const int brushes = win32::diag::LiveBrushes();
    for (int i = 1; i < 100; ++i)
        batch();
    EXPECT_EQ(win32::diag::LiveRegions(), afterFirst);
    EXPECT_EQ(win32::diag::LiveBrushes(), brushes);
}

TEST_F(Canvas, InitOnAnOpenBatchDeletesThePendingRegion)
{
    InitRGNCanvas(form, 1, TwipsX(100), TwipsY(40));
    float x = 0, y = 0;
    AddRGNCanvas(0, form, x, y);
    const win32::HRGN pending = Pending();
    // The Tag holds the pending handle, so an Init that merely overwrote the Tag would lose the
    // region.
    InitRGNCanvas(form, 1, TwipsX(100), TwipsY(40));
    EXPECT_FALSE(win32::diag::IsRegion(pending));
}

TEST_F(Canvas, AFormThatIsNotACanvasIsAnError)
{
    float x = 0, y = 0;
    form.SetTag("");
    EXPECT_THROW(AddRGNCanvas(0, form, x, y), forms::RuntimeError);
    EXPECT_THROW(ApplyRGNCanvas(form), forms::RuntimeError);
    // Both calls must fail without leaving a new region behind.
    EXPECT_EQ(win32::diag::LiveRegions(), regionsBefore);
}

// A 40 x 14 pixel canvas at (100, 100) with two cars, at columns 2 and 21.
class CanvasModes : public Canvas {
protected:
    xtest::Shot Draw(double mode, std::optional<forms::Colour> colour = {})
    {
        // The back colour and the line are drawn before any car is added, so the grab shows
        // whether the mode covers them or lets them through.
        InitRGNCanvas(form, mode, TwipsX(40), TwipsY(14));
        form.Move(TwipsX(100), TwipsY(100));
        form.SetBackColor(forms::RGB(0, 255, 0));
        // Row 3: survives only where nothing clears it.
        form.Line(0, TwipsY(3), TwipsX(40), TwipsY(3), forms::RGB(0, 0, 255));
        form.Show();
        for (int column : { 2, 21 }) {
            // Both are set anew for each car, since AddRGNCanvas writes to them. The silhouettes
            // are at most 15 columns wide, so the cars at 2 and 21 do not overlap.
            float x = static_cast<float>(TwipsX(column)), y = static_cast<float>(TwipsY(1));
            AddRGNCanvas(0, form, x, y, colour);
        }
        ApplyRGNCanvas(form);
        Settle();
        return xtest::Grab(100, 100, 40, 14);
    }

    // What a pixel must show when cars are at columns 2 and 21, row 1.
    template <typename Inside>
    void Expect(const xtest::Shot& shot, Inside inside)
    {
        // The callback receives the position within the car and also the canvas row, which is
        // needed to recognise the blue line on row 3 whatever the car's offset. Outside both cars
        // the desktop must show through.
        const auto a = rgntest::ShapePixels(0, 2, 1), b = rgntest::ShapePixels(0, 21, 1);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 40; ++x) {
                std::uint32_t want = DesktopColour;
                if (a.contains({ x, y }))
                    want = inside(x - 2, y - 1, y);
                else if (b.contains({ x, y }))
                    want = inside(x - 21, y - 1, y);
                ASSERT_EQ(shot.At(100 + x, 100 + y), want) << x << "," << y;
            }
    }
};

TEST_F(CanvasModes, ModeOnePaintsThePictures)
{
    Expect(Draw(1), [](int cx, int cy, int) { return CarColour(cx, cy); });
}

TEST_F(CanvasModes, ModeTwoFillsWithTheColourOrTheBackColour)
{
    Expect(Draw(2, forms::RGB(255, 0, 255)), [](int, int, int) { return 0xFF00FFU; });
    // Without a colour the green back colour fills the cars, and it covers the blue line on row 3
    // as well.
    Expect(Draw(2), [](int, int, int) { return 0x00FF00U; });
}

TEST_F(CanvasModes, OtherModesOnlyShapeAndKeepTheDrawing)
{
    // Neither a picture nor a fill is painted here, so the blue line stays visible inside both
    // cars.
    Expect(Draw(0), [](int, int, int row) { return row == 3 ? 0x0000FFU : 0x00FF00U; });
}

TEST_F(Canvas, AShapeWhollyOutsideShowsNothing)
{
    InitRGNCanvas(form, 1, TwipsX(40), TwipsY(14));
    form.Move(TwipsX(100), TwipsY(100));
    form.Show();
    // Column 600 is far beyond the 40-pixel canvas: the pending region is not empty, yet none of
    // it lies within the window.
    float x = static_cast<float>(TwipsX(600)), y = 0;
    AddRGNCanvas(0, form, x, y);
    ApplyRGNCanvas(form);
    Settle();
    for (auto p : xtest::Grab(100, 100, 40, 14).pixels)
        ASSERT_EQ(p, DesktopColour);
    // And beside a car it does not disturb it.
    x = 0;
    AddRGNCanvas(0, form, x, y);
    x = static_cast<float>(TwipsX(600));
    AddRGNCanvas(0, form, x, y);
    ApplyRGNCanvas(form);
    Settle();
    const xtest::Shot shot = xtest::Grab(100, 100, 17, 11);
    const auto car = rgntest::ShapePixels(0, 0, 0);
    for (int yy = 0; yy < 11; ++yy)
        for (int xx = 0; xx < 17; ++xx)
            ASSERT_EQ(shot.At(100 + xx, 100 + yy), car.contains({ xx, yy }) ? CarColour(xx, yy) : DesktopColour);
}

} // namespace
