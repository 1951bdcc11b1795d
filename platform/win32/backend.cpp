// The backend's settings, its conversions between the layer's units and the
// system's, text, fonts and bitmaps.
#include "platform/win32/backend.h"

#include "common/numbers.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace forms::detail {

// Holds the one Settings object the backend shares, and turns forms values into what the system
// takes: twips into pixels, UTF-8 into UTF-16, fonts and pictures into GDI handles. Pixel
// conversions and new fonts depend on twipsPerPixel, so start-up has to set it before either is
// used. Fonts and picture bitmaps are made on first use and then come from caches, while IconOf
// makes a new handle at each call. Bitmap owns the DIB section and DC beneath the pictures.
Settings& Current()
{
    static Settings settings;
    return settings;
}

// At 15 twips per pixel, 120 twips give 8 pixels, and 37.5 twips, a tie at 2.5, give 2.
int ToPx(float twips) { return numbers::CInt(static_cast<double>(twips) / Current().twipsPerPixel); }
float ToTwips(int px) { return static_cast<float>(px) * Current().twipsPerPixel; }

std::wstring Wide(const std::string& utf8)
{
    // The system call treats a length of zero as an error, so empty text never reaches it.
    if (utf8.empty())
        return {};
    // The first call only measures. With the length passed explicitly, no terminator is counted
    // and embedded nulls are converted like other characters.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

::HFONT FontFor(const Font& font, int scale)
{
    using Key = std::tuple<std::string, float, bool, int, int>;
    static auto* fonts = new std::map<Key, ::HFONT>;
    // The density is not part of the key: a font already made keeps the twipsPerPixel of its first
    // use.
    const Key key { font.Name, font.Size, font.Bold, font.Charset, scale };
    if (auto it = fonts->find(key); it != fonts->end())
        return it->second;
    // Points at the forms layer's own density: 1440 / twips per pixel dots per inch.
    const double dpi = 1440.0 / Current().twipsPerPixel;
    // Rounding comes before scaling, so the device font is an exact multiple of the forms font: 8
    // points at 96 dpi is 10.67, hence 11 pixels, and 22 at scale 2.
    const int pixels = std::max(1, numbers::CInt(font.Size * dpi / 72.0)) * scale;
    // Crisp pixels, as the small bitmap-era fonts this layout was made for.
    ::HFONT f = ::CreateFontW(-pixels, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              static_cast<::BYTE>(font.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name).c_str());
    fonts->emplace(key, f);
    return f;
}

Bitmap::Bitmap(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height))
{
    ::BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = ::CreateCompatibleDC(nullptr);
    // The destructor does not run for a constructor that throws, so whichever handle was made is
    // released here.
    if (!m_bitmap || !m_dc) {
        Free();
        throw RuntimeError(7, "Out of memory");
    }
    m_bits = static_cast<std::uint32_t*>(bits);
    // The DC's original bitmap is kept because Free must select it back.
    m_old = ::SelectObject(m_dc, m_bitmap);
}

Bitmap::~Bitmap() { Free(); }

// Free empties this object first, so the swaps leave the source null and its destructor has
// nothing to release.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        Free();
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
        std::swap(m_dc, other.m_dc);
        std::swap(m_bitmap, other.m_bitmap);
        std::swap(m_old, other.m_old);
        std::swap(m_bits, other.m_bits);
    }
    return *this;
}

// The order matters: a bitmap still selected into a DC cannot be deleted, so the old one goes back
// first. Clearing the fields makes a second call harmless.
void Bitmap::Free()
{
    if (m_dc) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_width = m_height = 0;
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_old = nullptr;
    m_bits = nullptr;
}

namespace {
// Pictures are few and live for the process (the program's own assets and a
// test's), so their bitmaps are kept for ever, one per picture.
std::map<const Picture::Data*, Bitmap>& Bitmaps()
{
    static auto* bitmaps = new std::map<const Picture::Data*, Bitmap>;
    return *bitmaps;
}
} // namespace

// The picture must not be null, as its data is read unchecked. The cache goes by the data's
// address, so pictures sharing the data share one bitmap.
const Bitmap& BitmapOf(const Picture& picture)
{
    const Picture::Data* data = picture.data();
    auto it = Bitmaps().find(data);
    if (it != Bitmaps().end())
        return it->second;
    Bitmap bitmap(data->width, data->height);
    // Rows of 32-bit pixels have no padding, so one straight copy fills the whole DIB.
    std::copy(data->pixels.begin(), data->pixels.end(), bitmap.Bits());
    // Map nodes do not move, so the returned reference survives later insertions.
    return Bitmaps().emplace(data, std::move(bitmap)).first->second;
}

::HICON IconOf(const Picture& picture, bool cursor, int hotX, int hotY)
{
    const Picture::Data* data = picture.data();
    Bitmap colour(data->width, data->height);
    std::copy(data->pixels.begin(), data->pixels.end(), colour.Bits());
    // The mask is unused where the colour bitmap has alpha, but must exist.
    ::HBITMAP mask = ::CreateBitmap(data->width, data->height, 1, 1, nullptr);
    ::ICONINFO info {};
    info.fIcon = cursor ? FALSE : TRUE;
    // The system uses the hot spot for cursors only.
    info.xHotspot = static_cast<::DWORD>(hotX);
    info.yHotspot = static_cast<::DWORD>(hotY);
    info.hbmMask = mask;
    ::HDC dc = colour.Dc();
    info.hbmColor = static_cast<::HBITMAP>(::GetCurrentObject(dc, OBJ_BITMAP));
    ::HICON icon = ::CreateIconIndirect(&info); // copies both bitmaps
    ::DeleteObject(mask);
    // The caller owns the handle.
    return icon;
}

} // namespace forms::detail
