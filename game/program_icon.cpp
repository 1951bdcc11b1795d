/*
 * Builds the picture from the embedded XPM once; later calls share it.
 */
#include "game/program_icon.h"

namespace {
#include "assets/icon.xpm"
} // namespace

namespace game {
const forms::Picture& ProgramIcon()
{
    static const forms::Picture icon = forms::Picture::FromXpm(icon_xpm);
    return icon;
}
} // namespace game
