// DIB sections with their own DC (bitmap.h).
#include "platform/win32/bitmap.h"

#include "platform/win32/units.h"

#include <algorithm>
#include <utility>

namespace forms::backend {

// Wraps a DIB section and the memory DC it stays selected into, so GDI calls through the DC and
// direct writes through the bits reach the same pixels. A size below 1 becomes 1. The object owns
// both handles: moving passes them on and leaves the source null, and Free gives them up.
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
    if (!m_bitmap || !m_dc) {
        // Reported before Free, which would clear the m_bitmap that tells the two failures apart.
        ReportFailure(m_bitmap ? "CreateCompatibleDC" : "CreateDIBSection");
        Free();
        throw RuntimeError(7, "Out of memory");
    }
    m_bits = static_cast<std::uint32_t*>(bits);
    m_old = ::SelectObject(m_dc, m_bitmap);
}

Bitmap::~Bitmap() { Free(); }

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

void Bitmap::Free()
{
    if (m_dc) {
        // Still null when the constructor failed before selecting its bitmap.
        if (m_old)
            ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    // Deleted only now, once no DC has it selected.
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_width = m_height = 0;
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_old = nullptr;
    m_bits = nullptr;
}

// The right and bottom edges are excluded: left 2 and right 10 fill 8 columns. The DC gets its
// former brush back afterwards.
void FillColour(::HDC dc, const ::RECT& area, Colour colour)
{
    // The DC brush: no brush object to make and free for each fill.
    const ::HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
    ::SetDCBrushColor(dc, colour);
    ::PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, PATCOPY);
    ::SelectObject(dc, old);
}

} // namespace forms::backend
