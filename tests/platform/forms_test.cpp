/*
 * Drives real forms on a real display and checks what a player would see: a test changes a form,
 * lets the display catch up with Settle, then reads the pixels back with Grab. Forms measure in
 * twips, 15 to a pixel, while Grab, regions and the mouse count pixels of the screen. forms::Ref
 * gives one object per form class for the whole run, so handlers set on a form outlive the test
 * unless it clears them. Calls that block, such as a modal Show, need their ModalDriver made
 * beforehand. Tests of how the process ends run it in a child process and check its exit status
 * and error output.
 */
#include "platform/forms.h"
#include "platform/winapi.h"
#include "tests/support/leak_check.h"
#include "tests/support/modal_driver.h"
#include "tests/support/native_window.h"
#include "tests/support/settle.h"
#include "tests/support/test_forms.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using xtest::Settle;
using xtest::TestForm;

// What the screen shows where no window covers it. Shots hold pixels as 0xRRGGBB, while a forms
// colour has red in its lowest byte: 0x000000FF on a form is 0xFF0000 in a shot.
constexpr std::uint32_t Desktop = 0x000000;

using FormsTest = xtest::LeakCheckedTest;

TEST_F(FormsTest, LifeCycle)
{
    auto& f = forms::Ref<TestForm<11>>(); // used by no other test: its counts start at 0
    // Neither Ref nor IsLoaded may load the form. These checks come before the first Caption,
    // which would load it and hide a load made too early.
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(&forms::Ref<TestForm<11>>(), &f) << "one instance per form class";

    EXPECT_EQ(f.Caption(), "Test 11") << "a touch loads the form";
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(forms::Forms(), std::vector<forms::Form*> { &f });
    const win32::HWND firstWindow = f.hWnd();

    // Three properties are moved off their first values, so that the checks after the unload can
    // tell a fresh load from leftovers.
    f.SetCaption("changed");
    f.SetTag("5,1");
    f.SetBackColor(forms::RGB(1, 2, 3));
    f.cancelUnload = true;
    forms::Unload(f, forms::UnloadMode::FormCode);
    EXPECT_TRUE(f.IsLoaded()) << "QueryUnload cancelled";

    f.cancelUnload = false;
    forms::Unload(f, forms::UnloadMode::FormControlMenu);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(forms::Forms().empty());
    // The cancelled attempt was asked about too, and each time the form was told the mode that
    // Unload was given.
    EXPECT_EQ(f.unloadModes, (std::vector { forms::UnloadMode::FormCode, forms::UnloadMode::FormControlMenu }));
    EXPECT_EQ(xtest::NativeWindow(firstWindow), 0U) << "the window is gone";

    // The reference held across the unload is still good; the next touch loads afresh.
    EXPECT_EQ(f.Tag(), "");
    EXPECT_EQ(f.loads, 2);
    EXPECT_EQ(f.Caption(), "Test 11");
    EXPECT_EQ(f.BackColor(), 0x00F0F0F0U);
    EXPECT_NE(f.hWnd(), firstWindow) << "handles are never reused";
}

TEST_F(FormsTest, UnloadInsideItsOwnQueryUnloadDoesNotRecurse)
{
    auto& f = forms::Ref<TestForm<1>>();
    f.EnsureLoaded();
    int calls = 0;
    // The inner Unload comes while the outer one is still asking. It must return without asking
    // again, or this handler would call itself without end.
    f.onQueryUnload = [&] {
        ++calls;
        forms::Unload(f);
    };
    forms::Unload(f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f.IsLoaded());
    // The form lives on after the test, but the handler refers to the local count, so it must not
    // stay behind.
    f.onQueryUnload = nullptr;
}

// Both values are in twips: what is set and what must be read back.
struct GeometryCase {
    const char* name;
    float written;
    float read;
};

// FormsTest does not come with a parameter, so WithParamInterface adds one and the leak check is
// kept.
class GeometryTest : public FormsTest, public testing::WithParamInterface<GeometryCase> {};

