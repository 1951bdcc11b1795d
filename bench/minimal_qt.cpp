// The smallest Qt program that shows what the game shows at start: one
// shaped 17 x 11 window, red, at 200 pixels on the bottom edge of the work area.
//   minimal_qt        waits, as the car does
//   minimal_qt roll   moves the window one pixel to the right every 50 ms, as
//                     a rolling car does: the toolkit's own cost of a tick
#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstring>

namespace {
class Car final : public QWidget {
public:
    Car() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Car car;
    car.resize(17, 11);
    car.setMask(QRegion(1, 1, 14, 10));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    car.move(200, work.bottom() + 1 - 11);
    car.setWindowFlag(Qt::WindowStaysOnTopHint);
    car.show();
    QTimer tick;
    if (argc > 1 && std::strcmp(argv[1], "roll") == 0) {
        QObject::connect(&tick, &QTimer::timeout, &car, [&car] { car.move(car.x() + 1, car.y()); });
        tick.start(50);
    }
    return app.exec();
}
