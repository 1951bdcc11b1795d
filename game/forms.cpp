/*
 * Ties the game's rules to real windows. Form1 gives the rules three adapters, for the screen, its
 * own position and the lane window, and then drives them: a left press drags the car, letting go
 * may launch it, and the timer ticks it until an outcome comes back. The outcome is shown in a
 * balloon, after which the car returns to its start or the program ends. The menu serves both the
 * car and the parked row, and closing Form1 or the menu form ends the whole program.
 */
#include "game/forms.h"

#include "rgn/mod_RGN_Proc.h"
#include "rgn/mod_RGN_UserFunction.h"

namespace {
#include "assets/hand.xpm"
#include "assets/icon.xpm"
} // namespace

using namespace mod_RGN_UserFunction;
using forms::Ref;
using forms::vbFalse;
using forms::vbTrue;

namespace game {
// The picture is built at the first call and kept, so the returned reference stays valid for later
// callers.
const forms::Picture& ProgramIcon()
{
    static const forms::Picture icon = forms::Picture::FromXpm(icon_xpm);
    return icon;
}
} // namespace game

namespace {
constexpr int BalloonWaitMs = 3000;
// In pixels; at 15 twips per pixel the car starts at 3000 twips.
constexpr double StartPx = 200;
constexpr double AnchorPx = 10;
} // namespace

// --- Form1: the car window and the game loop ------------------------------------

struct Form1::Desktop final : game::Desktop {
    float ScreenWidth() const override { return forms::Screen::Width(); }
    float TwipsPerPixelX() const override { return forms::Screen::TwipsPerPixelX(); }
    float TwipsPerPixelY() const override { return forms::Screen::TwipsPerPixelY(); }
    std::int32_t WorkAreaHeight() const override { return mod_RGN_Proc::GetWorkAreaHeight(); }
};

// The rules move the car through this adapter, so every position they set moves the real window at
// once. The form owns the adapter, so the reference cannot outlive its target.
struct Form1::Car final : game::CarPosition {
    explicit Car(Form1& f) : form(f) {}
    float Left() const override { return form.Left(); }
    float Top() const override { return form.Top(); }
    void SetLeft(float v) override { form.SetLeft(v); }
    void SetTop(float v) override { form.SetTop(v); }
    Form1& form;
};

struct Form1::Lane final : game::LaneDrawing {
    void Draw(std::span<std::int32_t, game::DrawnSlots> slots) override
    {
        Form2& lane = Ref<Form2>();
        // Taken by reference, so a snapped x goes back into the caller's slot. The row's top is 11
        // pixels above the work area's bottom: at 15 twips per pixel, a height of 10800 gives
        // 10800 - 165 = 10635.
        for (std::int32_t& slot : slots) {
            // The baseline goes as a temporary: its snapped value is dropped.
            std::int32_t y = mod_RGN_Proc::GetWorkAreaHeight() - PixelToTwipY(11);
            mod_RGN_Proc::AddRGNCanvas(0, lane, slot, y);
        }
        // Applied once, after the whole batch has been added.
        mod_RGN_Proc::ApplyRGNCanvas(lane);
    }
};

Form1::Form1()
    : forms::Form({ .name = "Form1", .caption = "Form1", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 4680, .height = 3195, .icon = game::ProgramIcon(),
                    .mouseIcon = forms::MouseIcon { forms::Picture::FromXpm(hand_xpm), 16, 14 } })
    , Timer1(this, "Timer1", { .interval = 50, .enabled = false })
{
    Timer1.OnTimer = [this] { Tick(); };
}

// Defined here because the unique_ptr members need Desktop, Car and Lane as complete types to
// delete them, and the header only declares them.
Form1::~Form1() = default;

// The adapters must exist before the game that works through them. On destruction the members go
// in reverse order of declaration, so the game goes first.
void Form1::Load()
{
    m_desktop = std::make_unique<Desktop>();
    m_car = std::make_unique<Car>(*this);
    m_lane = std::make_unique<Lane>();
    m_game = std::make_unique<game::ParkingLane>(*m_desktop, *m_car, *m_lane);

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
    // Tested before the speed, so the menu opens even while the car rolls.
    if (button == forms::vbRightButton) {
        PopupMenu(Ref<frmMenu>().mpop);
        return;
    }
    // A car that still has speed cannot be caught.
    if (button != forms::vbLeftButton || m_game->Speed > 0)
        return;
    // Returns when the drag is over, so LaunchCar judges the place where the car was dropped. If
    // it refuses, the timer stays off and the car does not roll.
    DragForm(*this);
    if (m_game->LaunchCar())
        Timer1.SetEnabled(true);
}

void Form1::Tick()
{
    // Off while the tick is handled, so no further tick can fire while a balloon or message box is
    // up. Only a car that is still rolling turns it on again; after an outcome it stays off until
    // the next launch.
    Timer1.SetEnabled(false);
    const std::optional<game::ParkOutcome> outcome = m_game->TickCar();
    if (!outcome) {
        Timer1.SetEnabled(true);
        return;
    }
    ShowOutcome(*outcome);
}

