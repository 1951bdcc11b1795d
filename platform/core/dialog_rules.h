// What a backend does with the program's windows where a desktop meddles
// with its dialogs: a window that the system or a window manager minimised,
// and a message box that comes up while a dialog of the program is up.
// Decided here once, with no system call: a backend tells what it sees (a
// window minimised, a box about to show) and does what these answer.
#pragma once

#include "platform/backend.h"

#include <vector>

namespace forms::core {

// A window of ours, as far as these rules go.
struct WindowFacts {
    backend::WindowKind kind { backend::WindowKind::Sizable };
    bool inTaskbar { true };
    bool modal { false }; // the program waits on it: a modal loop runs on it
    friend bool operator==(const WindowFacts&, const WindowFacts&) = default;
};

// A message box: a dialog of the program, with no taskbar entry, that the
// program waits on.
inline constexpr WindowFacts MessageBoxFacts { backend::WindowKind::Dialog, false, true };

// How wide a message box's frame must be, in the system's pixels, for a window
// manager to show its whole title: the title as wide as the system draws it
// in its caption font (`titleWidth`), and beside it the room a manager takes
// for its icon and its three buttons (openbox draws minimise and maximise
// whatever a dialog asks), each about as wide as a caption is high, for the
// padding around them and its label, and for its own title font, which may
// be wider (openbox cut "Ruvelka" on a box 155 pixels wide under wine, whose
// caption font draws it 40 wide).
constexpr int MessageBoxWidthForTitle(int titleWidth, int captionHeight) { return titleWidth + 8 * captionHeight; }

// Whether a window of ours is one of its dialogs: one with a caption, which
// the player works in, or one the program waits on. A message box goes
// above it, and it takes the keyboard when it comes back.
bool IsDialog(backend::WindowKind kind, bool modal);

// What becomes of a window of ours the moment it is minimised.
enum class WhenMinimised {
    Stay,            // it stays minimised: the player has its taskbar entry to get it back
    ComeBack,        // restored and raised at once; the keyboard stays where it is
    ComeBackActive,  // restored, raised and given the keyboard at once
};
WhenMinimised OnMinimised(const WindowFacts& window);

// The captioned forms of ours that are up, in the order they came up, and
// where a message box goes meanwhile. Identity only: a window is never
// reached through the list, so one destroyed without going Down is harmless
// until it does. (On the system's window type; a table test on a stand-in.)
template <typename Window>
class DialogsUp {
public:
    // Shown: above those up before, also when it was up already.
    void Up(const Window& dialog)
    {
        Down(dialog);
        m_up.push_back(&dialog);
    }
    // Hidden or gone.
    void Down(const Window& dialog) { std::erase(m_up, &dialog); }
    // The dialog a message box that comes up now goes above: owned by it,
    // so that every manager stacks it over it, and taking the keyboard from
    // it. Null when none is up: the box goes above the program's topmost
    // windows, owned by the program.
    const Window* OwnerOfNewBox() const { return m_up.empty() ? nullptr : m_up.back(); }

private:
    std::vector<const Window*> m_up; // oldest first
};

// The process's one list, kept by the forms layer as it shows, hides and
// unloads forms.
DialogsUp<backend::Window>& Dialogs();

} // namespace forms::core
