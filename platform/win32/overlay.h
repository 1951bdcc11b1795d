// What a window shows: its drawing, with the graphical controls and a
// picture box's border over it (platform/core/controls_overlay.h), composed
// in forms pixels on a bitmap of the overlay's own (as large as the
// largest part painted at once), then enlarged by the whole factor without
// smoothing onto the window.
#pragma once

#include "platform/core/controls_overlay.h"
#include "platform/win32/bitmap.h"

#include <string>

namespace forms::backend {

class DibSurface;

class Overlay {
public:
    void AddImage(Point at, const Picture& picture) { m_controls.AddImage(at, picture); }
    void AddLine(Point from, Point to, Colour colour, int width) { m_controls.AddLine(from, to, colour, width); }
    void AddLabel(const Rect& where, const std::string& text, const FontSpec& font) { m_controls.AddLabel(where, { text, font }); }
    void SetBorder(bool on) { m_controls.SetBorder(on); }

    // The window's WM_PAINT: the part the system asks for, from `drawing`;
    // the system's window starts at `origin` of the window the layer sees.
    void Paint(::HWND window, const DibSurface& drawing, Point origin);

private:
    // A label as DrawTextW is given it.
    struct Label {
        std::string text;
        FontSpec font;
    };
    core::ControlsOverlay<Picture, Label> m_controls;
    Bitmap m_compose; // a part of the drawing with the controls over it, as shown
};

} // namespace forms::backend
