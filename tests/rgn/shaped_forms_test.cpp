/*
 * Checks the shaped car form and the window utilities against the real screen and the window's own
 * region. The expected pixels come from the drawn silhouette and car picture, so a form is placed,
 * shaped and shown, and then compared with a grab. Other tests work on regions directly: offsets,
 * ids outside the tables, slots that hold no data, and who has to delete a region. The utilities
 * are tested for unit conversion, topmost windows, dragging, waiting and unloading forms.
 */
#include "rgn/frm_RGN_Picture.h"
#include "rgn/gdi_guards.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"
#include "rgn/mod_RGN_UserFunction.h"
#include "tests/rgn/fixtures.h"
#include "tests/rgn/rgn_support.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mod_RGN_Proc;
using xtest::Settle;
using xtest::TestForm;
using xtest::TwipsX;
using xtest::TwipsY;
using rgntest::CarColour;
using rgntest::DesktopColour;

class ShapedForms : public rgntest::LeakCheckedTest {};

// The car's window is 255 x 165 twips, realised to the nearest whole pixels:
// 17 x 11 at 15 twips a pixel, 21 x 14 at 12.
int CarWindowWidth() { return static_cast<int>(std::lround(255.0 / forms::Screen::TwipsPerPixelX())); }
int CarWindowHeight() { return static_cast<int>(std::lround(165.0 / forms::Screen::TwipsPerPixelY())); }

// What the screen shows for a car form at (left, top): the car picture inside
// the silhouette (shifted by dx pixels), `inside` elsewhere in the window,
// the desktop outside the region.
std::uint32_t ExpectedCar(int x, int y, int dx, bool picture, std::uint32_t inside)
{
    // The range tests come first because the grid is indexed without a check. Its rows are 15
    // cells and a line end, hence the 16. With x = 24, dx = 10 and y = 7, sx is 14 and the index
    // 126, a '#', so the car's colour at (14, 7) is expected.
    const std::string& grid = fixtures::ShapeGrids.at(0);
    const int sx = x - dx;
    if (sx < 0 || sx >= 15 || y < 0 || y >= 11 || grid[static_cast<std::size_t>(y * 16 + sx)] != '#')
        return DesktopColour;
    return picture ? CarColour(sx, y) : inside;
}

void ExpectCarAt(int left, int top, bool picture, std::uint32_t inside, int width = 17, int height = 11)
{
    Settle();
    const xtest::Shot shot = xtest::Grab(left, top, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(shot.At(left + x, top + y), ExpectedCar(x, y, 0, picture, inside)) << x << "," << y;
}

TEST_F(ShapedForms, MakeRGNFormShowsTheCarExactlyInsideItsSilhouette)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.Move(TwipsX(100), TwipsY(100));
    // Green occurs nowhere in the car picture, so any spot inside the silhouette that the picture
    // misses shows up.
    f.SetBackColor(forms::RGB(0, 255, 0));
    MakeRGNForm(0, f, vbTrue);
    f.Show();
    EXPECT_EQ(f.Width(), TwipsX(CarWindowWidth()));
    EXPECT_EQ(f.Height(), TwipsY(CarWindowHeight()));
    EXPECT_TRUE(f.AutoRedraw());
    EXPECT_TRUE(mod_RGN_Data::UserShapeTableLoaded);
    // The grab is larger than the 17 x 11 window, so the desktop beside and below it is checked
    // too.
    ExpectCarAt(100, 100, true, 0, 20, 14);
}

TEST_F(ShapedForms, WithoutAPictureOnlyTheBackColourShows)
{
    // The picture appears only for exactly vbTrue; any other value, even a non-zero one, leaves
    // the back colour.
    for (forms::Boolean withPicture : { vbFalse, forms::Boolean { 1 } }) {
        SCOPED_TRACE(withPicture);
        auto& f = forms::Ref<TestForm<1>>();
        f.Move(TwipsX(100), TwipsY(100));
        f.SetBackColor(forms::RGB(0, 255, 0));
        MakeRGNForm(0, f, withPicture); // 1 is true, but not True
        f.Show();
        ExpectCarAt(100, 100, false, 0x00FF00);
        forms::Unload(f);
    }
}

