// The drawing of one window: what the drawing calls change and the paint
// shows.
//
// The backing image is a DIB section of the window's client size in forms
// pixels; the paint enlarges it by the whole scale factor without smoothing,
// so every forms pixel of the drawing, text included, is a square block of
// whole device pixels. A drawing that holds nothing but its clear colour is
// kept as that colour alone (no image) until something is drawn: a
// screen-wide lane costs nothing until a car parks. Drawing goes only through
// a Painter, which selects the clip and schedules the window's repaint when
// it ends.
#pragma once

#include "platform/win32/backend.h"

#include <optional>

namespace forms::detail {

class Surface {
public:
    Surface(::HWND window, Colour clearColour);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Follows the window's client size: the drawing stays at the top-left
    // corner, what is new has the clear colour.
    void FitWindow();
    // Everything to one colour; cheap when already clear in it.
    void Clear(Colour colour);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Limits every later drawing (forms pixels, a copy); null: the whole window.
    void SetClip(::HRGN clip);
    // Whether a drawing at `target` (forms pixels) would change anything.
    bool Reaches(const ::RECT& target) const;

    // Copies the drawing's `area` (forms pixels) to the same place of `dc`.
    void CopyTo(::HDC dc, const ::RECT& area) const;

    // Draws on the image through its memory DC, clipped; repaints at the end.
    class Painter {
    public:
        explicit Painter(Surface& surface);
        ~Painter();
        Painter(const Painter&) = delete;
        Painter& operator=(const Painter&) = delete;
        ::HDC Dc() const { return m_dc; }

    private:
        Surface& m_surface;
        ::HDC m_dc;
        int m_saved;
    };

private:
    Bitmap& DrawOn(); // the image, made real if it was only a colour

    ::HWND m_window;
    Bitmap m_image;
    int m_width { 1 };
    int m_height { 1 };
    bool m_clean { true }; // nothing drawn since it was cleared to m_clearColour
    Colour m_clearColour;
    ::HRGN m_clip { nullptr };
};

// Fills `area` of `dc` with one colour.
void FillColour(::HDC dc, const ::RECT& area, Colour colour);

} // namespace forms::detail
