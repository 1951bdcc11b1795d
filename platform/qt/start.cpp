// Start-up on Qt: the display checks and its density, the user's Qt scale
// settings folded in, before the toolkit exists (ProbeDensity), then the
// toolkit itself on X11 at the factor the layer chose, how the display cuts
// the shaped windows (or why it cannot), the desktop watch and the font
// substitutions (Start).
#include "platform/backend.h"
#include "platform/qt/user_scale.h"
#include "platform/qt/x11.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace forms::backend {

namespace {

// A player who started the game from a menu has no terminal: where there is
// a display to show it on, the reason is shown there as well.
void RefuseToStart(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    const std::string prefix = "ruvelka: ";
    QString text = QString::fromStdString(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    MessageBox(AppTitle, text.toStdString(), nullptr, {});
}

// Qt's -display (or --display) names the server over DISPLAY; the probe
// before the toolkit, and the toolkit itself, then read the same one.
void TakeDisplayFromArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-display" || arg == "--display")
            setenv("DISPLAY", argv[i + 1], 1);
    }
}

bool HaveX11Display()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

std::optional<double> ProbeDensity(int argc, char** argv)
{
    TakeDisplayFromArguments(argc, argv);
    // The windows place themselves and take their shape from X, so always X11,
    // through XWayland on a Wayland desktop.
    if (!HaveX11Display()) {
        std::fputs("ruvelka: no X display (DISPLAY is not set); start it from an X11 or XWayland session\n", stderr);
        return std::nullopt;
    }
    const x11::DisplayProbe display = x11::ProbeDisplay();
    if (!display.reachable) {
        std::fprintf(stderr, "ruvelka: cannot open the X display %s\n", std::getenv("DISPLAY"));
        return std::nullopt;
    }
    // Start replaces the user's scale settings with the factor chosen from this.
    return display.dpi.value_or(96) * UserScale(std::getenv("QT_SCALE_FACTOR"), std::getenv("QT_SCREEN_SCALE_FACTORS"));
}

bool Start(int argc, char** argv, int factor)
{
    if (qApp)
        return true;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");

    static int s_argc = argc; // the application keeps a reference to it
    new QApplication(s_argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // Qt's -platform wins over the environment.
        std::fprintf(stderr, "ruvelka: the game plays on X11 only, not on the platform '%s'\n",
                     qPrintable(QGuiApplication::platformName()));
        return false;
    }
    const cutting::CutDecision cut = cutting::Decide(x11::DescribeServer());
    if (cut.refusal) {
        RefuseToStart(*cut.refusal);
        return false;
    }
    x11::UseCut(cut);
    // The process ends only where the program ends it, never when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("ruvelka");
    QApplication::setApplicationDisplayName(QString());
    x11::WatchDesktop();

    // The program's font names, as this system's families.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    return true;
}

} // namespace forms::backend
