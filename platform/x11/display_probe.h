// The display named by DISPLAY, looked at on a connection of its own before
// the toolkit starts.
#pragma once

#include <optional>

namespace forms::backend::x11 {

// Whether it answers, and its Xft.dpi if it has one.
struct DisplayProbe {
    bool reachable { false };
    std::optional<double> dpi;
};
DisplayProbe ProbeDisplay();

} // namespace forms::backend::x11
