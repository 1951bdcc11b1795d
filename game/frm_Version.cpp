#include "game/frm_Version.h"

#include "common/texts.h"
#include "game/program_icon.h"

frm_Version::frm_Version()
    : forms::Form({ .name = "frm_Version", .caption = forms::Translated("バージョン情報"), .borderStyle = 3, .showInTaskbar = false,
                    .startUpPosition = 2, .left = 705, .top = 9885, .width = 3945, .height = 1125,
                    .visible = false, .icon = game::ProgramIcon() })
{
    // The stacking order: the forms layer stacks the controls in the order they
    // are made, so this list is it, whatever order the members are declared in.
    m_command1.emplace(this, "Command1", forms::CommandButton::Design {
        .left = 3075, .top = 120, .width = 795, .height = 345, .caption = "OK", .isDefault = true });
    m_label3.emplace(this, "Label3", forms::Label::Design {
        .left = 840, .top = 240, .width = 2175, .height = 285, .caption = "Ruvelka",
        .font = forms::Font { "ＭＳ Ｐ明朝", 11.25F, true, 128 } });
    m_label2_1.emplace(this, "Label2", forms::Label::Design {
        .left = 1515, .top = 525, .width = 1515, .height = 285, .caption = texts::Fill(forms::Translated("Version %s"), RUVELKA_VERSION),
        .font = forms::Font { "Times New Roman", 9.75F, true, 0 } }, 1);
    // The etched rule, clipped by the window: white, the default line colour two pixels wide, white.
    m_line1_2.emplace(this, "Line1", forms::LineControl::Design {
        .x1 = -135, .y1 = 870, .x2 = 10330, .y2 = 870, .borderColor = 0x00FFFFFF, .borderWidth = 1 }, 2);
    m_line1_3.emplace(this, "Line1", forms::LineControl::Design {
        .x1 = -45, .y1 = 885, .x2 = 10330, .y2 = 885, .borderWidth = 2 }, 3);
    m_line1_4.emplace(this, "Line1", forms::LineControl::Design {
        .x1 = -60, .y1 = 870, .x2 = 10330, .y2 = 870, .borderColor = 0x00FFFFFF, .borderWidth = 1 }, 4);
    m_label1.emplace(this, "Label1", forms::Label::Design {
        .left = 780, .top = 930, .width = 2775, .height = 225, .caption = forms::Translated("Made by the Ruvelka developers") });
    m_image1.emplace(this, "Image1", forms::Image::Design {
        .left = 180, .top = 240, .width = 480, .height = 480, .picture = game::ProgramIcon() });

    m_label2 = { { 1, &*m_label2_1 } };
    m_line1 = { { 2, &*m_line1_2 }, { 3, &*m_line1_3 }, { 4, &*m_line1_4 } };
    m_command1->Click = [this] { forms::Unload(*this); };
}

void frm_Version::Load()
{
    // Above the car and the lane, which are topmost too; the modal show shows it.
    win32::SetWindowPos(hWnd(), win32::HWND_TOPMOST, 0, 0, 0, 0, win32::SWP_NOMOVE | win32::SWP_NOSIZE);
}
