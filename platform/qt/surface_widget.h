// The widget of a window (a form's top-level one, or a picture box's child):
// it shows the window's drawing with the graphical controls over it, and
// passes presses and close requests on to the window's events.
#pragma once

#include "platform/core/controls_overlay.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

class QPushButton;

namespace forms::backend {

class WidgetWindow;

class SurfaceWidget final : public QWidget {
public:
    // translucent: a 32-bit window, painted transparent outside its shape.
    SurfaceWidget(WidgetWindow& window, QWidget* parent, Qt::WindowFlags flags, bool translucent);

    // The window is being torn down: from now on the widget shows nothing of it
    // and passes nothing on.
    void Detach() { m_window = nullptr; }

    // Graphical controls, in forms pixels, shown over the drawing; a label
    // as its text drawn in forms pixels.
    using Controls = core::ControlsOverlay<QImage, QImage>;
    Controls& Overlay() { return m_controls; }
    // The button that Return presses.
    void SetDefaultButton(QPushButton* button) { m_defaultButton = button; }
    // Where in the native window the last press landed.
    std::optional<QPoint> PressOffset() const { return m_pressOffset; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WidgetWindow* m_window; // null once the window is being torn down
    Controls m_controls;
    QPushButton* m_defaultButton { nullptr };
    std::optional<QPoint> m_pressOffset;
};

} // namespace forms::backend
