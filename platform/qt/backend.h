// The Qt 6 backend's private state: the handle tables shared by the forms
// layer and the window calls, and the widget behind every live window.
#pragma once

#include "platform/forms.h"
#include "platform/win32.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_map>

class QEventLoop;
class QPushButton;
class QLabel;

namespace forms {
struct Picture::Data {
    QImage image;
};
} // namespace forms

namespace forms::detail {

struct WindowBackend;

// The widget of a form (top level) or picture box (child); it shows the
// backing image and the graphical controls, and passes events to its form.
class SurfaceWidget final : public QWidget {
public:
    SurfaceWidget(WindowBackend* backend, QWidget* parent, Qt::WindowFlags flags);
    WindowBackend* backend { nullptr }; // null once the window is being torn down

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

struct GraphicLine {
    QPointF from, to; // pixels
    QColor colour;
    int width;
};

struct GraphicImage {
    QPointF at; // pixels
    QImage image;
};

struct WindowBackend {
    WindowBackend(DrawingWindow& owner, Form* form, QWidget* parentWidget, Qt::WindowFlags flags);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    DrawingWindow& owner;
    Form* form; // null for a picture box
    QPointer<SurfaceWidget> widget;
    // The drawing, at the window's device pixel ratio. A drawing that holds
    // nothing but its clear colour is kept as that colour alone (`image` null)
    // until something is drawn: a screen-wide lane costs nothing until a car parks.
    QImage image;
    QSize imageSize;       // device pixels
    qreal imageRatio { 1 };
    bool clean { true };   // nothing drawn since it was cleared to cleanColour
    Colour cleanColour { 0x00F0F0F0 };
    win32::HWND hwnd { 0 };
    win32::HDC hdc { 0 };
    std::optional<QRegion> clip; // pixels
    win32::HBRUSH brush { 0 };
    win32::HRGN windowRegion { 0 };
    bool topmost { false };
    std::optional<QPoint> pressOffset; // where in the window the last press landed
    QEventLoop* modalLoop { nullptr };
    std::vector<GraphicLine> lines;
    std::vector<GraphicImage> images;
    std::vector<QPushButton*> buttons;
    QPushButton* defaultButton { nullptr };
    std::unordered_map<QPushButton*, CommandButton*> buttonOwners;

    void ResizeImage();
    void ClearImage(Colour colour);
    // The drawing to paint on, made real if it was only a colour; marks it drawn on.
    QImage& DrawOn();
    void ApplyMask();
};

// The handle tables. Handles come from one counter and are never reused.
struct Handles {
    struct Region {
        QRegion region;
        win32::HWND owner { 0 };
    };
    std::uint32_t next { 1 };
    std::unordered_map<win32::HRGN, Region> regions;
    std::unordered_map<win32::HBRUSH, win32::COLORREF> brushes;
    std::unordered_map<win32::HWND, WindowBackend*> windows;
    std::unordered_map<win32::HDC, WindowBackend*> dcs;
    std::unordered_map<win32::HWND, std::uint32_t> foreign; // other clients' windows
    win32::HBRUSH stockBrush { 0 };

    std::uint32_t NewHandle() { return next++; }
    WindowBackend* Window(win32::HWND h) const;
    WindowBackend* Dc(win32::HDC h) const;
    Region* FindRegion(win32::HRGN h);
    void FreeWindowRegion(WindowBackend& window);
};

Handles& Table();

// Twips to the layer's whole pixels (nearest, ties to even), and back.
int ToPx(float twips);
float ToTwips(int px);
QPoint ToPixels(float x, float y);

QColor ToQColor(Colour colour);
QFont ToQFont(const Font& font);

// Run-time settings chosen at start-up.
struct Settings {
    float twipsPerPixel { 15 };
    std::int32_t dragFullWindows { 1 };
    bool shuttingDown { false };
    Form* startupForm { nullptr };
};
Settings& Current();

// The tests' observers of what is shown as text.
std::function<void(const MessageBoxSeen&)>& MessageBoxObserver();
std::function<void(DrawingWindow&, const std::string&)>& PrintObserver();

// Unload request from outside (window manager, session, signal) on a form.
void RequestUnload(Form& form, UnloadMode mode);

// X11 pieces the toolkit does not offer.
namespace x11 {
// Whether the display named by DISPLAY answers, and its Xft.dpi if it has one.
struct DisplayProbe {
    bool reachable { false };
    std::optional<double> dpi;
};
DisplayProbe ProbeDisplay();
std::uint32_t ActiveWindow();        // 0 when none
void Activate(std::uint32_t xid);
void KeepAbove(QWidget& widget);
// Round trip to the server: every request made so far has been handled and
// the events it caused (expose, configure) are on their way.
void Sync();
} // namespace x11

} // namespace forms::detail
