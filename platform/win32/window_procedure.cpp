// What the system tells our windows (system_window.h): paints, sizes,
// presses and clicks, the cursor, close requests and minimises, each passed
// to the part of the window, to the layer's events or to the dialog rules. The layer may destroy the
// window inside any call to it, so nothing of the window is touched after.
#include "platform/win32/come_back.h"
#include "platform/win32/move_loop.h"
#include "platform/win32/system_window.h"
#include "platform/win32/units.h"

namespace forms::backend {

::LRESULT CALLBACK SystemWindow::Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<::CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<::LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SystemWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Until the constructor has it all, the system's defaults.
    if (!self || self->m_native != hwnd || !self->m_surface)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

::LRESULT SystemWindow::Handle(::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    if (::LRESULT result = 0;
        !IsChild() && MeetMinimise(m_native, message, wParam, lParam, { m_kind, m_inTaskbar, m_modalRunning != nullptr }, result))
        return result;
    switch (message) {
    case WM_PAINT:
        m_overlay.Paint(m_native, *m_surface, NativeOrigin());
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        m_surface->Resize(ClientSize());
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const ::WINDOWPOS*>(lParam);
        if (!IsChild() && (pos->flags & win32::SWP_SHOWWINDOW))
            AwaitDisplay();
        // Moved by the system (a move loop): the window the layer sees moves with it.
        if (m_cut && !(pos->flags & win32::SWP_NOMOVE)) {
            m_whole.x = FloorDiv(pos->x, Factor()) - m_cut->x;
            m_whole.y = FloorDiv(pos->y, Factor()) - m_cut->y;
        }
        break;
    }
    case WM_LBUTTONDOWN: Press(vbLeftButton, wParam, lParam); return 0;
    case WM_RBUTTONDOWN: Press(vbRightButton, wParam, lParam); return 0;
    case WM_MBUTTONDOWN: Press(vbMiddleButton, wParam, lParam); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            for (::HWND h = m_native; h; h = ::GetParent(h))
                if (SystemWindow* w = Of(h); w && w->m_cursor) {
                    ::SetCursor(w->m_cursor);
                    return win32::TRUE;
                }
        }
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && m_buttons.Clicked(reinterpret_cast<::HWND>(lParam)))
            return 0;
        break;
    case WM_CLOSE:
        // The layer decides; the window goes only when the layer destroys it.
        if (!IsChild())
            m_events.CloseRequested();
        return 0;
    case WM_NCDESTROY:
        m_alive = false; // a child goes with its parent
        break;
    default:
        break;
    }
    return ::DefWindowProcW(m_native, message, wParam, lParam);
}

void SystemWindow::Press(int button, ::WPARAM keys, ::LPARAM position)
{
    // A press on a picture box is its form's, at the form's coordinates.
    const Point origin = NativeOrigin();
    ::POINT at { GET_X_LPARAM(position) + ToDevice(origin.x), GET_Y_LPARAM(position) + ToDevice(origin.y) };
    SystemWindow* target = this;
    if (IsChild()) {
        ::HWND parent = ::GetParent(m_native);
        ::MapWindowPoints(m_native, parent, &at, 1);
        target = Of(parent);
    }
    if (!target)
        return;
    int shift = 0;
    if (keys & MK_SHIFT) shift |= 1;
    if (keys & MK_CONTROL) shift |= 2;
    if (::GetKeyState(VK_MENU) < 0) shift |= 4;
    const float f = static_cast<float>(Factor());
    const float x = static_cast<float>(at.x) / f, y = static_cast<float>(at.y) / f;
    // Either window may be gone when this returns: nothing of them is touched after.
    if (button == vbLeftButton) {
        const LeftPress press;
        target->m_events.Pressed(button, shift, x, y);
    } else {
        target->m_events.Pressed(button, shift, x, y);
    }
}

} // namespace forms::backend
