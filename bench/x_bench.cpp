// The window side, on a real X server (run through tests/support/with_x.sh):
// regions handed to a window, lane refreshes, a balloon. A tick is measured
// over real rolls by bench/process_bench.sh, with the whole event loop.
#include "game/parking_lane.h"
#include "game/substitutes.h"
#include "platform/forms.h"
#include "platform/winapi.h"
#include "rgn/mod_RGN_Data.h"
#include "rgn/mod_RGN_Proc.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

template <int N>
class BenchForm : public forms::Form {
public:
    BenchForm()
        : forms::Form({ .name = "Bench" + std::to_string(N), .caption = "Bench", .borderStyle = 0,
                        .showInTaskbar = false, .visible = false })
    {
    }
};

void LoadTables()
{
    mod_RGN_Data::LoadUserRGNData();
    mod_RGN_Data::UserShapeTableLoaded = true;
    mod_RGN_Data::LoadSystemRGNData();
    mod_RGN_Data::SystemShapeTableLoaded = true;
}

// 51 car regions made from the table, united and handed to a shown window.
void BM_UniteAndHandOver51Regions(benchmark::State& state)
{
    LoadTables();
    auto& form = forms::Ref<BenchForm<1>>();
    form.SetWidth(19200);
    form.SetHeight(300);
    form.Show();
    const auto& slot = mod_RGN_Data::UserShapeTable[0];
    for (auto _ : state) {
        win32::HRGN all = 0;
        for (int i = 0; i < 51; ++i) {
            const win32::HRGN r = win32::ExtCreateRegion(&win32::IdentityXform, 160, &slot);
            win32::OffsetRgn(r, 1270 - 20 * i, 1);
            if (all != 0) {
                win32::CombineRgn(r, all, r, win32::RGN_OR);
                win32::DeleteObject(all);
            }
            all = r;
        }
        win32::SetWindowRgn(form.hWnd(), all, win32::TRUE);
    }
    forms::Unload(form);
}
BENCHMARK(BM_UniteAndHandOver51Regions)->MeasureProcessCPUTime();

// The game's lane batch: 51 slots, `cars` of them parked from the right
// screen edge leftwards 20 pixels apart, the rest at the screen width (out of
// sight), applied; ApplyRGNCanvas ends by running the event loop until the
// server has answered, so the repaint is inside the figure.
void LaneBatch(forms::Form& lane, int cars)
{
    const auto width = static_cast<std::int32_t>(forms::Screen::Width());
    const std::int32_t baseline = mod_RGN_Proc::GetWorkAreaHeight() - 165;
    for (int i = 0; i <= 50; ++i) {
        std::int32_t x = i >= 1 && i <= cars ? width - 300 * (i + 1) : width;
        std::int32_t y = baseline;
        mod_RGN_Proc::AddRGNCanvas(0, lane, x, y);
    }
    mod_RGN_Proc::ApplyRGNCanvas(lane);
}

// A fresh lane as the game starts it: screen-wide canvas, its empty first
// batch, shown.
forms::Form& FreshLane()
{
    auto& lane = forms::Ref<BenchForm<2>>();
    mod_RGN_Proc::InitRGNCanvas(lane, 1, -1, -1);
    LaneBatch(lane, 0);
    mod_RGN_Proc::SetTopMost(lane, forms::vbFalse);
    forms::DoEvents();
    return lane;
}

// A later park: the lane already holds cars. Process CPU, all threads.
void BM_LaneRefresh(benchmark::State& state)
{
    forms::Form& lane = FreshLane();
    const auto cars = static_cast<int>(state.range(0));
    LaneBatch(lane, cars);
    for (auto _ : state)
        LaneBatch(lane, cars);
    forms::Unload(lane);
}
BENCHMARK(BM_LaneRefresh)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first park: the lane's first drawing and the first time its window
// shows anything.
void BM_FirstLaneRefresh(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        forms::Form& lane = FreshLane();
        state.ResumeTiming();
        LaneBatch(lane, 1);
        state.PauseTiming();
        forms::Unload(lane);
        forms::DoEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLaneRefresh)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One points balloon built and shown.
void BM_Balloon(benchmark::State& state)
{
    auto& host = forms::Ref<BenchForm<3>>();
    for (auto _ : state) {
        mod_RGN_Proc::MakeRGNTalkWindow(host, "92pt", 6000, 11000, 0, forms::vbFalse);
        mod_RGN_Proc::SetTopMost(host, forms::vbFalse);
    }
    forms::Unload(host);
}
BENCHMARK(BM_Balloon)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!forms::Initialise(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    forms::End(0);
}
