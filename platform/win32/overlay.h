// What a window shows: its drawing, with the graphical controls (images,
// lines, labels, in the order added) and a picture box's border over it,
// composed in forms pixels on a bitmap of the overlay's own (as large as the
// largest part painted at once), then enlarged by the whole factor without
// smoothing onto the window.
#pragma once

#include "platform/win32/bitmap.h"

#include <string>
#include <vector>

namespace forms::backend {

class DibSurface;

class Overlay {
public:
    void AddImage(Point at, const Picture& picture) { m_images.push_back({ at, picture }); }
    void AddLine(Point from, Point to, Colour colour, int width) { m_lines.push_back({ from, to, colour, width }); }
    void AddLabel(const Rect& where, const std::string& text, const FontSpec& font) { m_labels.push_back({ where, text, font }); }
    void SetBorder(bool on) { m_border = on; }

    // The window's WM_PAINT: the part the system asks for, from `drawing`;
    // the system's window starts at `origin` of the window the layer sees.
    void Paint(::HWND window, const DibSurface& drawing, Point origin);

private:
    void Compose(::HDC out, int width, int height) const;

    struct ImageAt {
        Point at;
        Picture picture;
    };
    struct Line {
        Point from, to;
        Colour colour;
        int width;
    };
    struct LabelAt {
        Rect where;
        std::string text;
        FontSpec font;
    };
    std::vector<ImageAt> m_images;
    std::vector<Line> m_lines;
    std::vector<LabelAt> m_labels;
    bool m_border { false };
    Bitmap m_compose; // a part of the drawing with the controls over it, as shown
};

} // namespace forms::backend
