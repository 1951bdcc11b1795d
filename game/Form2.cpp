#include "game/Form2.h"

#include "game/frmMenu.h"

Form2::Form2()
    : forms::Form({ .name = "Form2", .caption = "Form2", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 4680, .height = 1755, .visible = false })
{
}

void Form2::MouseDown(int button, int, float, float)
{
    // The region holds only parked cars: this is a press on one of them.
    if (button == forms::vbRightButton)
        PopupMenu(forms::Ref<frmMenu>().mpop);
}
