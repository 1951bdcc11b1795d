/*
 * Gives the rectangle of pixels a horizontal or vertical line fills, and null for a slanted one.
 */
#include "platform/core/controls_overlay.h"

#include <algorithm>

namespace forms::core {

std::optional<backend::Rect> StraightLineArea(backend::Point from, backend::Point to, int width)
{
    const bool across = from.y == to.y;
    if (!across && from.x != to.x)
        return std::nullopt;
    const int left = std::min(from.x, to.x), top = std::min(from.y, to.y);
    // From x 2 to 5 at width 3: right 6, so 4 by 3 pixels.
    const int right = std::max(from.x, to.x) + (across ? 1 : width);
    const int bottom = std::max(from.y, to.y) + (across ? width : 1);
    return backend::Rect { left, top, right - left, bottom - top };
}

} // namespace forms::core
