// A dock's strut (_NET_WM_STRUT_PARTIAL, or the older _NET_WM_STRUT) as the
// reservations it makes on the X screen.
#pragma once

#include "platform/core/work_area.h"

#include <cstdint>
#include <vector>

namespace forms::backend::x11 {

// EWMH: left, right, top, bottom, each counted from the X screen's edge;
// then, in the partial form, each one's first and last row or column along
// its edge, both included. The short form spans the whole edge; fewer than
// four items reserve nothing.
std::vector<core::Reservation> StrutReservations(const std::vector<std::uint32_t>& strut, Size screen);

} // namespace forms::backend::x11
