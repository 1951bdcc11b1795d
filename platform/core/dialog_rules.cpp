// The dialog rules (dialog_rules.h).
#include "platform/core/dialog_rules.h"

namespace forms::core {

bool IsDialog(backend::WindowKind kind, bool modal)
{
    return modal || kind == backend::WindowKind::Dialog || kind == backend::WindowKind::Sizable;
}

WhenMinimised OnMinimised(const WindowFacts& window)
{
    // A window the program waits on must never hide: the game would look
    // dead. Nor one the player has no taskbar entry to get back from.
    if (window.inTaskbar && !window.modal)
        return WhenMinimised::Stay;
    // The band's and the borderless windows show without taking the keyboard.
    return IsDialog(window.kind, window.modal) ? WhenMinimised::ComeBackActive : WhenMinimised::ComeBack;
}

DialogsUp<backend::Window>& Dialogs()
{
    // Never destroyed: windows may still go while the process ends.
    static auto* dialogs = new DialogsUp<backend::Window>;
    return *dialogs;
}

} // namespace forms::core
