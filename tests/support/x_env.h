// The desktop a suite runs on: its density and whether an X window manager is
// in charge. tests/CMakeLists.txt sets up each server and
// names it in RUVELKA_TEST_ENV ("dpi=192,wm=openbox"); the suite's main
// refuses to run on a server that differs, so a test never passes or fails
// for the wrong reason, and a test decides by these facts, never by its name,
// where it applies.
#pragma once

#include <string>

namespace xtest {

struct Environment {
    int dpi { 96 };              // Xft.dpi, or the system DPI on Windows
    bool windowManager { false }; // a window manager runs, EWMH or not
};

// What the server is, read once.
const Environment& Env();

// Empty when RUVELKA_TEST_ENV is unset or names the server as it is;
// otherwise why the two differ.
std::string EnvironmentMismatch();

} // namespace xtest
