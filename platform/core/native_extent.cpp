/*
 * Decides whether the system may hold only part of a shaped window, and which part.
 */
#include "platform/core/native_extent.h"

namespace forms::core {

bool MayCutToShape(bool topLevel, bool framed, bool childWindows) { return topLevel && !framed && !childWindows; }

std::optional<backend::Rect> NativeExtent(backend::Size size, const backend::Rect& shown)
{
    const long long area = shown.IsEmpty() ? 0 : 1LL * shown.width * shown.height;
    // Half suffices for the whole: of 100 by 100, 5000 pixels shown give none.
    if (2 * area >= 1LL * size.width * size.height)
        return std::nullopt;
    if (shown.IsEmpty())
        return backend::Rect { 0, 0, 1, 1 };
    return shown;
}

} // namespace forms::core
