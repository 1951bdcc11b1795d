// A window's push buttons: system BUTTON children in device pixels, with the
// layer's font enlarged by the factor, each with its click. Return in the
// window presses the default one (the event loop asks PressDefault). A click
// may destroy the window and these buttons with it, so each runs from a copy.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <string>
#include <vector>

namespace forms::backend {

class Buttons {
public:
    void Add(::HWND parent, const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
             std::function<void()> click);
    // Whether `button` is one of these (its click has run).
    bool Clicked(::HWND button) const;
    // Whether there is an enabled default button (its click has run).
    bool PressDefault() const;

private:
    struct Button {
        ::HWND native;
        bool isDefault;
        std::function<void()> click;
    };
    std::vector<Button> m_buttons;
};

} // namespace forms::backend