// At 15 twips per pixel a write lands on the nearest pixel, ties to even.
TEST_P(GeometryTest, WritesAreRealisedInWholePixels)
{
    auto& f = forms::Ref<TestForm<1>>();
    const auto& c = GetParam();
    f.SetLeft(c.written);
    // 1500 twips are 100 whole pixels. As that number is even, a tie still goes the same way:
    // 3007.5 is pixel 200.5 and rounds to 200, and 4507.5 is 300.5 and rounds to 300.
    f.SetTop(c.written + 1500);
    EXPECT_EQ(f.Left(), c.read);
    EXPECT_EQ(f.Top(), c.read + 1500);
    // Move has to round as the single setters do, and Left must follow its own argument, not the
    // value set before.
    f.Move(1500, c.written + 1500);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), c.read + 1500);
    f.SetWidth(c.written + 1500);
    EXPECT_EQ(f.Width(), c.read + 1500);
}

// 3014 / 15 is 200.93, so pixel 201, which reads back as 3015. The ties go to the even neighbour:
// 201.5 becomes 202, or 3030 twips, and 252.5 becomes 252, or 3780.
INSTANTIATE_TEST_SUITE_P(Table, GeometryTest,
    testing::Values(
        GeometryCase { "whole_pixel", 3000, 3000 },
        GeometryCase { "rounds_down", 3007, 3000 },
        GeometryCase { "rounds_up", 3014, 3015 },
        GeometryCase { "tie_to_even_down", 3007.5F, 3000 },
        GeometryCase { "tie_to_even_up", 3022.5F, 3030 },
        GeometryCase { "fraction_of_a_twip", 3787.5F, 3780 }),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

TEST_F(FormsTest, ScreenAndTwips)
{
    EXPECT_EQ(forms::Screen::TwipsPerPixelX(), 15);
    EXPECT_EQ(forms::Screen::TwipsPerPixelY(), 15);
    // The tests expect a display 1280 pixels wide; on another size this check fails.
    EXPECT_EQ(forms::Screen::Width(), 1280 * 15);
}

// A form at (200, 200) pixels, 100 x 60, white, shown.
template <int N>
TestForm<N>& Canvas()
{
    // 3000 twips are pixel 200, 1500 are 100 pixels and 900 are 60. An earlier test may have left
    // the shared form with another place, size or colour, so all of them are set each time.
    auto& f = forms::Ref<TestForm<N>>();
    f.Move(3000, 3000);
    f.SetWidth(1500);
    f.SetHeight(900);
    f.SetBackColor(forms::RGB(255, 255, 255));
    f.Show();
    Settle();
    return f;
}

// Zero means the whole shot has that one colour. With the background as the colour, the result is
// the amount of ink.
int CountNot(const xtest::Shot& shot, std::uint32_t colour)
{
    int n = 0;
    for (auto p : shot.pixels)
        n += p != colour ? 1 : 0;
    return n;
}

TEST_F(FormsTest, ClsLineAndBackColor)
{
    auto& f = Canvas<1>();
    f.Line(150, 150, 750, 150, forms::RGB(255, 0, 0)); // row 10, columns 10 to 50
    // Moves the text position off zero, so that the check after Cls shows that Cls resets it.
    f.SetCurrentX(99);
    Settle();
    xtest::Shot shot = xtest::Grab(200, 200, 100, 60);
    for (int x = 211; x < 250; ++x)
        EXPECT_EQ(shot.At(x, 210), 0xFF0000U) << x;
    EXPECT_EQ(shot.At(205, 210), 0xFFFFFFU);
    EXPECT_EQ(shot.At(230, 211), 0xFFFFFFU) << "one pixel wide";

    f.Cls();
    EXPECT_EQ(f.CurrentX(), 0);
    EXPECT_EQ(f.CurrentY(), 0);
    Settle();
    EXPECT_EQ(CountNot(xtest::Grab(200, 200, 100, 60), 0xFFFFFF), 0);

    // Drawn again only to give SetBackColor something to clear; without it the last check would
    // pass on an empty form.
    f.Line(150, 150, 750, 150, 0);
    f.SetBackColor(forms::RGB(0, 0, 255)); // also clears the drawing
    Settle();
    EXPECT_EQ(CountNot(xtest::Grab(200, 200, 100, 60), 0x0000FF), 0);
}

// What a drawing holds grows with what is drawn: what came first stays, on
// whichever side the next drawing lands, and a resize cuts away only what
// leaves the window.
TEST_F(FormsTest, DrawingsFarApartAllStayAndAResizeClearsWhatItCutOff)
{
    auto& f = Canvas<1>(); // 100 x 60 at (200, 200), white
    const forms::Colour red = forms::RGB(255, 0, 0), blue = forms::RGB(0, 0, 255);
    f.Line(1200, 750, 1350, 750, red);   // row 50, columns 80 to 90
    f.Line(150, 150, 150, 300, blue);    // column 10, rows 10 to 20
    f.Line(600, 450, 600, 450, red);     // one pixel at (40, 30), between the two
    // Compares all 6000 pixels of the form, so a stray mark or a lost one is found wherever it
    // lies.
    auto expect = [&](bool farLine) {
        Settle();
        const xtest::Shot shot = xtest::Grab(200, 200, 100, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                std::uint32_t want = 0xFFFFFF;
                if (y == 50 && x >= 80 && x <= 90 && farLine)
                    want = 0xFF0000;
                if (x == 10 && y >= 10 && y <= 20)
                    want = 0x0000FF;
                if (x == 40 && y == 30)
                    want = 0xFF0000;
                // A failed ASSERT returns from the lambda, so one wrong pixel is reported and not
                // thousands.
                ASSERT_EQ(shot.At(200 + x, 200 + y), want) << x << "," << y;
            }
    };
    expect(true);

    // 1050 twips leave columns 0 to 69, and the far line lies in 80 to 90. Widening again must
    // show white there, while the drawings at columns 10 and 40 stay.
    f.SetWidth(1050); // to 70 columns: the far line goes
    f.SetWidth(1500);
    expect(false);
}

TEST_F(FormsTest, PrintShowsJapaneseGlyphsAtTheTextCell)
{
    auto& f = Canvas<1>();
    f.FontRef().Name = "ＭＳ Ｐゴシック";
    f.FontRef().Size = 8.25F;
    f.SetForeColor(0);
    // Cls comes first because it removes the last glyph and also puts the text position back to 0.
    // The position is therefore set after it, to 150 twips, pixel 10 both ways.
    auto glyphs = [&](const std::string& text) {
        f.Cls();
        f.SetCurrentX(150);
        f.SetCurrentY(150);
        f.Print(text);
        Settle();
        return xtest::Grab(200, 200, 100, 60);
    };
    const xtest::Shot a = glyphs("あ");
    const xtest::Shot i = glyphs("い");
    const xtest::Shot o = glyphs("お");
    EXPECT_GT(CountNot(a, 0xFFFFFF), 10);
    // Missing glyphs would all be the same box.
    EXPECT_NE(a.pixels, i.pixels);
    EXPECT_NE(i.pixels, o.pixels);
    // Nothing above or left of the text cell's top-left corner (10, 10).
    for (int y = 200; y < 260; ++y)
        for (int x = 200; x < 300; ++x)
            if (a.At(x, y) != 0xFFFFFF) {
                EXPECT_GE(x, 210);
                EXPECT_GE(y, 210);
            }
    EXPECT_EQ(f.TextWidth(""), 0);
    EXPECT_GT(f.TextWidth("あっあてちゃった"), f.TextWidth("あ"));
    // TextWidth answers in twips, so a width of whole pixels is a multiple of 15.
    EXPECT_EQ(static_cast<int>(f.TextWidth("92pt")) % 15, 0) << "whole pixels";
}

// Drawn without antialiasing, glyphs must stand at whole-pixel advances: a
// fractional advance snapped glyph by glyph leaves uneven gaps ("Ruvelk a").
TEST_F(FormsTest, TextWithoutAntialiasingStandsAtEvenSteps)
{
    auto& f = Canvas<1>();
    f.SetForeColor(0);
    const std::vector<forms::Font> fonts { forms::Font {}, forms::Font { "ＭＳ Ｐゴシック", 8.25F, false, 128 },
                                           forms::Font { "Times New Roman", 9.75F, true, 0 } };
    for (const forms::Font& font : fonts) {
        SCOPED_TRACE(font.Name + " " + std::to_string(font.Size));
        f.FontRef() = font;
        // Were an advance 2.6 pixels, eight letters would take about 21 pixels, but eight times
        // the rounded width of one would be 24.
        EXPECT_EQ(f.TextWidth("llllllll"), 8 * f.TextWidth("l")) << "advances add up in whole pixels";
        f.Cls();
        f.SetCurrentX(150);
        f.SetCurrentY(150);
        f.Print("llllllll");
        Settle();
        const xtest::Shot shot = xtest::Grab(200, 200, 100, 40);
        // The left edges of ink on the row that cuts most letters (their stems).
        std::vector<int> stems;
        // An edge is an inked pixel with white to its left. Column 200 is the first in the shot
        // and has no left neighbour to read, so ink there counts as an edge at once. The row with
        // the most edges is kept, and the topmost of equals.
        for (int y = 200; y < 240; ++y) {
            std::vector<int> edges;
            for (int x = 200; x < 300; ++x)
                if (shot.At(x, y) != 0xFFFFFF && (x == 200 || shot.At(x - 1, y) == 0xFFFFFF))
                    edges.push_back(x);
            if (edges.size() > stems.size())
                stems = edges;
        }
        // Eight letters must give eight edges. Fewer would mean that letters ran together, and the
        // gaps below would then be measured between the wrong ones; the picture shows what was
        // drawn.
        ASSERT_EQ(stems.size(), 8U) << shot.Picture({ { 0xFFFFFF, '.' }, { 0, '#' } });
        // The first gap is the measure for the others, so the comparison starts at the third
        // letter.
        for (std::size_t i = 2; i < stems.size(); ++i)
            EXPECT_EQ(stems[i] - stems[i - 1], stems[1] - stems[0]) << "letter " << i;
    }
}

TEST_F(FormsTest, PaintPictureHonoursTheClipRegion)
{
    // In XPM the first string gives width, height, number of colours and characters per pixel:
    // here 4 by 4 in a single red.
    static const char* const square[] = { "4 4 1 1", "r c #FF0000", "rrrr", "rrrr", "rrrr", "rrrr" };
    const forms::Picture picture = forms::Picture::FromXpm(square);
    auto& f = Canvas<1>();
    // The region is in pixels of the form, not twips, and leaves out its right and bottom edges:
    // columns 11 and 12, rows 11 to 19.
    const win32::HRGN clip = win32::CreateRectRgn(11, 11, 13, 20);
    win32::SelectClipRgn(f.hDC(), clip);
    // The picture covers columns and rows 10 to 13, so the clip should leave only columns 11 and
    // 12 of rows 11 to 13.
    f.PaintPicture(picture, 150, 150);
    f.Line(0, 165, 1500, 165, 0); // row 11: only columns 11 and 12 pass the clip
    win32::SelectClipRgn(f.hDC(), 0);
    // As in the Windows API, selecting a clip region does not hand it over, so the test deletes
    // it. It is taken out of use first.
    win32::DeleteObject(clip);
    f.PaintPicture(picture, 600, 150); // unclipped, at column 40
    Settle();
    const xtest::Shot shot = xtest::Grab(200, 200, 100, 60);
    for (int y = 210; y < 214; ++y)
        for (int x = 205; x < 250; ++x) {
            std::uint32_t want = 0xFFFFFF;
            // Row 11 is black because the line was drawn after the picture and passes the same
            // clip.
            if (x >= 211 && x < 213 && y >= 211) // inside the clip: row 10 is cut off
                want = y == 211 ? 0x000000 : 0xFF0000;
            if (x >= 240 && x < 244)
                want = 0xFF0000;
            ASSERT_EQ(shot.At(x, y), want) << x << "," << y;
        }
}

TEST_F(FormsTest, PictureBoxSitsAtTheFormsCornerWithItsOwnDrawing)
{
    auto& f = Canvas<1>();
    forms::PictureBox& box = f.AddPictureBox("Box");
    EXPECT_EQ(f.FindPictureBox("Box"), &box);
    EXPECT_EQ(box.Left(), 0);
    EXPECT_EQ(box.Top(), 0);
    // 300 by 150 twips are 20 by 10 pixels, and the line at 75 twips runs along row 5.
    box.SetWidth(300);
    box.SetHeight(150);
    box.SetBackColor(forms::RGB(0, 0, 255));
    box.SetBorderStyle(0);
    box.Line(0, 75, 300, 75, forms::RGB(255, 255, 0));
    Settle();
    // The shot is larger than the box, so it also holds column 20 and row 10, the first pixels
    // past its edges, where the white form must show.
    const xtest::Shot shot = xtest::Grab(200, 200, 30, 15);
    EXPECT_EQ(shot.At(200, 200), 0x0000FFU);
    EXPECT_EQ(shot.At(219, 209), 0x0000FFU);
    EXPECT_EQ(shot.At(210, 205), 0xFFFF00U);
    EXPECT_EQ(shot.At(220, 200), 0xFFFFFFU);
    EXPECT_EQ(shot.At(200, 210), 0xFFFFFFU);
    EXPECT_NE(box.hWnd(), f.hWnd());
    EXPECT_NE(box.hDC(), f.hDC());
    EXPECT_THROW(f.AddPictureBox("Box"), forms::RuntimeError);

    forms::Unload(f);
    EXPECT_EQ(f.FindPictureBox("Box"), nullptr) << "run-time controls go with the form";
}

// A form's window goes with its unload, whatever the backend keeps for the
// next one: a form loaded in its place shows whole, with none of the last
// one's shape or title; a shape given while hidden is the one that shows.
TEST_F(FormsTest, AFormLoadedAfterAnUnloadShowsOnlyItsOwnShape)
{
    auto& first = Canvas<1>(); // 100 x 60 at (200, 200), white
    // SetWindowRgn takes the region over, as in the Windows API, so none of the regions given to
    // it here is deleted by the test.
    win32::SetWindowRgn(first.hWnd(), win32::CreateRectRgn(0, 0, 10, 10), win32::TRUE);
    Settle();
    ASSERT_EQ(xtest::Grab(220, 220, 1, 1).At(220, 220), Desktop) << "cut to its corner";
    forms::Unload(first);
    Settle();
    EXPECT_EQ(xtest::FindWindow("Test 1"), 0U) << "the unloaded form's window is gone";

    auto& next = Canvas<2>();
    xtest::Shot shot = xtest::Grab(200, 200, 100, 60);
    EXPECT_EQ(CountNot(shot, 0xFFFFFFU), 0) << "whole and white: no shape of the last form's";
    EXPECT_NE(xtest::FindWindow("Test 2"), 0U);

    next.Hide();
    Settle();
    // This first shape covers (225, 215) and the second does not, so that pixel tells which of
    // them was used. The second is 10 by 10, hence the 100 pixels expected below.
    win32::SetWindowRgn(next.hWnd(), win32::CreateRectRgn(20, 10, 30, 20), win32::TRUE);
    win32::SetWindowRgn(next.hWnd(), win32::CreateRectRgn(0, 0, 10, 10), win32::TRUE);
    next.Show();
    Settle();
    shot = xtest::Grab(200, 200, 100, 60);
    EXPECT_EQ(shot.At(205, 205), 0xFFFFFFU) << "the last shape given while hidden";
    EXPECT_EQ(shot.At(225, 215), Desktop) << "not an earlier one";
    EXPECT_EQ(CountNot(shot, Desktop), 100);
    forms::Unload(next);
}

// A class of its own, so that Ref gives this test a form with a timer. The braces hold the timer's
// design-time state, which an unload must bring back.
struct TimerForm : TestForm<7> {
    forms::Timer timer { this, "Timer1", { .interval = 20, .enabled = false } };
};

TEST_F(FormsTest, TimerTicksOnlyWhileEnabled)
{
    auto& f = forms::Ref<TimerForm>();
    int ticks = 0;
    f.timer.OnTimer = [&] { ++ticks; };
    EXPECT_FALSE(f.timer.Enabled());
    xtest::Settle(5);
    EXPECT_EQ(ticks, 0);
    f.timer.SetEnabled(true);
    // Waits for at least three ticks and not an exact number, since several may come before the
    // condition is looked at again.
    EXPECT_TRUE(xtest::ProcessUntil([&] { return ticks >= 3; }));
    f.timer.SetEnabled(false);
    const int stopped = ticks;
    xtest::Settle(5);
    EXPECT_EQ(ticks, stopped);

    // The timer must be running when the form is unloaded, or the checks after it would pass
    // without the unload stopping anything.
    f.timer.SetEnabled(true);
    forms::Unload(f);
    EXPECT_FALSE(f.timer.Enabled()) << "back to its design-time state";
    const int unloaded = ticks;
    Settle();
    EXPECT_EQ(ticks, unloaded);
}

TEST_F(FormsTest, PopupMenuRunsTheChosenItem)
{
    // The caption "-" makes a separator. The top menu is declared first because the items take its
    // address as their parent.
    struct MenuForm : TestForm<8> {
        forms::Menu top { this, "mpop", "mpop" };
        forms::Menu first { this, "mfirst", "first", &top };
        forms::Menu sep { this, "sep", "-", &top };
        forms::Menu second { this, "msecond", "second", &top };
    };
    auto& menus = forms::Ref<MenuForm>();
    std::vector<std::string> clicked;
    menus.first.Click = [&] { clicked.push_back("first"); };
    menus.second.Click = [&] { clicked.push_back("second"); };
    auto& f = Canvas<1>();
    EXPECT_FALSE(menus.Visible()) << "the menu's form stays hidden";

    xtest::Xdo("mousemove 220 220");
    {
        // PopupMenu returns only when the menu has closed, so the keys have to be arranged before
        // the call. The first Down reaches "first", the second passes over the separator to
        // "second", and Return chooses it.
        const xtest::ModalDriver choose("the popup menu", "key Down Down Return");
        f.PopupMenu(menus.top);
    }
    EXPECT_EQ(clicked, std::vector<std::string> { "second" }) << "the separator is skipped";
    EXPECT_FALSE(menus.Visible());
}

TEST_F(FormsTest, AMessageBoxShowsTheTextUnderTheTitleWithOneButtonAndNoIcon)
{
    std::vector<forms::MessageBoxSeen> seen;
    forms::WatchMessageBoxes([&](const forms::MessageBoxSeen& box) { seen.push_back(box); });
    {
        const xtest::ModalDriver answer("the message box", "key Return");
        forms::MsgBox("おしまい");
    }
    // The watcher refers to the local list, so it is taken off before that list goes out of scope.
    forms::WatchMessageBoxes(nullptr);
    ASSERT_EQ(seen.size(), 1U) << "modal: it returns once the box has closed";
    EXPECT_EQ(seen[0].title, "Ruvelka");
    EXPECT_EQ(seen[0].text, "おしまい");
    EXPECT_EQ(seen[0].buttons, 1);
    EXPECT_FALSE(seen[0].icon);
}

TEST_F(FormsTest, ModalShowBlocksUntilUnloaded)
{
    auto& dialog = forms::Ref<TestForm<2>>();
    auto& other = forms::Ref<TestForm<3>>();
    bool unloadedInside = false;
    dialog.onMouseDown = [&](int) { forms::Unload(dialog); };
    other.EnsureLoaded();
    // 1500 twips put the form's corner at pixel 100, so the driver's click at (110, 110) lands on
    // it and runs the handler.
    dialog.Move(1500, 1500);
    dialog.SetBackColor(0);
    {
        const xtest::ModalDriver click("the modal form", "mousemove 110 110 click 1");
        dialog.Show(true);
        // Read straight after Show returns, and with IsLoaded, which does not load the form again
        // as reading its Caption would.
        unloadedInside = !dialog.IsLoaded();
    }
    // The form outlives the test: a later press on it must not unload it.
    dialog.onMouseDown = nullptr;
    EXPECT_TRUE(unloadedInside);
    dialog.onMouseDown = nullptr; // the form is another test's too
}

TEST_F(FormsTest, LabelLineAndTextOnAForm)
{
    struct AboutLike : TestForm<9> {
        forms::Label label { this, "Label1", { .left = 150, .top = 150, .width = 1200, .height = 285, .caption = "Ruvelka" } };
        forms::LineControl line { this, "Line1", { .x1 = 0, .y1 = 600, .x2 = 1500, .y2 = 600, .borderColor = 0x000000FF } };
    };
    auto& f = forms::Ref<AboutLike>();
    f.Move(3000, 3000);
    f.SetWidth(1500);
    f.SetHeight(900);
    f.SetBackColor(forms::RGB(255, 255, 255));
    f.SetCurrentX(150);
    f.SetCurrentY(690);
    // Printed before the form is shown: the drawing must be kept and appear with the window.
    f.Print("あいう");
    f.Show();
    Settle();
    const xtest::Shot shot = xtest::Grab(200, 200, 100, 60);
    int labelInk = 0, textInk = 0;
    // The label's 150 twips are pixel 10, and its 1200 by 285 are 80 by 19 pixels, the very area
    // counted here. The printed text starts at 690 twips, row 46, so the two counts cannot share
    // any ink.
    for (int y = 210; y < 229; ++y)
        for (int x = 210; x < 290; ++x)
            labelInk += shot.At(x, y) != 0xFFFFFF;
    for (int y = 246; y < 260; ++y)
        for (int x = 210; x < 260; ++x)
            textInk += shot.At(x, y) != 0xFFFFFF;
    EXPECT_GT(labelInk, 20);
    EXPECT_GT(textInk, 20);
    // The line control's 600 twips are row 40 of the form, row 240 of the screen, and it must
    // cross the full width.
    for (int x = 200; x < 300; ++x)
        ASSERT_EQ(shot.At(x, 240), 0xFF0000U) << "the line control, over the drawing: " << x;
}

// --- Ways the process ends ---------------------------------------------------------

TEST(FormsDeathTest, EndGivesItsStatus)
{
    // The empty pattern matches any error output, so only the exit status is tested.
    EXPECT_EXIT(forms::End(3), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(forms::End(), testing::ExitedWithCode(0), "");
}

TEST(FormsDeathTest, MissingControlArrayElementIsReportedAndEndsTheProcess)
{
    xtest::ReturnPresser answer;
    std::map<int, forms::Image*> none;
    // RunEvent is where an error thrown by an event ends up: it is reported under its number and
    // the process ends with status 1. A missing element is 340, and a plain std::out_of_range
    // becomes 9.
    EXPECT_EXIT(forms::RunEvent([&] { forms::Element(none, "pPicture", 3); }), testing::ExitedWithCode(1),
                "Run-time error '340'");
    EXPECT_EXIT(forms::RunEvent([] { throw std::out_of_range("x"); }), testing::ExitedWithCode(1),
                "Run-time error '9'");
}

struct SignalledStartup : forms::Form {
    SignalledStartup() : forms::Form({ .name = "Startup", .borderStyle = 0, .showInTaskbar = false }) {}
    // The signal comes while the startup form is still loading. Left to its default action,
    // SIGTERM would kill the process, and the test's exit status of 0 could not be met.
    void Load() override { std::raise(SIGTERM); }
    void QueryUnload(int&, forms::UnloadMode mode) override
    {
        // Written to the error output because that is what EXPECT_EXIT matches; the child's
        // variables cannot be read from the test.
        std::fprintf(stderr, "QueryUnload mode %d\n", static_cast<int>(mode));
    }
};

TEST(FormsDeathTest, SigtermIsAnUnloadRequestOnTheStartupForm)
{
    EXPECT_EXIT(forms::Run(0, nullptr, [] () -> forms::Form& { return forms::Ref<SignalledStartup>(); }),
                testing::ExitedWithCode(0), "QueryUnload mode 3");
}

} // namespace
