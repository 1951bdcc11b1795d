// The reservations of a dock's strut (struts.h).
#include "platform/x11/struts.h"

#include <utility>

namespace forms::backend::x11 {

std::vector<core::Reservation> StrutReservations(const std::vector<std::uint32_t>& v, Size screen)
{
    using Edge = core::Reservation::Edge;
    std::vector<core::Reservation> out;
    if (v.size() < 4)
        return out;
    // Twelve items are four thicknesses and four first/last pairs; with 4 to 11 the pairs are
    // ignored.
    const bool partial = v.size() >= 12;
    // First and last along the edge, both included, as a start and a length.
    auto span = [&](std::size_t at, int whole) {
        if (!partial)
            return std::pair<int, int> { 0, whole };
        const int first = static_cast<int>(v[at]), last = static_cast<int>(v[at + 1]);
        // Rows 100 to 299 become start 100 and length 200.
        return std::pair<int, int> { first, last - first + 1 };
    };
    auto add = [&](Edge edge, Rect area) {
        // A side that reserves 0 pixels has an empty area and is left out.
        if (!area.IsEmpty())
            out.push_back({ edge, area });
    };
    const int w = screen.width, h = screen.height;
    const int left = static_cast<int>(v[0]), right = static_cast<int>(v[1]);
    const int top = static_cast<int>(v[2]), bottom = static_cast<int>(v[3]);
    // The pairs keep the order of the thicknesses: left, right, top, bottom.
    const auto [ly, lh] = span(4, h);
    const auto [ry, rh] = span(6, h);
    const auto [tx, tw] = span(8, w);
    const auto [bx, bw] = span(10, w);
    add(Edge::Left, Rect { 0, ly, left, lh });
    // Right and bottom are measured back from the far edge: 40 on a screen 1920 wide starts at x
    // 1880.
    add(Edge::Right, Rect { w - right, ry, right, rh });
    add(Edge::Top, Rect { tx, 0, tw, top });
    add(Edge::Bottom, Rect { bx, h - bottom, bw, bottom });
    return out;
}

} // namespace forms::backend::x11
