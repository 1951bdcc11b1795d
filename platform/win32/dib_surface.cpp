// A window's drawing on a DIB section (dib_surface.h).
#include "platform/win32/dib_surface.h"

#include "platform/win32/fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/region.h"
#include "platform/win32/units.h"

#include <algorithm>

namespace forms::backend {

DibSurface::DibSurface(::HWND window, Colour clearColour) : m_window(window), m_clearColour(clearColour)
{
    FitWindow();
}

DibSurface::~DibSurface()
{
    if (m_clip)
        ::DeleteObject(m_clip);
}

void DibSurface::FitWindow()
{
    ::RECT client {};
    ::GetClientRect(m_window, &client);
    const int width = std::max(1, FromDevice(client.right));
    const int height = std::max(1, FromDevice(client.bottom));
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    if (m_image.IsNull())
        return; // still only a colour
    Bitmap next(width, height);
    FillColour(next.Dc(), ::RECT { 0, 0, width, height }, m_clearColour);
    ::BitBlt(next.Dc(), 0, 0, std::min(width, m_image.Width()), std::min(height, m_image.Height()), m_image.Dc(), 0, 0,
             win32::SRCCOPY);
    m_image = std::move(next);
}

void DibSurface::CopyTo(::HDC dc, const ::RECT& area) const
{
    if (m_image.IsNull())
        FillColour(dc, area, m_clearColour);
    else
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, m_image.Dc(), area.left,
                 area.top, win32::SRCCOPY);
}

void DibSurface::Clear(Colour colour)
{
    // A pass over a possibly screen-sized image: none when it is only a
    // colour, or already clear in this one.
    if (!m_image.IsNull() && !(m_clean && m_clearColour == colour))
        FillColour(m_image.Dc(), ::RECT { 0, 0, m_image.Width(), m_image.Height() }, colour);
    m_clean = true;
    m_clearColour = colour;
    ::InvalidateRect(m_window, nullptr, win32::FALSE);
}

void DibSurface::SetClip(const Region* clip)
{
    if (m_clip)
        ::DeleteObject(m_clip);
    m_clip = nullptr;
    if (!clip)
        return;
    m_clip = ::CreateRectRgn(0, 0, 0, 0);
    if (!m_clip || ::CombineRgn(m_clip, clip->Handle(), nullptr, win32::RGN_COPY) == win32::ERROR) {
        // Drawing outside the clip would be worse than drawing nothing.
        ReportFailure("copying a clip region");
        if (!m_clip)
            m_clip = ::CreateRectRgn(0, 0, 0, 0);
        else
            ::SetRectRgn(m_clip, 0, 0, 0, 0);
    }
}

bool DibSurface::Reaches(const Rect& target) const
{
    ::RECT inside {};
    const ::RECT wanted { target.x, target.y, target.Right(), target.Bottom() };
    const ::RECT all { 0, 0, m_width, m_height };
    if (!::IntersectRect(&inside, &wanted, &all))
        return false;
    return !m_clip || ::RectInRegion(m_clip, &inside);
}

void DibSurface::FillRect(const Rect& area, Colour colour)
{
    Painter p(*this);
    FillColour(p.Dc(), ::RECT { area.x, area.y, area.Right(), area.Bottom() }, colour);
}

void DibSurface::DrawLine(Point from, Point to, Colour colour)
{
    Painter p(*this);
    ::HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    if (!pen) {
        ReportFailure("CreatePen");
        return;
    }
    const ::HGDIOBJ old = ::SelectObject(p.Dc(), pen);
    ::MoveToEx(p.Dc(), from.x, from.y, nullptr);
    ::LineTo(p.Dc(), to.x, to.y);
    ::SetPixelV(p.Dc(), to.x, to.y, colour); // the pen stops short of the last pixel
    ::SelectObject(p.Dc(), old);
    ::DeleteObject(pen);
}

void DibSurface::DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour)
{
    Painter p(*this);
    ::SelectObject(p.Dc(), Fonts::Of(font));
    ::SetBkMode(p.Dc(), TRANSPARENT);
    ::SetTextColor(p.Dc(), colour);
    const std::wstring wide = Wide(text);
    ::TextOutW(p.Dc(), at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
}

void DibSurface::DrawPicture(Point at, const Picture& picture, bool opaque)
{
    const Bitmap& bitmap = Pictures::BitmapOf(picture);
    Painter p(*this);
    if (opaque) {
        ::BitBlt(p.Dc(), at.x, at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, win32::SRCCOPY);
    } else {
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(p.Dc(), at.x, at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                        bitmap.Height(), blend);
    }
}

void DibSurface::FillRegion(const Region& region, Colour colour)
{
    Painter p(*this);
    ::HBRUSH solid = ::CreateSolidBrush(colour);
    if (!solid) {
        ReportFailure("CreateSolidBrush");
        return;
    }
    ::FillRgn(p.Dc(), region.Handle(), solid);
    ::DeleteObject(solid);
}

Bitmap& DibSurface::DrawOn()
{
    if (m_image.IsNull() || m_image.Width() != m_width || m_image.Height() != m_height) {
        m_image = Bitmap(m_width, m_height);
        FillColour(m_image.Dc(), ::RECT { 0, 0, m_width, m_height }, m_clearColour);
    }
    m_clean = false;
    return m_image;
}

DibSurface::Painter::Painter(DibSurface& surface) : m_surface(surface), m_dc(surface.DrawOn().Dc()), m_saved(::SaveDC(m_dc))
{
    ::SelectClipRgn(m_dc, surface.m_clip);
}

DibSurface::Painter::~Painter()
{
    ::GdiFlush(); // the DIB's bits are read directly afterwards
    ::RestoreDC(m_dc, m_saved);
    ::InvalidateRect(m_surface.m_window, nullptr, win32::FALSE);
}

} // namespace forms::backend