TEST_F(ShapedForms, FlagsSelectTheSteps)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.Move(TwipsX(100), TwipsY(100));
    f.SetWidth(TwipsX(30));
    f.SetHeight(TwipsY(20));
    f.SetBackColor(forms::RGB(0, 255, 0));
    // This black line must be gone after the call with no flags, which proves that the drawing was
    // cleared.
    f.Line(0, TwipsY(1), TwipsX(30), TwipsY(1), 0);
    f.Show();

    // Flags 0: nothing but forcing AutoRedraw and clearing.
    ProcessRGNForm(0, f, 0, 0, 0, vbFalse);
    EXPECT_TRUE(f.AutoRedraw());
    EXPECT_EQ(f.Width(), TwipsX(30));
    Settle();
    for (auto p : xtest::Grab(100, 100, 30, 20).pixels)
        ASSERT_EQ(p, 0x00FF00U) << "cleared, unshaped";

    // Flags 4: the picture, clipped to the shape, 10 pixels in; size and region stay.
    ProcessRGNForm(0, f, RGN_PAINT, TwipsX(10), 0, vbFalse);
    EXPECT_EQ(f.Width(), TwipsX(30));
    Settle();
    const xtest::Shot shot = xtest::Grab(100, 100, 30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // The desktop colour serves here as the mark for "outside the silhouette", which works
            // because the picture does not contain it. The window itself is unshaped, so its green
            // back colour is expected there.
            const std::uint32_t car = ExpectedCar(x, y, 10, true, 0);
            ASSERT_EQ(shot.At(100 + x, 100 + y), car == DesktopColour ? 0x00FF00 : car) << x << "," << y;
        }
}

TEST_F(ShapedForms, CombineAddsAndReplaceDrops)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.SetWidth(TwipsX(60));
    f.SetHeight(TwipsY(20));
    auto windowPixels = [&] {
        // GetWindowRgn copies into a region that must already exist, and the copy stays the
        // caller's to delete.
        const win32::HRGN copy = win32::CreateRectRgn(0, 0, 0, 0);
        win32::GetWindowRgn(f.hWnd(), copy);
        auto px = rgntest::Pixels(copy);
        win32::DeleteObject(copy);
        return px;
    };
    const auto car = rgntest::ShapePixels(0, 0, 0);

    SetRGNWindow(0, f, 0, 0, vbTrue); // no region yet: the shape alone
    EXPECT_EQ(windowPixels(), car);
    SetRGNWindow(0, f, TwipsX(10), 0, vbTrue);
    auto both = car;
    // The two cars share some columns; the set keeps a shared pixel once, just as the union of the
    // regions does.
    both.merge(rgntest::ShapePixels(0, 10, 0));
    EXPECT_EQ(windowPixels(), both);
    SetRGNWindow(0, f, TwipsX(20), TwipsY(1), vbFalse);
    EXPECT_EQ(windowPixels(), rgntest::ShapePixels(0, 20, 1));
    // After three calls the window owns one region, so those it replaced are gone.
    EXPECT_EQ(win32::diag::WindowOwnedRegions(), 1);
}

// An offset of whole pixels and some twips more, and the pixels it moves by.
struct OffsetCase {
    // Also becomes the name of the test case, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int xPixels;
    double xTwips;
    int yPixels;
    int dx, dy;
};

class CreateRGNOffsets : public rgntest::LeakCheckedTest, public testing::WithParamInterface<OffsetCase> {};

TEST_P(CreateRGNOffsets, MovesByWholePixels)
{
    const auto& c = GetParam();
    // CreateRGN hands the region to the caller, which has to delete it.
    const win32::HRGN r = CreateRGN(0, TwipsX(c.xPixels) + c.xTwips, TwipsY(c.yPixels));
    EXPECT_EQ(rgntest::Pixels(r), rgntest::ShapePixels(0, c.dx, c.dy));
    win32::DeleteObject(r);
}

