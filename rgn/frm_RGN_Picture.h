// The picture store: a form that is never shown, holding the picture of each
// user shape in the shape's own pixel coordinates.
#pragma once

#include "platform/forms.h"

#include <map>

class frm_RGN_Picture final : public forms::Form {
public:
    frm_RGN_Picture();

    // Element N holds the picture of user shape N; only 0, the car, exists.
    forms::Image& pPicture(int index);

private:
    forms::Image m_pPicture0;
    std::map<int, forms::Image*> m_pPicture { { 0, &m_pPicture0 } };
};
