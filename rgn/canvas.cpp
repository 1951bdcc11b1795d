// Shape canvas: a form whose window region is the union of many placed shapes.
//
// State lives only in the form's Tag, "<pending region>,<mode>": the region the
// open batch has built so far (0 for an empty batch), which the canvas owns
// until ApplyRGNCanvas hands it to the window, and the canvas mode
// (1: paint pictures, 2: paint and fill, other: region only).
#include "common/numbers.h"
#include "rgn/gdi_guards.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"

#include <charconv>
#include <cmath>

namespace mod_RGN_Proc {

namespace {

struct CanvasTag {
    double region;
    std::string modeText; // everything after the first comma
};

// None when the Tag holds no comma: the form is not a canvas.
std::optional<CanvasTag> ParseTag(const std::string& tag)
{
    const std::size_t comma = tag.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    return CanvasTag { LeadingNumber(tag.substr(0, comma)), tag.substr(comma + 1) };
}

CanvasTag ReadTag(forms::Form& form)
{
    if (std::optional<CanvasTag> tag = ParseTag(form.Tag()))
        return *tag;
    throw forms::RuntimeError(5, "Invalid procedure call or argument: " + form.Name() +
                                     " is not a shape canvas (its Tag holds no comma)");
}

// Decimal text of a number: a whole number as its digits.
std::string NumberText(double v)
{
    if (v == std::trunc(v) && std::abs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

template <typename T>
void AddShape(int shapeId, forms::Form& form, T& x, T& y, std::optional<forms::Colour> color)
{
    x = static_cast<T>(PixelToTwipX(TwipToPixelX(x)));
    y = static_cast<T>(PixelToTwipY(TwipToPixelY(y)));

    const CanvasTag tag = ReadTag(form);
    const win32::HRGN merged = MergeRGNCanvas(static_cast<win32::HRGN>(numbers::CInt(tag.region)), shapeId, form, x, y);

    const double mode = LeadingNumber(tag.modeText);
    if (mode == 1 || mode == 2) {
        if (tag.region == 0) // first shape of the batch
            form.Cls();
        PaintRGNPicture(shapeId, form, x, y);
    }
    form.SetTag(std::to_string(merged) + "," + NumberText(mode));

    if (mode == 2) {
        const forms::Colour colour = color.value_or(form.BackColor());
        SelectedBrush brush(form.hDC(), colour);
        OwnedRegion region(CreateRGN(shapeId, x, y));
        win32::FillRgn(form.hDC(), region.Get(), brush.Get());
    }
}

} // namespace

double LeadingNumber(const std::string& text)
{
    std::string number;
    bool point = false;
    bool sign = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if ((c == '-' || c == '+') && number.empty() && !sign) {
            sign = true;
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    double value = 0;
    const char* begin = number.c_str();
    if (*begin == '+')
        ++begin;
    std::from_chars(begin, number.c_str() + number.size(), value);
    return value;
}

void InitRGNCanvas(forms::Form& form, double mode, double width, double height)
{
    mod_RGN_Data::LoadUserRGNDataOnce();
    // A batch left open would leak the region its Tag names.
    if (const std::optional<CanvasTag> open = ParseTag(form.Tag())) {
        if (const auto pending = static_cast<win32::HRGN>(numbers::CInt(open->region)))
            win32::DeleteObject(pending);
    }
    form.SetTag("0," + NumberText(mode));
    form.SetLeft(0);
    form.SetTop(0);
    form.SetAutoRedraw(true);
    form.SetWidth(width == -1 ? forms::Screen::Width() : static_cast<float>(width));
    form.SetHeight(height == -1 ? static_cast<float>(GetWorkAreaHeight()) : static_cast<float>(height));
    form.Cls();
}

void AddRGNCanvas(int shapeId, forms::Form& form, float& x, float& y, std::optional<forms::Colour> color)
{
    AddShape(shapeId, form, x, y, color);
}

void AddRGNCanvas(int shapeId, forms::Form& form, std::int32_t& x, std::int32_t& y,
                  std::optional<forms::Colour> color)
{
    AddShape(shapeId, form, x, y, color);
}

win32::HRGN MergeRGNCanvas(win32::HRGN accumulated, int shapeId, forms::Form& form, double x, double y)
{
    (void)form;
    OwnedRegion merged(CreateRGN(shapeId, x, y));
    if (accumulated != 0) {
        const OwnedRegion previous(accumulated); // merged in, then gone
        win32::CombineRgn(merged.Get(), previous.Get(), merged.Get(), win32::RGN_OR);
    }
    return merged.Release(); // the canvas' pending region now
}

void ApplyRGNCanvas(forms::Form& form)
{
    const CanvasTag tag = ReadTag(form);
    OwnedRegion region(static_cast<win32::HRGN>(numbers::CInt(tag.region)));
    region.GiveToWindow(form.hWnd()); // nothing is reported either way
    form.SetTag("0," + tag.modeText);
    forms::DoEvents();
}

} // namespace mod_RGN_Proc
