/*
 * Sets up a borderless window that starts hidden, without a taskbar button.
 */
#include "game/Form3.h"

Form3::Form3()
    : forms::Form({ .name = "Form3", .caption = "Form3", .borderStyle = 0, .showInTaskbar = false,
                    .startUpPosition = 3, .width = 3000, .height = 915, .visible = false })
{
}
