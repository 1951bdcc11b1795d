// The forms layer's own state, shared by its parts: the settings chosen at
// start-up, the units, the loaded forms and the tests' observers.
#pragma once

#include "platform/backend.h"
#include "platform/forms.h"

#include <functional>
#include <string>
#include <vector>

namespace forms::detail {

struct Settings {
    float twipsPerPixel { 15 };
    std::int32_t dragFullWindows { 1 }; // per process: the program writes no files
    bool started { false };
    bool shuttingDown { false };
    Form* startupForm { nullptr };
};
Settings& Current();

// Twips to whole forms pixels (nearest, ties to even), and back.
int ToPx(float twips);
float ToTwips(int px);
backend::Point ToPixels(float x, float y);

// A font as the system is asked for it: its size at the layer's own density,
// 1440 / twips per pixel dots per inch.
backend::FontSpec SpecOf(const Font& font);

std::vector<Form*>& LoadedForms();

std::function<void(const MessageBoxSeen&)>& MessageBoxObserver();
std::function<void(DrawingWindow&, const std::string&)>& PrintObserver();

// An unload request from outside (a close box, the session, the system) on a
// form; for the startup form it ends the program once the form is unloaded.
void RequestUnload(Form& form, UnloadMode mode);

// What the screen and the work area are at start-up, so that the first
// change of either is told to the forms (core::OnScreenChanged).
void RememberScreen();

} // namespace forms::detail
