// Following every window of the screen (the root's structure, on X11) costs
// a wake-up at each move another program's window makes. Where nothing else
// tells of a window mapped (no manager lists them), that is the only way to
// hear of one at once; beside a program that keeps moving its window about,
// the screen is looked at now and then instead, and followed again after a
// rest, a longer one each time the moving has gone on.
#pragma once

#include <chrono>
#include <optional>

namespace forms::core {

class BusyRoot {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // So many moves that told nothing, so close together, and following
    // stops.
    static constexpr int Burst { 8 };
    static constexpr std::chrono::seconds Within { 1 };
    // Looks fall on whole multiples of LookEvery of the clock, so that two
    // watchers resting at once look in one wake-up.
    static constexpr std::chrono::seconds LookEvery { 3 };
    static constexpr std::chrono::seconds FirstRest { 30 };
    static constexpr std::chrono::minutes LongestRest { 8 };

    // Another program's window moved about, telling nothing: whether to stop
    // following now.
    bool Moved(TimePoint now);

    bool Following() const { return !m_restUntil.has_value(); }

    // When the backend is to call Due: the next look, or the rest's end.
    std::optional<TimePoint> Next() const;

    enum class Step {
        None,   // not yet
        Look,   // read the screen's windows once, as following would have told them
        Follow, // the rest is over: follow every window again
    };
    Step Due(TimePoint now);

private:
    int m_moves { 0 };
    TimePoint m_burstStart {};
    std::optional<TimePoint> m_restUntil;
    TimePoint m_nextLook {};
    std::optional<TimePoint> m_followedAgain; // when the last rest ended
    Clock::duration m_rest { FirstRest };
};

} // namespace forms::core
