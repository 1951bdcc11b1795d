// A window's drawing on a DIB section (dib_surface.h).
#include "platform/win32/dib_surface.h"

#include "platform/win32/fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/region.h"
#include "platform/win32/units.h"

#include <algorithm>

namespace forms::backend {

// No image is made yet: m_image stays null and m_drawn empty, and the window reads as clearColour
// until a Painter first makes Cover build one.
DibSurface::DibSurface(::HWND window, Size size, Colour clearColour) : m_window(window), m_clearColour(clearColour)
{
    Resize(size);
}

DibSurface::~DibSurface()
{
    if (m_clip)
        ::DeleteObject(m_clip);
}

void DibSurface::Resize(Size size)
{
    // Kept at 1 or more, so an empty client area still leaves a valid extent.
    m_width = std::max(1, size.width);
    m_height = std::max(1, size.height);
    // What falls outside goes: a later growth shows the clear colour there.
    const ::RECT all { 0, 0, m_width, m_height };
    ::RECT kept {};
    ::IntersectRect(&kept, &m_drawn, &all);
    // Nothing drawn was cut off, or nothing is drawn at all. A larger window needs no larger
    // image, since only m_drawn is held.
    if (::EqualRect(&kept, &m_drawn))
        return;
    if (::IsRectEmpty(&kept)) {
        m_image = Bitmap();
        m_drawn = {};
        return;
    }
    // With m_drawn 10 to 50 across and a new width of 30, kept runs 10 to 30: the copy takes 20
    // columns from the old image's column 0.
    Bitmap next(kept.right - kept.left, kept.bottom - kept.top);
    ::BitBlt(next.Dc(), 0, 0, next.Width(), next.Height(), m_image.Dc(), kept.left - m_drawn.left, kept.top - m_drawn.top,
             win32::SRCCOPY);
    m_image = std::move(next);
    m_drawn = kept;
}

// The image only grows here. With m_drawn {10,10,20,20} and reach {30,10,40,20} the new image is
// 30 by 10 pixels, the old part lands at its left, and the gap from 20 to 30 gets the clear
// colour.
void DibSurface::Cover(const ::RECT& reach)
{
    ::RECT wanted {};
    ::UnionRect(&wanted, &m_drawn, &reach);
    if (::EqualRect(&wanted, &m_drawn))
        return;
    Bitmap next(wanted.right - wanted.left, wanted.bottom - wanted.top);
    FillColour(next.Dc(), ::RECT { 0, 0, next.Width(), next.Height() }, m_clearColour);
    if (!m_image.IsNull())
        ::BitBlt(next.Dc(), m_drawn.left - wanted.left, m_drawn.top - wanted.top, m_image.Width(), m_image.Height(),
                 m_image.Dc(), 0, 0, win32::SRCCOPY);
    m_image = std::move(next);
    m_drawn = wanted;
}

void DibSurface::CopyTo(::HDC dc, const ::RECT& area) const
{
    ::RECT inside {};
    // An area that lies only partly on the image is filled whole first, and the image then copied
    // over it. Without an overlap IntersectRect empties inside, so the null image is not read
    // below.
    if (!::IntersectRect(&inside, &area, &m_drawn) || !::EqualRect(&inside, &area))
        FillColour(dc, area, m_clearColour);
    if (!::IsRectEmpty(&inside))
        ::BitBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, m_image.Dc(),
                 inside.left - m_drawn.left, inside.top - m_drawn.top, win32::SRCCOPY);
}

void DibSurface::Clear(Colour colour)
{
    // Dropping the image clears without filling a pixel, and ignores the clip. No Painter runs, so
    // the repaint is asked for here.
    m_image = Bitmap();
    m_drawn = {};
    m_clearColour = colour;
    ::InvalidateRect(m_window, nullptr, win32::FALSE);
}

