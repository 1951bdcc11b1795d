// The handle table's ownership rules, on a stand-in region type: no display.
#include "platform/core/handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

struct FakeRegion {
    int tag;
};
struct FakeWindow {};
using Table = forms::detail::Handles<FakeRegion, std::default_delete<FakeRegion>, FakeWindow>;

// The region moves into the table here, so the table frees it from now on and the test keeps only
// the handle. The tag is how a later read shows which region came back.
win32::HRGN NewRegion(Table& t, int tag) { return t.AddRegion(std::make_unique<FakeRegion>(FakeRegion { tag })); }

TEST(HandleTable, AWindowOwnsTheRegionItIsGivenUntilItIsReplacedOrGoes)
{
    Table t;
    FakeWindow window;
    const auto w = t.AddWindow(window);
    const win32::HRGN first = NewRegion(t, 1), second = NewRegion(t, 2);

    ASSERT_TRUE(t.GiveToWindow(w.hwnd, first));
    EXPECT_EQ(t.WindowRegion(w.hwnd)->tag, 1);
    EXPECT_NE(t.Readable(first), nullptr) << "an owned region may still be read";
    EXPECT_EQ(t.Writable(first), nullptr) << "but not changed";
    EXPECT_FALSE(t.Delete(first)) << "nor deleted";
    EXPECT_EQ(t.WindowOwnedRegionCount(), 1);

    // The refused hand-over must leave both sides as they were: the second window still has no
    // region, and the first keeps its own.
    FakeWindow other;
    const auto o = t.AddWindow(other);
    EXPECT_FALSE(t.GiveToWindow(o.hwnd, first)) << "nor handed over again";
    EXPECT_EQ(t.WindowRegion(o.hwnd), nullptr);

    // Two regions went in, and giving the second frees the first, so the count falls from 2 to 1
    // without any call to Delete.
    ASSERT_TRUE(t.GiveToWindow(w.hwnd, second));
    EXPECT_EQ(t.Readable(first), nullptr) << "the replaced region is freed";
    EXPECT_EQ(t.RegionCount(), 1);

    // Handle 0 is a valid argument here and not an unknown handle: the call returns true and
    // leaves the window with no region.
    ASSERT_TRUE(t.GiveToWindow(w.hwnd, 0));
    EXPECT_EQ(t.RegionCount(), 0) << "region 0 frees the one it had";
    EXPECT_EQ(t.WindowRegion(w.hwnd), nullptr);

    const win32::HRGN third = NewRegion(t, 3);
    ASSERT_TRUE(t.GiveToWindow(o.hwnd, third));
    t.RemoveWindow(o.hwnd);
    EXPECT_EQ(t.Readable(third), nullptr) << "a window's region goes with it";
    EXPECT_EQ(t.WindowOf(o.hwnd), nullptr);
    EXPECT_EQ(t.WindowOfDc(o.hdc), nullptr) << "and so does its DC";
    EXPECT_EQ(t.WindowOwnedRegionCount(), 0);
}

TEST(HandleTable, UnknownHandlesChangeNothing)
{
    Table t;
    const win32::HRGN r = NewRegion(t, 1);
    // A failed hand-over must not take the region: it stays writable, which an owned one is not,
    // so it is still the caller's to change or delete.
    EXPECT_FALSE(t.GiveToWindow(12345, r));
    EXPECT_NE(t.Writable(r), nullptr);
    EXPECT_FALSE(t.Delete(12345));
    // Here the brush exists and the DC does not; further down it is the other way round. Either
    // way the answer is 0, which no successful selection gives, since a DC always has a previous
    // brush to return.
    EXPECT_EQ(t.SelectBrush(12345, t.AddBrush(0x0000FF)), 0U);
    FakeWindow window;
    const auto w = t.AddWindow(window);
    EXPECT_FALSE(t.GiveToWindow(w.hwnd, 12345));
    EXPECT_EQ(t.SelectBrush(w.hdc, 12345), 0U) << "an unknown brush is not selected";
    EXPECT_EQ(t.RegionCount(), 1);
}

TEST(HandleTable, ASelectedBrushStaysUntilAnotherIsSelected)
{
    Table t;
    FakeWindow window;
    const auto w = t.AddWindow(window);
    const win32::HBRUSH red = t.AddBrush(0x0000FF), blue = t.AddBrush(0xFF0000);
    const win32::HBRUSH stock = t.SelectBrush(w.hdc, red);
    ASSERT_NE(stock, 0U) << "every DC starts with the stock brush";
    EXPECT_FALSE(t.Delete(red));
    // Selecting returns the brush that was in the DC before. That releases red, so the Delete
    // refused above now succeeds.
    EXPECT_EQ(t.SelectBrush(w.hdc, blue), red);
    EXPECT_TRUE(t.Delete(red));
    EXPECT_FALSE(t.BrushColour(red));
    EXPECT_TRUE(t.Delete(stock)) << "deleting the stock brush succeeds";
    EXPECT_EQ(t.BrushColour(stock), 0x00FFFFFFU) << "and does nothing";
    // The one brush counted is blue: red is deleted, and the stock brush is not counted though its
    // colour can still be read.
    EXPECT_EQ(t.BrushCount(), 1);
    t.RemoveWindow(w.hwnd);
    EXPECT_TRUE(t.Delete(blue)) << "a gone window's brush is free again";
}

TEST(HandleTable, HandlesAreNeverReused)
{
    Table t;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 20; ++i) {
        const win32::HRGN r = NewRegion(t, i);
        const win32::HBRUSH b = t.AddBrush(0);
        FakeWindow window;
        const auto w = t.AddWindow(window);
        // All four kinds of handle go into one set, so 20 rounds need 80 different numbers: a
        // region may not share its number with a brush, a window or a DC either.
        for (std::uint32_t h : { r, b, w.hwnd, w.hdc })
            EXPECT_TRUE(seen.insert(h).second) << h;
        // Everything is released before the next round, so a table that gave out freed numbers
        // again would repeat one there.
        t.Delete(r);
        t.Delete(b);
        t.RemoveWindow(w.hwnd);
    }
    EXPECT_EQ(t.Foreign(77), t.Foreign(77)) << "one handle for each native window";
    EXPECT_NE(t.Foreign(77), t.Foreign(78));
    EXPECT_EQ(t.NativeOfForeign(t.Foreign(78)), 78U);
}

} // namespace
