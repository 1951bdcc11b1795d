// Watches the X server for the whole-process figures:
//   probe red X Y TIMEOUT_MS      waits until pixel (X, Y) is pure red
//   probe window TITLE TIMEOUT_MS waits until a window with that title is mapped
// and prints the wall-clock time (ns since the epoch) at which it saw it.
#include "tests/support/screen.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string what = argv[1];
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[argc - 1]));
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool seen = false;
        if (what == "red")
            seen = xtest::Grab(std::atoi(argv[2]), std::atoi(argv[3]), 1, 1).pixels[0] == 0xFF0000;
        else if (what == "window")
            seen = xtest::FindWindow(argv[2]) != 0;
        if (seen) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            return 0;
        }
        if (std::chrono::steady_clock::now() > end)
            return 1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}
