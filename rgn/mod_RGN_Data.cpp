// Shape tables.
//
// Invariant of every stored shape: coordinates are pixels from the top-left
// corner of the window that carries it; a rectangle covers columns left to
// right - 1 and rows top to bottom - 1 (right and bottom exclusive). The
// rectangles of one shape never overlap, each spans whole rows, and they are
// stored top to bottom and, at the same top, left to right. rcBound is their
// exact bounding box, nRgnSize is 16 x nCount, and the unused room stays 0.
// Row 0 of every shape is empty. Debug builds check this on every load.
#include "rgn/mod_RGN_Data.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

namespace mod_RGN_Data {

std::array<UserSlot, 2> UserShapeTable {};
std::array<SystemSlot, 8> SystemShapeTable {};
bool UserShapeTableLoaded = false;
bool SystemShapeTableLoaded = false;

namespace {

using win32::RECT;

template <int Capacity>
void Store(RgnSlot<Capacity>& slot, std::initializer_list<RECT> rects)
{
    assert(rects.size() <= Capacity);
    RECT bound = *rects.begin();
    for (const RECT& r : rects) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    const auto count = static_cast<win32::DWORD>(rects.size());
    slot.rdh = { sizeof(win32::RGNDATAHEADER), win32::RDH_RECTANGLES, count, count * 16, bound };
    slot.rects = {};
    std::copy(rects.begin(), rects.end(), slot.rects.begin());

#ifndef NDEBUG
    for (std::size_t i = 0; i < count; ++i) {
        const RECT& r = slot.rects[i];
        assert(r.left < r.right && r.top < r.bottom && r.top >= 1);
        if (i > 0) {
            const RECT& p = slot.rects[i - 1];
            assert(p.top < r.top || (p.top == r.top && p.bottom == r.bottom && p.right <= r.left));
            assert(p.top == r.top || p.bottom <= r.top);
        }
    }
#endif
}

} // namespace

void LoadUserRGNData()
{
    // Shape 0: the car, facing right.
    Store(UserShapeTable[0], {
        { 3, 1, 10, 2 }, { 2, 2, 10, 3 }, { 1, 3, 11, 5 }, { 1, 5, 14, 7 },
        { 1, 7, 15, 9 }, { 1, 9, 14, 10 }, { 3, 10, 5, 11 }, { 9, 10, 11, 11 },
    });
}

void LoadSystemRGNData()
{
    // 10000: left end cap with the tail at its lower left.
    Store(SystemShapeTable[0], {
        { 7, 1, 8, 2 }, { 5, 2, 8, 3 }, { 3, 3, 8, 5 }, { 2, 5, 8, 6 }, { 1, 6, 8, 11 },
        { 2, 11, 8, 14 }, { 1, 14, 8, 16 }, { 0, 16, 5, 17 }, { 0, 17, 3, 18 },
    });
    // 10001: right end cap.
    Store(SystemShapeTable[1], {
        { 0, 1, 1, 2 }, { 0, 2, 3, 3 }, { 0, 3, 5, 5 }, { 0, 5, 6, 6 }, { 0, 6, 7, 11 },
        { 0, 11, 6, 12 }, { 0, 12, 5, 14 }, { 0, 14, 3, 15 }, { 0, 15, 1, 16 },
    });
    // 10002: left end cap.
    Store(SystemShapeTable[2], {
        { 6, 1, 7, 2 }, { 4, 2, 7, 3 }, { 2, 3, 7, 5 }, { 1, 5, 7, 6 }, { 0, 6, 7, 11 },
        { 1, 11, 7, 12 }, { 2, 12, 7, 14 }, { 4, 14, 7, 15 }, { 6, 15, 7, 16 },
    });
    // 10003: right end cap with the tail at its lower right.
    Store(SystemShapeTable[3], {
        { 0, 1, 1, 2 }, { 0, 2, 3, 3 }, { 0, 3, 5, 5 }, { 0, 5, 6, 6 }, { 0, 6, 7, 11 },
        { 0, 11, 6, 14 }, { 0, 14, 7, 16 }, { 3, 16, 8, 17 }, { 5, 17, 8, 18 },
    });
    // 10004: outline of 10000.
    Store(SystemShapeTable[4], {
        { 7, 1, 8, 2 }, { 5, 2, 7, 3 }, { 3, 3, 5, 4 }, { 3, 4, 4, 5 }, { 2, 5, 3, 6 },
        { 1, 6, 2, 11 }, { 2, 11, 3, 12 }, { 2, 12, 4, 13 }, { 2, 13, 3, 14 }, { 1, 14, 2, 15 },
        { 1, 15, 2, 16 }, { 5, 15, 8, 16 }, { 0, 16, 1, 17 }, { 3, 16, 5, 17 }, { 0, 17, 3, 18 },
    });
    // 10005: outline of 10001.
    Store(SystemShapeTable[5], {
        { 0, 1, 1, 2 }, { 1, 2, 3, 3 }, { 3, 3, 5, 4 }, { 4, 4, 5, 5 }, { 5, 5, 6, 6 },
        { 6, 6, 7, 11 }, { 5, 11, 6, 12 }, { 4, 12, 5, 13 }, { 3, 13, 5, 14 }, { 1, 14, 3, 15 },
        { 0, 15, 1, 16 },
    });
    // 10006: outline of 10002.
    Store(SystemShapeTable[6], {
        { 6, 1, 7, 2 }, { 4, 2, 6, 3 }, { 2, 3, 4, 4 }, { 2, 4, 3, 5 }, { 1, 5, 2, 6 },
        { 0, 6, 1, 11 }, { 1, 11, 2, 12 }, { 2, 12, 3, 13 }, { 2, 13, 4, 14 }, { 4, 14, 6, 15 },
        { 6, 15, 7, 16 },
    });
    // 10007: outline of 10003.
    Store(SystemShapeTable[7], {
        { 0, 1, 1, 2 }, { 1, 2, 3, 3 }, { 3, 3, 5, 4 }, { 4, 4, 5, 5 }, { 5, 5, 6, 6 },
        { 6, 6, 7, 11 }, { 5, 11, 6, 12 }, { 4, 12, 6, 13 }, { 5, 13, 6, 14 }, { 6, 14, 7, 15 },
        { 0, 15, 3, 16 }, { 6, 15, 7, 16 }, { 3, 16, 5, 17 }, { 7, 16, 8, 17 }, { 5, 17, 8, 18 },
    });
}

namespace {
void FillOnce(bool& loaded, void (*fill)())
{
    if (!loaded) {
        fill();
        loaded = true;
    }
}
} // namespace

void LoadUserRGNDataOnce() { FillOnce(UserShapeTableLoaded, LoadUserRGNData); }
void LoadSystemRGNDataOnce() { FillOnce(SystemShapeTableLoaded, LoadSystemRGNData); }

} // namespace mod_RGN_Data
