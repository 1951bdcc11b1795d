// The font cache, and text measured with it (fonts.h).
#include "platform/win32/fonts.h"

#include "platform/win32/units.h"

#include <map>
#include <tuple>
#include <utility>

namespace forms::backend {

::HFONT Fonts::Of(const FontSpec& font, int scale)
{
    using Key = std::pair<std::tuple<std::string, int, bool, int>, int>;
    // Never destroyed: a window may select one while the process ends.
    static auto* fonts = new std::map<Key, ::HFONT>;
    const Key key { { font.name, font.pixels, font.bold, font.charset }, scale };
    if (auto it = fonts->find(key); it != fonts->end())
        return it->second;
    // A negative height asks for the em size, not the cell's.
    ::HFONT made = ::CreateFontW(-font.pixels * scale, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, win32::FALSE,
                                 win32::FALSE, win32::FALSE, static_cast<::BYTE>(font.charset), OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 Wide(font.name).c_str());
    if (!made) {
        ReportFailure("CreateFontW");
        return static_cast<::HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    fonts->emplace(key, made);
    return made;
}

TextSize MeasureText(const FontSpec& font, const std::string& text)
{
    // A DC for measuring only: the screen's kind, with nothing drawn on it.
    static ::HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc) {
        ReportFailure("CreateCompatibleDC for measuring text");
        return {};
    }
    const ::HGDIOBJ old = ::SelectObject(dc, Fonts::Of(font));
    const std::wstring wide = Wide(text);
    ::SIZE size {};
    ::TEXTMETRICW metrics {};
    if (!::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size))
        ReportFailure("GetTextExtentPoint32W");
    if (!::GetTextMetricsW(dc, &metrics))
        ReportFailure("GetTextMetricsW");
    ::SelectObject(dc, old);
    return TextSize { static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight) };
}

} // namespace forms::backend
