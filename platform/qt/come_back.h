// A top-level window of ours that a window manager minimises, treated as the
// dialog rules say (core::OnMinimised): a modal box never hides while it
// holds the program, nor a window the player has no taskbar entry for.
#pragma once

#include "platform/core/dialog_rules.h"

#include <functional>
#include <optional>

class QWidget;

namespace forms::backend {

// From now on, for as long as the widget lives; `facts` says what the window
// is at that moment, none once it is no window of ours any more. Once per
// widget: a later call changes nothing.
void FollowMinimiseRule(QWidget& window, std::function<std::optional<core::WindowFacts>()> facts);

} // namespace forms::backend
