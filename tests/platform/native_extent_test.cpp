// A shaped borderless window is only as large, for the system (the X server,
// or USER under Win32), as the part of it that its region shows: a
// screen-wide lane of a few cars must not cost a screen-sized window, window
// surface, backing store or compositor pixmap. What the forms layer and the
// screen show stays the window's whole.
#include "platform/forms.h"
#include "platform/winapi.h"
#include "tests/support/leak_check.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

namespace {

using namespace win32;
using xtest::Settle;

constexpr std::uint32_t Green = 0x00FF00, Red = 0xFF0000, Desktop = 0x000000;

using NativeExtent = xtest::LeakCheckedTest;

TEST_F(NativeExtent, TheServerHoldsWhatTheRegionShowsAndTheFormStaysWhole)
{
    auto& f = forms::Ref<xtest::TestForm<1>>();
    f.presses.clear(); // the form outlives the suite's other tests
    f.onMouseDown = nullptr;
    f.Move(50 * 15, 40 * 15);
    f.SetWidth(600 * 15);
    f.SetHeight(400 * 15);
    f.SetBackColor(forms::RGB(0, 255, 0));
    f.Line(0, 305 * 15, 599 * 15, 305 * 15, forms::RGB(255, 0, 0)); // row 305, right across
    const HRGN region = CreateRectRgn(400, 300, 410, 310);
    const HRGN second = CreateRectRgn(500, 350, 520, 360);
    CombineRgn(region, region, second, RGN_OR);
    DeleteObject(second);
    SetWindowRgn(f.hWnd(), region, TRUE);
    f.Show();
    Settle();
    const std::uint32_t native = xtest::NativeWindow(f.hWnd());

    // Where the form is, and what it shows, for a form at (left, 40).
    auto expect = [&](int left) {
        EXPECT_EQ(xtest::Geometry(native), (xtest::Rect { left + 400, 340, 120, 60 }));
        EXPECT_EQ(f.Left(), left * 15.0F);
        EXPECT_EQ(f.Top(), 600);
        EXPECT_EQ(f.Width(), 9000);
        EXPECT_EQ(f.Height(), 6000);
        const xtest::Shot shot = xtest::Grab(left + 390, 330, 140, 80);
        for (int y = 330; y < 410; ++y)
            for (int x = left + 390; x < left + 530; ++x) {
                const int fx = x - left, fy = y - 40;
                const bool shown = (fx >= 400 && fx < 410 && fy >= 300 && fy < 310) ||
                                   (fx >= 500 && fx < 520 && fy >= 350 && fy < 360);
                ASSERT_EQ(shot.At(x, y), !shown ? Desktop : fy == 305 ? Red : Green) << fx << "," << fy;
            }
    };
    expect(50);

    // A press lands in the form's own coordinates.
    xtest::Xdo("mousemove 555 395 click 1");
    ASSERT_TRUE(xtest::ProcessUntil([&] { return !f.presses.empty(); }));
    EXPECT_EQ(f.presses[0].x, 505 * 15.0F);
    EXPECT_EQ(f.presses[0].y, 355 * 15.0F);

    f.SetLeft(100 * 15);
    Settle();
    expect(100);

    // Narrower than the second part: only the first is left on the server.
    f.SetWidth(450 * 15);
    Settle();
    EXPECT_EQ(xtest::Geometry(native), (xtest::Rect { 500, 340, 10, 10 }));
    EXPECT_EQ(f.Width(), 450 * 15);

    // Without a region the whole form is the window.
    SetWindowRgn(f.hWnd(), 0, TRUE);
    Settle();
    EXPECT_EQ(xtest::Geometry(native), (xtest::Rect { 100, 40, 450, 400 }));
    forms::Unload(f);
}

} // namespace
