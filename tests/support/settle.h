#pragma once

#include "platform/forms.h"
#include "platform/winapi.h"

#include <chrono>
#include <thread>

namespace xtest {

// Lets the server and the toolkit catch up: events processed, windows painted.
inline void Settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        forms::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    forms::DoEvents();
}

// Processes events until `done` holds or the time is up.
template <typename Done>
bool ProcessUntil(Done done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        forms::DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace xtest
