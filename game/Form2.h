// The parking lane: one screen-wide window whose region is the parked cars.
#pragma once

#include "platform/forms.h"

class Form2 final : public forms::Form {
public:
    Form2();
    void MouseDown(int button, int shift, float x, float y) override;
};
