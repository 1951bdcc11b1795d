// Window-free stand-ins for the desktop, the car window and the lane, so the
// rules can be played from tests and benchmarks.
#pragma once

#include "common/numbers.h"
#include "game/parking_lane.h"

namespace game {

struct FixedScreen final : ScreenMetrics {
    float screenWidth { 19200 };
    float twipsPerPixelX { 15 };
    float twipsPerPixelY { 15 };
    std::int32_t workAreaHeight { 15495 };

    float ScreenWidth() const override { return screenWidth; }
    float TwipsPerPixelX() const override { return twipsPerPixelX; }
    float TwipsPerPixelY() const override { return twipsPerPixelY; }
    std::int32_t WorkAreaHeight() const override { return workAreaHeight; }
};

// Keeps exactly what is written.
struct ExactCar final : CarPosition {
    float left { 0 };
    float top { 0 };

    float Left() const override { return left; }
    float Top() const override { return top; }
    void SetLeft(float v) override { left = v; }
    void SetTop(float v) override { top = v; }
};

// Realises every write in whole pixels (nearest, ties to even), as a window does.
struct PixelCar final : CarPosition {
    explicit PixelCar(const ScreenMetrics& desktop) : m_desktop(desktop) {}

    float Left() const override { return static_cast<float>(m_leftPx) * m_desktop.TwipsPerPixelX(); }
    float Top() const override { return static_cast<float>(m_topPx) * m_desktop.TwipsPerPixelY(); }
    void SetLeft(float v) override { m_leftPx = numbers::CInt(double(v) / m_desktop.TwipsPerPixelX()); }
    void SetTop(float v) override { m_topPx = numbers::CInt(double(v) / m_desktop.TwipsPerPixelY()); }

private:
    const ScreenMetrics& m_desktop;
    std::int32_t m_leftPx { 0 };
    std::int32_t m_topPx { 0 };
};

// Only performs the write-back of the drawing pass.
struct SnappingLane final : LaneDrawing {
    explicit SnappingLane(const ScreenMetrics& desktop) : m_desktop(desktop) {}

    void Draw(std::span<std::int32_t, DrawnSlots> slots) override
    {
        for (std::int32_t& slot : slots)
            slot = numbers::SnapToPixel(slot, m_desktop.TwipsPerPixelX());
        ++draws;
    }

    int draws { 0 };

private:
    const ScreenMetrics& m_desktop;
};

} // namespace game
