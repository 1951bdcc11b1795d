// Start-up, the event boundary, message boxes, the end of the process and
// requests to close that come from outside.
#include "platform/qt/backend.h"

#include "common/scale.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace forms {

namespace {

// Read end first, write end second; both stay -1 until WatchSignals makes the pipe. File scope,
// because a signal handler takes no context argument.
int g_signalPipe[2] { -1, -1 };

// Runs in signal context, where hardly anything but write() is permitted, so it only wakes the
// event loop through the pipe. Unloading and message boxes happen later, in the notifier's slot.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Needs qApp, which owns the notifier. The pipe must exist before the handlers are installed, so
// OnSignal has a descriptor to write to; if it can't be made, the signals keep their previous
// action.
void WatchSignals()
{
    if (::pipe(g_signalPipe) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls a signal interrupts are resumed where the kernel can, instead of failing with
    // EINTR in code that doesn't expect it.
    action.sa_flags = SA_RESTART;
    for (int sig : { SIGTERM, SIGINT, SIGHUP })
        sigaction(sig, &action, nullptr);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        // Takes the waiting bytes out, or the notifier would fire again at once. Signals that
        // arrive close together are read in one go and make one request.
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], buffer, sizeof buffer);
        // Before Run has stored the startup form there is nothing to ask, so the process ends
        // directly.
        if (Form* startup = detail::Current().startupForm)
            detail::RequestUnload(*startup, UnloadMode::AppTaskManager);
        else
            End(0);
    });
}

// A DISPLAY that is set but empty counts as none.
bool HaveX11Display()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Error 9, for example, shows "Run-time error '9':", a blank line and "Subscript out of range". It
// goes to stderr first, since the box blocks until answered, and the process then ends with status
// 1.
void ReportUnhandled(int number, const std::string& description)
{
    const std::string text = "Run-time error '" + std::to_string(number) + "':\n\n" + description;
    std::fprintf(stderr, "ruvelka: Run-time error '%d': %s\n", number, description.c_str());
    MsgBox(text);
    End(1);
}

} // namespace

bool Initialise(int argc, char** argv)
{
    // A second call leaves the existing application and its settings alone.
    if (qApp)
        return true;
    // The windows place themselves and take their shape from X, so always X11,
    // through XWayland on a Wayland desktop.
    if (!HaveX11Display()) {
        std::fputs("ruvelka: no X display (DISPLAY is not set); start it from an X11 or XWayland session\n", stderr);
        return false;
    }
    // This and the scale variables below must be set before QApplication is constructed, which is
    // when Qt reads them.
    qputenv("QT_QPA_PLATFORM", "xcb");

    const detail::x11::DisplayProbe display = detail::x11::ProbeDisplay();
    if (!display.reachable) {
        std::fprintf(stderr, "ruvelka: cannot open the X display %s\n", std::getenv("DISPLAY"));
        return false;
    }
    // A display without an Xft.dpi counts as 96 dpi. The choice has two halves: twips per pixel
    // for the layer's own conversions (ToPx, ToQFont), and a factor by which Qt enlarges the
    // result.
    const scale::Choice scale = scale::ChooseScale(display.dpi.value_or(96));
    detail::Current().twipsPerPixel = static_cast<float>(scale.twipsPerPixel);
    // Leaves the chosen factor as the one scale in force: Qt derives none from the screen's
    // density, and settings inherited from the desktop session are removed.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale.factor));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");

    // QApplication keeps a reference to argc for its whole life, so it can't refer to this
    // function's parameter.
    static int s_argc = argc;
    new QApplication(s_argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "ruvelka: cannot open the X display %s\n", std::getenv("DISPLAY"));
        return false;
    }
    if (const std::optional<std::string> refusal = xwayland::Refusal(detail::x11::DescribeServer())) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return false;
    }
    // The process ends only where the program ends it, never when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("ruvelka");
    QApplication::setApplicationDisplayName(QString());
    detail::x11::WatchDesktop();

    // Qt turns to a substitute only where the named family isn't installed.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));

    return true;
}

