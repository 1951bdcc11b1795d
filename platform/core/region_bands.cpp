/*
 * Reads the rectangles once, in the order given, and reports the first fault it meets. Each
 * rectangle is checked against its left neighbour as it is read; a band's spans are compared with
 * those of the band before it only once the band's end is found.
 */
#include "platform/core/region_bands.h"

#include <cstddef>

namespace forms::core {

namespace {

std::string At(std::size_t i, const char* what) { return "rectangle " + std::to_string(i) + ": " + what; }

} // namespace

std::string BandingFault(const std::vector<win32::RECT>& rects)
{
    std::size_t bandStart = 0; // first rectangle of the band being read
    std::size_t lastBand = 0;  // first rectangle of the band before it
    bool hasLastBand = false;
    // Whether the band [from, to) has the spans of the band [other, from).
    auto sameSpans = [&](std::size_t other, std::size_t from, std::size_t to) {
        if (from - other != to - from)
            return false;
        for (std::size_t k = 0; k < to - from; ++k)
            if (rects[other + k].left != rects[from + k].left || rects[other + k].right != rects[from + k].right)
                return false;
        return true;
    };
    // Goes one step past the last rectangle, so that the last band is closed and compared too.
    for (std::size_t i = 0; i <= rects.size(); ++i) {
        const bool bandEnds = i == rects.size() || rects[i].top != rects[bandStart].top;
        if (i > bandStart && bandEnds) {
            // {0,0,10,5} followed by {0,5,10,9} fails here: the edge 5 is shared and the spans are
            // equal, so rectangle 1 is named.
            if (hasLastBand && rects[lastBand].bottom == rects[bandStart].top && sameSpans(lastBand, bandStart, i))
                return At(bandStart, "its band has the spans of the band it sits on");
            lastBand = bandStart;
            hasLastBand = true;
            bandStart = i;
        }
        if (i == rects.size())
            break;
        const win32::RECT& r = rects[i];
        if (r.left >= r.right || r.top >= r.bottom)
            return At(i, "empty");
        if (i == bandStart) {
            if (hasLastBand && r.top < rects[lastBand].bottom)
                return At(i, "its band overlaps the band above");
            continue;
        }
        const win32::RECT& before = rects[i - 1];
        if (r.bottom != before.bottom)
            return At(i, "another bottom than its band's");
        // A right edge of 10 followed by a left of 10 is a fault; a left of 11 passes.
        if (r.left <= before.right)
            return At(i, "touches or overlaps, or comes before, the rectangle left of it");
    }
    return {};
}

} // namespace forms::core
