/*
 * Sorts the command line into playing, showing help or the version, or refusing, and carries out
 * all but the playing. Read classifies the arguments from left to right without printing; Answer
 * prints what the result calls for and returns an exit status, or an empty optional when the game
 * is to go on. Toolkit options are recognised only so that they can be stepped over, and argv is
 * left unchanged.
 */
#include "game/command_line.h"

#include <array>
#include <cstdio>

namespace command_line {

namespace {

// Qt's own standard options (QGuiApplication's, QApplication's and the xcb
// platform's), which it reads from the same argv, with one dash or two.
constexpr std::array ToolkitOptionsWithValue {
    "-display", "-name", "-visual", "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-geometry", "-qwindowicon", "-icon", "-qwindowtitle", "-title", "-session",
    "-style", "-stylesheet",
};
constexpr std::array ToolkitFlags {
    "-reverse", "-sync", "-nograb", "-dograb", "-widgetcount", "-testability",
};
// Given as -option=value only.
constexpr std::array ToolkitJoinedOptions { "-qmljsdebugger=", "-style=", "-stylesheet=" };

// Matches the whole argument, so "-style=x" is not found through "-style"; N lets tables of
// different lengths share the search.
template <std::size_t N>
bool Among(std::string_view arg, const std::array<const char*, N>& names)
{
    for (const char* name : names)
        if (arg == name)
            return true;
    return false;
}

} // namespace

Reading Read(const std::vector<std::string_view>& args)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto refuse = [&](std::string line) { return Reading { Action::Refuse, "ruvelka: " + std::move(line) }; };
        // The empty test must come before arg[0]. After "--" even "--help" is refused as an
        // argument.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            return refuse("unexpected argument '" + std::string(arg) + "'");
        // The first deciding argument wins: "--help --bogus" shows help, "--bogus --help" is
        // refused.
        if (arg == "--help")
            return { Action::Help, {} };
        if (arg == "--version")
            return { Action::Version, {} };
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The toolkit takes --display as it takes -display.
        const std::string_view toolkit = arg.substr(arg.starts_with("--") ? 1 : 0);
        if (Among(toolkit, ToolkitOptionsWithValue)) {
            // The value is skipped unread, even when it looks like an option: "-name --help" takes
            // "--help" as the name.
            if (i + 1 == args.size())
                return refuse("option '" + std::string(arg) + "' needs a value");
            ++i;
            continue;
        }
        // Only a prefix is compared, so "--style=" passes with nothing after it, while
        // "-display=:0" matches no table and is refused.
        bool joined = false;
        for (const char* prefix : ToolkitJoinedOptions)
            joined = joined || toolkit.starts_with(prefix);
        if (joined || Among(toolkit, ToolkitFlags))
            continue;
        return refuse("unknown option '" + std::string(arg) + "'");
    }
    return {};
}

std::string Usage()
{
    return "Usage: ruvelka [--help | --version] [Qt option]...\n"
           "Park tiny cars on the bottom edge of the desktop: drag the car back and let it go.\n"
           "\n"
           "  --help       show this help and end\n"
           "  --version    show the version and end\n"
           "\n"
           "Qt's standard options go to the toolkit, among them:\n"
           "  -display DISPLAY   the X display to play on, instead of $DISPLAY\n"
           "  -name NAME         the X resource name of its windows\n"
           "\n"
           "See ruvelka(6).\n";
}

std::optional<int> Answer(int argc, char** argv)
{
    // With argc 0 there is no program name to skip, and the range stays empty.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Reading reading = Read(args);
    switch (reading.action) {
    case Action::Play:
        return std::nullopt;
    case Action::Help:
        std::fputs(Usage().c_str(), stdout);
        return 0;
    case Action::Version:
        std::puts("ruvelka " RUVELKA_VERSION);
        return 0;
    case Action::Refuse:
        std::fprintf(stderr, "%s\n%s", reading.complaint.c_str(), Usage().c_str());
        return 2;
    }
    return std::nullopt;
}

} // namespace command_line
