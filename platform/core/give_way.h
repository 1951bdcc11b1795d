// Other programs' windows that keep raising themselves over the topmost
// band: after a few pushes in a short while the band stays under such a
// window rather than fight it, and tries the top again after a pause that
// doubles each time the window pushes back.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace forms::core {

class GiveWay {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint32_t; // the system's id of a window, opaque here

    // w came up over the band after the band had been put above it.
    void Pushed(Id w, Clock::time_point now);
    // Whether the band stays under w for now.
    bool Yields(Id w, Clock::time_point now) const;
    void Forget(Id w); // it went
    // The earliest end of a pause: the band tries the top again then.
    std::optional<Clock::time_point> NextTry(Clock::time_point now) const;

private:
    static constexpr int Pushes = 3;                  // within Window
    static constexpr std::chrono::seconds Window { 3 };
    static constexpr std::chrono::seconds FirstPause { 5 };
    static constexpr std::chrono::seconds LongestPause { 60 };
    struct Record {
        std::vector<Clock::time_point> pushes;
        std::optional<Clock::time_point> until;
        std::chrono::seconds pause { FirstPause };
        bool yieldedBefore { false };
    };
    std::unordered_map<Id, Record> m_records;
};

} // namespace forms::core
