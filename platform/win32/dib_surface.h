// The drawing of one window: what the drawing calls change and the paint
// shows, in forms pixels.
//
// The backing image is a DIB section of the window's client size in forms
// pixels; the paint enlarges it by the whole factor without smoothing, so
// every forms pixel of the drawing, text included, is a square block of whole
// device pixels. A drawing that holds nothing but its clear colour is kept as
// that colour alone (no image) until something is drawn: a screen-wide lane
// costs nothing until a car parks. Drawing goes only through a Painter, which
// selects the clip and schedules the window's repaint when it ends.
#pragma once

#include "platform/win32/bitmap.h"

namespace forms::backend {

class DibSurface final : public backend::Surface {
public:
    DibSurface(::HWND window, Colour clearColour);
    ~DibSurface() override;
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Follows the window's client size: the drawing stays at the top-left
    // corner, what is new has the clear colour.
    void FitWindow();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Copies the drawing's `area` to the same place of `dc`.
    void CopyTo(::HDC dc, const ::RECT& area) const;

    // backend::Surface through the image's memory DC, in forms pixels.
    void Clear(Colour colour) override;               // the image filled; only the colour while none is made
    void SetClip(const Region* clip) override;        // a copy, selected by every Painter
    bool Reaches(const Rect& target) const override;  // RectInRegion of the clip, inside the image
    void FillRect(const Rect& area, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour) override; // LineTo, and SetPixelV for its last pixel
    void DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour) override; // TextOutW, transparent
    void DrawPicture(Point at, const Picture& picture, bool opaque) override; // BitBlt, or GdiAlphaBlend
    void FillRegion(const Region& region, Colour colour) override; // FillRgn with a solid brush

private:
    // Draws on the image through its memory DC, clipped; repaints at the end.
    class Painter {
    public:
        explicit Painter(DibSurface& surface);
        ~Painter();
        Painter(const Painter&) = delete;
        Painter& operator=(const Painter&) = delete;
        ::HDC Dc() const { return m_dc; }

    private:
        DibSurface& m_surface;
        ::HDC m_dc;
        int m_saved;
    };

    Bitmap& DrawOn(); // the image, made real if it was only a colour

    ::HWND m_window;
    Bitmap m_image;
    int m_width { 1 };
    int m_height { 1 };
    bool m_clean { true }; // nothing drawn since it was cleared to m_clearColour
    Colour m_clearColour;
    ::HRGN m_clip { nullptr };
};

} // namespace forms::backend
