// The layer's region calls on system HRGNs (region.h). The layer has checked
// every argument; what the system answers is the result.
#include "platform/win32/region.h"

#include "platform/win32/units.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace forms::backend {

namespace {

// A new region of `rects` as they are (each non-empty).
::HRGN FromRects(const std::vector<::RECT>& rects)
{
    // With no rectangles the bound below would keep its inverted start values, so the empty region
    // is made directly.
    if (rects.empty())
        return ::CreateRectRgn(0, 0, 0, 0);
    ::RECT bound { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
    // The bound starts inside out, so the first rectangle sets all four sides. {0,0,10,5} and
    // {4,5,20,9} give {0,0,20,9}.
    for (const ::RECT& r : rects) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    const ::DWORD bytes = static_cast<::DWORD>(rects.size() * sizeof(::RECT));
    // A RGNDATA built by hand: the header, then the rectangles without a gap. Three rectangles
    // take 32 + 48 = 80 bytes.
    std::vector<unsigned char> block(sizeof(::RGNDATAHEADER) + bytes);
    const ::RGNDATAHEADER header { sizeof(::RGNDATAHEADER), win32::RDH_RECTANGLES, static_cast<::DWORD>(rects.size()), bytes, bound };
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, rects.data(), bytes);
    return ::ExtCreateRegion(nullptr, static_cast<::DWORD>(block.size()), reinterpret_cast<const ::RGNDATA*>(block.data()));
}

// Asks for the size first, then for the data. The result is empty both for an empty region and
// after a failure; only the line on stderr tells them apart.
std::vector<::RECT> SystemRects(::HRGN region)
{
    const ::DWORD size = ::GetRegionData(region, 0, nullptr);
    if (size == 0) {
        ReportFailure("GetRegionData");
        return {};
    }
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<::RGNDATA*>(bytes.data());
    if (::GetRegionData(region, size, data) != size) {
        ReportFailure("GetRegionData");
        return {};
    }
    std::vector<::RECT> rects(data->rdh.nCount);
    std::memcpy(rects.data(), data->Buffer, rects.size() * sizeof(::RECT));
    return rects;
}

} // namespace

::HRGN Region::DeviceCopy(Point by) const
{
    std::vector<::RECT> rects = SystemRects(m_region);
    const int f = Factor();
    // Moves before scaling, since the offset is in forms pixels: {1,2,4,3} moved by (1,0) at
    // factor 3 becomes {6,6,15,9}. Scaling the exclusive edges keeps neighbouring rectangles
    // touching.
    for (::RECT& r : rects)
        r = ::RECT { (r.left + by.x) * f, (r.top + by.y) * f, (r.right + by.x) * f, (r.bottom + by.y) * f };
    ::HRGN copy = FromRects(rects);
    if (!copy)
        ReportFailure("ExtCreateRegion for a window's shape");
    return copy;
}

void RegionDeleter::operator()(Region* region) const noexcept { delete region; }

// An empty list is allowed and gives an empty region, which can serve as a destination for
// CombineRegion. The result is null when the system made none.
OwnedRegion MakeRegion(const std::vector<win32::RECT>& rects)
{
    std::vector<::RECT> system;
    system.reserve(rects.size());
    for (const win32::RECT& r : rects)
        system.push_back(::RECT { r.left, r.top, r.right, r.bottom });
    ::HRGN made = FromRects(system);
    return OwnedRegion(made ? new Region(made) : nullptr);
}

// The destination must already hold a region; its content is replaced, and it may also be one of
// the sources. Without b the system gets null, which only RGN_COPY accepts. Returns the system's
// region type, or ERROR.
int CombineRegion(Region& destination, const Region& a, const Region* b, int mode)
{
    return ::CombineRgn(destination.Handle(), a.Handle(), mode == win32::RGN_COPY || !b ? nullptr : b->Handle(), mode);
}

void OffsetRegion(Region& region, int dx, int dy)
{
    if (::OffsetRgn(region.Handle(), dx, dy) == win32::ERROR)
        ReportFailure("OffsetRgn");
}

// GetRgnBox is called for its return value, the kind of region; the box itself is dropped.
int RegionType(const Region& region)
{
    ::RECT box;
    return ::GetRgnBox(region.Handle(), &box);
}

std::vector<win32::RECT> RegionRects(const Region& region)
{
    std::vector<win32::RECT> out;
    for (const ::RECT& r : SystemRects(region.Handle()))
        out.push_back(win32::RECT { r.left, r.top, r.right, r.bottom });
    return out;
}

bool RegionIntersects(const Region& region, const Rect& rect)
{
    // The right and bottom edges are exclusive: x 10 with width 5 tests pixels 10 to 14, so a
    // region starting at 15 isn't touched.
    const ::RECT r { rect.x, rect.y, rect.Right(), rect.Bottom() };
    return ::RectInRegion(region.Handle(), &r) != 0;
}

} // namespace forms::backend
