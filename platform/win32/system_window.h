// The live window of a form or picture box: one system window of our class,
// its drawing, the controls over it, and its buttons. It owns the system
// window (destroying the object destroys it) and tells the layer, through
// its WindowEvents, of presses and close requests. Positions are in forms
// pixels; only the calls to the system use device pixels.
//
// A borderless top-level window without child windows whose shape shows less
// than half of it is only as large, for the system, as the box of what its
// shape shows (the native-extent cut): a screen-wide lane of a few cars costs
// no screen-sized window surface. The window the layer sees stays whole.
#pragma once

#include "platform/win32/buttons.h"
#include "platform/win32/overlay.h"
#include "platform/win32/dib_surface.h"

#include <memory>
#include <optional>
#include <vector>

namespace forms::backend {

class SystemWindow final : public backend::Window {
public:
    struct Style {
        ::DWORD style;
        ::DWORD exStyle;
        ::HWND parent; // the owner of a top-level window, the parent of a child
        // Kept hidden when it goes, for the next window of the same style.
        bool kept { false };
    };
    // `device`: where, in device pixels (on the screen, or in the parent).
    // RuntimeError 7 when the system makes no window.
    SystemWindow(const Style& style, const ::RECT& device, const std::string& title, Colour backColor, WindowEvents& events);
    ~SystemWindow() override;

    // Our class, registered once before the first window.
    static bool RegisterWindowClass();
    // The live window of ours behind a system window, or null.
    static SystemWindow* Of(::HWND native);
    // Our live top-level windows, in the order made.
    static std::vector<SystemWindow*> TopLevel();

    ::HWND Native() const { return m_native; }
    void SetIcon(::HICON icon);
    void SetCursor(::HCURSOR cursor) { m_cursor = cursor; }
    // A form's kind and taskbar entry, for the dialog rules.
    void SetKind(WindowKind kind, bool inTaskbar);
    bool InBand() const { return m_kind == WindowKind::Band; }
    bool PressDefault() const { return m_buttons.PressDefault(); }
    // It may not show for a moment: shown, raised, or activated (wine hands
    // a window that takes the foreground to the window manager, which maps
    // it anew, and may map it anew when it is raised). Not where the system
    // keeps what it holds.
    void AwaitDisplay();

    // backend::Window on the system's calls; every position and size is
    // the factor times the layer's.
    std::uint32_t NativeId() const override; // the HWND's value
    Rect Frame() const override;             // GetWindowRect, in the parent's client area for a child
    Size ClientSize() const override;        // the drawing's size
    void Move(Point frame) override;         // SetWindowPos without size or order
    void Resize(Size frame) override;        // SetWindowPos of the whole window, then the drawing follows
    void Place(const Placement& placement) override; // one SetWindowPos, flags from the placement
    bool IsShown() const override;           // IsWindowVisible
    ScreenSight OnScreen() override;         // the screen's pixels against the window's own
    void Show(bool activate) override;       // SW_SHOW, or SW_SHOWNA without the foreground
    void Hide() override;                    // SW_HIDE
    void RunModal() override;                // the other top-level windows disabled, a pump of our own
    void EndModal() override;                // ends that pump, woken by WM_NULL
    void SetTitle(const std::string& title) override; // SetWindowTextW
    void SetShape(const Region* shape) override;      // SetWindowRgn of a copy in device pixels
    backend::Surface& Drawing() override { return *m_surface; }
    void SetBorder(bool on) override;        // painted by the overlay
    void AddImage(Point at, const Picture& picture) override; // blended with GdiAlphaBlend in the paint
    void AddLine(Point from, Point to, Colour colour, int width) override;
    void AddLabel(const Rect& where, const std::string& text, const FontSpec& font) override; // DrawTextW, word-wrapped
    void AddButton(const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                   std::function<void()> click) override; // a BUTTON child
    void FollowPointer(bool fullWindow) override; // the system's move loop, WM_NCLBUTTONDOWN on the caption

private:
    static ::LRESULT CALLBACK Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
    ::LRESULT Handle(::UINT message, ::WPARAM wParam, ::LPARAM lParam);
    void Press(int button, ::WPARAM keys, ::LPARAM position);
    bool IsChild() const { return m_child; }
    void SetPos(::HWND after, int x, int y, int cx, int cy, ::UINT flags);
    // The system's window and shape follow m_shape and the window's place.
    void ApplyShape();
    bool MayCut() const;
    // A window of the band with no shape yet, hidden: the system holds one
    // pixel of it, for wine hands a window as large as the work area (the
    // lane before its first cars) to the window manager for good.
    bool HeldSmall() const;
    // Before it shows: whole again, if it was held small, and its shapes
    // and its picture boxes' handed to the system.
    void Unhold();
    // SetWindowRgn of the shape, in device pixels from the system window's origin.
    void HandShapeOver();
    // Where the system's window starts in the window the layer sees.
    Point NativeOrigin() const { return m_cut ? Point { m_cut->x, m_cut->y } : Point {}; }

    // A kept window of the style made ready for its new owner, or false.
    bool TakeKept(const Style& style, const ::RECT& device, const std::string& title);
    // Hidden, untitled and ours no longer; false where it cannot be kept.
    bool Keep();

    ::HWND m_native { nullptr };
    bool m_alive { false }; // the system window exists
    Style m_style;
    bool m_child;
    WindowEvents& m_events;
    std::unique_ptr<DibSurface> m_surface;
    OwnedRegion m_shape; // the layer's shape, forms pixels; null: none
    // The system's window's part of the window, when it is not all of it;
    // the window's place and size are then kept in m_whole.
    std::optional<Rect> m_cut;
    Rect m_whole;
    Overlay m_overlay;
    Buttons m_buttons;
    ::HCURSOR m_cursor { nullptr };
    WindowKind m_kind { WindowKind::Sizable };
    bool m_inTaskbar { true };
    bool m_unholding { false }; // Unhold at work: HeldSmall no longer holds
    bool m_shapeStale { false }; // set while hidden: the system has an older shape
    // Set while a modal loop runs on this window: it ends when cleared.
    bool* m_modalRunning { nullptr };
    // Set while any loop of this window runs: told when the window goes.
    bool* m_destroyed { nullptr };
};

// Application modal while it lives: the program's top-level windows but one
// take no input, and get it back after.
class OthersDisabled {
public:
    explicit OthersDisabled(const SystemWindow* except);
    ~OthersDisabled();
    OthersDisabled(const OthersDisabled&) = delete;
    OthersDisabled& operator=(const OthersDisabled&) = delete;

private:
    std::vector<::HWND> m_disabled;
};

} // namespace forms::backend
