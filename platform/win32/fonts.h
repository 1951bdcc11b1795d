// The system's fonts for the layer's FontSpecs: drawn without antialiasing,
// as the small bitmap-era fonts this layout was made for, at the FontSpec's
// pixel height in forms pixels (scale 1), or enlarged by the factor for a
// system control, which draws in device pixels. The family is given to the
// system's font mapper by name, which finds the nearest it has. Kept for the
// life of the process, one per FontSpec and scale.
#pragma once

#include "platform/win32/windows_api.h"

namespace forms::backend {

class Fonts {
public:
    // The system's default GUI font, and a line on stderr, when it made none.
    static ::HFONT Of(const FontSpec& font, int scale = 1);
};

} // namespace forms::backend
