// The game's windows as Win32 keeps them, read back from the system: the
// car, the lane and the balloon are borderless popups, tool windows (no
// taskbar button, no Alt+Tab entry) owned by the program's hidden owner
// window, and topmost; the about box and the end message are owned the same
// way, so no shell gives them a button of their own.
#include "game/Form1.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/frm_Version.h"
#include "tests/support/native_window.h"
#include "tests/support/screen.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using xtest::TwipsX;

// What was read, from the GUI thread and from the one that answers the box.
std::mutex g_readLock;
std::string g_read;

void Note(const std::string& name, std::uint32_t window)
{
    const std::string styles = xtest::Win32Styles(window);
    const std::lock_guard lock(g_readLock);
    g_read += name + ": " + styles + "\n";
}

std::uint32_t Of(forms::Form& form) { return xtest::NativeWindow(form.hWnd()); }

// A turn that ends in a crash: the end message comes up over the crash
// balloon, with the whole band up, and is read there.
void ReadTheStylesOfACrash()
{
    forms::BeforeEnd([] {
        const std::lock_guard lock(g_readLock);
        std::fprintf(stderr, "%s", g_read.c_str());
    });
    frm_Version& about = forms::Ref<frm_Version>();
    about.Show();
    xtest::ProcessUntil([] { return xtest::FindWindow("バージョン情報") != 0; });
    Note("about box", Of(about));
    forms::Unload(about);

    // The box is read once it shows, and then answered.
    forms::WatchMessageBoxes([](const forms::MessageBoxSeen&) {
        Note("car", Of(forms::Ref<Form1>()));
        Note("lane", Of(forms::Ref<Form2>()));
        Note("balloon", Of(forms::Ref<Form3>()));
        std::thread([] {
            std::uint32_t box = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while ((box = xtest::FindWindow("Ruvelka")) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Its owner alone: whether it is topmost is the system's to say (MB_TOPMOST).
            const bool owned = xtest::Win32Styles(box).find("owned by a hidden window") != std::string::npos;
            const std::lock_guard lock(g_readLock);
            g_read += owned ? "message box: owned by a hidden window\n" : "message box: " + xtest::Win32Styles(box) + "\n";
            xtest::Xdo("key Return");
        }).detach();
    });
    Form1& car = forms::Ref<Form1>();
    car.Show();
    game::ParkingLane& rules = car.Game();
    rules.ParkedLeft[0] = TwipsX(213);
    car.SetLeft(TwipsX(200));
    rules.Speed = 15; // the last moving tick touches the car ahead
    car.Timer1.SetEnabled(true);
    xtest::ProcessUntil([] { return false; }, 20000);
    std::fputs("never ended\n", stderr);
    std::_Exit(1);
}

TEST(Win32StylesDeathTest, TheBandIsToolWindowsOwnedAndTopmostAndNoDialogHasAButton)
{
    EXPECT_EXIT(forms::RunEvent(ReadTheStylesOfACrash), testing::ExitedWithCode(0),
                // Above the band, as every dialog of ours.
                "about box: popup, caption, topmost, owned by a hidden window\n"
                "car: popup, tool window, topmost, owned by a hidden window\n"
                "lane: popup, tool window, topmost, owned by a hidden window\n"
                "balloon: popup, tool window, topmost, owned by a hidden window\n"
                "message box: owned by a hidden window\n");
}

} // namespace