// The order matters: the application first, then the sources of close requests, then the startup
// form, and the event loop last. Failed start-up gives exit status 1; after that the process
// leaves through End.
int Run(int argc, char** argv, Form& (*startupForm)())
{
    if (!Initialise(argc, argv))
        return 1;
    WatchSignals();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
        if (Form* startup = detail::Current().startupForm)
            detail::RequestUnload(*startup, UnloadMode::AppWindows);
    });
    // Loading runs form code, so it gets the same error boundary as an event. The form is stored
    // before it loads, so a close request arriving meanwhile finds it; one that is no longer
    // loaded afterwards isn't shown.
    RunEvent([&] {
        Form& form = startupForm();
        detail::Current().startupForm = &form;
        form.EnsureLoaded();
        if (form.IsLoaded())
            form.Show();
    });
    QApplication::exec();
    End(0);
}

// Exceptions must not travel through Qt's event loop, so handlers are called through here. The
// specific types come before std::exception, which would otherwise catch an out_of_range as error
// 51 instead of 9.
void RunEvent(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RuntimeError& e) {
        ReportUnhandled(e.Number(), e.what());
    } catch (const std::out_of_range&) {
        ReportUnhandled(9, "Subscript out of range");
    } catch (const std::exception& e) {
        ReportUnhandled(51, std::string("Internal error: ") + e.what());
    }
}

// Blocks the caller in a nested event loop until the box is answered; timers, signals and other
// events are still delivered meanwhile.
void MsgBox(const std::string& text)
{
    QMessageBox box;
    box.setWindowTitle(QString::fromLatin1(AppTitle));
    box.setText(QString::fromStdString(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Above the game's own topmost windows, so it can always be answered.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // exec() below doesn't return while the box is up, so the observer is queued to run as soon as
    // its loop turns. With the box as context, the call is dropped if the box goes first.
    if (auto& observer = detail::MessageBoxObserver()) {
        QTimer::singleShot(0, &box, [&box, &observer] {
            observer(MessageBoxSeen { box.windowTitle().toStdString(), box.text().toStdString(),
                                      static_cast<int>(box.buttons().size()), box.icon() != QMessageBox::NoIcon });
        });
    }
    box.exec();
}

namespace detail {
// Empty until WatchMessageBoxes sets it, which MsgBox takes as nobody watching. Being a local
// static, it is constructed on first use, whatever the order of static initialisation.
std::function<void(const MessageBoxSeen&)>& MessageBoxObserver()
{
    static std::function<void(const MessageBoxSeen&)> observer;
    return observer;
}
std::function<void(DrawingWindow&, const std::string&)>& PrintObserver()
{
    static std::function<void(DrawingWindow&, const std::string&)> observer;
    return observer;
}
} // namespace detail

// Replaces the previous observer; an empty function stops the watching.
void WatchMessageBoxes(std::function<void(const MessageBoxSeen&)> observer)
{
    detail::MessageBoxObserver() = std::move(observer);
}

void WatchPrints(std::function<void(DrawingWindow&, const std::string&)> observer)
{
    detail::PrintObserver() = std::move(observer);
}

namespace {
std::function<void()>& BeforeEndCheck()
{
    static std::function<void()> check;
    return check;
}
} // namespace

void BeforeEnd(std::function<void()> check) { BeforeEndCheck() = std::move(check); }

// Runs no destructors of live objects or statics, and no atexit handlers. What must still happen
// belongs in the BeforeEnd check, which runs while everything is intact.
void End(int status)
{
    if (auto& check = BeforeEndCheck())
        check();
#if defined(__SANITIZE_ADDRESS__)
    // The process ends without unwinding; look for leaks before it goes.
    __lsan_do_leak_check();
#endif
    // _Exit need not flush stdio buffers, so output still waiting in them could be lost.
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace detail {

// For the startup form, shuttingDown is true just while Unload runs. If its handlers open a
// message box and a second SIGTERM arrives in that nested loop, the inner call finds the flag set
// and ends the process. If the form refuses to unload, the flag is cleared and the next request
// asks again. Other forms are simply unloaded.
void RequestUnload(Form& form, UnloadMode mode)
{
    Settings& settings = Current();
    const bool isStartup = &form == settings.startupForm;
    if (isStartup && settings.shuttingDown)
        End(0); // a second request while the first is under way
    if (isStartup)
        settings.shuttingDown = true;
    RunEvent([&] { Unload(form, mode); });
    if (isStartup) {
        settings.shuttingDown = false;
        // A request from outside that unloaded the startup form ends the program.
        if (!form.IsLoaded())
            End(0);
    }
}

} // namespace detail

} // namespace forms
