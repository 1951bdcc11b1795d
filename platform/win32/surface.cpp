/*
 * Keeps one window's drawing, either as a bitmap or, until something is drawn, as a single colour.
 * A Painter makes the bitmap real through DrawOn, lends out its DC and invalidates the window when
 * it ends; the paint later reads the result through CopyTo. FitWindow has to follow a change of
 * the window's size, because Reaches and DrawOn go by the size it stored.
 */
#include "platform/win32/surface.h"

#include <algorithm>

namespace forms::detail {

void FillColour(::HDC dc, const ::RECT& area, Colour colour)
{
    // The DC brush: no brush object to make and free for each fill.
    const ::HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DC_BRUSH));
    ::SetDCBrushColor(dc, colour);
    ::PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, PATCOPY);
    ::SelectObject(dc, old);
}

Surface::Surface(::HWND window, Colour clearColour) : m_window(window), m_clearColour(clearColour)
{
    FitWindow();
}

Surface::~Surface()
{
    if (m_clip)
        ::DeleteObject(m_clip);
}

void Surface::FitWindow()
{
    ::RECT client {};
    ::GetClientRect(m_window, &client);
    // At least one pixel: a minimised window has an empty client area, and a bitmap can't have a
    // side of 0.
    const int width = std::max(1, FromDevice(client.right));
    const int height = std::max(1, FromDevice(client.bottom));
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    if (m_image.IsNull())
        return; // still only a colour
    // Going from 100 x 80 to 60 x 120 copies 60 x 80 pixels; the rest keeps the clear colour
    // filled in first. A clean drawing thus stays clean, and m_clean needs no change.
    Bitmap next(width, height);
    FillColour(next.Dc(), ::RECT { 0, 0, width, height }, m_clearColour);
    ::BitBlt(next.Dc(), 0, 0, std::min(width, m_image.Width()), std::min(height, m_image.Height()), m_image.Dc(), 0, 0, SRCCOPY);
    m_image = std::move(next);
}

// Fills past the clip: a Painter selects it only for its own life, so the image's DC has none
// here.
void Surface::Clear(Colour colour)
{
    // A pass over a possibly screen-sized image: none when it is only a
    // colour, or already clear in this one.
    if (!m_image.IsNull() && !(m_clean && m_clearColour == colour))
        FillColour(m_image.Dc(), ::RECT { 0, 0, m_image.Width(), m_image.Height() }, colour);
    m_clean = true;
    m_clearColour = colour;
    ::InvalidateRect(m_window, nullptr, FALSE);
}

void Surface::SetClip(::HRGN clip)
{
    // The old copy is ours to free, and the caller keeps its own region.
    if (m_clip)
        ::DeleteObject(m_clip);
    m_clip = nullptr;
    if (clip) {
        m_clip = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(m_clip, clip, nullptr, RGN_COPY);
    }
}

bool Surface::Reaches(const ::RECT& target) const
{
    ::RECT inside {};
    const ::RECT all { 0, 0, m_width, m_height };
    if (!::IntersectRect(&inside, &target, &all))
        return false;
    return !m_clip || ::RectInRegion(m_clip, &inside);
}

void Surface::CopyTo(::HDC dc, const ::RECT& area) const
{
    if (m_image.IsNull())
        FillColour(dc, area, m_clearColour);
    else
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, m_image.Dc(), area.left, area.top, SRCCOPY);
}

Bitmap& Surface::DrawOn()
{
    if (m_image.IsNull() || m_image.Width() != m_width || m_image.Height() != m_height) {
        m_image = Bitmap(m_width, m_height);
        FillColour(m_image.Dc(), ::RECT { 0, 0, m_width, m_height }, m_clearColour);
    }
    // Set before anything is drawn, since the caller may change any pixel from here on; the next
    // Clear then really fills.
    m_clean = false;
    return m_image;
}

// The state is saved before the clip is selected, so the destructor's RestoreDC takes the clip out
// again. The DC is that of the image as it is now, so a Painter must end before FitWindow replaces
// the image.
Surface::Painter::Painter(Surface& surface) : m_surface(surface), m_dc(surface.DrawOn().Dc()), m_saved(::SaveDC(m_dc))
{
    ::SelectClipRgn(m_dc, surface.m_clip);
}

Surface::Painter::~Painter()
{
    ::GdiFlush(); // the DIB's bits are read directly afterwards
    ::RestoreDC(m_dc, m_saved);
    ::InvalidateRect(m_surface.m_window, nullptr, FALSE);
}

} // namespace forms::detail
