/*
 * Compares the built-in region tables with the hand-drawn grids. Both tables are loaded once for
 * the suite; each slot's rectangles are then drawn as text and matched with the fixture of the
 * same id. Further tests check the header fields, the order of the rectangles, the unused slot and
 * that loading twice gives the same bytes. One test looks at the grids alone and checks how they
 * relate to each other.
 */
#include "rgn/mod_RGN_Data.h"
#include "tests/rgn/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace mod_RGN_Data;

// The rectangles of a slot drawn as a grid as wide as the fixture's rows.
template <typename Slot>
std::string Draw(const Slot& slot, int width, int height)
{
    std::string grid;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Counting the hits instead of stopping at the first one lets two overlapping
            // rectangles show up as 'X', which no fixture contains.
            int hits = 0;
            for (std::size_t i = 0; i < slot.rdh.nCount; ++i) {
                const auto& r = slot.rects[i];
                // Right and bottom are exclusive, so a rectangle from left 1 to right 15 covers
                // columns 1 to 14.
                hits += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            }
            grid += hits > 1 ? 'X' : hits == 1 ? '#' : '.'; // X: overlap
        }
        grid += '\n';
    }
    return grid;
}

class ShapeTables : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tests read the tables directly, so both must be filled before the first one runs.
        LoadUserRGNData();
        LoadSystemRGNData();
    }

    template <typename Slot>
    static void ExpectShape(const Slot& slot, int id)
    {
        const std::string& grid = fixtures::ShapeGrids.at(id);
        // The first line end gives the width and the number of line ends the height, 15 and 11 for
        // the car.
        const int width = static_cast<int>(grid.find('\n'));
        const int height = static_cast<int>(std::count(grid.begin(), grid.end(), '\n'));
        EXPECT_EQ(Draw(slot, width, height), grid) << "shape " << id;
        // Nothing lies outside the drawn grid either.
        EXPECT_LE(slot.rdh.rcBound.right, width);
        EXPECT_LE(slot.rdh.rcBound.bottom, height);
    }
};

TEST_F(ShapeTables, EveryShapeIsItsGrid)
{
    ExpectShape(UserShapeTable[0], 0);
    for (int id = 10000; id <= 10007; ++id)
        ExpectShape(SystemShapeTable[static_cast<std::size_t>(id - 10000)], id);
}

TEST_F(ShapeTables, HeadersDescribeTheRectangles)
{
    auto check = [](const auto& slot, int id, std::uint32_t count, win32::RECT bound, std::uint32_t bytes) {
        SCOPED_TRACE(id);
        EXPECT_EQ(slot.rdh.dwSize, 32U);
        EXPECT_EQ(slot.rdh.iType, 1U);
        EXPECT_EQ(slot.rdh.nCount, count);
        // A rectangle takes 16 bytes and the header 32, so the car's 8 rectangles need 32 + 128 =
        // 160 bytes in all.
        EXPECT_EQ(slot.rdh.nRgnSize, 16 * count);
        EXPECT_EQ(slot.rdh.rcBound, bound);
        EXPECT_EQ(slot.rdh.dwSize + slot.rdh.nRgnSize, bytes);
        for (std::size_t i = count; i < slot.rects.size(); ++i)
            EXPECT_EQ(slot.rects[i], (win32::RECT { 0, 0, 0, 0 })) << "spare room stays 0";
    };
    check(UserShapeTable[0], 0, 8, { 1, 1, 15, 11 }, 160);
    check(SystemShapeTable[0], 10000, 9, { 0, 1, 8, 18 }, 176);
    check(SystemShapeTable[1], 10001, 9, { 0, 1, 7, 16 }, 176);
    check(SystemShapeTable[2], 10002, 9, { 0, 1, 7, 16 }, 176);
    check(SystemShapeTable[3], 10003, 9, { 0, 1, 8, 18 }, 176);
    check(SystemShapeTable[4], 10004, 15, { 0, 1, 8, 18 }, 272);
    check(SystemShapeTable[5], 10005, 11, { 0, 1, 7, 16 }, 208);
    check(SystemShapeTable[6], 10006, 11, { 0, 1, 7, 16 }, 208);
    check(SystemShapeTable[7], 10007, 15, { 0, 1, 8, 18 }, 272);
    // 32 + 15 * 16 = 272, so a system shape of 16 rectangles would need a larger slot. A user slot
    // has room for 9 rectangles, one more than the car uses.
    EXPECT_EQ(sizeof(SystemSlot), 272U) << "10004 fills a system slot exactly";
    EXPECT_EQ(sizeof(UserSlot), 176U);
}

TEST_F(ShapeTables, SlotOneIsNeverFilled)
{
    const UserSlot empty {};
    EXPECT_EQ(std::memcmp(&UserShapeTable[1], &empty, sizeof empty), 0);
}

TEST_F(ShapeTables, StoredInBandOrder)
{
    auto check = [](const auto& slot) {
        for (std::size_t i = 1; i < slot.rdh.nCount; ++i) {
            const auto& p = slot.rects[i - 1];
            const auto& r = slot.rects[i];
            // Rectangles go from top to bottom, and those with the same top go from left to right
            // without overlapping.
            EXPECT_TRUE(p.top < r.top || (p.top == r.top && p.right <= r.left));
        }
    };
    check(UserShapeTable[0]);
    for (const auto& slot : SystemShapeTable)
        check(slot);
}

// Each outline is a subset of its end cap, and the caps come in mirrored pairs.
TEST_F(ShapeTables, OutlinesLieInsideTheirCapsAndDirectionsMirror)
{
    auto grid = [](int id) { return fixtures::ShapeGrids.at(id); };
    for (int cap = 10000; cap <= 10003; ++cap) {
        const std::string c = grid(cap), o = grid(cap + 4);
        // A cap and its outline have grids of the same size, so one index names the same pixel in
        // both.
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (o[i] == '#') {
                EXPECT_EQ(c[i], '#') << cap << " at " << i;
            }
        }
    }
    auto mirror = [](const std::string& g) {
        std::string out, line;
        for (char ch : g) {
            if (ch == '\n') {
                // Each finished line is added backwards with its line end put back, so "###....\n"
                // becomes "....###\n".
                out += std::string(line.rbegin(), line.rend()) + '\n';
                line.clear();
            } else {
                line += ch;
            }
        }
        return out;
    };
    EXPECT_EQ(mirror(grid(10000)), grid(10003));
    EXPECT_EQ(mirror(grid(10001)), grid(10002));
    EXPECT_EQ(mirror(grid(10004)), grid(10007));
    EXPECT_EQ(mirror(grid(10005)), grid(10006));
}

TEST_F(ShapeTables, LoadingAgainChangesNothing)
{
    // The copies are taken before the second load, so the comparison covers every byte, spare room
    // included.
    const auto user = UserShapeTable;
    const auto system = SystemShapeTable;
    LoadUserRGNData();
    LoadSystemRGNData();
    EXPECT_EQ(std::memcmp(&user, &UserShapeTable, sizeof user), 0);
    EXPECT_EQ(std::memcmp(&system, &SystemShapeTable, sizeof system), 0);
}

} // namespace