// With the car at 15000 twips and 15 twips per pixel, the balloon's x is 15000 + 150 = 15150.
void Form1::ShowOutcome(game::ParkOutcome outcome)
{
    // The balloon points at the parked car: 10 pixels in, on its top edge.
    const double x = static_cast<double>(Left()) + PixelToTwipX(AnchorPx);
    const double y = Top();
    Form3& balloon = Ref<Form3>();

    // This branch relies on End not returning; otherwise the points balloon below would follow the
    // crash.
    if (outcome == game::ParkOutcome::CrashEnd) {
        MakeRGNTalkWindow(balloon, game::CrashText, x, y, 0, vbFalse);
        SetTopMost(balloon, vbFalse);
        WaitMS(BalloonWaitMs);
        forms::MsgBox(game::GameOverText); // the crash balloon stays up meanwhile
        forms::Unload(balloon);
        forms::End(0);
    }

    MakeRGNTalkWindow(balloon, game::PointsText(m_game->Score), x, y, 0, vbFalse);
    SetTopMost(balloon, vbFalse);
    WaitMS(BalloonWaitMs);
    // Taken down before the record message, unlike the crash balloon.
    forms::Unload(balloon);
    if (outcome == game::ParkOutcome::RecordEnd) {
        forms::MsgBox(game::RecordText(m_game->Record()));
        forms::End(0);
    }
    // Reached only when the game goes on: the car is put back at the start, ready for another
    // drag.
    SetLeft(static_cast<float>(PixelToTwipX(StartPx)));
}

void Form1::QueryUnload(int&, forms::UnloadMode)
{
    // This form is already being unloaded, so its own name is passed to leave it out.
    UnloadFormsExcept(Name());
    forms::End(0);
}

// --- Form2: the lane -----------------------------------------------------------------

Form2::Form2()
    : forms::Form({ .name = "Form2", .caption = "Form2", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 4680, .height = 1755, .visible = false })
{
}

// Other buttons do nothing here, so a parked car cannot be dragged.
void Form2::MouseDown(int button, int, float, float)
{
    // The region holds only parked cars: this is a press on one of them.
    if (button == forms::vbRightButton)
        PopupMenu(Ref<frmMenu>().mpop);
}

// --- Form3: the balloon's host -----------------------------------------------------------

Form3::Form3()
    : forms::Form({ .name = "Form3", .caption = "Form3", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 3000, .height = 915, .visible = false })
{
}

// --- frmMenu ---------------------------------------------------------------------------

frmMenu::frmMenu()
    : forms::Form({ .name = "frmMenu", .caption = "Form1", .borderStyle = 2, .showInTaskbar = false,
                    .left = 5490, .top = 9570, .width = 1620, .height = 75, .visible = false })
    , mpop(this, "mpop", "mpop")
    , mver(this, "mver", "バージョン情報", &mpop)
    , sep001(this, "sep001", "-", &mpop)
    , mend(this, "mend", "終了", &mpop)
{
    mver.Click = [] { Ref<frm_Version>().Show(true); };
    mend.Click = [this] {
        forms::Unload(*this); // its QueryUnload ends the program
        forms::End(0);
    };
}

void frmMenu::QueryUnload(int&, forms::UnloadMode)
{
    UnloadFormsExcept(Name());
    forms::End(0);
}

// --- frm_Version: the about box ------------------------------------------------------------

frm_Version::frm_Version()
    : forms::Form({ .name = "frm_Version", .caption = "バージョン情報", .borderStyle = 3, .showInTaskbar = false,
                    .startUpPosition = 2, .left = 705, .top = 9885, .width = 3945, .height = 1125,
                    .visible = false, .icon = game::ProgramIcon() })
    , Command1(this, "Command1", { .left = 3075, .top = 120, .width = 795, .height = 345, .caption = "OK", .isDefault = true })
    , Label3(this, "Label3", { .left = 840, .top = 240, .width = 2175, .height = 285, .caption = "Ruvelka",
                               .font = forms::Font { "ＭＳ Ｐ明朝", 11.25F, true, 128 } })
    , m_label2_1(this, "Label2", { .left = 1515, .top = 525, .width = 1515, .height = 285, .caption = "Version 1.0.0",
                                   .font = forms::Font { "Times New Roman", 9.75F, true, 0 } }, 1)
    , m_line1_2(this, "Line1", { .x1 = -135, .y1 = 870, .x2 = 10330, .y2 = 870, .borderColor = 0x00FFFFFF, .borderWidth = 1 }, 2)
    , m_line1_3(this, "Line1", { .x1 = -45, .y1 = 885, .x2 = 10330, .y2 = 885, .borderWidth = 2 }, 3)
    , m_line1_4(this, "Line1", { .x1 = -60, .y1 = 870, .x2 = 10330, .y2 = 870, .borderColor = 0x00FFFFFF, .borderWidth = 1 }, 4)
    , Label1(this, "Label1", { .left = 780, .top = 930, .width = 2775, .height = 225,
                               .caption = "Made by the Ruvelka developers" })
    , Image1(this, "Image1", { .left = 180, .top = 240, .width = 480, .height = 480, .picture = game::ProgramIcon() })
{
    // Closes the box alone; the game goes on.
    Command1.Click = [this] { forms::Unload(*this); };
}

// The zeros for place and size are ignored because of the two flags, so only the stacking order
// changes.
void frm_Version::Load()
{
    // Above the car and the lane, which are topmost too; the modal show shows it.
    win32::SetWindowPos(hWnd(), win32::HWND_TOPMOST, 0, 0, 0, 0, win32::SWP_NOMOVE | win32::SWP_NOSIZE);
}
