// Start-up, the event boundary, message boxes, the end of the process and
// requests to close that come from outside.
#include "platform/core/dialog_rules.h"
#include "platform/core/state.h"

#include "common/scale.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace forms {

namespace {

using detail::Current;

void ReportUnhandled(int number, const std::string& description)
{
    const std::string text = "Run-time error '" + std::to_string(number) + "':\n\n" + description;
    std::fprintf(stderr, "ruvelka: Run-time error '%d': %s\n", number, description.c_str());
    MsgBox(text);
    End(1);
}

// Holds the check that BeforeEnd stores and End runs. The static is built on first use, so a check
// may be registered even while globals are still being constructed; until then it is empty and End
// skips it.
std::function<void()>& BeforeEndCheck()
{
    static std::function<void()> check;
    return check;
}

} // namespace

// Start needs the factor chosen from the probed density, so the probe comes first. The started
// flag is set last: after a failure the next call tries again, after a success it returns true
// without touching the backend.
bool Initialise(int argc, char** argv)
{
    detail::Settings& settings = Current();
    if (settings.started)
        return true;
    const std::optional<double> dpi = backend::ProbeDensity(argc, argv);
    if (!dpi)
        return false;
    const scale::Choice scale = scale::ChooseScale(*dpi);
    settings.twipsPerPixel = static_cast<float>(scale.twipsPerPixel);
    if (!backend::Start(argc, argv, scale.factor))
        return false;
    detail::RememberScreen();
    settings.started = true;
    return true;
}

int Run(int argc, char** argv, Form& (*startupForm)())
{
    if (!Initialise(argc, argv))
        return 1;
    backend::WatchCloseRequests();
    // Errors from building or loading the startup form are reported like those of an event. The
    // form is recorded before it loads, so OnCloseRequest can find it meanwhile.
    RunEvent([&] {
        Form& form = startupForm();
        Current().startupForm = &form;
        form.EnsureLoaded();
        if (form.IsLoaded())
            form.Show();
    });
    backend::RunEventLoop();
    End(0);
}

// The order of the handlers matters: std::out_of_range is itself a std::exception and would
// otherwise be reported as an internal error. A caught error ends the process with status 1 after
// its box; an exception of an unrelated type passes through.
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

void MsgBox(const std::string& text)
{
    backend::MessageBox(AppTitle, text, core::Dialogs().OwnerOfNewBox(), detail::MessageBoxObserver());
}

void WatchMessageBoxes(std::function<void(const MessageBoxSeen&)> observer)
{
    detail::MessageBoxObserver() = std::move(observer);
}

void WatchPrints(std::function<void(DrawingWindow&, const std::string&)> observer)
{
    detail::PrintObserver() = std::move(observer);
}

void BeforeEnd(std::function<void()> check) { BeforeEndCheck() = std::move(check); }

void End(int status)
{
    if (auto& check = BeforeEndCheck())
        check();
#if defined(__SANITIZE_ADDRESS__)
    // The process ends without unwinding; look for leaks before it goes.
    __lsan_do_leak_check();
#endif
    // std::_Exit runs no destructors or atexit handlers and need not flush, so buffered output
    // could be lost without this.
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace detail {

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
        // Cleared even when the form stayed loaded, so that a refused request does not make the
        // next one end the program at once.
        settings.shuttingDown = false;
        // A request from outside that unloaded the startup form ends the program.
        if (!form.IsLoaded())
            End(0);
    }
}

} // namespace detail

namespace core {

void OnCloseRequest(UnloadMode mode)
{
    if (Form* startup = Current().startupForm)
        detail::RequestUnload(*startup, mode);
    else
        End(0);
}

} // namespace core

} // namespace forms
