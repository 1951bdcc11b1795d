/*
 * Drives real windows on an X display through the Win32-style calls and checks what the screen
 * shows, who owns each region or brush, how windows stack, and where clicks and focus go. A test
 * usually shows a green form, changes it, lets the display settle and then reads pixels, shapes or
 * recorded presses. Screen changes arrive asynchronously, so a check made before Settle or
 * ProcessUntil may see the old state. Form positions are in twips, 15 to a pixel, while regions
 * and screen grabs use pixels.
 */
#include "platform/forms.h"
#include "platform/winapi.h"
#include "tests/support/leak_check.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/x_env.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using namespace win32;
using xtest::Settle;
using xtest::TestForm;

// Grabbed pixels are 0xRRGGBB.
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Desktop = 0x000000; // the bare root window of Xvfb

// A form at (x, y) pixels, w x h, painted green and shown.
template <int N>
TestForm<N>& ShownForm(int x, int y, int w, int h)
{
    auto& f = forms::Ref<TestForm<N>>();
    // 15 twips make one pixel, so x = 100 becomes 1500.
    f.Move(x * 15.0F, y * 15.0F);
    f.SetWidth(w * 15.0F);
    f.SetHeight(h * 15.0F);
    f.SetBackColor(forms::RGB(0, 255, 0));
    f.Show();
    Settle();
    return f;
}

using WindowsTest = xtest::LeakCheckedTest;

TEST_F(WindowsTest, OwnershipFollowsTheHandOver)
{
    auto& f = ShownForm<1>(10, 10, 40, 30);
    const HRGN first = CreateRectRgn(0, 0, 10, 10);
    const HRGN second = CreateRectRgn(5, 5, 20, 20);
    // Counts `first` and `second` while both still belong to the test, so the later "live - 1"
    // means that exactly one of them has gone.
    const int live = diag::LiveRegions();

    ASSERT_NE(SetWindowRgn(f.hWnd(), first, TRUE), 0);
    EXPECT_FALSE(DeleteObject(first)) << "the window owns it";
    EXPECT_EQ(OffsetRgn(first, 1, 1), ERROR) << "only the window may change it";
    // A region has one owner at a time. Handing over the window's own region again must fail and
    // leave it in place, or the window would free the shape it is using.
    EXPECT_EQ(SetWindowRgn(f.hWnd(), first, TRUE), 0) << "owned already";
    EXPECT_EQ(diag::WindowOwnedRegions(), 1);

    ASSERT_NE(SetWindowRgn(f.hWnd(), second, TRUE), 0);
    EXPECT_FALSE(diag::IsRegion(first)) << "the replaced region is freed";
    EXPECT_EQ(diag::LiveRegions(), live - 1);

    // GetWindowRgn fills a region that the caller already has, so an empty one is made first to
    // receive the copy.
    const HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(f.hWnd(), copy), SIMPLEREGION);
    EXPECT_EQ(diag::RegionRects(copy), diag::RegionRects(second));
    EXPECT_TRUE(DeleteObject(copy)) << "the copy is the caller's";

    ASSERT_NE(SetWindowRgn(f.hWnd(), 0, TRUE), 0);
    EXPECT_FALSE(diag::IsRegion(second)) << "region 0 removes and frees the shape";
    // A fresh, empty target, so the check after the failed call shows that nothing was written to
    // it.
    const HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(f.hWnd(), empty), ERROR);
    EXPECT_TRUE(diag::RegionRects(empty).empty()) << "no region: the target stays empty";
    DeleteObject(empty);

    const HRGN last = CreateRectRgn(0, 0, 3, 3);
    SetWindowRgn(f.hWnd(), last, TRUE);
    forms::Unload(f);
    EXPECT_FALSE(diag::IsRegion(last)) << "the window's region goes with it";
    const HRGN orphan = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(SetWindowRgn(12345678, orphan, TRUE), 0) << "unknown window";
    EXPECT_TRUE(DeleteObject(orphan)) << "a failed hand-over leaves the region with the caller";
}

