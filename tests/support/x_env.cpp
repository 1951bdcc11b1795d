/*
 * Compares the desktop as measured with the one RUVELKA_TEST_ENV names, and puts any differences
 * into one message.
 */
#include "tests/support/x_env.h"

#include "tests/support/screen.h"

#include <cstdlib>
#include <sstream>

namespace xtest {

const Environment& Env()
{
    // Measured on the first call; a later change of density or window manager goes unseen.
    static const Environment env { .dpi = DesktopDpi(), .windowManager = WindowManagerRuns() };
    return env;
}

std::string EnvironmentMismatch()
{
    const char* named = std::getenv("RUVELKA_TEST_ENV");
    if (!named)
        return {};
    // An item left out keeps its default, so "dpi=192" alone also demands that no window manager
    // runs.
    Environment want;
    std::string wm = "none";
    std::stringstream in(named);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.rfind("dpi=", 0) == 0)
            want.dpi = std::atoi(item.c_str() + 4);
        else if (item.rfind("wm=", 0) == 0)
            wm = item.substr(3);
        else
            return "RUVELKA_TEST_ENV: unknown item '" + item + "'";
    }
    // Only presence counts: "wm=openbox" is met by whichever window manager runs.
    want.windowManager = wm != "none";
    const Environment& is = Env();
    std::string why;
    if (is.dpi != want.dpi)
        why += " the server has " + std::to_string(is.dpi) + " dpi, not " + std::to_string(want.dpi) + ";";
    if (is.windowManager != want.windowManager)
        why += is.windowManager ? " a window manager runs;" : " no window manager runs;";
    return why.empty() ? why : std::string("RUVELKA_TEST_ENV=") + named + ", but" + why;
}

} // namespace xtest
