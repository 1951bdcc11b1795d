// The kept stack against the server's own, on a real X server (and under a
// manager, which frames, moves and restacks on its own): another client
// makes, maps, moves, restacks, reparents and destroys windows at random
// while a band window of the watcher's own is raised without waiting for its
// news, and after every few steps the stack kept from the events must be
// the tree the server gives.
#include "platform/x11/root_stack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using forms::backend::x11::RootStack;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

Connection Connect()
{
    Connection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
        return nullptr;
    return c;
}

xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

void Sync(xcb_connection_t* c)
{
    Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// What the server says, in the words of the kept stack.
std::vector<RootStack::Window> ServerStack(xcb_connection_t* c)
{
    std::vector<RootStack::Window> stack;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, RootOf(c)), nullptr));
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr));
        if (!a || !g)
            continue; // gone as we asked: the next comparison has it
        stack.push_back(RootStack::Window { kids[i], a->map_state == XCB_MAP_STATE_VIEWABLE, a->override_redirect != 0,
                                            g->x, g->y, g->width, g->height });
    }
    return stack;
}

std::string Describe(const std::vector<RootStack::Window>& stack, bool sizes)
{
    std::ostringstream s;
    for (const RootStack::Window& w : stack) {
        // Whether a hidden window is override-redirect is only heard of when it shows.
        s << std::hex << w.id << std::dec << (w.viewable ? "+" : "-") << (w.viewable && w.overrideRedirect ? "o" : "");
        if (sizes && w.width != 0)
            s << "@" << w.x << "," << w.y << ":" << w.width << "x" << w.height;
        s << " ";
    }
    return s.str();
}

// What the kept stack may not know: the size of a window another client put
// on the root by reparenting, until it is configured. Those are taken as the
// server says.
std::vector<RootStack::Window> AsKnown(std::vector<RootStack::Window> server, const std::vector<RootStack::Window>& kept)
{
    for (RootStack::Window& w : server)
        for (const RootStack::Window& k : kept)
            if (k.id == w.id && k.width == 0 && k.height == 0) {
                w.width = 0;
                w.height = 0;
            }
    return server;
}

class Player {
public:
    explicit Player(xcb_connection_t* c, unsigned seed) : m_c(c), m_root(RootOf(c)), m_random(seed) {}