// At 15 twips a pixel, 15 - 1 = 14 twips move by 0 pixels, and -15 - 5 = -20 move by -1, where
// rounding down would give -2. 15 + 7.5 = 22.5 twips are 1.5 pixels and move by 1, and 37.5 twips
// are 2.5 pixels and move by 2.
INSTANTIATE_TEST_SUITE_P(Table, CreateRGNOffsets,
    testing::Values(
        OffsetCase { "at_origin", 0, 0, 0, 0, 0 },
        OffsetCase { "ten_pixels", 10, 0, 0, 10, 0 },
        OffsetCase { "under_a_pixel_stays", 1, -1, 0, 0, 0 },
        OffsetCase { "negative_truncates_toward_zero", -1, -5, 0, -1, 0 },
        // Half a pixel over or more, on a tie of twips: the quotient is truncated, not rounded.
        OffsetCase { "tie_rounds_to_even_first", 1, 7.5, 0, 1, 0 },
        OffsetCase { "tie_rounds_up_to_even", 2, 7.5, 0, 2, 0 },
        OffsetCase { "down", 0, 0, 11, 0, 11 }),
    [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

TEST_F(ShapedForms, CarRegionAtTheOriginIsTheUnionOfItsRectangles)
{
    const win32::HRGN r = CreateRGN(0, 0, 0);
    const auto px = rgntest::Pixels(r);
    // Row 7 reaches column 14 while row 5 ends at 13, and (5, 10) lies in the gap between the two
    // runs of the last row.
    EXPECT_TRUE(px.contains({ 14, 7 }));
    EXPECT_FALSE(px.contains({ 14, 5 }));
    EXPECT_FALSE(px.contains({ 0, 0 }));
    EXPECT_FALSE(px.contains({ 5, 10 }));
    win32::DeleteObject(r);
}

TEST_F(ShapedForms, IdsOutsideTheTablesAreARangeErrorAndMakeNoRegion)
{
    // 2 and -1 lie just outside the user table, 9999 and 10008 just outside the system table.
    for (int id : { 2, -1, 9999, 10008, 20000 }) {
        EXPECT_THROW(CreateRGN(id, 0, 0), forms::RuntimeError) << id;
        EXPECT_EQ(win32::diag::LiveRegions(), regionsBefore) << id;
    }
}

TEST(ShapedFormsDeathTest, UnreadableSlotsShowTheMessageAndEnd)
{
    xtest::ReturnPresser answer;
    // Slot 1 exists, so the id passes the range check, but it is never filled. The program then
    // shows a message and ends with code 1 instead of raising an error. EXPECT_EXIT runs the
    // statement in a child process, so the test run itself goes on.
    EXPECT_EXIT(forms::RunEvent([] { CreateRGN(1, 0, 0); }), testing::ExitedWithCode(1),
                "It failed in reading of region data\\.");
    // Only the balloon fills the system table; before that its slots are empty.
    EXPECT_EXIT(forms::RunEvent([] { CreateRGN(10004, 0, 0); }), testing::ExitedWithCode(1),
                "It failed in reading of region data\\.");
    EXPECT_EXIT(forms::RunEvent([] { PaintRGNPicture(1, forms::Ref<TestForm<1>>(), 0, 0); }),
                testing::ExitedWithCode(1), "It failed in reading of region data\\.");
}

TEST(ShapedFormsDeathTest, SystemShapeHasNoPicture)
{
    xtest::ReturnPresser answer;
    EXPECT_EXIT(forms::RunEvent([] {
        // With the table filled, reading the region succeeds and the missing picture is what
        // fails; otherwise the error about region data would come first.
        mod_RGN_Data::LoadSystemRGNDataOnce();
        PaintRGNPicture(10000, forms::Ref<TestForm<1>>(), 0, 0);
    }), testing::ExitedWithCode(1), "Run-time error '340'");
}

TEST_F(ShapedForms, ResizeOnlyKnowsTheCar)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.SetWidth(TwipsX(40));
    f.SetHeight(TwipsY(30));
    // Ids other than the car's leave the size alone and raise no error, even for the unfilled slot
    // 1.
    ResizeRGNForm(10000, f);
    ResizeRGNForm(1, f);
    EXPECT_EQ(f.Width(), TwipsX(40));
    EXPECT_EQ(f.Height(), TwipsY(30));
    ResizeRGNForm(0, f);
    EXPECT_EQ(f.Width(), TwipsX(CarWindowWidth()));
    EXPECT_EQ(f.Height(), TwipsY(CarWindowHeight()));
}

// --- Window utilities ---------------------------------------------------------

class Utilities : public rgntest::LeakCheckedTest {};

TEST_F(Utilities, ConversionsReadTheScreen)
{
    // A twip short of the next pixel stays on this one; below 0 it truncates toward 0.
    EXPECT_EQ(mod_RGN_UserFunction::TwipToPixelX(TwipsX(201) - 1), 200);
    // At 15 twips a pixel this is -20 twips, which gives -1 and not -2.
    EXPECT_EQ(mod_RGN_UserFunction::TwipToPixelY(TwipsY(-1) - 5), -1);
    EXPECT_EQ(mod_RGN_UserFunction::PixelToTwipX(200), TwipsX(200));
    EXPECT_EQ(mod_RGN_UserFunction::PixelToTwipY(11), TwipsY(11));
    // The suite's work area ends 30 pixels above the bottom of a 800-pixel screen.
    EXPECT_EQ(GetWorkAreaHeight(), TwipsY(770));
}

TEST_F(Utilities, SetTopMostShowsOnlyWhenAsked)
{
    auto& f = forms::Ref<TestForm<1>>();
    mod_RGN_UserFunction::SetTopMost(f, vbTrue);
    EXPECT_FALSE(f.Visible());
    mod_RGN_UserFunction::SetTopMost(f, forms::Boolean { 1 }); // not False: still no show
    EXPECT_FALSE(f.Visible());
    mod_RGN_UserFunction::SetTopMost(f, vbFalse);
    EXPECT_TRUE(f.Visible());
}

TEST_F(Utilities, DragFormLeavesTheWindowWhereItWasDroppedAndPutsTheSettingBack)
{
    std::int32_t setting = 0, zero = 0;
    // The setting starts as off, so reading 1 during the drag shows that DragForm turned it on,
    // and reading 0 afterwards shows that it was put back.
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 0, &zero, 3);
    auto& f = forms::Ref<TestForm<1>>();
    f.Move(TwipsX(100), TwipsY(100));
    MakeRGNForm(0, f, vbTrue);
    f.Show();
    Settle();
    // Neither on nor off, so the test fails if the timer never reads the setting.
    std::int32_t during = -1;
    bool returned = false;
    f.onMouseDown = [&](int) {
        mod_RGN_UserFunction::DragForm(f);
        // Set once DragForm is back, which tells the timer below to stop reading.
        returned = true;
    };
    // Reads the setting while the system moves the window.
    struct Probe : TestForm<3> {
        forms::Timer timer { this, "t", { .interval = 30, .enabled = true } };
    };
    auto& probe = forms::Ref<Probe>();
    probe.EnsureLoaded();
    probe.timer.OnTimer = [&] {
        // Readings from before the press are overwritten by those made during the drag. Stopping
        // at the return keeps the restored value from replacing them.
        if (!returned)
            win32::SystemParametersInfoA(win32::SPI_GETDRAGFULLWINDOWS, 0, &during, 0);
    };
    // The press at (105, 103) is pixel (5, 3) of the car, inside the silhouette, so the window
    // receives it. The pointer then travels 100 pixels right and 200 down, which takes the window
    // from (100, 100) to (200, 300).
    const int pid = xtest::XdoAsync("mousemove 105 103 mousedown 1 sleep 0.2 mousemove 150 160 sleep 0.2 "
                                    "mousemove 205 303 sleep 0.2 mouseup 1");
    ASSERT_TRUE(xtest::ProcessUntil([&] { return returned && xtest::Finished(pid); }));
    f.onMouseDown = nullptr; // the form outlives what the handler captures
    EXPECT_EQ(f.Left(), TwipsX(200));
    EXPECT_EQ(f.Top(), TwipsY(300));
    EXPECT_EQ(during, 1);
    win32::SystemParametersInfoA(win32::SPI_GETDRAGFULLWINDOWS, 0, &setting, 0);
    EXPECT_EQ(setting, 0) << "back to what it was";
    ExpectCarAt(200, 300, true, 0);
}

