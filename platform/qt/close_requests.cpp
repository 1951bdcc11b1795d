// Close requests from outside the program on Qt: SIGTERM, SIGINT and SIGHUP
// through a self-pipe read on the GUI thread (a signal handler may only
// write a byte), and the session manager's commitDataRequest; each reaches
// the layer as forms::core::OnCloseRequest, as an event.
#include "platform/backend.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace forms::backend {

namespace {

int g_signalPipe[2] { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void WatchSignals()
{
    if (::pipe(g_signalPipe) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : { SIGTERM, SIGINT, SIGHUP })
        sigaction(sig, &action, nullptr);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], buffer, sizeof buffer);
        core::OnCloseRequest(UnloadMode::AppTaskManager);
    });
}

} // namespace

void WatchCloseRequests()
{
    WatchSignals();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager&) { core::OnCloseRequest(UnloadMode::AppWindows); });
}

} // namespace forms::backend