// A brush selected into a DC stays alive until it is put back: deleting it
// fails, and it still paints.
TEST_F(WindowsTest, FillRgnPaintsThroughTheClipAndASelectedBrushCannotBeDeleted)
{
    auto& f = ShownForm<1>(100, 100, 40, 30);
    // The colour is 0x00BBGGRR here, so 0x000000FF is red and shows up as 0xFF0000 in the grab.
    const LOGBRUSH red { BS_SOLID, 0x000000FF, 0 };
    const HBRUSH brush = CreateBrushIndirect(&red);
    const HGDIOBJ stock = SelectObject(f.hDC(), brush);
    ASSERT_NE(stock, 0U);
    EXPECT_FALSE(DeleteObject(brush)) << "selected into a DC";

    // The clip covers x 0 to 19 and the area x 10 to 29, rows 10 to 19. Only their overlap, x 10
    // to 19 on those rows, may turn red; with the form at (100, 100) that is 110 to 119 both ways
    // on the screen.
    const HRGN clip = CreateRectRgn(0, 0, 20, 30);
    const HRGN area = CreateRectRgn(10, 10, 30, 20);
    SelectClipRgn(f.hDC(), clip);
    DeleteObject(clip); // the DC keeps its own copy
    EXPECT_TRUE(FillRgn(f.hDC(), area, brush)) << "the brush is still alive";
    // Region 0 takes the clip off the DC again.
    SelectClipRgn(f.hDC(), 0);
    DeleteObject(area);
    Settle();
    const xtest::Shot shot = xtest::Grab(100, 100, 40, 30);
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 140; ++x) {
            const bool filled = x >= 110 && x < 120 && y >= 110 && y < 120;
            ASSERT_EQ(shot.At(x, y), filled ? 0xFF0000U : Green) << x << "," << y;
        }

    // SelectObject returns what was selected before. Getting `brush` back proves that it had
    // stayed in the DC through the refused delete.
    EXPECT_EQ(SelectObject(f.hDC(), stock), brush);
    EXPECT_TRUE(DeleteObject(brush)) << "put back, it is the caller's to delete";
    // Left selected on purpose when the form is unloaded. The window's DC must let go of the brush
    // without deleting it, since the delete after the unload has to succeed.
    const HBRUSH second = CreateBrushIndirect(&red);
    SelectObject(f.hDC(), second);
    forms::Unload(f);
    EXPECT_TRUE(DeleteObject(second)) << "the DC went with its window";
}

TEST_F(WindowsTest, ShapeOnTheServerFollowsTheRegion)
{
    auto& f = ShownForm<1>(100, 100, 40, 30);
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(20, 5, 30, 25);
    // The destination is also the first source, and `b` is only read, so it can be deleted
    // straight after.
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    // From here the window owns `a`, so the test doesn't delete it.
    SetWindowRgn(f.hWnd(), a, TRUE);
    Settle();

    const auto rects = xtest::ShapeRects(xtest::NativeWindow(f.hWnd()));
    // 10 x 10 plus 10 x 20 gives 300. The sum depends only on the area covered, so the server may
    // cut the shape into other rectangles than the region does.
    long area = 0;
    for (const auto& r : rects)
        area += long(r.width) * r.height;
    EXPECT_EQ(area, 100 + 200);

    const xtest::Shot shot = xtest::Grab(100, 100, 40, 30);
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 140; ++x) {
            // The two rectangles moved by the form's origin: x 20 to 29 and y 5 to 24 become 120
            // to 129 and 105 to 124.
            const bool inside = (x < 110 && y < 110) || (x >= 120 && x < 130 && y >= 105 && y < 125);
            ASSERT_EQ(shot.At(x, y), inside ? Green : Desktop) << x << "," << y;
        }
}

