// Centring a shown window's frame where the window manager put it elsewhere:
// some managers place a window by its client area whatever it asks, or frame
// it only once it is shown.
#pragma once

#include <functional>

namespace forms::backend {

class WidgetWindow;

// Sees where the frame landed once the manager shows it and moves it by what
// it is off, a few rounds at most, each on the manager's answer to the last. `window` says what the window is now (null once it went), since a
// close request may destroy it meanwhile.
void CentreFrame(const std::function<WidgetWindow*()>& window);

} // namespace forms::backend
