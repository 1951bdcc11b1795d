// The dialog rules (dialog_rules.h).
#include "platform/core/dialog_rules.h"

#include <algorithm>

namespace forms::core {

WhenMinimised OnMinimised(const WindowFacts& window)
{
    // A window the program waits on must never hide: the game would look
    // dead. Nor one the player has no taskbar entry to get back from.
    if (window.inTaskbar && !window.modal)
        return WhenMinimised::Stay;
    // A window with a caption is one the player works in; the band's and
    // the borderless ones show without taking the keyboard.
    const bool captioned = window.kind == backend::WindowKind::Dialog || window.kind == backend::WindowKind::Sizable;
    return captioned || window.modal ? WhenMinimised::ComeBackActive : WhenMinimised::ComeBack;
}

void DialogsUp::Up(const backend::Window& dialog)
{
    Down(dialog);
    m_up.push_back(&dialog);
}

void DialogsUp::Down(const backend::Window& dialog)
{
    m_up.erase(std::remove(m_up.begin(), m_up.end(), &dialog), m_up.end());
}

const backend::Window* DialogsUp::OwnerOfNewBox() const { return m_up.empty() ? nullptr : m_up.back(); }

DialogsUp& Dialogs()
{
    // Never destroyed: windows may still go while the process ends.
    static auto* dialogs = new DialogsUp;
    return *dialogs;
}

} // namespace forms::core
