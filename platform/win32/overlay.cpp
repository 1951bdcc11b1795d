// The composed picture of a window and its paint (overlay.h).
#include "platform/win32/overlay.h"

#include "platform/win32/fonts.h"
#include "platform/win32/pictures.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/units.h"

#include <algorithm>

namespace forms::backend {

// Maps the system's dirty rectangle to the drawing's pixels, composes just that part on m_compose
// and copies it out enlarged. BeginPaint and EndPaint must pair on each way out once a DC was
// given: they mark the dirty part as painted, and without them the system would keep sending
// WM_PAINT.
void Overlay::Paint(::HWND window, const DibSurface& drawing, Point origin)
{
    ::PAINTSTRUCT ps;
    ::HDC dc = ::BeginPaint(window, &ps);
    if (!dc) {
        ReportFailure("BeginPaint");
        return;
    }
    // Two steps lead from the window to the drawing: divide by the factor, then add the origin.
    // With factor 3 and origin.x 40, a dirty left edge at device pixel 31 becomes 10 + 40 = 50.
    const int f = Factor();
    const int width = drawing.Width(), height = drawing.Height();
    ::RECT area { FloorDiv(ps.rcPaint.left, f) + origin.x, FloorDiv(ps.rcPaint.top, f) + origin.y,
                  FromDevice(ps.rcPaint.right) + origin.x, FromDevice(ps.rcPaint.bottom) + origin.y };
    const ::RECT all { 0, 0, width, height };
    ::IntersectRect(&area, &area, &all);
    if (::IsRectEmpty(&area)) {
        ::EndPaint(window, &ps);
        return;
    }
    // Only the part asked for is composed: a bitmap of that size, at its place.
    const int w = area.right - area.left, h = area.bottom - area.top;
    // Each side only grows, so alternating paints of different shapes don't reallocate: a 300 x 50
    // bitmap asked for 100 x 200 becomes 300 x 200. It may therefore be larger than the part
    // painted, and the copies below use w and h, not its size.
    if (m_compose.Width() < w || m_compose.Height() < h)
        m_compose = Bitmap(std::max(w, m_compose.Width()), std::max(h, m_compose.Height()));
    ::HDC out = m_compose.Dc();
    // The origin and clip set next hold for this paint alone. If they weren't restored, the next
    // IntersectClipRect would only narrow the old clip further.
    const int saved = ::SaveDC(out);
    ::SetViewportOrgEx(out, -area.left, -area.top, nullptr);
    ::IntersectClipRect(out, area.left, area.top, area.right, area.bottom);
    // Covers the whole area first, so nothing of the part composed last time shows through.
    drawing.CopyTo(out, area);
    Compose(out, width, height);
    ::GdiFlush();
    ::RestoreDC(out, saved);

    // Enlarged by the whole factor, nearest pixel: each forms pixel a crisp block.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    // Back from the drawing to the system's window: with origin.x 40, area.left 50 is x 10, at
    // factor 3 device pixel 30.
    const int x = area.left - origin.x, y = area.top - origin.y;
    if (f == 1)
        ::BitBlt(dc, x, y, w, h, out, 0, 0, win32::SRCCOPY);
    else
        ::StretchBlt(dc, x * f, y * f, w * f, h * f, out, 0, 0, w, h, win32::SRCCOPY);
    ::EndPaint(window, &ps);
}

// Works in the whole drawing's coordinates; the viewport origin and clip that Paint set keep the
// result inside the bitmap. Images come first, then lines, labels and the border, so a later kind
// covers an earlier one.
void Overlay::Compose(::HDC out, int width, int height) const
{
    for (const ImageAt& image : m_images) {
        const Bitmap& bitmap = Pictures::BitmapOf(image.picture);
        // The constant alpha of 255 leaves the blending to each pixel's own alpha, which needs the
        // premultiplied colours that Pictures supplies.
        const ::BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ::GdiAlphaBlend(out, image.at.x, image.at.y, bitmap.Width(), bitmap.Height(), bitmap.Dc(), 0, 0, bitmap.Width(),
                        bitmap.Height(), blend);
    }
    for (const Line& line : m_lines) {
        if (line.from.y == line.to.y || line.from.x == line.to.x) {
            // A straight line covers whole pixels: its row (column) and, for a
            // wider pen, the ones below (right of) it, ends included.
            const bool across = line.from.y == line.to.y;
            // From (9,5) to (2,5) with width 2 gives the rectangle 2, 5, 10, 7: the ends may come
            // in either order, and the added 1 includes the last pixel.
            const int left = std::min(line.from.x, line.to.x), top = std::min(line.from.y, line.to.y);
            const ::RECT r { left, top, std::max(line.from.x, line.to.x) + (across ? 1 : line.width),
                             std::max(line.from.y, line.to.y) + (across ? line.width : 1) };
            FillColour(out, r, line.colour);
        } else if (::HPEN pen = ::CreatePen(PS_SOLID, line.width, line.colour)) {
            const ::HGDIOBJ old = ::SelectObject(out, pen);
            ::MoveToEx(out, line.from.x, line.from.y, nullptr);
            ::LineTo(out, line.to.x, line.to.y);
            ::SelectObject(out, old);
            ::DeleteObject(pen);
        } else {
            ReportFailure("CreatePen");
        }
    }
    for (const LabelAt& label : m_labels) {
        ::SetBkMode(out, TRANSPARENT);
        ::SetTextColor(out, 0x000000);
        const ::HGDIOBJ old = ::SelectObject(out, Fonts::Of(label.font));
        ::RECT r { label.where.x, label.where.y, label.where.Right(), label.where.Bottom() };
        const std::wstring text = Wide(label.text);
        ::DrawTextW(out, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(out, old);
    }
    // The null brush leaves the inside alone. Rectangle excludes its right and bottom edges, so
    // the outline runs along the drawing's outermost pixels.
    if (m_border) {
        const ::HGDIOBJ oldBrush = ::SelectObject(out, ::GetStockObject(NULL_BRUSH));
        const ::HGDIOBJ oldPen = ::SelectObject(out, ::GetStockObject(DC_PEN));
        ::SetDCPenColor(out, 0x808080);
        ::Rectangle(out, 0, 0, width, height);
        ::SelectObject(out, oldPen);
        ::SelectObject(out, oldBrush);
    }
}

} // namespace forms::backend