TEST_F(Utilities, WaitMSZeroPaintsAJustShownWindowAndReturns)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.Move(TwipsX(100), TwipsY(100));
    MakeRGNForm(0, f, vbTrue);
    f.Show();
    // ExpectCarAt is not used here because it settles first, and that would hide a WaitMS that
    // left the window unpainted.
    mod_RGN_UserFunction::WaitMS(0);
    // No further event processing: what WaitMS did must be enough.
    const xtest::Shot shot = xtest::Grab(100, 100, 17, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(shot.At(100 + x, 100 + y), ExpectedCar(x, y, 0, true, 0)) << x << "," << y;
}

TEST_F(Utilities, UnloadFormsExceptUnloadsEveryOtherFormOnce)
{
    auto& keep = forms::Ref<TestForm<1>>();
    auto& a = forms::Ref<TestForm<2>>();
    auto& b = forms::Ref<TestForm<3>>();
    auto& c = forms::Ref<TestForm<4>>();
    for (forms::Form* f : std::initializer_list<forms::Form*> { &keep, &a, &b, &c })
        f->EnsureLoaded();
    // The counts are compared as differences, so unloads recorded on these forms before this point
    // do not matter.
    const std::size_t aBefore = a.unloadModes.size(), bBefore = b.unloadModes.size(), cBefore = c.unloadModes.size();
    // a's handler unloads b itself, in the middle of the walk.
    a.onQueryUnload = [&] { forms::Unload(b); };
    // The walk has to cope with b vanishing while a is being unloaded: b must not be unloaded
    // twice and c must not be skipped.
    mod_RGN_UserFunction::UnloadFormsExcept(keep.Name());
    a.onQueryUnload = nullptr;
    EXPECT_TRUE(keep.IsLoaded());
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_EQ(a.unloadModes.size() - aBefore, 1U);
    EXPECT_EQ(b.unloadModes.size() - bBefore, 1U);
    EXPECT_EQ(c.unloadModes.size() - cBefore, 1U);

    // No form has this name, so the one kept before goes as well.
    mod_RGN_UserFunction::UnloadFormsExcept("no such form");
    EXPECT_TRUE(forms::Forms().empty());
}

