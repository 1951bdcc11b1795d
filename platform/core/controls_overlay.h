// The graphical controls of a window (images, lines, labels) and a picture
// box's border, and the order in which they show over its drawing: the
// drawing, then every image, every line, every label, each in the order
// added, then the border. The backend keeps its own form of a picture and a
// label (`PictureForm`, `LabelForm`) and paints through a painter of its own:
//   DrawImage(Point at, const PictureForm&)   blended through its alpha
//   FillRect(const Rect&, Colour)
//   DrawLine(Point from, Point to, Colour, int width)   slanted, flat ends
//   DrawLabel(const Rect& where, const LabelForm&)
//   DrawBorder(Size client, Colour)   one pixel wide, inside the client area
// Positions are the window's own forms pixels.
#pragma once

#include "platform/backend.h"

#include <optional>
#include <utility>
#include <vector>

namespace forms::core {

// The whole pixels a straight line covers: its row (or column), both ends
// included, and for a wider one the rows below (columns right of) it. A
// slanted line has none: it is drawn with a pen.
std::optional<backend::Rect> StraightLineArea(backend::Point from, backend::Point to, int width);

// A picture box's border.
inline constexpr Colour BorderColour = 0x00808080;

template <class PictureForm, class LabelForm>
class ControlsOverlay {
public:
    void AddImage(backend::Point at, PictureForm picture) { m_images.push_back({ at, std::move(picture) }); }
    void AddLine(backend::Point from, backend::Point to, Colour colour, int width)
    {
        m_lines.push_back({ from, to, colour, width });
    }
    void AddLabel(const backend::Rect& where, LabelForm label) { m_labels.push_back({ where, std::move(label) }); }
    void SetBorder(bool on) { m_border = on; }

    // Everything over the drawing, for a window whose client area is `client`.
    template <class Painter>
    void PaintOver(Painter& painter, backend::Size client) const
    {
        for (const Image& image : m_images)
            painter.DrawImage(image.at, image.picture);
        for (const Line& line : m_lines) {
            if (const std::optional<backend::Rect> area = StraightLineArea(line.from, line.to, line.width))
                painter.FillRect(*area, line.colour);
            else
                painter.DrawLine(line.from, line.to, line.colour, line.width);
        }
        for (const Label& label : m_labels)
            painter.DrawLabel(label.where, label.label);
        if (m_border)
            painter.DrawBorder(client, BorderColour);
    }

private:
    struct Image {
        backend::Point at;
        PictureForm picture;
    };
    struct Line {
        backend::Point from, to;
        Colour colour;
        int width;
    };
    struct Label {
        backend::Rect where;
        LabelForm label;
    };
    std::vector<Image> m_images;
    std::vector<Line> m_lines;
    std::vector<Label> m_labels;
    bool m_border { false };
};

} // namespace forms::core
