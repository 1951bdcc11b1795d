// The dialog rules, one row per window a desktop may minimise, and the order
// in which message boxes find the dialogs that are up: no display.
#include "platform/core/dialog_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::backend::WindowKind;
using forms::core::WhenMinimised;
using forms::core::WindowFacts;

struct Minimised {
    const char* name;
    WindowFacts window;
    WhenMinimised expected;
};

class MinimisedTest : public testing::TestWithParam<Minimised> {};

TEST_P(MinimisedTest, ComesBackUnlessThePlayerCanGetItBack)
{
    EXPECT_EQ(forms::core::OnMinimised(GetParam().window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MinimisedTest,
    testing::Values(
        // The about box: no taskbar entry, and the game waits on it.
        Minimised { "about_box", { WindowKind::Dialog, false, true }, WhenMinimised::ComeBackActive },
        Minimised { "message_box", forms::core::MessageBoxFacts, WhenMinimised::ComeBackActive },
        Minimised { "dialog_shown_modeless", { WindowKind::Dialog, false, false }, WhenMinimised::ComeBackActive },
        // Its taskbar entry brings it back, unless the program waits on it.
        Minimised { "dialog_in_the_taskbar", { WindowKind::Dialog, true, false }, WhenMinimised::Stay },
        Minimised { "modal_dialog_in_the_taskbar", { WindowKind::Dialog, true, true }, WhenMinimised::ComeBackActive },
        Minimised { "window_in_the_taskbar", { WindowKind::Sizable, true, false }, WhenMinimised::Stay },
        Minimised { "modal_window_in_the_taskbar", { WindowKind::Sizable, true, true }, WhenMinimised::ComeBackActive },
        Minimised { "window_without_a_taskbar_entry", { WindowKind::Sizable, false, false }, WhenMinimised::ComeBackActive },
        Minimised { "borderless_in_the_taskbar", { WindowKind::Borderless, true, false }, WhenMinimised::Stay },
        // Back, but without taking the keyboard from where the player has it.
        Minimised { "band_window", { WindowKind::Band, false, false }, WhenMinimised::ComeBack },
        Minimised { "modal_borderless", { WindowKind::Borderless, true, true }, WhenMinimised::ComeBackActive }),
    [](const testing::TestParamInfo<Minimised>& info) { return std::string(info.param.name); });

struct StandIn {};
using Dialogs = forms::core::DialogsUp<StandIn>;

TEST(DialogsUp, AMessageBoxGoesAboveTheLatestDialogStillUp)
{
    Dialogs up;
    StandIn about, other;
    EXPECT_EQ(up.OwnerOfNewBox(), nullptr) << "none up: the program's own";
    up.Up(about);
    EXPECT_EQ(up.OwnerOfNewBox(), &about);
    up.Up(other);
    EXPECT_EQ(up.OwnerOfNewBox(), &other) << "the later one is on top";
    up.Up(about);
    EXPECT_EQ(up.OwnerOfNewBox(), &about) << "shown again, on top again";
    up.Down(about);
    EXPECT_EQ(up.OwnerOfNewBox(), &other) << "the one under it";
    up.Down(about);
    EXPECT_EQ(up.OwnerOfNewBox(), &other) << "down twice is down once";
    up.Down(other);
    EXPECT_EQ(up.OwnerOfNewBox(), nullptr);
}

TEST(DialogsUp, OneGoneFromUnderAnotherLeavesTheTopAlone)
{
    Dialogs up;
    StandIn first, second;
    up.Up(first);
    up.Up(second);
    up.Down(first); // unloaded while the later one is up
    EXPECT_EQ(up.OwnerOfNewBox(), &second);
}

} // namespace