void DibSurface::SetClip(const Region* clip)
{
    // The surface owns its copy, so the caller's region may change or go afterwards.
    if (m_clip)
        ::DeleteObject(m_clip);
    m_clip = nullptr;
    if (!clip)
        return;
    m_clip = ::CreateRectRgn(0, 0, 0, 0);
    if (!m_clip || ::CombineRgn(m_clip, clip->Handle(), nullptr, win32::RGN_COPY) == win32::ERROR) {
        // Drawing outside the clip would be worse than drawing nothing.
        ReportFailure("copying a clip region");
        // An empty region, not a null handle: null means no clip and would let everything through.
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
    const ::RECT r { area.x, area.y, area.Right(), area.Bottom() };
    Painter p(*this, r);
    if (p.Dc())
        FillColour(p.Dc(), r, colour);
}

void DibSurface::DrawLine(Point from, Point to, Colour colour)
{
    // A RECT leaves out its right and bottom edge, hence the + 1: from (5,5) to (2,9) the reach is
    // {2,5,6,10}.
    Painter p(*this, ::RECT { std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                              std::max(from.y, to.y) + 1 });
    if (!p.Dc())
        return;
    ::HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    if (!pen) {
        ReportFailure("CreatePen");
        return;
    }
    // Put back before DeleteObject, because a pen still selected cannot be deleted; the Painter's
    // RestoreDC would come too late.
    const ::HGDIOBJ old = ::SelectObject(p.Dc(), pen);
    ::MoveToEx(p.Dc(), from.x, from.y, nullptr);
    ::LineTo(p.Dc(), to.x, to.y);
    ::SetPixelV(p.Dc(), to.x, to.y, colour); // the pen stops short of the last pixel
    ::SelectObject(p.Dc(), old);
    ::DeleteObject(pen);
}

void DibSurface::DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour)
{
    // A glyph may reach past its advance and below its line: a margin of
    // the font's size on each side holds what any font draws.
    const TextSize size = MeasureText(font, text);
    const int margin = std::max(1, font.pixels);
    Painter p(*this, ::RECT { at.x - margin, at.y - margin, at.x + size.width + margin, at.y + size.height + margin });
    if (!p.Dc())
        return;
    ::SelectObject(p.Dc(), Fonts::Of(font));
    ::SetBkMode(p.Dc(), TRANSPARENT);
    ::SetTextColor(p.Dc(), colour);
    // Font, background mode and text colour need no putting back: the Painter's destructor
    // restores the DC.
    const std::wstring wide = Wide(text);
    ::TextOutW(p.Dc(), at.x, at.y, wide.c_str(), static_cast<int>(wide.size()));
}

void DibSurface::DrawPicture(Point at, const Picture& picture, bool opaque)
{
    const Bitmap& bitmap = Pictures::BitmapOf(picture);
    Painter p(*this, ::RECT { at.x, at.y, at.x + bitmap.Width(), at.y + bitmap.Height() });
    if (!p.Dc())
        return;
    if (opaque) {
        ::BitBlt(p.Dc(), at.x, at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, win32::SRCCOPY);
    } else {
        // Per-pixel alpha at full constant strength; the blend expects colours already multiplied
        // by their alpha.
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(p.Dc(), at.x, at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                        bitmap.Height(), blend);
    }
}

void DibSurface::FillRegion(const Region& region, Colour colour)
{
    ::RECT box {};
    ::GetRgnBox(region.Handle(), &box);
    Painter p(*this, box);
    if (!p.Dc())
        return;
    ::HBRUSH solid = ::CreateSolidBrush(colour);
    if (!solid) {
        ReportFailure("CreateSolidBrush");
        return;
    }
    ::FillRgn(p.Dc(), region.Handle(), solid);
    ::DeleteObject(solid);
}

DibSurface::Painter::Painter(DibSurface& surface, ::RECT reach) : m_surface(surface)
{
    const ::RECT all { 0, 0, surface.m_width, surface.m_height };
    ::RECT clipBox = all;
    if (surface.m_clip)
        ::GetRgnBox(surface.m_clip, &clipBox);
    // Nothing visible would change: m_dc stays null, the image does not grow and the destructor
    // does nothing.
    if (!::IntersectRect(&reach, &reach, &all) || !::IntersectRect(&reach, &reach, &clipBox))
        return;
    // Before m_image.Dc() is taken, since Cover may replace the bitmap and its DC with it.
    surface.Cover(reach);
    m_dc = surface.m_image.Dc();
    m_saved = ::SaveDC(m_dc);
    // The window's coordinates on the image; a clip region is in the image's own.
    const ::RECT& at = surface.m_drawn;
    ::SetViewportOrgEx(m_dc, -at.left, -at.top, nullptr);
    // SelectClipRgn ignores the viewport origin, so a copy is shifted: with m_drawn.left at 40,
    // the clip's column 50 becomes image column 10. The DC keeps its own copy of the region, so
    // this one can be deleted at once.
    if (surface.m_clip) {
        ::HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
        if (clip && ::CombineRgn(clip, surface.m_clip, nullptr, win32::RGN_COPY) != win32::ERROR) {
            ::OffsetRgn(clip, -at.left, -at.top);
            ::SelectClipRgn(m_dc, clip);
        } else {
            ReportFailure("copying a clip region");
            ::IntersectClipRect(m_dc, 0, 0, 0, 0); // drawing outside the clip would be worse than none
        }
        if (clip)
            ::DeleteObject(clip);
    }
}

DibSurface::Painter::~Painter()
{
    if (!m_dc)
        return;
    ::GdiFlush(); // the DIB's bits are read directly afterwards
    ::RestoreDC(m_dc, m_saved);
    ::InvalidateRect(m_surface.m_window, nullptr, win32::FALSE);
}

} // namespace forms::backend
