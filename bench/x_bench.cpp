// The window side, on a real X server (run through tests/support/with_x.sh):
// regions handed to a window, a lane batch, a balloon, a tick of the car window.
#include "game/parking_lane.h"
#include "game/substitutes.h"
#include "platform/forms.h"
#include "platform/win32.h"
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
BENCHMARK(BM_UniteAndHandOver51Regions);

// One lane refresh as the game does it: 51 cars added to a screen-wide canvas
// and applied, with the repaint that follows.
void BM_LaneBatchOf51Cars(benchmark::State& state)
{
    auto& lane = forms::Ref<BenchForm<2>>();
    mod_RGN_Proc::InitRGNCanvas(lane, 1, -1, -1);
    mod_RGN_Proc::SetTopMost(lane, forms::vbFalse);
    const std::int32_t baseline = mod_RGN_Proc::GetWorkAreaHeight() - 165;
    for (auto _ : state) {
        for (int i = 0; i <= 50; ++i) {
            std::int32_t x = i < 13 ? 19200 - 300 * (i + 1) : 19200;
            std::int32_t y = baseline;
            mod_RGN_Proc::AddRGNCanvas(0, lane, x, y);
        }
        mod_RGN_Proc::ApplyRGNCanvas(lane);
    }
    forms::Unload(lane);
}
BENCHMARK(BM_LaneBatchOf51Cars)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Balloon)->Unit(benchmark::kMillisecond);

// One moving tick: the rules plus moving the real car window.
void BM_TickMovesTheCarWindow(benchmark::State& state)
{
    struct Car final : game::CarPosition {
        forms::Form& form;
        explicit Car(forms::Form& f) : form(f) {}
        float Left() const override { return form.Left(); }
        float Top() const override { return form.Top(); }
        void SetLeft(float v) override { form.SetLeft(v); }
        void SetTop(float v) override { form.SetTop(v); }
    };
    auto& window = forms::Ref<BenchForm<4>>();
    mod_RGN_Proc::MakeRGNForm(0, window, forms::vbTrue);
    window.Show();
    game::FixedDesktop desktop;
    Car car { window };
    game::SnappingLane lane { desktop };
    game::ParkingLane rules { desktop, car, lane };
    rules.StartGame();
    for (auto _ : state) {
        if (rules.Speed <= 0 || window.Left() > 15000) {
            state.PauseTiming();
            window.SetLeft(1500);
            rules.Speed = 1500;
            state.ResumeTiming();
        }
        rules.TickCar();
    }
    forms::Unload(window);
}
BENCHMARK(BM_TickMovesTheCarWindow)->Unit(benchmark::kMicrosecond);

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
