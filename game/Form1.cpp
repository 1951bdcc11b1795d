#include "game/Form1.h"

#include "common/numbers.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/frmMenu.h"
#include "game/program_icon.h"
#include "rgn/mod_RGN_Proc.h"
#include "rgn/mod_RGN_UserFunction.h"

namespace {
#include "assets/hand.xpm"
} // namespace

using namespace mod_RGN_UserFunction;
using forms::Ref;
using forms::vbFalse;
using forms::vbTrue;

namespace {
constexpr int BalloonWaitMs = 3000;
constexpr double AnchorPx = 10;
} // namespace

struct Form1::Metrics final : game::ScreenMetrics {
    float ScreenWidth() const override { return forms::Screen::Width(); }
    float TwipsPerPixelX() const override { return forms::Screen::TwipsPerPixelX(); }
    float TwipsPerPixelY() const override { return forms::Screen::TwipsPerPixelY(); }
    std::int32_t WorkAreaHeight() const override { return mod_RGN_Proc::GetWorkAreaHeight(); }
};

struct Form1::Car final : game::CarPosition {
    explicit Car(Form1& f) : form(f) {}
    float Left() const override { return form.Left(); }
    float Top() const override { return form.Top(); }
    void SetLeft(float v) override { form.SetLeft(v); }
    void SetTop(float v) override { form.SetTop(v); }
    Form1& form;
};

struct Form1::Lane final : game::LaneDrawing {
    explicit Lane(Form1& f) : form(f) {}
    void Draw(std::span<std::int32_t, game::DrawnSlots> slots) override
    {
        Form2& lane = Ref<Form2>();
        const std::int32_t edge = numbers::CInt(lane.Width());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // The baseline goes as a temporary: its snapped value is dropped.
            std::int32_t y = form.Game().Baseline();
            // A slot not taken yet is drawn past the lane's right edge, as it
            // was on the screen the game started on, however wide it grew since.
            if (std::int32_t past = edge; form.Game().Empty(i) && slots[i] < edge)
                mod_RGN_Proc::AddRGNCanvas(0, lane, past, y);
            else
                mod_RGN_Proc::AddRGNCanvas(0, lane, slots[i], y);
        }
        mod_RGN_Proc::ApplyRGNCanvas(lane);
    }
    Form1& form;
};

Form1::Form1()
    : forms::Form({ .name = "Form1", .caption = "Form1", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 4680, .height = 3195, .icon = game::ProgramIcon(),
                    .mouseIcon = forms::MouseIcon { forms::Picture::FromXpm(hand_xpm), 16, 14 } })
    , Timer1(this, "Timer1", { .interval = 50, .enabled = false })
{
    Timer1.OnTimer = [this] { Tick(); };
}

Form1::~Form1() = default;

void Form1::Load()
{
    m_metrics = std::make_unique<Metrics>();
    m_car = std::make_unique<Car>(*this);
    m_lane = std::make_unique<Lane>(*this);
    m_game = std::make_unique<game::ParkingLane>(*m_metrics, *m_car, *m_lane);

    mod_RGN_Proc::MakeRGNForm(0, *this, vbTrue);
    // The lane becomes a canvas before the game's first lane refresh; nothing
    // of the car depends on that order.
    mod_RGN_Proc::InitRGNCanvas(Ref<Form2>(), 1, -1, -1);
    m_game->StartGame();
    SetTopMost(Ref<Form2>(), vbFalse);
    SetTopMost(*this, vbFalse);
}

void Form1::RefreshParkingLane() { m_game->RefreshParkingLane(); }

void Form1::MouseDown(int button, int, float, float)
{
    if (button == forms::vbRightButton) {
        PopupMenu(Ref<frmMenu>().mpop);
        return;
    }
    // A car that still has speed cannot be caught.
    if (button != forms::vbLeftButton || m_game->Speed > 0)
        return;
    m_dragging = true;
    DragForm(*this);
    m_dragging = false;
    if (m_game->LaunchCar())
        Timer1.SetEnabled(true);
}

void Form1::Tick()
{
    Timer1.SetEnabled(false);
    const std::optional<game::ParkOutcome> outcome = m_game->TickCar();
    if (!outcome) {
        Timer1.SetEnabled(true);
        return;
    }
    ShowOutcome(*outcome);
}

void Form1::ShowOutcome(game::ParkOutcome outcome)
{
    // The balloon points at the parked car: 10 pixels in, on its top edge.
    const double x = static_cast<double>(Left()) + PixelToTwipX(AnchorPx);
    const double y = Top();
    Form3& balloon = Ref<Form3>();
    // Shown above the car, and held for the wait.
    auto showBalloon = [&](const std::string& text) {
        MakeRGNTalkWindow(balloon, text, x, y, 0, vbFalse);
        SetTopMost(balloon, vbFalse);
        WaitMS(BalloonWaitMs);
    };

    if (outcome == game::ParkOutcome::CrashEnd) {
        showBalloon(forms::Translated(game::CrashText));
        forms::MsgBox(forms::Translated(game::GameOverText)); // the crash balloon stays up meanwhile
        forms::Unload(balloon);
        forms::End(0);
    }

    showBalloon(game::PointsText(m_game->Score));
    forms::Unload(balloon);
    if (outcome == game::ParkOutcome::RecordEnd) {
        const std::int32_t record = m_game->Record();
        forms::MsgBox(game::RecordText(record, forms::TranslatedCount(game::RecordForm, static_cast<unsigned long>(record))));
        forms::End(0);
    }
    SetLeft(static_cast<float>(m_game->StartPosition()));
}

// The rules keep the numbers of the game's start (slots, points, endings);
// only the baseline follows, and what shows follows it: the car, the drawn
// row and a balloon that is up. A car held in a drag drops onto the new
// baseline when it is let go.
void Form1::ScreenChanged()
{
    if (!m_game)
        return;
    const float before = Top();
    if (!m_dragging)
        SetTop(static_cast<float>(m_game->Baseline()));
    // The lane as wide and high as the new screen, every parked car drawn
    // again on the new baseline; the points are not worked out again.
    mod_RGN_Proc::InitRGNCanvas(Ref<Form2>(), 1, -1, -1);
    m_lane->Draw(std::span<std::int32_t, game::DrawnSlots>(m_game->ParkedLeft.data(), game::DrawnSlots));
    if (Form3& balloon = Ref<Form3>(); balloon.IsLoaded())
        balloon.SetTop(balloon.Top() + (Top() - before));
}

void Form1::QueryUnload(int&, forms::UnloadMode)
{
    UnloadFormsExcept(Name());
    forms::End(0);
}
