// The smallest Qt program that shows what the game shows at start: one
// shaped 17 x 11 window, red, at 200 pixels on the bottom edge of the work area.
#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>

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
    return app.exec();
}
