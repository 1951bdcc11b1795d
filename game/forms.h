// The game's forms: the car window, the lane, the balloon's host, the hidden
// menu form and the about box.
#pragma once

#include "game/parking_lane.h"
#include "platform/forms.h"

#include <map>
#include <memory>

// The car window, the startup form. Its timer is the game loop.
class Form1 final : public forms::Form {
public:
    Form1();
    ~Form1() override;

    forms::Timer Timer1;

    void Load() override;
    void MouseDown(int button, int shift, float x, float y) override;
    void QueryUnload(int& cancel, forms::UnloadMode mode) override;

    // Redraws the lane from slots 0 to 50 and works out the points.
    void RefreshParkingLane();

    // The game state; exists while the form is loaded.
    game::ParkingLane& Game() { return *m_game; }

private:
    void Tick();
    void ShowOutcome(game::ParkOutcome outcome);

    struct Desktop;
    struct Car;
    struct Lane;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Car> m_car;
    std::unique_ptr<Lane> m_lane;
    std::unique_ptr<game::ParkingLane> m_game;
};

// The parking lane: one screen-wide window whose region is the parked cars.
class Form2 final : public forms::Form {
public:
    Form2();
    void MouseDown(int button, int shift, float x, float y) override;
};

// Hosts the talk balloon while one is up.
class Form3 final : public forms::Form {
public:
    Form3();
};

// Never shown: it holds the popup menu.
class frmMenu final : public forms::Form {
public:
    frmMenu();
    forms::Menu mpop;
    forms::Menu mver;
    forms::Menu sep001;
    forms::Menu mend;

    void QueryUnload(int& cancel, forms::UnloadMode mode) override;
};

// The about box.
class frm_Version final : public forms::Form {
public:
    frm_Version();

    // In stacking order.
    forms::CommandButton Command1;
    forms::Label Label3;
private:
    forms::Label m_label2_1;
    forms::LineControl m_line1_2;
    forms::LineControl m_line1_3;
    forms::LineControl m_line1_4;
public:
    forms::Label Label1;
    forms::Image Image1;

    forms::Label& Label2(int index) { EnsureLoaded(); return forms::Element(m_label2, "Label2", index); }
    forms::LineControl& Line1(int index) { EnsureLoaded(); return forms::Element(m_line1, "Line1", index); }

    void Load() override;

private:
    std::map<int, forms::Label*> m_label2 { { 1, &m_label2_1 } };
    std::map<int, forms::LineControl*> m_line1 { { 2, &m_line1_2 }, { 3, &m_line1_3 }, { 4, &m_line1_4 } };
};

namespace game {
// The program icon, also the window icon.
const forms::Picture& ProgramIcon();
} // namespace game
