/*
 * Plays the parking rules in twips through the screen, car and lane interfaces. StartGame resets
 * the row, LaunchCar turns the pull-back distance into Speed, and TickCar, called repeatedly,
 * rolls the car until Speed is spent, then parks it and returns an outcome. StartGame must come
 * first, since TickCar looks at the slot just below ParkedCount.
 */
#include "game/parking_lane.h"

#include "common/numbers.h"

#include <cassert>

namespace game {

namespace {
constexpr double StartPx = 200;
constexpr double CarHeightPx = 11;
constexpr double ContactPx = 16;
constexpr double PushPx = 2;
constexpr double RoomLimitPx = 216;
constexpr std::int32_t SlowDown = 15;
constexpr double TicksPerSecond = 20;
constexpr std::int32_t PointsBase = 100;
} // namespace

std::int32_t ScreenMetrics::PixelToTwipX(double px) const { return numbers::PixelToTwip(px, TwipsPerPixelX()); }
std::int32_t ScreenMetrics::PixelToTwipY(double px) const { return numbers::PixelToTwip(px, TwipsPerPixelY()); }
std::int32_t ScreenMetrics::TwipToPixelX(double twips) const { return numbers::TwipToPixel(twips, TwipsPerPixelX()); }
std::int32_t ScreenMetrics::TwipToPixelY(double twips) const { return numbers::TwipToPixel(twips, TwipsPerPixelY()); }

std::string PointsText(std::int32_t score) { return std::to_string(score) + "pt"; }

std::string RecordText(std::int32_t record, std::string_view form) { return texts::Fill(form, std::to_string(record)); }

std::int32_t ParkingLane::Baseline() const
{
    return m_desktop.WorkAreaHeight() - m_desktop.PixelToTwipY(CarHeightPx);
}

std::int32_t ParkingLane::StartPosition() const { return m_desktop.PixelToTwipX(StartPx); }

void ParkingLane::StartGame()
{
    m_car.SetTop(static_cast<float>(Baseline()));
    m_car.SetLeft(static_cast<float>(StartPosition()));
    m_rightEdge = numbers::CInt(m_desktop.ScreenWidth());
    ParkedLeft.fill(m_rightEdge);
    ParkedCount = 0;
    RefreshParkingLane();
    ParkedCount = 1;
}

bool ParkingLane::LaunchCar()
{
    assert(Speed <= 0 && "LaunchCar on a rolling car");
    m_car.SetTop(static_cast<float>(Baseline()));
    const double left = m_car.Left();
    // The further left the car was pulled, the faster it goes: at 15 twips per pixel the start is
    // 3000, so a release at 1800 gives Speed 1200.
    Speed = numbers::CInt(static_cast<double>(StartPosition()) - left);
    if (Speed > 0)
        return true;
    m_car.SetTop(static_cast<float>(Baseline()));
    m_car.SetLeft(static_cast<float>(StartPosition()));
    return false;
}

std::optional<ParkOutcome> ParkingLane::TickCar()
{
    if (Speed > 0) {
        const double position = static_cast<double>(m_car.Left()) + Speed / TicksPerSecond;
        Speed -= SlowDown;
        m_car.SetLeft(static_cast<float>(position));

        std::int32_t& ahead = ParkedLeft[static_cast<std::size_t>(ParkedCount - 1)];
        // Left is read back because the window may have rounded the position just written.
        const double front = static_cast<double>(m_car.Left()) + m_desktop.PixelToTwipX(ContactPx);
        if (front > ahead) {
            // The outcome waits for the next tick, which finds Speed at 0 and parks the car.
            Speed = 0;
            ahead += m_desktop.PixelToTwipX(PushPx);
            Crashed = true;
        }
        return std::nullopt;
    }

    // Not the pixel snap: at whole twips per pixel this is Left itself. The
    // lane refresh snaps it right after.
    ParkedLeft.at(static_cast<std::size_t>(ParkedCount)) =
        m_desktop.TwipToPixelX(m_desktop.PixelToTwipX(m_car.Left()));
    // Must come before the increment: ParkedCount is still the newest car's index, where the score
    // sum has to end. One higher would take in an empty slot at the right edge.
    RefreshParkingLane();
    ++ParkedCount;

    if (Crashed)
        return ParkOutcome::CrashEnd;
    const std::int32_t newest = ParkedLeft[static_cast<std::size_t>(ParkedCount - 1)];
    // The limit equals StartPx plus ContactPx, so a car parked there or further left leaves the
    // next one no room.
    if (newest <= m_desktop.PixelToTwipX(RoomLimitPx) || Score <= 0)
        return ParkOutcome::RecordEnd;
    return ParkOutcome::KeepPlaying;
}

void ParkingLane::RefreshParkingLane()
{
    m_lane.Draw(std::span<std::int32_t, DrawnSlots>(ParkedLeft.data(), DrawnSlots));

    if (ParkedCount <= 1) {
        Score = PointsBase;
        return;
    }
    // Adds up to ParkedLeft(1) - ParkedLeft(ParkedCount): the row's length.
    std::int32_t sum = 0;
    for (std::int32_t i = 1; i <= ParkedCount - 1; ++i)
        sum += ParkedLeft.at(static_cast<std::size_t>(i)) - ParkedLeft.at(static_cast<std::size_t>(i + 1));
    // Half a point is lost per pixel of row, rounded down: 17 pixels cost 8 points and leave 92.
    Score = PointsBase - m_desktop.TwipToPixelX(sum) / 2;
}

} // namespace game
