// A form's design as a system window: the styles of each kind, its size
// and place in device pixels, its icon and cursor; and a picture box as a
// child of its form. A window without a taskbar button is owned by the
// hidden owner window, which every shell reads as "not a window of its own";
// a borderless one is a tool window too (no Alt+Tab entry), a style some
// shells ignore.
#include "platform/win32/helper_windows.h"
#include "platform/win32/on_screen.h"
#include "platform/win32/pictures.h"
#include "platform/win32/units.h"
#include "platform/win32/system_window.h"

namespace forms::backend {

namespace {

SystemWindow::Style StyleOf(const WindowDesign& design)
{
    SystemWindow::Style style { WS_POPUP | WS_CLIPCHILDREN, 0, nullptr };
    switch (design.kind) {
    case WindowKind::Band:
        // Topmost from the start, so that the topmost band's first placing of
        // a window that took the keyboard has nothing to change (system_window.cpp).
        style.exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        break;
    case WindowKind::Borderless:
        if (!design.showInTaskbar)
            style.exStyle |= WS_EX_TOOLWINDOW;
        break;
    case WindowKind::Dialog:
        style.style |= WS_CAPTION | WS_SYSMENU;
        style.exStyle |= WS_EX_DLGMODALFRAME;
        break;
    case WindowKind::Sizable:
        style.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        break;
    }
    if (design.kind == WindowKind::Band || !design.showInTaskbar)
        style.parent = HelperWindows::OwnerWindow();
    // A band window has no icon, caption or buttons for its next form to
    // undo. Not under a manager: wine hands it a window once activated (the
    // balloon is) for good, and a manager may tile what it is handed.
    style.kept = design.kind == WindowKind::Band && design.icon.IsNull() && SystemKeepsPixels();
    return style;
}

} // namespace

std::unique_ptr<backend::Window> CreateForm(const WindowDesign& design, WindowEvents& events)
{
    const SystemWindow::Style style = StyleOf(design);
    ::RECT r { 0, 0, ToDevice(design.size.width), ToDevice(design.size.height) };
    // The design size is the dialog's client area.
    if (design.kind == WindowKind::Dialog && !::AdjustWindowRectEx(&r, style.style, win32::FALSE, style.exStyle))
        ReportFailure("AdjustWindowRectEx");
    const int width = r.right - r.left, height = r.bottom - r.top;
    ::POINT at { ToDevice(design.position.x), ToDevice(design.position.y) };
    if (design.centred) {
        at.x = (::GetSystemMetrics(win32::SM_CXSCREEN) - width) / 2;
        at.y = (::GetSystemMetrics(win32::SM_CYSCREEN) - height) / 2;
    }
    auto window = std::make_unique<SystemWindow>(style, ::RECT { at.x, at.y, at.x + width, at.y + height }, design.title,
                                           design.backColor, events);
    window->SetKind(design.kind, design.showInTaskbar);
    if (!design.icon.IsNull())
        if (::HICON icon = Pictures::IconOf(design.icon))
            window->SetIcon(icon);
    if (design.cursor && !design.cursor->picture.IsNull())
        window->SetCursor(Pictures::CursorOf(*design.cursor));
    return window;
}

std::unique_ptr<backend::Window> CreateChild(backend::Window& form, const Rect& where, Colour backColor, WindowEvents& events)
{
    // Shown from the start, as a picture box is when it is added.
    const SystemWindow::Style style { WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, static_cast<SystemWindow&>(form).Native() };
    const ::RECT r { ToDevice(where.x), ToDevice(where.y), ToDevice(where.Right()), ToDevice(where.Bottom()) };
    return std::make_unique<SystemWindow>(style, r, std::string(), backColor, events);
}

} // namespace forms::backend
