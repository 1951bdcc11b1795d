// The event loop on Qt, and DoEvents' steps (ProcessEvents, AwaitEvents):
// rounds of the toolkit's pending events with a round trip to the server
// after each.
#include "platform/backend.h"
#include "platform/qt/x11.h"

#include <QApplication>

#include <chrono>
#include <thread>

namespace forms::backend {

namespace {

void ProcessRound()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    x11::Sync();
}

} // namespace

void RunEventLoop() { QApplication::exec(); }

void ProcessEvents()
{
    // The first round maps and moves windows; the server answers with expose
    // events, and the next round paints them. The last round trip makes sure
    // the server has the pixels.
    ProcessRound();
    ProcessRound();
    ProcessRound();
}

void AwaitEvents()
{
    // Expose events reach the toolkit through its reader thread: a moment
    // for them (a look at the screen costs nothing here), then a round that
    // handles what came, and one that paints what it exposed, with the
    // server's answer after: the wait may end with this call.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ProcessRound();
    ProcessRound();
}

} // namespace forms::backend
