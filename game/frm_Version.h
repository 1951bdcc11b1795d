// The about box: title, version, an etched rule and the maker's line, with an OK button.
#pragma once

#include "platform/forms.h"

#include <map>
#include <optional>

class frm_Version final : public forms::Form {
public:
    frm_Version();

    forms::CommandButton& Command1() { return *m_command1; }
    forms::Label& Label1() { return *m_label1; }
    forms::Label& Label3() { return *m_label3; }
    forms::Image& Image1() { return *m_image1; }
    forms::Label& Label2(int index) { EnsureLoaded(); return forms::Element(m_label2, "Label2", index); }
    forms::LineControl& Line1(int index) { EnsureLoaded(); return forms::Element(m_line1, "Line1", index); }

    void Load() override;

private:
    // Made in the constructor, in the stacking order stated there.
    std::optional<forms::CommandButton> m_command1;
    std::optional<forms::Label> m_label3;
    std::optional<forms::Label> m_label2_1;
    std::optional<forms::LineControl> m_line1_2;
    std::optional<forms::LineControl> m_line1_3;
    std::optional<forms::LineControl> m_line1_4;
    std::optional<forms::Label> m_label1;
    std::optional<forms::Image> m_image1;

    std::map<int, forms::Label*> m_label2;
    std::map<int, forms::LineControl*> m_line1;
};
