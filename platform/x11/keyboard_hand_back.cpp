#include "platform/x11/keyboard_hand_back.h"
#include "platform/x11/manager_hints.h"
#include "platform/x11/xcb_util.h"

namespace forms::backend::x11 {

namespace {

void GiveFocus(xcb_connection_t* c, xcb_window_t to, std::uint8_t revertTo)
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

} // namespace

void KeyboardHandBack::Activate(xcb_connection_t* c, xcb_window_t target, bool inBand, bool managerActivates,
                                const BandHolds& bandHolds)
{
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const xcb_window_t had = focus ? focus->focus : XCB_NONE;
    const bool fromBand = had > XCB_INPUT_FOCUS_POINTER_ROOT && bandHolds(had);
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
        AskActivate(c, target);
        // The manager never saw the band take the keyboard, so it may think
        // the window has it already.
        if (fromBand)
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

void KeyboardHandBack::Going(xcb_connection_t* c, xcb_window_t id)
{
    if (!m_handBack || m_handBack->from != id || id == 0)
        return;
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Only if the keyboard is still here: the user may have moved it on.
    if (focus && (focus->focus == id || TopLevel(c, focus->focus) == id))
        GiveFocus(c, m_handBack->to, m_handBack->revertTo);
    m_handBack.reset();
}

} // namespace forms::backend::x11
