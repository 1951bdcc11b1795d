// The keyboard and the topmost band: a window of the band that takes the
// focus hands it back, when it goes, to the window that had it before. The
// band's windows have no manager to do it for them.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"

#include <optional>

namespace forms::backend::x11 {

namespace {

class KeyboardHandBack {
public:
    static KeyboardHandBack& Instance()
    {
        static KeyboardHandBack handBack;
        return handBack;
    }

    // A window of the band takes the keyboard itself; any other gets it
    // through the manager (or directly, with none).
    void Activate(xcb_window_t target, bool inBand, bool managerActivates)
    {
        xcb_connection_t* c = Connection();
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        const xcb_window_t had = focus ? focus->focus : XCB_NONE;
        const bool fromBand = had > XCB_INPUT_FOCUS_POINTER_ROOT && BandWindowHolding(c, had);
        if (inBand) {
            // Taken again from a window of the band: keep what it goes back to.
            if (!fromBand)
                m_handBack = HandBack { target, had, focus ? focus->revert_to : std::uint8_t(XCB_INPUT_FOCUS_PARENT) };
            else
                m_handBack->from = target;
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
            xcb_flush(c);
            return;
        }
        m_handBack.reset();
        if (managerActivates) {
            // 2: from a pager, the request of a user's choice.
            AskManager(c, target, Atom(c, "_NET_ACTIVE_WINDOW"), { 2, XCB_CURRENT_TIME });
            // The manager never saw the band take the keyboard, so it may think
            // the window has it already.
            if (fromBand)
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        } else {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
        }
        xcb_flush(c);
    }

    void Going(xcb_window_t id)
    {
        if (!m_handBack || m_handBack->from != id || id == 0)
            return;
        xcb_connection_t* c = Connection();
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Only if the keyboard is still here: the user may have moved it on.
        if (focus && (focus->focus == id || TopLevel(c, focus->focus) == id))
            GiveFocus(c, m_handBack->to, m_handBack->revertTo);
        m_handBack.reset();
    }

private:
    struct HandBack {
        xcb_window_t from;     // the window of ours that took the keyboard
        xcb_window_t to;       // the focus it had before (a window, PointerRoot or None)
        std::uint8_t revertTo;
    };

    static bool BandWindowHolding(xcb_connection_t* c, xcb_window_t focus)
    {
        if (const QWidget* form = OurForm(focus))
            return InBand(*form);
        // Inside a window: the band's have no windows of their own inside.
        if (OnRoot(focus))
            return false;
        return InBand(TopLevel(c, focus));
    }

    static void GiveFocus(xcb_connection_t* c, xcb_window_t to, std::uint8_t revertTo)
    {
        if (to > XCB_INPUT_FOCUS_POINTER_ROOT) {
            Reply<xcb_get_window_attributes_reply_t> attrs(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, to), nullptr));
            // Gone or hidden meanwhile: the keyboard follows the pointer instead.
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE) {
                to = XCB_INPUT_FOCUS_POINTER_ROOT;
                revertTo = XCB_INPUT_FOCUS_POINTER_ROOT;
            }
        }
        xcb_set_input_focus(c, revertTo, to, XCB_CURRENT_TIME);
        xcb_flush(c);
    }

    std::optional<HandBack> m_handBack;
};

} // namespace

void ActivateWindow(std::uint32_t xid, bool inBand, bool managerActivates)
{
    if (Connection())
        KeyboardHandBack::Instance().Activate(xid, inBand, managerActivates);
}

void HandBackKeyboard(std::uint32_t xid) { KeyboardHandBack::Instance().Going(xid); }

} // namespace forms::backend::x11
