// The root window's children as the server stacks them, read once and then
// kept from the root's structure events, so that the topmost band can look
// at the stack as often as it likes without waiting for the server; or,
// while those events are not selected, read again at each look.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace forms::backend::x11 {

class RootStack {
public:
    struct Window {
        xcb_window_t id { XCB_WINDOW_NONE };
        bool viewable { false };
        bool overrideRedirect { false };
        std::int16_t x { 0 };
        std::int16_t y { 0 };
        // 0 x 0 while not known: a window put on the root by another
        // program's reparenting says only where it lies.
        std::uint16_t width { 0 };
        std::uint16_t height { 0 };
    };

    // Asks for the children without waiting for them. The root must already
    // send this client its structure events (SubstructureNotify), so that
    // every change after the answer is heard of.
    void Start(xcb_connection_t* c, xcb_window_t root);
    // Not kept, until Start again: the root sends no structure events.
    void ReadEachTime(xcb_window_t root);
    bool Kept() const { return m_kept; }
    // Bottom to top. The first call waits for the answer to Start.
    const std::vector<Window>& Windows(xcb_connection_t* c);
    // Whether `w` is a child of the root.
    bool OnRoot(xcb_connection_t* c, xcb_window_t w);
    // Every event the client reads, in order.
    void Handle(xcb_connection_t* c, const xcb_generic_event_t* event);

    // The stack as read; events of requests before `since` are already in it.
    void Reset(xcb_window_t root, std::vector<Window> bottomToTop, std::uint32_t since);
    void Apply(const xcb_generic_event_t* event);
    // What a restack of ours (the request `sequence`) does, known before its
    // events come back: a window of the band raised next may otherwise be
    // taken for one that came up over the band meanwhile. Laid over the
    // server's stack until an event of a later request comes: the events
    // before name their siblings as the server had them, without it.
    void PlaceBelow(xcb_window_t w, xcb_window_t sibling, std::uint32_t sequence);
    void PlaceOnTop(xcb_window_t w, std::uint32_t sequence);

private:
    std::vector<Window>::iterator Find(xcb_window_t w) { return Find(m_stack, w); }
    static std::vector<Window>::iterator Find(std::vector<Window>& stack, xcb_window_t w);
    // Takes the window out of the stack; a window the stack did not know is
    // made from what the event says.
    Window Take(xcb_window_t w) { return Take(m_stack, w); }
    static Window Take(std::vector<Window>& stack, xcb_window_t w);
    void Settle(xcb_connection_t* c);
    // Our restacks the server had not done by request `sequence` are all
    // that is left to lay over its stack.
    void Done(std::uint32_t sequence);
    // The server's stack with our restacks still on their way laid over it.
    const std::vector<Window>& Placed();

    struct Placement {
        xcb_window_t w;
        xcb_window_t sibling; // none: on top
        std::uint32_t sequence;
    };

    xcb_window_t m_root { XCB_WINDOW_NONE };
    std::optional<xcb_query_tree_cookie_t> m_asked;
    std::vector<Window> m_stack; // as the server's events say
    std::vector<Placement> m_placements;
    std::vector<Window> m_placed;
    std::uint32_t m_since { 0 };
    bool m_caughtUp { false }; // an event after `since` was seen: every later one is too
    bool m_kept { true };
};

} // namespace forms::backend::x11
