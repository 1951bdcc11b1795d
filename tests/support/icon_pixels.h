// The program icon as its picture file draws it, pixel by pixel: what the
// about box and the program's icon resource must both show.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace fixtures {

namespace icon_picture {
#include "assets/icon.xpm"
} // namespace icon_picture

constexpr int IconSize = 32;

// The pixel at (x, y) as 0xRRGGBB, or none where the icon is transparent.
inline std::optional<std::uint32_t> IconPixel(int x, int y)
{
    const auto& xpm = icon_picture::icon_xpm;
    int width = 0, height = 0, colours = 0;
    std::sscanf(xpm[0], "%d %d %d", &width, &height, &colours);
    const char key = xpm[1 + colours + y][x];
    for (int i = 1; i <= colours; ++i) {
        const char* entry = xpm[i];
        if (entry[0] != key)
            continue;
        const char* value = std::strstr(entry, " c ") + 3;
        if (*value != '#')
            return std::nullopt; // None
        return static_cast<std::uint32_t>(std::strtoul(value + 1, nullptr, 16));
    }
    return std::nullopt;
}

} // namespace fixtures
