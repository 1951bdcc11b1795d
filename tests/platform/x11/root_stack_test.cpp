#include "platform/x11/root_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using forms::backend::x11::RootStack;

constexpr xcb_window_t Root = 1;
constexpr std::uint32_t Since = 100; // the sequence of the request that read the stack

// Events as the server sends them for the root's children (SubstructureNotify).
struct Event {
    xcb_generic_event_t raw[2] {}; // room for the longest, full sequence included
    const xcb_generic_event_t* get() const { return raw; }
};

template <typename T>
Event Make(std::uint8_t type, std::uint32_t sequence, T body)
{
    static_assert(sizeof(T) <= 32);
    body.response_type = type;
    body.sequence = static_cast<std::uint16_t>(sequence);
    Event e;
    std::memcpy(e.raw, &body, sizeof body);
    e.raw[0].full_sequence = sequence;
    return e;
}

Event Created(xcb_window_t w, bool overrideRedirect = false, std::uint32_t seq = Since)
{
    xcb_create_notify_event_t e {};
    e.parent = Root;
    e.window = w;
    e.width = 10;
    e.height = 10;
    e.override_redirect = overrideRedirect;
    return Make(XCB_CREATE_NOTIFY, seq, e);
}
// The events that name only the window and the one they are reported on.
template <typename T>
Event About(std::uint8_t type, xcb_window_t w, std::uint32_t seq, xcb_window_t on = Root)
{
    T e {};
    e.event = on;
    e.window = w;
    return Make(type, seq, e);
}
Event Destroyed(xcb_window_t w, std::uint32_t seq = Since) { return About<xcb_destroy_notify_event_t>(XCB_DESTROY_NOTIFY, w, seq); }
Event Mapped(xcb_window_t w, std::uint32_t seq = Since, xcb_window_t on = Root)
{
    return About<xcb_map_notify_event_t>(XCB_MAP_NOTIFY, w, seq, on);
}
Event Unmapped(xcb_window_t w, std::uint32_t seq = Since) { return About<xcb_unmap_notify_event_t>(XCB_UNMAP_NOTIFY, w, seq); }
Event Configured(xcb_window_t w, xcb_window_t above, std::uint32_t seq = Since, std::int16_t x = 0,
                 std::uint16_t width = 10, bool overrideRedirect = false)
{
    xcb_configure_notify_event_t e {};
    e.event = Root;
    e.window = w;
    e.above_sibling = above;
    e.x = x;
    e.width = width;
    e.height = 10;
    e.override_redirect = overrideRedirect;
    return Make(XCB_CONFIGURE_NOTIFY, seq, e);
}
Event Reparented(xcb_window_t w, xcb_window_t parent, std::uint32_t seq = Since)
{
    xcb_reparent_notify_event_t e {};
    e.event = Root;
    e.window = w;
    e.parent = parent;
    return Make(XCB_REPARENT_NOTIFY, seq, e);
}
Event Circulated(xcb_window_t w, std::uint8_t place, std::uint32_t seq = Since)
{
    xcb_circulate_notify_event_t e {};
    e.event = Root;
    e.window = w;
    e.place = place;
    return Make(XCB_CIRCULATE_NOTIFY, seq, e);
}

