// Cost of the rules alone, with the window-free substitutes.
#include "game/parking_lane.h"
#include "game/substitutes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RollFromLaunchToPark(benchmark::State& state)
{
    game::FixedScreen desktop;
    game::PixelCar car { desktop };
    game::SnappingLane drawing { desktop };
    game::ParkingLane lane { desktop, car, drawing };
    for (auto _ : state) {
        // StartGame and the same left of 1500 come before every launch, so no roll begins where
        // the last one parked.
        lane.StartGame();
        car.SetLeft(1500);
        lane.LaunchCar();
        // TickCar returns an empty optional while the car still rolls; the first outcome ends the
        // loop, with no timer pacing the ticks.
        while (!lane.TickCar())
            ;
        benchmark::DoNotOptimize(lane.Score);
    }
}
BENCHMARK(BM_RollFromLaunchToPark);

void BM_RefreshParkingLane(benchmark::State& state)
{
    game::FixedScreen desktop;
    game::ExactCar car;
    game::SnappingLane drawing { desktop };
    game::ParkingLane lane { desktop, car, drawing };
    lane.StartGame();
    // Slots 1 to 12 run leftwards 300 twips apart, from 18900 at k = 1 to 15600 at k = 12.
    for (int k = 1; k <= 12; ++k)
        lane.ParkedLeft[k] = 19200 - 300 * k;
    lane.ParkedCount = 13;
    for (auto _ : state) {
        lane.RefreshParkingLane();
        benchmark::DoNotOptimize(lane.Score);
    }
}
BENCHMARK(BM_RefreshParkingLane);

} // namespace
