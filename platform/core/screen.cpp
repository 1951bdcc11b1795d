// The screen changing under the running program: the forms hear of it once
// for each change of what they can read (Screen.Width, the work area), never
// for a notification that changed neither, and never inside their own handler.
#include "platform/core/state.h"

#include <optional>

namespace forms {

namespace {

struct Seen {
    backend::Size screen;
    backend::Rect work;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::optional<Seen>& Known()
{
    static std::optional<Seen> known;
    return known;
}

Seen ReadNow() { return Seen { backend::ScreenSize(), backend::WorkArea() }; }

} // namespace

namespace detail {
void RememberScreen() { Known() = ReadNow(); }
} // namespace detail

namespace core {

void OnScreenChanged()
{
    static bool raising = false;
    static bool again = false;
    // A handler that processes events may meet the next change: it is told
    // after it returns, with what holds then.
    if (raising) {
        again = true;
        return;
    }
    raising = true;
    do {
        again = false;
        const Seen now = ReadNow();
        if (Known() == now)
            break;
        Known() = now;
        for (Form* form : Forms())
            if (form->IsLoaded())
                RunEvent([form] { form->ScreenChanged(); });
    } while (again);
    raising = false;
}

} // namespace core

} // namespace forms
