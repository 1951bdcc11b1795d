// The car window, the startup form. Its timer is the game loop.
#pragma once

#include "game/parking_lane.h"
#include "platform/forms.h"

#include <memory>

class Form1 final : public forms::Form {
public:
    Form1();
    ~Form1() override;

    forms::Timer Timer1;

    void Load() override;
    void MouseDown(int button, int shift, float x, float y) override;
    void QueryUnload(int& cancel, forms::UnloadMode mode) override;
    void ScreenChanged() override;

    // Redraws the lane from slots 0 to 50 and works out the points.
    void RefreshParkingLane();

    // The game state; exists while the form is loaded.
    game::ParkingLane& Game() { return *m_game; }

private:
    void Tick();
    void ShowOutcome(game::ParkOutcome outcome);

    struct Metrics;
    struct Car;
    struct Lane;
    std::unique_ptr<Metrics> m_metrics;
    std::unique_ptr<Car> m_car;
    std::unique_ptr<Lane> m_lane;
    std::unique_ptr<game::ParkingLane> m_game;
    bool m_dragging { false };
};
