// Fonts on Qt: the QFont of a FontSpec, and the size of a text in it. The
// character set has no Qt counterpart: a family's own glyphs serve every
// script it covers.
#include "platform/qt/fonts.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace forms::backend {

QFont ToQFont(const FontSpec& font)
{
    QFont f(QString::fromStdString(font.name));
    f.setPixelSize(std::max(1, font.pixels)); // Qt takes no size below one pixel
    f.setBold(font.bold);
    // Crisp pixels, as the small bitmap-era fonts this layout was made for.
    // Whole-pixel advances to go with them: with the design's fractional
    // advances each glyph is snapped to the grid on its own and the gaps
    // between letters come out uneven ("Ruvelk a d evel opers").
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

TextSize MeasureText(const FontSpec& font, const std::string& text)
{
    const QFontMetrics metrics(ToQFont(font));
    return TextSize { metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height() };
}

} // namespace forms::backend
