// How the rectangles of every region the layer gives out lie, on every
// backend: y-x banded. A band is a row of rectangles of one top and one
// bottom; bands come top to bottom and never overlap; a band's rectangles
// come left to right with a gap between each two (touching ones are one
// rectangle); a band never sits edge to edge on one of the same spans (the
// two are one band); no rectangle is empty. Right and bottom edges are
// exclusive. Debug builds check each region against this as it is made.
#pragma once

#include "platform/winapi.h"

#include <string>
#include <vector>

namespace forms::core {

// What breaks the banding in `rects`, in a few words; empty when nothing does.
std::string BandingFault(const std::vector<win32::RECT>& rects);

} // namespace forms::core
