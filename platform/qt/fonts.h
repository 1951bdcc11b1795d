// Fonts on Qt: a FontSpec as the QFont the backend draws and measures text
// with. MeasureText (platform/backend.h) is defined beside it, in fonts.cpp.
#pragma once

#include "platform/backend.h"

#include <QFont>

namespace forms::backend {

// The family by its program name (Start maps the names this system lacks
// through Qt's font substitution), the size in forms pixels, the weight;
// drawn without antialiasing, with whole-pixel advances.
QFont ToQFont(const FontSpec& font);

} // namespace forms::backend
