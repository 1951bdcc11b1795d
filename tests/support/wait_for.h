// Waiting on the screen or a process from outside it: polls until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace xtest {

// Whether `done` came to hold within the timeout, asking every 10 ms.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace xtest