// The stack bottom to top as letters: 'a' is window 10, 'b' 11 and so on;
// a capital is a viewable window.
std::string Letters(const std::vector<RootStack::Window>& stack)
{
    std::string s;
    for (const RootStack::Window& w : stack) {
        const char letter = static_cast<char>('a' + (w.id - 10));
        s += w.viewable ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    return s;
}

RootStack From(const std::string& letters)
{
    std::vector<RootStack::Window> windows;
    for (char l : letters) {
        const bool viewable = l >= 'A' && l <= 'Z';
        windows.push_back(RootStack::Window { static_cast<xcb_window_t>((viewable ? l - 'A' : l - 'a') + 10), viewable });
    }
    RootStack stack;
    stack.Reset(Root, windows, Since);
    return stack;
}

constexpr xcb_window_t a = 10, b = 11, c = 12, d = 13, e = 14;

struct StackCase {
    const char* name;
    const char* before;
    std::vector<Event> events;
    const char* after;
};

class RootStackTest : public testing::TestWithParam<StackCase> {};

TEST_P(RootStackTest, FollowsTheServer)
{
    RootStack stack = From(GetParam().before);
    for (const Event& event : GetParam().events)
        stack.Apply(event.get());
    EXPECT_EQ(Letters(stack.Windows(nullptr)), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RootStackTest,
    testing::Values(
        StackCase { "NewWindowsGoOnTopUnmapped", "AB", { Created(c), Created(d) }, "ABcd" },
        StackCase { "MapAndUnmap", "abC", { Mapped(a), Unmapped(c) }, "Abc" },
        StackCase { "AMapReportedOnTheWindowItselfIsTheSameMapOnce", "ab", { Mapped(a, Since, a) }, "ab" },
        StackCase { "RaisedAboveASibling", "ABCD", { Configured(a, c) }, "BCAD" },
        StackCase { "LoweredToTheBottom", "ABCD", { Configured(d, XCB_WINDOW_NONE) }, "DABC" },
        StackCase { "RaisedToTheTop", "ABCD", { Configured(b, d) }, "ACDB" },
        StackCase { "Destroyed", "ABC", { Destroyed(b) }, "AC" },
        StackCase { "FramedByAManagerLeavesTheRoot", "AB", { Reparented(b, 99) }, "A" },
        StackCase { "BackOnTheRootGoesOnTopAndMapsAgain", "AB", { Reparented(e, Root), Mapped(e) }, "ABE" },
        StackCase { "CirculatedUpAndDown", "ABC", { Circulated(a, XCB_PLACE_ON_TOP), Circulated(c, XCB_PLACE_ON_BOTTOM) }, "CBA" },
        // What happened before the stack was read is in it already.
        StackCase { "OlderEventsAreInTheReadingAlready", "BA",
                    { Created(a, false, Since - 2), Configured(a, b, Since - 1), Created(c, false, Since) }, "BAc" },
        StackCase { "AWindowGoneBeforeItsAnswerStaysASiblingUntilItsDestroy", "Ab",
                    { Configured(a, b), Destroyed(b) }, "A" },
        StackCase { "ASequenceThatWrapsIsStillLater", "A", { Created(b, false, Since + 0x80000000u - 1) }, "Ab" }),
    [](const testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST(RootStack, KeepsWhereAndHowBigFromTheEvents)
{
    RootStack stack = From("A");
    stack.Apply(Created(b, true).get());
    stack.Apply(Configured(b, a, Since, 40, 1280, true).get());
    const RootStack::Window& w = stack.Windows(nullptr).back();
    EXPECT_EQ(w.id, b);
    EXPECT_TRUE(w.overrideRedirect);
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.width, 1280);
}

// The band's restack is in the stack at once, and its own events coming back
// later, after another program's, leave the same stack.
TEST(RootStack, OurRestackIsKnownBeforeItsEventsComeBack)
{
    RootStack stack = From("ABC");
    stack.PlaceOnTop(a, Since + 1);
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "BCA");
    stack.PlaceBelow(b, c, Since + 2); // already there
    stack.PlaceBelow(d, c, Since + 3); // made just now: its news is still on the way
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "BdCA");
    for (const Event& event : { Created(d), Configured(c, a) })
        stack.Apply(event.get());
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "BdCA");
    for (const Event& event : { Configured(a, d, Since + 1), Configured(b, XCB_WINDOW_NONE, Since + 2), Configured(d, b, Since + 3) })
        stack.Apply(event.get());
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "BdCA");
}

// Another program's restack that names the band as its sibling, sent
// before the band's raise came to the server: it is above the band as the
// server had it then, not as the band's raise already has it here.
TEST(RootStack, ARestackAboveTheBandBeforeItsRaiseIsBelowTheRaisedBand)
{
    RootStack stack = From("CAB");
    stack.PlaceOnTop(a, Since + 5);
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "CBA");
    stack.Apply(Configured(c, a, Since + 4).get());
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "CBA") << "the raise still on its way";
    stack.Apply(Configured(a, b, Since + 5).get());
    EXPECT_EQ(Letters(stack.Windows(nullptr)), "CBA");
}

} // namespace
