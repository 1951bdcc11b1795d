#include "platform/core/live_window.h"

#include "platform/core/dialog_rules.h"
#include "platform/core/state.h"

namespace forms::detail {

HandleTable& Table()
{
    // Never destroyed: windows may still name handles while the process ends.
    static auto* table = new HandleTable;
    return *table;
}

LiveWindow::LiveWindow(Form& form, const backend::WindowDesign& design)
    : m_owner(form), m_form(&form), m_native(backend::CreateForm(design, *this)), m_handles(Table().AddWindow(*this))
{
}

LiveWindow::LiveWindow(PictureBox& box, LiveWindow& form, const backend::Rect& where)
    : m_owner(box),
      m_form(nullptr),
      m_native(backend::CreateChild(form.Native(), where, box.m_drawing.backColor, *this)),
      m_handles(Table().AddWindow(*this))
{
}

LiveWindow::~LiveWindow()
{
    core::Dialogs().Down(*m_native);
    Table().RemoveWindow(m_handles.hwnd);
    m_native.reset();
}

void LiveWindow::Pressed(int button, int shift, float x, float y)
{
    Form* form = m_form;
    if (!form)
        return; // the backend hands a picture box's presses to its form
    const float tpp = Current().twipsPerPixel;
    RunEvent([&] { form->MouseDown(button, shift, x * tpp, y * tpp); });
}

void LiveWindow::CloseRequested()
{
    // The form decides in QueryUnload; the window goes only through Unload.
    if (m_form)
        RequestUnload(*m_form, UnloadMode::FormControlMenu);
}

void LiveWindow::Shown() { m_screen.Shown(core::ScreenClock::now()); }

} // namespace forms::detail