    void Step()
    {
        Forget();
        const int what = Pick(0, m_windows.empty() ? 0 : 11);
        if (what == 0 || m_windows.size() < 3) {
            Make();
            return;
        }
        const xcb_window_t w = Any();
        switch (what) {
        case 1: xcb_map_window(m_c, w); break;
        case 2: xcb_unmap_window(m_c, w); break;
        case 3: Stack(w, XCB_STACK_MODE_ABOVE); break;
        case 4: Stack(w, XCB_STACK_MODE_BELOW); break;
        case 5: StackBeside(w); break;
        case 6: {
            const std::uint32_t geometry[] = { static_cast<std::uint32_t>(Pick(0, 1200)), static_cast<std::uint32_t>(Pick(0, 700)),
                                               static_cast<std::uint32_t>(Pick(1, 400)), static_cast<std::uint32_t>(Pick(1, 300)) };
            xcb_configure_window(m_c, w,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                 geometry);
            break;
        }
        case 7:
            xcb_circulate_window(m_c, Pick(0, 1) ? XCB_CIRCULATE_RAISE_LOWEST : XCB_CIRCULATE_LOWER_HIGHEST, m_root);
            break;
        case 8: {
            // Into another of ours and, later, back onto the root.
            const xcb_window_t parent = Any();
            if (parent != w && !Inside(parent)) {
                xcb_reparent_window(m_c, w, parent, 2, 2);
                m_inside.push_back(w);
            }
            break;
        }
        case 9:
            if (!m_inside.empty()) {
                const std::size_t i = static_cast<std::size_t>(Pick(0, static_cast<int>(m_inside.size()) - 1));
                xcb_reparent_window(m_c, m_inside[i], m_root, static_cast<std::int16_t>(Pick(0, 600)), 10);
                m_inside.erase(m_inside.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        case 10: {
            // Only heard of with the next map, so changed the way toolkits do: hidden.
            const std::uint32_t value = static_cast<std::uint32_t>(Pick(0, 1));
            xcb_unmap_window(m_c, w);
            xcb_change_window_attributes(m_c, w, XCB_CW_OVERRIDE_REDIRECT, &value);
            xcb_map_window(m_c, w);
            break;
        }
        default:
            Destroy(w);
            break;
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    xcb_window_t Any() { return m_windows[static_cast<std::size_t>(Pick(0, static_cast<int>(m_windows.size()) - 1))]; }
    bool Inside(xcb_window_t w) const { return std::find(m_inside.begin(), m_inside.end(), w) != m_inside.end(); }

    void Make()
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        const std::uint32_t values[] = { static_cast<std::uint32_t>(Pick(0, 1)) };
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, static_cast<std::int16_t>(Pick(0, 1000)),
                          static_cast<std::int16_t>(Pick(0, 600)), static_cast<std::uint16_t>(Pick(1, 300)),
                          static_cast<std::uint16_t>(Pick(1, 200)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        if (Pick(0, 1))
            xcb_map_window(m_c, w);
        m_windows.push_back(w);
    }

    void Destroy(xcb_window_t w)
    {
        xcb_destroy_window(m_c, w);
        // Its children go with it.
        Sync(m_c);
        Forget();
    }

    // Drops windows that are gone (with a parent of theirs).
    void Forget()
    {
        std::vector<xcb_window_t> live;
        for (xcb_window_t w : m_windows) {
            Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr));
            if (g)
                live.push_back(w);
        }
        m_windows = live;
        std::erase_if(m_inside, [&](xcb_window_t w) { return std::find(live.begin(), live.end(), w) == live.end(); });
    }

    void Stack(xcb_window_t w, std::uint32_t mode) { xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_STACK_MODE, &mode); }

    void StackBeside(xcb_window_t w)
    {
        const xcb_window_t sibling = Any();
        if (sibling == w || Inside(sibling) || Inside(w))
            return;
        const std::uint32_t values[] = { sibling, Pick(0, 1) ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW };
        xcb_configure_window(m_c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    std::mt19937 m_random;
    std::vector<xcb_window_t> m_windows;
    std::vector<xcb_window_t> m_inside;
};

class RootStackOnTheServer : public testing::TestWithParam<unsigned> {};

TEST_P(RootStackOnTheServer, IsTheServersStackAfterEveryFewSteps)
{
    Connection watcher = Connect();
    Connection other = Connect();
    ASSERT_TRUE(watcher && other) << "no X display";
    xcb_connection_t* w = watcher.get();
    xcb_connection_t* p = other.get();
    const xcb_window_t root = RootOf(w);
    Player player(p, GetParam());
    for (int i = 0; i < 8; ++i)
        player.Step();
    Sync(p);

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(w, root, XCB_CW_EVENT_MASK, &mask);
    Sync(w);
    // Changes whose events come in before the stack is read, and are in it already.
    for (int i = 0; i < 8; ++i)
        player.Step();
    Sync(p);
    RootStack kept;
    kept.Start(w, root);

    // The watcher's own band window, raised as the game raises its band.
    const xcb_window_t band = xcb_generate_id(w);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(w, XCB_COPY_FROM_PARENT, band, root, 200, 760, 15, 11, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_map_window(w, band);
    std::mt19937 random(GetParam() + 1000);
    for (int round = 0; round < 60; ++round) {
        const int steps = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < steps; ++i) {
            player.Step();
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
                Sync(p);
                // Raised without its news read first, as the band does.
                const std::uint32_t above = XCB_STACK_MODE_ABOVE;
                kept.PlaceOnTop(band, xcb_configure_window(w, band, XCB_CONFIG_WINDOW_STACK_MODE, &above).sequence);
            }
        }
        Sync(p);
        // A manager answers the other's steps in its own time: compared once
        // no event came in while the server's stack was read.
        std::vector<RootStack::Window> server;
        for (bool quiet = false; !quiet;) {
            Sync(w); // every event of what the server did so far is in before this answer
            while (xcb_generic_event_t* event = xcb_poll_for_event(w)) {
                kept.Handle(w, event);
                std::free(event);
            }
            server = ServerStack(w);
            Sync(w);
            xcb_generic_event_t* event = xcb_poll_for_event(w);
            quiet = event == nullptr;
            if (event) {
                kept.Handle(w, event);
                std::free(event);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        const std::vector<RootStack::Window>& mine = kept.Windows(w);
        const std::vector<RootStack::Window> theirs = AsKnown(server, mine);
        ASSERT_EQ(Describe(mine, false), Describe(theirs, false)) << "after round " << round;
        ASSERT_EQ(Describe(mine, true), Describe(theirs, true)) << "after round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RootStackOnTheServer, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
