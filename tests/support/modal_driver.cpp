#include "tests/support/modal_driver.h"

#include "tests/support/screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace xtest {

namespace {
using Clock = std::chrono::steady_clock;

// Lets a running xdotool finish what it types (killed halfway, it may leave a
// key down), but not for ever.
void Finish(int pid)
{
    for (int i = 0; pid != 0 && i < 200; ++i) {
        if (Finished(pid))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop(pid);
}
} // namespace

ModalDriver::ModalDriver(std::string what, std::string input, int seconds)
    : m_what(std::move(what)), m_input(std::move(input)), m_seconds(seconds)
{
    m_thread = std::thread([this, before = Stacking()] {
        const auto deadline = Clock::now() + std::chrono::seconds(m_seconds);
        std::unique_lock lock(m_mutex);
        auto wait = [&](std::chrono::milliseconds step) {
            return m_returned.wait_until(lock, std::min(deadline, Clock::now() + step), [this] { return m_done; });
        };
        const char* stage = "no new window was mapped";
        bool mapped = false;
        // A window that never says it takes input gets the input after a second.
        std::optional<Clock::time_point> shown;
        int pid = 0;
        while (!wait(std::chrono::milliseconds(mapped ? 1000 : 10))) {
            if (Clock::now() >= deadline) {
                Stop(pid);
                std::fprintf(stderr, "\nwatchdog: %s still blocks after %d s: %s\n", m_what.c_str(), m_seconds, stage);
                std::fflush(nullptr);
                std::_Exit(1);
            }
            if (!mapped) {
                for (std::uint32_t w : Stacking())
                    if (std::find(before.begin(), before.end(), w) == before.end()) {
                        if (!shown)
                            shown = Clock::now();
                        mapped = mapped || TakesInput(w) || Clock::now() > *shown + std::chrono::seconds(1);
                    }
                if (!mapped)
                    continue;
                stage = "the window showed, but the input did not end the loop";
                // The toolkit grabs the keyboard for a menu just after mapping it.
                if (wait(std::chrono::milliseconds(100)))
                    break;
            }
            Finish(pid);
            pid = XdoAsync(m_input);
        }
        lock.unlock();
        Finish(pid);
    });
}

ModalDriver::~ModalDriver()
{
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_returned.notify_all();
    m_thread.join();
}

} // namespace xtest
