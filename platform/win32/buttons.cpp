// Push buttons as system controls (buttons.h).
#include "platform/win32/buttons.h"

#include "platform/win32/fonts.h"
#include "platform/win32/units.h"

namespace forms::backend {

namespace {
// Makes system buttons and keeps each handle with its click, so that a press reported by handle,
// or Return through the default button, finds the function to run. Both paths go through Run.
constexpr int FirstButtonId = 100;

void Run(const std::function<void()>& click)
{
    const std::function<void()> copy = click; // the click may destroy its button
    // A button without a click does nothing, yet its press still counts as handled.
    if (copy)
        copy();
}
} // namespace

void Buttons::Add(::HWND parent, const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                  std::function<void()> click)
{
    // Ids follow the order of adding: 100, 101, 102.
    const int id = FirstButtonId + static_cast<int>(m_buttons.size());
    const int f = Factor();
    // The parent owns it from here: it goes with the parent's window.
    ::HWND button = ::CreateWindowExW(0, L"BUTTON", Wide(caption).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                      where.x * f, where.y * f, where.width * f, where.height * f, parent,
                                      reinterpret_cast<::HMENU>(static_cast<::INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                      nullptr);
    // Thrown before the button is listed, so the list holds no null handle.
    if (!button) {
        ReportFailure("CreateWindowExW for a button");
        throw RuntimeError(7, "Out of memory: the system did not make a button");
    }
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<::WPARAM>(Fonts::Of(font, f)), win32::FALSE);
    m_buttons.push_back({ button, isDefault, std::move(click) });
}

bool Buttons::Clicked(::HWND button) const
{
    for (const Button& b : m_buttons)
        if (b.native == button) {
            // After this call the list and this object may be gone, so nothing but the return may
            // follow.
            Run(b.click);
            return true;
        }
    return false;
}

bool Buttons::PressDefault() const
{
    // The first enabled default button wins; a disabled one is passed over.
    for (const Button& b : m_buttons)
        if (b.isDefault && ::IsWindowEnabled(b.native)) {
            Run(b.click);
            return true;
        }
    return false;
}

} // namespace forms::backend
