// The Linux program's command line: its own options, answered before any
// display is needed, and the toolkit's standard ones, left for the toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command_line {

enum class Action { Play, Help, Version, Refuse };

struct Reading {
    Action action { Action::Play };
    // Refuse: the one line that says why, naming the argument.
    std::string complaint;
};

// The first argument that decides wins, as a player reads the line.
Reading Read(const std::vector<std::string_view>& args);

std::string Usage();

// Prints what an option asks for, or the complaint and the usage; the status
// to end with, none when the game is to be played.
std::optional<int> Answer(int argc, char** argv);

} // namespace command_line
