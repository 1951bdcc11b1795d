// Never shown: it holds the popup menu of the car and the lane.
#pragma once

#include "platform/forms.h"

class frmMenu final : public forms::Form {
public:
    frmMenu();
    forms::Menu mpop;
    forms::Menu mver;
    forms::Menu sep001;
    forms::Menu mend;

    void QueryUnload(int& cancel, forms::UnloadMode mode) override;
};
