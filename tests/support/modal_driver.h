// Drives a modal loop (a popup menu, a modal form, a message box) from
// outside, so that a test blocked in it fails instead of hanging.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace xtest {

// Made just before the blocking call, destroyed once it has returned. Waits,
// on a thread of its own, for a window that was not mapped at construction to
// be mapped and to take input (or for a second more), then runs xdotool with
// `input`, again every second in case the window was not yet taking input. If the call has not returned within
// `seconds`, it stops xdotool, says what was blocked on stderr, and ends the
// test program with status 1.
class ModalDriver {
public:
    ModalDriver(std::string what, std::string input, int seconds = 10);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    void Drive();

    std::string m_what;
    std::string m_input;
    int m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    bool m_done { false };
    std::thread m_thread;
};

} // namespace xtest