// A moved guard must neither delete twice nor lose what it held, and a
// region the window takes must not be deleted behind the window's back.
TEST_F(ShapedForms, RegionGuardsDeleteOnceAndLetGoOfWhatAWindowTakes)
{
    const int before = win32::diag::LiveRegions();
    {
        OwnedRegion a(win32::CreateRectRgn(0, 0, 2, 2));
        OwnedRegion b(std::move(a));
        // A guard that was moved from holds 0, so nothing is deleted a second time when it goes
        // out of scope.
        EXPECT_EQ(a.Get(), 0);
        OwnedRegion c(win32::CreateRectRgn(0, 0, 3, 3));
        c = std::move(b); // c's own region goes now
        EXPECT_EQ(win32::diag::LiveRegions(), before + 1);
        // Four pixels mean that c now holds the 2 x 2 region handed on from a through b, and not
        // its own 3 x 3 one.
        EXPECT_EQ(rgntest::Pixels(c.Get()).size(), 4U);
    }
    EXPECT_EQ(win32::diag::LiveRegions(), before);

    auto& f = forms::Ref<TestForm<1>>();
    const int owned = win32::diag::WindowOwnedRegions();
    OwnedRegion taken(win32::CreateRectRgn(0, 0, 4, 4));
    // On success the window owns the region and the guard drops its handle; deleting it as well
    // would pull the region from under the window.
    EXPECT_NE(taken.GiveToWindow(f.hWnd()), 0);
    EXPECT_EQ(taken.Get(), 0);
    EXPECT_EQ(win32::diag::WindowOwnedRegions(), owned + 1);

    OwnedRegion refused(win32::CreateRectRgn(0, 0, 4, 4));
    // There is no window 0, so the handover fails and the guard stays responsible for the region.
    EXPECT_EQ(refused.GiveToWindow(0), 0);
    EXPECT_NE(refused.Get(), 0) << "still the guard's, to be deleted by it";
}

} // namespace
