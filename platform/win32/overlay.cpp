// The composed picture of a window and its paint (overlay.h).
#include "platform/win32/overlay.h"

#include "platform/win32/fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/units.h"

#include <algorithm>

namespace forms::backend {

namespace {

// The controls' painter (core/controls_overlay.h) on the composing bitmap.
struct ControlsPainter {
    ::HDC out;

    void DrawImage(Point at, const Picture& picture)
    {
        const Bitmap& bitmap = Pictures::BitmapOf(picture);
        // The constant alpha of 255 adds no fading of its own, so the picture's per-pixel alpha
        // alone decides; GDI expects the colours already multiplied by it.
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(out, at.x, at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                        bitmap.Height(), blend);
    }
    void FillRect(const Rect& area, Colour colour)
    {
        FillColour(out, ::RECT { area.x, area.y, area.Right(), area.Bottom() }, colour);
    }
    void DrawLine(Point from, Point to, Colour colour, int width)
    {
        ::HPEN pen = ::CreatePen(PS_SOLID, width, colour);
        if (!pen) {
            ReportFailure("CreatePen");
            return;
        }
        // The old pen is kept to be selected again before the deletion, as GDI does not delete a
        // pen still selected into a DC.
        const ::HGDIOBJ old = ::SelectObject(out, pen);
        ::MoveToEx(out, from.x, from.y, nullptr);
        ::LineTo(out, to.x, to.y);
        ::SelectObject(out, old);
        ::DeleteObject(pen);
    }
    template <class Label>
    void DrawLabel(const Rect& where, const Label& label)
    {
        ::SetBkMode(out, TRANSPARENT);
        ::SetTextColor(out, 0x000000);
        const ::HGDIOBJ old = ::SelectObject(out, Fonts::Of(label.font));
        ::RECT r { where.x, where.y, where.Right(), where.Bottom() };
        const std::wstring text = Wide(label.text);
        ::DrawTextW(out, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(out, old);
    }
    void DrawBorder(Size client, Colour colour)
    {
        // The null brush leaves the inside as drawn. Rectangle leaves out its right and bottom
        // edges, so for a client of 100 x 50 the line runs along x 0 and 99, y 0 and 49.
        const ::HGDIOBJ oldBrush = ::SelectObject(out, ::GetStockObject(NULL_BRUSH));
        const ::HGDIOBJ oldPen = ::SelectObject(out, ::GetStockObject(DC_PEN));
        ::SetDCPenColor(out, colour);
        ::Rectangle(out, 0, 0, client.width, client.height);
        ::SelectObject(out, oldPen);
        ::SelectObject(out, oldBrush);
    }
};

} // namespace

void Overlay::Paint(::HWND window, const DibSurface& drawing, Point origin)
{
    ::PAINTSTRUCT ps;
    ::HDC dc = ::BeginPaint(window, &ps);
    if (!dc) {
        ReportFailure("BeginPaint");
        return;
    }
    const int f = Factor();
    const int width = drawing.Width(), height = drawing.Height();
    ::RECT area { FloorDiv(ps.rcPaint.left, f) + origin.x, FloorDiv(ps.rcPaint.top, f) + origin.y,
                  FromDevice(ps.rcPaint.right) + origin.x, FromDevice(ps.rcPaint.bottom) + origin.y };
    const ::RECT all { 0, 0, width, height };
    ::IntersectRect(&area, &area, &all);
    // Even with nothing to draw, each successful BeginPaint needs its EndPaint.
    if (::IsRectEmpty(&area)) {
        ::EndPaint(window, &ps);
        return;
    }
    // Only the part asked for is composed: a bitmap of that size, at its place.
    const int w = area.right - area.left, h = area.bottom - area.top;
    // Each side only grows: after parts of 200 x 50 and 100 x 80 the bitmap is 200 x 80. The old
    // contents may go, since each paint composes its part anew.
    if (m_compose.Width() < w || m_compose.Height() < h)
        m_compose = Bitmap(std::max(w, m_compose.Width()), std::max(h, m_compose.Height()));
    ::HDC out = m_compose.Dc();
    // The shifted origin lets the drawing and the controls keep their own coordinates while area's
    // corner lands on the bitmap's 0, 0. It must be undone before the copy to the window, which
    // reads from 0, 0, and before the next paint reuses this DC.
    const int saved = ::SaveDC(out);
    ::SetViewportOrgEx(out, -area.left, -area.top, nullptr);
    ::IntersectClipRect(out, area.left, area.top, area.right, area.bottom);
    drawing.CopyTo(out, area);
    ControlsPainter painter { out };
    // The size is the whole drawing's, not the part's, so that the border stays at the outer edge;
    // the clip cuts off what lies outside the part.
    m_controls.PaintOver(painter, Size { width, height });
    ::GdiFlush();
    ::RestoreDC(out, saved);

    // Enlarged by the whole factor, nearest pixel: each forms pixel a crisp block.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    // Back from the drawing's coordinates to the system window's: with a factor of 2, area.left 13
    // and origin.x 10, x is 3 and the copy starts at device pixel 6.
    const int x = area.left - origin.x, y = area.top - origin.y;
    if (f == 1)
        ::BitBlt(dc, x, y, w, h, out, 0, 0, win32::SRCCOPY);
    else
        ::StretchBlt(dc, x * f, y * f, w * f, h * f, out, 0, 0, w, h, win32::SRCCOPY);
    ::EndPaint(window, &ps);
}

} // namespace forms::backend
