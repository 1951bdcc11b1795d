// Hosts the talk balloon while one is up; the balloon procedure does the rest.
#pragma once

#include "platform/forms.h"

class Form3 final : public forms::Form {
public:
    Form3();
};
