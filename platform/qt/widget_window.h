// The live window of a form or picture box on Qt (platform/backend.h's
// Window): its widget and drawing, from creation to destruction. It owns the
// drawing and hands the widget to the toolkit to delete once it is no longer
// in one of its own events. It keeps its own copy of the shape the layer
// gives it, and a borderless top-level window whose shape shows less than
// half of it is only as large on the server as the part the shape covers
// (the native-extent cut); the window the layer sees stays whole. Where the
// display cuts by alpha (x11::CutsByAlpha), a borderless top-level window is
// a 32-bit one, transparent outside its shape, with the shape as its input
// shape, and as its bounding shape where the display cuts by shape as well
// (x11::CutsByShape); elsewhere the shape is the bounding shape.
#pragma once

#include "platform/backend.h"
#include "platform/qt/image_surface.h"
#include "platform/qt/surface_widget.h"

#include <QPointer>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

class QEventLoop;

namespace forms::backend {

class WidgetWindow final : public Window {
public:
    // A form's window (parent null) or a picture box's (its form's widget).
    WidgetWindow(WindowEvents& events, QWidget* parent, Qt::WindowFlags flags, Colour backColor);
    ~WidgetWindow() override;
    WidgetWindow(const WidgetWindow&) = delete;
    WidgetWindow& operator=(const WidgetWindow&) = delete;

    // Every window alive, in creation order.
    static const std::vector<WidgetWindow*>& Live();

    bool IsForm() const { return m_isForm; }
    WindowEvents& Events() const { return m_events; }
    SurfaceWidget* Widget() const { return m_widget.data(); } // null once the toolkit deleted it
    ImageSurface& Image() { return m_surface; }
    const std::optional<QRegion>& Shape() const { return m_shape; }
    // Cut by alpha: what lies outside the shape is painted transparent.
    bool CutByAlpha() const { return m_alphaCut; }
    // A modal Show centres the frame again once the manager has framed it.
    void SetCentredFrame(bool on) { m_centredFrame = on; }
    // A form's kind and taskbar entry, for the dialog rules.
    void SetKind(WindowKind kind, bool inTaskbar)
    {
        m_kind = kind;
        m_inTaskbar = inTaskbar;
    }

    // Geometry in forms pixels: the position of the frame (of the window
    // itself when it has none; a picture box's in its form), the client
    // size, and the frame's rectangle. A form's are on the X screen; the
    // layer's (Frame, Move) are from the game's monitor's corner.
    QPoint Position() const;
    QSize ClientQSize() const;
    QRect FrameQRect() const;
    void MoveTo(QPoint at);
    void ResizeClient(QSize size);
    // Where the native window starts inside the window as the layer sees it:
    // (0, 0) unless the window is cut to its shape.
    QPoint NativeOffset() const { return m_cut ? m_cut->topLeft() : QPoint(); }
    // The toolkit resized the widget (a window manager, or our own resize).
    void WidgetResized();
    // Shows the widget, or marks it to be shown once its shape shows anything.
    void ShowWidget();
    // Hides the widget, handing the keyboard back if it took it.
    void HideWidget();
    // The server's shape and extent of the window follow m_shape.
    void ApplyShape();
    // The native window exists (anew): it takes the input shape.
    void NativeWindowMade();
    // Whether the shape leaves anything of the window to see.
    bool ShapeShowsAnything() const;

    // Window
    std::uint32_t NativeId() const override;
    Rect Frame() const override;
    Size ClientSize() const override;
    void Move(Point frame) override;
    void Resize(Size frame) override;
    void Place(const Placement& placement) override;
    bool IsShown() const override;
    ScreenSight OnScreen() override; // exposed by the server
    void Show(bool activate) override;
    void Hide() override;
    void RunModal() override;
    void EndModal() override;
    void SetTitle(const std::string& title) override;
    void SetShape(const Region* shape) override;
    Surface& Drawing() override { return m_surface; }
    void SetBorder(bool on) override;
    void AddImage(Point at, const Picture& picture) override;
    void AddLine(Point from, Point to, Colour colour, int width) override;
    void AddLabel(const Rect& where, const std::string& text, const FontSpec& font) override;
    void AddButton(const Rect& where, const std::string& caption, const FontSpec& font, bool isDefault,
                   std::function<void()> click) override;
    void FollowPointer(bool fullWindow) override;

private:
    bool MayCut() const;
    // A form shown: a window manager's minimise is met as the dialog rules say.
    void FollowMinimiseRule();
    // The shape in the native window's pixels; null for none.
    std::optional<QRegion> NativeShape(const QRect& native) const;

    WindowEvents& m_events;
    bool m_isForm;
    bool m_alphaCut;
    QPointer<SurfaceWidget> m_widget;
    ImageSurface m_surface;
    std::optional<QRegion> m_shape;
    bool m_centredFrame { false };
    WindowKind m_kind { WindowKind::Sizable };
    bool m_inTaskbar { true };
    QEventLoop* m_modalLoop { nullptr };
    // The native window's part of the window, when it is not all of it; the
    // size is then kept here.
    std::optional<QRect> m_cut;
    QSize m_size;
    // Shown as the layer sees it, not yet to the server: nothing to see so far.
    bool m_showWhenSeen { false };
    // Expires with the window: a nested loop it runs learns that it went.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace forms::backend
