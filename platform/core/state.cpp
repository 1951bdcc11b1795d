/*
 * Keeps the layer's shared state in function-local statics, each made at first use and handed out
 * by reference, so every caller works on the same object. The unit and font conversions divide or
 * multiply by the current twipsPerPixel, which must therefore be settled before they are used.
 */
#include "platform/core/state.h"

#include "common/numbers.h"

#include <algorithm>

namespace forms::detail {

Settings& Current()
{
    static Settings settings;
    return settings;
}

int ToPx(float twips) { return numbers::CInt(static_cast<double>(twips) / Current().twipsPerPixel); }
float ToTwips(int px) { return static_cast<float>(px) * Current().twipsPerPixel; }
backend::Point ToPixels(float x, float y) { return backend::Point { ToPx(x), ToPx(y) }; }

backend::FontSpec SpecOf(const Font& font)
{
    const double dpi = 1440.0 / Current().twipsPerPixel;
    // At 15 twips per pixel (96 dpi) a 9 point font is 12 pixels.
    return backend::FontSpec { font.Name, std::max(1, numbers::CInt(font.Size * dpi / 72.0)), font.Bold, font.Charset };
}

std::vector<Form*>& LoadedForms()
{
    // Never destroyed: forms outlive every window, and the process ends through End().
    static auto* forms = new std::vector<Form*>;
    return *forms;
}

std::function<void(const MessageBoxSeen&)>& MessageBoxObserver()
{
    static std::function<void(const MessageBoxSeen&)> observer;
    return observer;
}

std::function<void(DrawingWindow&, const std::string&)>& PrintObserver()
{
    static std::function<void(DrawingWindow&, const std::string&)> observer;
    return observer;
}

} // namespace forms::detail
