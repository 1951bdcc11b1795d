// The live window of a form or picture box: its system window, its drawing,
// its handles and the graphical controls shown over the drawing, from load to
// unload. The form or picture box owns it; it owns the system window.
#pragma once

#include "platform/win32/handles.h"
#include "platform/win32/surface.h"

#include <functional>
#include <optional>
#include <vector>

namespace forms::detail {

class WindowBackend {
public:
    // A form's window (form given), or a picture box's (form null, parent given).
    struct Style {
        ::DWORD style;
        ::DWORD exStyle;
        ::HWND parent; // the owner of a top-level window, the parent of a child
    };
    WindowBackend(DrawingWindow& owner, Form* form, const Style& style, const ::RECT& deviceRect);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    DrawingWindow& Owner() const { return m_owner; }
    Form* OwnerForm() const { return m_form; } // null for a picture box
    ::HWND Native() const { return m_native; }
    Surface& Drawing() { return *m_surface; }
    win32::HWND Hwnd() const { return m_handles.hwnd; }
    win32::HDC Hdc() const { return m_handles.hdc; }
    // The window's own rectangle in forms pixels: on the screen for a form,
    // in its form's client area for a picture box.
    ::RECT Geometry() const;

    // The window's shape on screen follows its region in the handle table.
    void ApplyShape();
    // Whether the window's region leaves anything of it to see.
    bool ShapeShowsAnything() const;

    // Graphical controls, in forms pixels, painted over the drawing in this order.
    void AddImage(::POINT at, Picture picture) { m_images.push_back({ at, std::move(picture) }); }
    void AddLine(::POINT from, ::POINT to, Colour colour, int width) { m_lines.push_back({ from, to, colour, width }); }
    void AddLabel(::RECT where, std::string text, Font font) { m_labels.push_back({ where, std::move(text), std::move(font) }); }
    // A push button child; `isDefault`: the one Enter presses.
    void AddButton(const ::RECT& where, const std::string& caption, bool isDefault, std::function<void()> click);
    // Presses the default button, if there is one.
    bool PressDefault();
    void SetCursor(::HCURSOR cursor) { m_cursor = cursor; }

    // The nested loop of a modal Show runs while this is set; it ends when the
    // form is hidden or goes.
    void SetModal(bool* running) { m_modalRunning = running; }
    void EndModal();

    // The backend of a system window of ours, or null.
    static WindowBackend* Of(::HWND native);
    static void RegisterClass();

private:
    static ::LRESULT CALLBACK Procedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam);
    ::LRESULT Handle(::UINT message, ::WPARAM wParam, ::LPARAM lParam);
    void Paint();
    void Press(int button, ::WPARAM keys, ::LPARAM position);

    struct Line {
        ::POINT from, to;
        Colour colour;
        int width;
    };
    struct ImageAt {
        ::POINT at;
        Picture picture;
    };
    struct LabelAt {
        ::RECT where;
        std::string text;
        Font font;
    };
    struct Button {
        ::HWND native;
        bool isDefault;
        std::function<void()> click;
    };

    DrawingWindow& m_owner;
    Form* m_form;
    ::HWND m_native { nullptr };
    std::optional<Surface> m_surface;
    Handles::WindowHandles m_handles;
    std::vector<ImageAt> m_images;
    std::vector<Line> m_lines;
    std::vector<LabelAt> m_labels;
    std::vector<Button> m_buttons;
    Bitmap m_compose; // the drawing with the controls over it, as shown
    ::HCURSOR m_cursor { nullptr };
    bool* m_modalRunning { nullptr };
};

} // namespace forms::detail
