// The widget of a window (a form's top-level one, or a picture box's child):
// it shows the window's drawing with the graphical controls over it, and
// passes presses and close requests on to the window's events.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>
#include <vector>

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

    // Graphical controls, in forms pixels, painted over the drawing in this order.
    void AddImage(QPointF at, QImage image) { m_images.push_back({ at, std::move(image) }); }
    void AddLine(QPointF from, QPointF to, QColor colour, int width) { m_lines.push_back({ from, to, colour, width }); }
    // A label's text, drawn in forms pixels, over the lines.
    void AddText(QPointF at, QImage image) { m_texts.push_back({ at, std::move(image) }); }
    // A one-pixel grey border over everything (a picture box's).
    void SetBorder(bool on) { m_border = on; }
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
    struct Line {
        QPointF from, to;
        QColor colour;
        int width;
    };
    struct Image {
        QPointF at;
        QImage image;
    };

    WidgetWindow* m_window; // null once the window is being torn down
    std::vector<Image> m_images;
    std::vector<Line> m_lines;
    std::vector<Image> m_texts;
    bool m_border { false };
    QPushButton* m_defaultButton { nullptr };
    std::optional<QPoint> m_pressOffset;
};

} // namespace forms::backend