TEST_F(WindowsTest, PartlyOutsideShowsOnlyTheInsideAndEmptyShowsNothing)
{
    auto& f = ShownForm<1>(100, 100, 20, 20);
    // Reaches past the 20 x 20 form on three sides. What is left is x 10 to 19, y 0 to 9, on the
    // screen 110 to 119 and 100 to 109. The grab below starts outside the form, so paint that
    // spilled over its edges would be seen.
    SetWindowRgn(f.hWnd(), CreateRectRgn(10, -5, 40, 10), TRUE);
    Settle();
    xtest::Shot shot = xtest::Grab(95, 90, 50, 40);
    for (int y = 90; y < 130; ++y)
        for (int x = 95; x < 145; ++x) {
            const bool inside = x >= 110 && x < 120 && y >= 100 && y < 110;
            ASSERT_EQ(shot.At(x, y), inside ? Green : Desktop) << x << "," << y;
        }

    // Empty, and wholly outside: nothing shows, and clicks go to what lies below.
    auto& below = ShownForm<2>(90, 90, 60, 60);
    below.SetBackColor(forms::RGB(0, 0, 255));
    // Puts `f` above the blue form, which was shown later. Otherwise blue pixels would only prove
    // that `f` was covered.
    SetWindowPos(f.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The first region is empty. The second starts at (50, 50), beyond the 20 x 20 form. Each
    // passes to the window when it is set, which also frees the one before it.
    for (HRGN r : { CreateRectRgn(0, 0, 0, 0), CreateRectRgn(50, 50, 60, 60) }) {
        SetWindowRgn(f.hWnd(), r, TRUE);
        Settle();
        shot = xtest::Grab(100, 100, 20, 20);
        for (auto p : shot.pixels)
            ASSERT_EQ(p, 0x0000FFU);
        // Both lists are emptied each round, so a press from the first region can't satisfy the
        // check for the second.
        f.presses.clear();
        below.presses.clear();
        xtest::Xdo("mousemove 105 105 click 1");
        // Waits for the form below to get the click before looking at `f`. An empty list on `f`
        // would mean little while the click was still on its way.
        ASSERT_TRUE(xtest::ProcessUntil([&] { return !below.presses.empty(); }));
        EXPECT_TRUE(f.presses.empty());
    }
}

TEST_F(WindowsTest, TopmostBandKeepsCallOrder)
{
    auto& a = ShownForm<1>(10, 10, 30, 30);
    auto& b = ShownForm<2>(20, 20, 30, 30);
    auto& c = ShownForm<3>(30, 30, 30, 30);
    // Gives the positions of a, b and c in the stacking list, where a larger number is nearer the
    // top. The forms overlap, but only the list is compared, not pixels.
    auto order = [&] {
        const auto stack = xtest::Stacking();
        auto at = [&](forms::Form& f) {
            return std::find(stack.begin(), stack.end(), xtest::TopLevel(xtest::NativeWindow(f.hWnd()))) - stack.begin();
        };
        return std::vector<std::ptrdiff_t> { at(a), at(b), at(c) };
    };
    for (forms::Form* f : std::initializer_list<forms::Form*> { &a, &b, &c })
        SetWindowPos(f->hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    auto o = order();
    EXPECT_LT(o[0], o[1]);
    EXPECT_LT(o[1], o[2]);

    // `a` is already in the topmost band. The repeated call must still raise it, past `c`, which
    // was on top until now.
    SetWindowPos(a.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    o = order();
    EXPECT_GT(o[0], o[2]) << "the latest call goes on top";
}

// A window shown while its region shows nothing (the empty lane at the
// start) shows nothing and takes no click, and when it has something to
// show it lies where the calls put it in the band: under the car that was
// put there after it.
TEST_F(WindowsTest, AWindowShownWithNothingToShowTakesItsPlaceWhenItShows)
{
    constexpr std::uint32_t Red = 0xFF0000;
    auto& lane = forms::Ref<TestForm<1>>();
    // The form object can outlive a test, so old presses and an old handler are dropped before
    // this one counts clicks.
    lane.presses.clear();
    lane.onMouseDown = nullptr;
    lane.Move(0, 0);
    lane.SetWidth(600 * 15.0F);
    lane.SetHeight(400 * 15.0F);
    lane.SetBackColor(forms::RGB(0, 255, 0));
    // Set before the window is first shown, so the lane can't appear or take a click at its full
    // 600 x 400 size.
    SetWindowRgn(lane.hWnd(), CreateRectRgn(0, 0, 0, 0), TRUE);
    // One call gives the lane its place in the band and shows it. The car gets the same call
    // later, so it belongs above the lane even though the lane has nothing to show yet.
    SetWindowPos(lane.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    auto& car = forms::Ref<TestForm<2>>();
    car.Move(100 * 15.0F, 100 * 15.0F);
    car.SetWidth(30 * 15.0F);
    car.SetHeight(30 * 15.0F);
    car.SetBackColor(forms::RGB(255, 0, 0));
    SetWindowPos(car.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Settle();
    EXPECT_TRUE(lane.Visible());
    // (50, 50) lies inside the lane's bounds and outside the car, which covers 100 to 129, so only
    // the lane could colour this pixel.
    EXPECT_EQ(xtest::Grab(50, 50, 1, 1).pixels[0], Desktop) << "nothing of the empty window";
    xtest::Xdo("mousemove 50 50 click 1");
    // No press is expected, so there is no event to wait for; settling gives a stray one the
    // chance to arrive.
    Settle();
    EXPECT_TRUE(lane.presses.empty()) << "nor a click";

    // The new shape covers 40 to 199 both ways and so runs under the whole car. That makes (110,
    // 110) a point both windows claim, and its colour tells which lies on top.
    SetWindowRgn(lane.hWnd(), CreateRectRgn(40, 40, 200, 200), TRUE);
    Settle();
    const xtest::Shot shot = xtest::Grab(40, 40, 160, 160);
    EXPECT_EQ(shot.At(50, 50), Green);
    EXPECT_EQ(shot.At(110, 110), Red) << "the car stays over the lane";
    xtest::Xdo("mousemove 50 50 click 1");
    EXPECT_TRUE(xtest::ProcessUntil([&] { return !lane.presses.empty(); }));
    forms::Unload(car);
    forms::Unload(lane);
}

TEST_F(WindowsTest, ShowWindowFlagShowsAHiddenWindow)
{
    auto& f = forms::Ref<TestForm<1>>();
    EXPECT_FALSE(f.Visible());
    // The same call without SWP_SHOWWINDOW goes first, to show that it is the flag and not the
    // placing that makes the window visible.
    SetWindowPos(f.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(f.Visible());
    SetWindowPos(f.hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(f.Visible());
}

TEST_F(WindowsTest, MoveLoopFollowsThePointerUntilRelease)
{
    auto& f = ShownForm<1>(100, 100, 20, 20);
    bool returned = false;
    // The handler passes the press on as one on the title bar, after giving up the capture.
    // SendMessageA is meant to return only once the button is released, so `returned` marks the
    // end of the drag.
    f.onMouseDown = [&](int) {
        ReleaseCapture();
        SendMessageA(f.hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        returned = true;
    };
    // Runs in the background because this process must handle the pointer events while the drag
    // goes on. The press is 5 pixels in from the form's corner at (100, 100), and that distance is
    // kept: a release at (300, 250) leaves the corner at (295, 245).
    const int pid = xtest::XdoAsync("mousemove 105 105 mousedown 1 mousemove 150 140 sleep 0.1 "
                                    "mousemove 300 250 sleep 0.1 mouseup 1");
    // Waits for the pointer script too, so no later mouse event of this drag reaches another test.
    ASSERT_TRUE(xtest::ProcessUntil([&] { return returned && xtest::Finished(pid); }));
    f.onMouseDown = nullptr; // the form outlives what the handler captures
    Settle();
    EXPECT_EQ(f.Left(), 295 * 15.0F);
    EXPECT_EQ(f.Top(), 245 * 15.0F);
}

TEST_F(WindowsTest, DragSettingIsKeptInTheProcess)
{
    std::int32_t value = -1, zero = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0));
    const std::int32_t original = value;
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0);
    EXPECT_EQ(value, 0);
    // The new value goes in the second argument. The pointer still leads to 0, so a nonzero
    // original would not come back if the setting were read from there. The 3 is the two SPIF
    // flags of the earlier call combined.
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, static_cast<UINT>(original), &zero, 3);
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0);
    EXPECT_EQ(value, original);
    EXPECT_FALSE(SystemParametersInfoA(12345, 0, &value, 0));
}

// The suite runs with a work area of 0,0,1280,770 on a 1280 x 800 screen.
// A loaded form hears of each change once, when the new value can be read.
TEST_F(WindowsTest, WorkAreaBottomComesFromTheDesktopAndFollowsIt)
{
    if (xtest::Env().windowManager)
        GTEST_SKIP() << "a window manager keeps the work area to itself";
    auto& f = ShownForm<1>(10, 10, 30, 30);
    f.screenChanges = 0;
    // The full-screen client height leaves out a caption, so adding the caption height back gives
    // the bottom edge of the work area, 770 at the start.
    auto bottom = [] { return GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION); };
    EXPECT_EQ(bottom(), 770);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    int heard = -1;
    // Reads the metrics inside the notification itself. `heard` is 700 only if the new value was
    // already in place when the form was told.
    f.onScreenChanged = [&] { heard = bottom(); };
    xtest::SetWorkArea({ 0, 0, 1280, 700 });
    EXPECT_TRUE(xtest::ProcessUntil([&] { return f.screenChanges == 1; }));
    EXPECT_EQ(heard, 700);
    // Puts back the work area the suite runs with, and serves as the second change.
    xtest::SetWorkArea({ 0, 0, 1280, 770 });
    EXPECT_TRUE(xtest::ProcessUntil([&] { return f.screenChanges == 2; }));
    EXPECT_EQ(heard, 770);
    // Gives a late or doubled notification time to arrive before the count is checked again.
    Settle();
    EXPECT_EQ(f.screenChanges, 2);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    f.onScreenChanged = nullptr;
    forms::Unload(f);
}

TEST_F(WindowsTest, ForegroundMovesToAndFromAnotherClient)
{
    auto& f = ShownForm<1>(10, 10, 30, 30);
    const xtest::ForeignWindow another(400, 300);
    const std::uint32_t other = another.Window();
    ASSERT_NE(other, 0U) << "the other program's window showed";

    // Takes the foreground first, so that the later switch to the other window is a real change
    // and not the state it started in.
    ASSERT_TRUE(SetForegroundWindow(f.hWnd()));
    ASSERT_TRUE(xtest::ProcessUntil([&] { return GetForegroundWindow() == f.hWnd(); }));

    const HWND theirs = xtest::WindowFromNative(other);
    EXPECT_EQ(xtest::WindowFromNative(other), theirs) << "one handle for one window";
    ASSERT_TRUE(SetForegroundWindow(theirs));
    EXPECT_TRUE(xtest::ProcessUntil([&] { return GetForegroundWindow() == theirs; }));
    // Asks for the focused window by its native id, so the result doesn't rest on the handle
    // mapping alone.
    EXPECT_EQ(xtest::FocusWindow(), other);

}

} // namespace
