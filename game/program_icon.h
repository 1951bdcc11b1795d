// The program icon: the about box's icon and picture, and every window's icon.
#pragma once

#include "platform/forms.h"

namespace game {
const forms::Picture& ProgramIcon();
} // namespace game
