// The rules of the parking game, free of any window.
//
// x grows to the right, y downwards, both in twips. The car waits at the start
// position, rolls right when launched, and parks; cars park from the right
// screen edge towards the left, so the car ahead of a moving car is always the
// most recently parked one. Everything the rules need from the desktop comes
// through the three small interfaces below, so a whole game can be played from
// a test.
#pragma once

#include "common/texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// What the rules read from the desktop. Values are read afresh at each use.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;
    virtual float ScreenWidth() const = 0;    // twips
    virtual float TwipsPerPixelX() const = 0;
    virtual float TwipsPerPixelY() const = 0;
    virtual std::int32_t WorkAreaHeight() const = 0; // twips, y of the work area's bottom edge

    std::int32_t PixelToTwipX(double px) const;
    std::int32_t PixelToTwipY(double px) const;
    std::int32_t TwipToPixelX(double twips) const;
    std::int32_t TwipToPixelY(double twips) const;
};

// The car window's position. After a write, a read returns where the window
// really went, which may be rounded to whole pixels.
class CarPosition {
public:
    virtual ~CarPosition() = default;
    virtual float Left() const = 0;
    virtual float Top() const = 0;
    virtual void SetLeft(float twips) = 0;
    virtual void SetTop(float twips) = 0;
};

inline constexpr int DrawnSlots = 51;

// Draws one car per slot, in index order, then shows the drawing in one piece.
// Each slot is written back snapped to whole pixels.
class LaneDrawing {
public:
    virtual ~LaneDrawing() = default;
    virtual void Draw(std::span<std::int32_t, DrawnSlots> slots) = 0;
};

enum class ParkOutcome { KeepPlaying, RecordEnd, CrashEnd };

// Texts shown for the outcomes, exactly as the player sees them.
std::string PointsText(std::int32_t score);   // "92pt", "-4pt"
// The record message's original, whose %d is the record; a translation
// has a form of it for each count.
inline constexpr const char* RecordForm = texts::Original("記録は%d台でした。");
std::string RecordText(std::int32_t record, std::string_view form = RecordForm);  // "記録は7台でした。"
inline constexpr const char* CrashText = texts::Original("あっあてちゃった・・・");
inline constexpr const char* GameOverText = texts::Original("おしまい");

class ParkingLane {
public:
    static constexpr int SlotCount = 101;

    ParkingLane(const ScreenMetrics& desktop, CarPosition& car, LaneDrawing& lane)
        : m_desktop(desktop), m_car(car), m_lane(lane) {}

    ParkingLane(const ParkingLane&) = delete;
    ParkingLane& operator=(const ParkingLane&) = delete;

    // Car on the baseline at the start position, every slot at the right screen
    // edge, the empty lane drawn, Score 100, ParkedCount 1.
    void StartGame();

    // The player has let go of the car. True when the car rolls; otherwise it is
    // put back at the start. Only for a waiting car (Speed <= 0): calling it on a
    // rolling car is a caller's mistake, asserted in debug builds.
    bool LaunchCar();

    // One tick of the 50 ms loop, with the caller's timer already stopped.
    // No outcome while the car still counts as moving; the outcome of the park otherwise.
    std::optional<ParkOutcome> TickCar();

    // Draws slots 0 to 50 and recomputes Score.
    void RefreshParkingLane();

    std::int32_t Baseline() const;
    std::int32_t StartPosition() const;

    // The game state, readable by the window side and by tests.
    std::array<std::int32_t, SlotCount> ParkedLeft {};
    std::int32_t ParkedCount { 0 };
    std::int32_t Speed { 0 };
    std::int32_t Score { 0 };
    bool Crashed { false };

    std::int32_t Record() const { return ParkedCount - 1; }

    // Whether slot i holds no parked car: it still holds the right edge the
    // game started from (slot 0 is that edge itself, which a crash pushes on).
    bool Empty(std::size_t i) const
    {
        return ParkedLeft.at(i) == m_rightEdge || (i == 0 && ParkedLeft[0] >= m_rightEdge);
    }

private:
    const ScreenMetrics& m_desktop;
    CarPosition& m_car;
    LaneDrawing& m_lane;
    std::int32_t m_rightEdge { 0 };
};

} // namespace game
