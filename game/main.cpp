#include "game/Form1.h"

#if !defined(_WIN32)
#include "game/command_line.h"
#endif

int main(int argc, char** argv)
{
#if !defined(_WIN32)
    // Started from its icon, a Windows program has no console to answer on:
    // there the command line is ignored.
    if (const std::optional<int> status = command_line::Answer(argc, argv))
        return *status;
#endif
    return forms::Run(argc, argv, [] () -> forms::Form& { return forms::Ref<Form1>(); });
}
