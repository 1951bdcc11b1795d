/*
 * Builds a hidden form whose popup menu opens the about box modally or ends the program.
 */
#include "game/frmMenu.h"

#include "game/frm_Version.h"
#include "rgn/mod_RGN_UserFunction.h"

frmMenu::frmMenu()
    : forms::Form({ .name = "frmMenu", .caption = "Form1", .borderStyle = 2, .showInTaskbar = false,
                    .left = 5490, .top = 9570, .width = 1620, .height = 75, .visible = false })
    , mpop(this, "mpop", "mpop")
    , mver(this, "mver", forms::Translated("バージョン情報"), &mpop)
    , sep001(this, "sep001", "-", &mpop)
    , mend(this, "mend", forms::Translated("終了"), &mpop)
{
    mver.Click = [] { forms::Ref<frm_Version>().Show(true); };
    mend.Click = [this] {
        forms::Unload(*this); // its QueryUnload ends the program
        forms::End(0);
    };
}

// Neither argument is used: whatever the reason for the unload, it is not cancelled and the
// program ends with it.
void frmMenu::QueryUnload(int&, forms::UnloadMode)
{
    mod_RGN_UserFunction::UnloadFormsExcept(Name());
    forms::End(0);
}
