// The drawing of one window: what the drawing calls change and the paint
// shows, in forms pixels.
//
// The drawing is the window's client size, but only the part drawn since the
// last clear is held: one DIB section over the bounding box of what was
// drawn, grown as drawing reaches further, and the clear colour everywhere
// else. A screen-wide lane thus holds what its cars cover. The paint enlarges
// it by the whole factor without smoothing, so every forms pixel of the
// drawing, text included, is a square block of whole device pixels. Drawing
// goes only through a Painter, which selects the clip and schedules the
// window's repaint when it ends.
#pragma once

#include "platform/win32/bitmap.h"

namespace forms::backend {

class DibSurface final : public backend::Surface {
public:
    // `size`: the window's client size, forms pixels.
    DibSurface(::HWND window, Size size, Colour clearColour);
    ~DibSurface() override;
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // The window's new client size: the drawing stays at the top-left
    // corner, what is new has the clear colour.
    void Resize(Size size);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Copies the drawing's `area` to the same place of `dc`, whose origin
    // is the drawing's.
    void CopyTo(::HDC dc, const ::RECT& area) const;

    // backend::Surface through the image's memory DC, in forms pixels.
    void Clear(Colour colour) override;               // the image let go: only the colour is left
    void SetClip(const Region* clip) override;        // a copy, selected by every Painter
    bool Reaches(const Rect& target) const override;  // RectInRegion of the clip, inside the window
    void FillRect(const Rect& area, Colour colour) override;
    void DrawLine(Point from, Point to, Colour colour) override; // LineTo, and SetPixelV for its last pixel
    void DrawText(Point at, const std::string& text, const FontSpec& font, Colour colour) override; // TextOutW, transparent
    void DrawPicture(Point at, const Picture& picture, bool opaque) override; // BitBlt, or GdiAlphaBlend
    void FillRegion(const Region& region, Colour colour) override; // FillRgn with a solid brush

private:
    // Draws on the image through its memory DC in the window's coordinates,
    // clipped; `reach` holds every pixel the call may change (the image
    // grows to hold it). Repaints at the end. No DC when it reaches nothing.
    class Painter {
    public:
        Painter(DibSurface& surface, ::RECT reach);
        ~Painter();
        Painter(const Painter&) = delete;
        Painter& operator=(const Painter&) = delete;
        ::HDC Dc() const { return m_dc; }

    private:
        DibSurface& m_surface;
        ::HDC m_dc { nullptr };
        int m_saved { 0 };
    };

    // The image grown to hold `reach` (inside the window), the new part clear.
    void Cover(const ::RECT& reach);

    ::HWND m_window;
    int m_width { 1 };
    int m_height { 1 };
    Bitmap m_image;      // over m_drawn; null while nothing is drawn
    ::RECT m_drawn {};   // where the image lies in the window
    Colour m_clearColour;
    ::HRGN m_clip { nullptr };
};

} // namespace forms::backend
