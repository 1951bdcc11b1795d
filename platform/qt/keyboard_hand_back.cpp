// The keyboard's hand-back (platform/x11/keyboard_hand_back.h) for the
// process, told which windows are the band's by the toolkit's forms.
#include "platform/qt/x11.h"
#include "platform/qt/x11_util.h"
#include "platform/x11/keyboard_hand_back.h"

namespace forms::backend::x11 {

namespace {

KeyboardHandBack& HandBack()
{
    static KeyboardHandBack handBack;
    return handBack;
}

bool BandWindowHolding(xcb_connection_t* c, xcb_window_t focus)
{
    if (const QWidget* form = OurForm(focus))
        return InBand(*form);
    // Inside a window: the band's have no windows of their own inside.
    if (OnRoot(focus))
        return false;
    return InBand(TopLevel(c, focus));
}

} // namespace

void ActivateWindow(std::uint32_t xid, bool inBand, bool managerActivates)
{
    if (xcb_connection_t* c = Connection())
        HandBack().Activate(c, xid, inBand, managerActivates,
                            [c](xcb_window_t focus) { return BandWindowHolding(c, focus); });
}

void HandBackKeyboard(std::uint32_t xid) { HandBack().Going(Connection(), xid); }

} // namespace forms::backend::x11
