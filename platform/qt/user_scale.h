// The scale a user sets for every Qt program, read from the environment as
// Qt reads it: QT_SCALE_FACTOR for all screens, times the first screen's
// entry of QT_SCREEN_SCALE_FACTORS ("2", "1.5;1" or "DP-1=2;HDMI-1=1"). It
// multiplies the density before the whole factor is chosen, so a player who
// asks for 2 at 96 DPI gets 2 x 2 blocks. Anything that is not a positive
// number counts as 1.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

namespace forms::backend {

inline double ScaleValue(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(value) || value <= 0)
        return 1;
    return value;
}

inline double UserScale(const char* scaleFactor, const char* screenFactors)
{
    double scale = scaleFactor ? ScaleValue(scaleFactor) : 1;
    if (screenFactors && *screenFactors) {
        std::string first(screenFactors);
        first = first.substr(0, first.find(';'));
        if (const std::size_t named = first.find('='); named != std::string::npos)
            first = first.substr(named + 1);
        scale *= ScaleValue(first);
    }
    return scale;
}

} // namespace forms::backend
