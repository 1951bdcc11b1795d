// The region operations of platform/backend.h on QRegion: rectangles with
// exclusive right and bottom edges become Qt's inclusive ones and back. The
// layer has checked every argument; nothing here refuses.
#include "platform/qt/region.h"

#include "platform/qt/convert.h"

namespace forms::backend {

namespace {

// A region that needs more than one rectangle, such as an L shape, counts as complex.
int TypeOf(const QRegion& r)
{
    if (r.isEmpty())
        return win32::NULLREGION;
    return r.rectCount() == 1 ? win32::SIMPLEREGION : win32::COMPLEXREGION;
}

} // namespace

void RegionDeleter::operator()(Region* region) const noexcept { delete region; }

// Overlapping rectangles merge, and an empty list gives an empty region. The RECT 0, 0, 10, 5
// becomes the corners (0, 0) and (9, 4), still 10 wide and 5 high.
OwnedRegion MakeRegion(const std::vector<win32::RECT>& rects)
{
    QRegion region;
    for (const win32::RECT& r : rects)
        region += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    return OwnedRegion(new Region(std::move(region)));
}

// b may be null only for RGN_COPY, as the other known modes read it. The destination may also be a
// or b, because each result is complete before it is assigned.
int CombineRegion(Region& destination, const Region& a, const Region* b, int mode)
{
    switch (mode) {
    case win32::RGN_COPY: destination.region = a.region; break;
    case win32::RGN_AND: destination.region = a.region.intersected(b->region); break;
    case win32::RGN_OR: destination.region = a.region.united(b->region); break;
    case win32::RGN_XOR: destination.region = a.region.xored(b->region); break;
    case win32::RGN_DIFF: destination.region = a.region.subtracted(b->region); break;
    // An unknown mode leaves the destination unchanged.
    default: return win32::ERROR;
    }
    return TypeOf(destination.region);
}

void OffsetRegion(Region& region, int dx, int dy) { region.region.translate(dx, dy); }

int RegionType(const Region& region) { return TypeOf(region.region); }

std::vector<win32::RECT> RegionRects(const Region& region)
{
    std::vector<win32::RECT> out;
    out.reserve(static_cast<std::size_t>(region.region.rectCount()));
    // Qt's right and bottom are the last pixels inside, so adding 1 restores the exclusive edges
    // that MakeRegion took away.
    for (const QRect& q : region.region)
        out.push_back(win32::RECT { q.left(), q.top(), q.right() + 1, q.bottom() + 1 });
    return out;
}

bool RegionIntersects(const Region& region, const Rect& rect) { return region.region.intersects(ToQRect(rect)); }

} // namespace forms::backend
