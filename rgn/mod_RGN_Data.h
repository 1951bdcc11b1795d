// The numbered shape tables. Each slot is one fixed-capacity RGNDATA block:
// the header, then room for a fixed number of rectangles. See the .cpp for
// the invariant the stored shapes keep.
#pragma once

#include "platform/winapi.h"

#include <array>

namespace mod_RGN_Data {

template <int Capacity>
struct RgnSlot {
    win32::RGNDATAHEADER rdh;
    std::array<win32::RECT, Capacity> rects;
};

using UserSlot = RgnSlot<9>;
using SystemSlot = RgnSlot<15>;
static_assert(sizeof(UserSlot) == 176 && sizeof(SystemSlot) == 272, "RGNDATA layout without padding");

inline constexpr int SystemShapeBase = 10000;

// Shape IDs below 10000: slot ID; 0 is the car, 1 is never filled.
extern std::array<UserSlot, 2> UserShapeTable;
// Shape IDs 10000 to 10007: the balloon's end caps and their outlines.
extern std::array<SystemSlot, 8> SystemShapeTable;

extern bool UserShapeTableLoaded;
extern bool SystemShapeTableLoaded;

void LoadUserRGNData();
void LoadSystemRGNData();

// Fill a table on its first use and set its flag; later calls do nothing.
void LoadUserRGNDataOnce();
void LoadSystemRGNDataOnce();

} // namespace mod_RGN_Data
