// The window's pixels against the screen's (on_screen.h).
#include "platform/win32/on_screen.h"

#include "platform/win32/bitmap.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace forms::backend {

namespace {

// The window's shape in its own coordinates, as rectangles; its whole
// rectangle when it has none.
std::vector<::RECT> ShapeRects(::HWND window, const ::RECT& whole)
{
    ::HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    if (!shape)
        return {};
    std::vector<::RECT> rects;
    const int type = ::GetWindowRgn(window, shape);
    if (type == win32::ERROR) {
        rects.push_back(::RECT { 0, 0, whole.right - whole.left, whole.bottom - whole.top });
    } else if (type != win32::NULLREGION) {
        const ::DWORD size = ::GetRegionData(shape, 0, nullptr);
        std::vector<char> data(size);
        if (size && ::GetRegionData(shape, size, reinterpret_cast<::RGNDATA*>(data.data())) == size) {
            const auto* header = reinterpret_cast<const ::RGNDATA*>(data.data());
            const auto* r = reinterpret_cast<const ::RECT*>(header->Buffer);
            rects.assign(r, r + header->rdh.nCount);
        }
    }
    ::DeleteObject(shape);
    return rects;
}

// How many pixels of the window's shape on the screen show its own, of how
// many; none when there is nothing to tell by (nothing of it on the screen,
// no memory, no read).
struct Shown {
    long long own { 0 };
    long long all { 0 };
};
std::optional<Shown> Compare(::HWND window)
{
    ::RECT whole {};
    if (!::GetWindowRect(window, &whole))
        return std::nullopt;
    const std::vector<::RECT> shape = ShapeRects(window, whole);
    // Only the client area: a window manager may draw a frame of its own
    // where the system's would be. And only what lies on the screen can show.
    ::RECT client {};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<::POINT*>(&client), 2);
    const ::RECT screen { 0, 0, ::GetSystemMetrics(win32::SM_CXSCREEN), ::GetSystemMetrics(win32::SM_CYSCREEN) };
    ::RECT visible {};
    ::IntersectRect(&visible, &client, &screen);
    ::RECT box {};
    for (const ::RECT& r : shape) {
        ::RECT on = r, clipped {};
        ::OffsetRect(&on, whole.left, whole.top);
        if (::IntersectRect(&clipped, &on, &visible))
            ::UnionRect(&box, &box, &clipped);
    }
    if (::IsRectEmpty(&box))
        return std::nullopt;
    const int width = box.right - box.left, height = box.bottom - box.top;
    Bitmap own, seen;
    try {
        own = Bitmap(width, height);
        seen = Bitmap(width, height);
    } catch (const RuntimeError&) {
        return std::nullopt; // no memory to tell by
    }
    ::HDC windowDc = ::GetDC(window);
    ::HDC screenDc = ::GetDC(nullptr);
    const bool read = windowDc && screenDc &&
                      ::BitBlt(own.Dc(), 0, 0, width, height, windowDc, box.left - client.left, box.top - client.top,
                               win32::SRCCOPY) &&
                      ::BitBlt(seen.Dc(), 0, 0, width, height, screenDc, box.left, box.top, win32::SRCCOPY | CAPTUREBLT);
    if (windowDc)
        ::ReleaseDC(window, windowDc);
    if (screenDc)
        ::ReleaseDC(nullptr, screenDc);
    if (!read)
        return std::nullopt;
    ::GdiFlush();
    Shown shown;
    for (const ::RECT& r : shape) {
        ::RECT on = r, part {};
        ::OffsetRect(&on, whole.left, whole.top);
        if (!::IntersectRect(&part, &on, &box))
            continue;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x - box.left);
                ++shown.all;
                shown.own += ((own.Bits()[at] ^ seen.Bits()[at]) & 0x00FFFFFF) == 0;
            }
    }
    return shown;
}

} // namespace

bool ShowsOnScreen(::HWND window)
{
    // Nothing to tell by: no reason to wait.
    const std::optional<Shown> shown = Compare(window);
    return !shown || shown->own == shown->all;
}

bool MostlyOffScreen(::HWND window)
{
    const std::optional<Shown> shown = Compare(window);
    return shown && 2 * shown->own < shown->all;
}

} // namespace forms::backend
