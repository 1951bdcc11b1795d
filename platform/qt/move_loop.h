// The move loop (Window::FollowPointer): the window follows the pointer with
// the mouse grabbed until the left button is released; every other event is
// handled meanwhile. It runs the same with or without a window manager.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace forms::backend {

class MoveLoop final : public QObject {
public:
    // offset: where the pointer holds the window, in the native window.
    MoveLoop(QWidget& window, QPoint offset) : m_window(&window), m_offset(offset) {}

    // Returns at once when the left button is not down.
    void Run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPoint m_offset;
    QEventLoop m_loop;
};

} // namespace forms::backend
