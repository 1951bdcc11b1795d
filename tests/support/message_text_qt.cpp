// Texts as Qt's message box draws them on this display, for a test that
// reads a real program's box by its pixels: message_text_qt FACTOR TEXT...
// prints, for each text, the box's label drawn with it ("W H", then H rows
// of W 0xRRGGBB values in hex), at FACTOR device pixels a pixel, as the game
// sets its toolkit. Nothing is mapped on the display.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", argv[1]);
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    QApplication app(argc, argv);
    for (int i = 2; i < argc; ++i) {
        QMessageBox box;
        box.setIcon(QMessageBox::NoIcon);
        box.setText(QString::fromUtf8(argv[i]));
        box.layout()->activate();
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return 1;
        const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::printf("%d %d\n", image.width(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                std::printf(x ? " %06X" : "%06X", static_cast<unsigned>(row[x] & 0xFFFFFF));
            std::printf("\n");
        }
    }
    return 0;
}
