// The backend's settings and its conversions between the layer's units and Qt's.
#include "platform/qt/backend.h"

#include "common/numbers.h"

#include <algorithm>

namespace forms::detail {

Settings& Current()
{
    static Settings settings;
    return settings;
}

QColor ToQColor(Colour c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QFont ToQFont(const Font& font)
{
    QFont f(QString::fromStdString(font.Name));
    // Points at the forms layer's own density: 1440 / twips per pixel dots per inch.
    const double dpi = 1440.0 / Current().twipsPerPixel;
    f.setPixelSize(std::max(1, numbers::CInt(font.Size * dpi / 72.0)));
    f.setBold(font.Bold);
    // Crisp pixels, as the small bitmap-era fonts this layout was made for.
    // Whole-pixel advances to go with them: with the design's fractional
    // advances each glyph is snapped to the grid on its own and the gaps
    // between letters come out uneven ("Ruvelk a d evel opers").
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int ToPx(float twips) { return numbers::CInt(static_cast<double>(twips) / Current().twipsPerPixel); }
float ToTwips(int px) { return static_cast<float>(px) * Current().twipsPerPixel; }
QPoint ToPixels(float x, float y) { return QPoint(ToPx(x), ToPx(y)); }

} // namespace forms::detail
