// The live window of a form or picture box, from load to unload: the
// system's window, its handles, and the events it passes to its form. The
// form or picture box owns it; it owns the system's window.
#pragma once

#include "platform/backend.h"
#include "platform/core/handles.h"
#include "platform/core/screen_wait.h"
#include "platform/forms.h"

#include <memory>

namespace forms::detail {

class LiveWindow;
// The one handle table of the process.
using HandleTable = Handles<backend::Region, backend::RegionDeleter, LiveWindow>;
HandleTable& Table();

class LiveWindow final : public backend::WindowEvents {
public:
    // A form's window.
    LiveWindow(Form& form, const backend::WindowDesign& design);
    // A picture box's, in its form's window.
    LiveWindow(PictureBox& box, LiveWindow& form, const backend::Rect& where);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    DrawingWindow& Owner() const { return m_owner; }
    Form* OwnerForm() const { return m_form; } // null for a picture box
    backend::Window& Native() const { return *m_native; }
    backend::Surface& Drawing() const { return m_native->Drawing(); }
    win32::HWND Hwnd() const { return m_handles.hwnd; }
    win32::HDC Hdc() const { return m_handles.hdc; }

    // backend::WindowEvents
    void Pressed(int button, int shift, float x, float y) override;
    void CloseRequested() override;
    void Shown() override;

    core::ScreenWatch& Screen() { return m_screen; }

private:
    DrawingWindow& m_owner;
    Form* m_form;
    core::ScreenWatch m_screen; // before the system's window, which may tell of a show as it is made
    std::unique_ptr<backend::Window> m_native;
    HandleTable::WindowHandles m_handles;
};

} // namespace forms::detail
