/*
 * Embeds the car's XPM data in the program and hands its picture out through an indexed accessor
 * that loads the form before looking the index up.
 */
#include "rgn/frm_RGN_Picture.h"

namespace {
#include "assets/car.xpm"
} // namespace

frm_RGN_Picture::frm_RGN_Picture()
    : forms::Form({ .name = "frm_RGN_Picture", .caption = "frm_RGN_Picture", .borderStyle = 0,
                    .showInTaskbar = false, .visible = false })
    , m_pPicture0(this, "pPicture", { .left = 0, .top = 0, .width = 255, .height = 165,
                                      .picture = forms::Picture::FromXpm(car_xpm) }, 0)
{
}

forms::Image& frm_RGN_Picture::pPicture(int index)
{
    EnsureLoaded();
    return forms::Element(m_pPicture, "pPicture", index);
}
