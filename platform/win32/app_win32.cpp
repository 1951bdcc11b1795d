// Start-up, the event boundary, message boxes, the end of the process, the
// backend's hidden windows and requests to close that come from outside.
#include "platform/win32/backend.h"
#include "platform/win32/window_backend.h"

#include "common/scale.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace forms {

namespace {

using detail::Current;

constexpr const wchar_t* HelperClass = L"RuvelkaHelper";

void Request(UnloadMode mode)
{
    if (Form* startup = Current().startupForm)
        detail::RequestUnload(*startup, mode);
    else
        End(0);
}

::LRESULT CALLBACK HelperProcedure(::HWND hwnd, ::UINT message, ::WPARAM wParam, ::LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        detail::OnTimerMessage(wParam);
        return 0;
    case detail::WM_APP_REQUEST:
        Request(static_cast<UnloadMode>(wParam));
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off or shut-down: an unload request on the startup form, which
        // ends the program when it goes; a cancelled unload keeps the session.
        Request(UnloadMode::AppWindows);
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            End(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

::HWND MakeHelper(::HWND parent)
{
    static bool registered = [] {
        WNDCLASSEXW wc {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = HelperProcedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = HelperClass;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    return ::CreateWindowExW(0, HelperClass, L"", WS_POPUP, 0, 0, 0, 0, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// From a signal handler or the console's own thread: only a post, which the
// GUI thread handles as any other event.
void OnSignal(int)
{
    ::PostMessageW(detail::MessageWindow(), detail::WM_APP_REQUEST, static_cast<::WPARAM>(UnloadMode::AppTaskManager), 0);
}

::BOOL WINAPI OnConsoleEvent(::DWORD)
{
    OnSignal(0);
    return TRUE;
}

void WatchSignals()
{
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGBREAK, OnSignal);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ReportUnhandled(int number, const std::string& description)
{
    const std::string text = "Run-time error '" + std::to_string(number) + "':\n\n" + description;
    std::fprintf(stderr, "ruvelka: Run-time error '%d': %s\n", number, description.c_str());
    MsgBox(text);
    End(1);
}

double SystemDpi()
{
    ::HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

namespace detail {

::HWND MessageWindow()
{
    static ::HWND window = MakeHelper(HWND_MESSAGE);
    return window;
}

::HWND OwnerWindow()
{
    // A hidden top-level window: it owns the captioned forms that have no
    // taskbar button, and hears of the end of the session.
    static ::HWND window = MakeHelper(nullptr);
    return window;
}

void Dispatch(::MSG& msg)
{
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN)) {
        if (WindowBackend* form = WindowBackend::Of(::GetAncestor(msg.hwnd, GA_ROOT)); form && form->PressDefault())
            return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

} // namespace detail

bool Initialise(int, char**)
{
    static bool done = false;
    if (done)
        return true;
    // The manifest says so for the program; a test has none.
    ::SetProcessDPIAware();
    const scale::Choice scale = scale::ChooseScale(SystemDpi());
    Current().twipsPerPixel = static_cast<float>(scale.twipsPerPixel);
    Current().factor = scale.factor;
    detail::WindowBackend::RegisterClass();
    if (!detail::MessageWindow() || !detail::OwnerWindow()) {
        std::fputs("ruvelka: the system made no window for the program\n", stderr);
        return false;
    }
    done = true;
    return true;
}

int Run(int argc, char** argv, Form& (*startupForm)())
{
    if (!Initialise(argc, argv))
        return 1;
    WatchSignals();
    RunEvent([&] {
        Form& form = startupForm();
        Current().startupForm = &form;
        form.EnsureLoaded();
        if (form.IsLoaded())
            form.Show();
    });
    ::MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        detail::Dispatch(msg);
    End(0);
}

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

namespace {

// The box on the screen, read back as the player sees it.
struct BoxReader {
    static inline ::UINT_PTR timer = 0;
    static inline ::DWORD thread = 0;

    static ::BOOL CALLBACK CountButtons(::HWND child, ::LPARAM count)
    {
        wchar_t name[16] {};
        ::GetClassNameW(child, name, 16);
        if (std::wstring_view(name) == L"Button" && ::IsWindowVisible(child))
            ++*reinterpret_cast<int*>(count);
        return TRUE;
    }

    static ::BOOL CALLBACK Find(::HWND window, ::LPARAM found)
    {
        wchar_t name[16] {};
        ::GetClassNameW(window, name, 16);
        if (std::wstring_view(name) == L"#32770" && ::IsWindowVisible(window)) {
            *reinterpret_cast<::HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }

    static std::wstring Text(::HWND window)
    {
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static void CALLBACK Look(::HWND, ::UINT, ::UINT_PTR, ::DWORD)
    {
        ::HWND box = nullptr;
        ::EnumThreadWindows(thread, Find, reinterpret_cast<::LPARAM>(&box));
        if (!box)
            return; // not up yet
        ::KillTimer(nullptr, timer);
        timer = 0;
        MessageBoxSeen seen;
        seen.title = detail::Narrow(Text(box));
        constexpr int TextId = 0xFFFF, IconId = 20; // the message box's own controls
        if (::HWND text = ::GetDlgItem(box, TextId))
            seen.text = detail::Narrow(Text(text));
        ::EnumChildWindows(box, CountButtons, reinterpret_cast<::LPARAM>(&seen.buttons));
        ::HWND icon = ::GetDlgItem(box, IconId);
        seen.icon = icon && ::IsWindowVisible(icon) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        if (auto& observer = detail::MessageBoxObserver())
            observer(seen);
    }
};

} // namespace

void MsgBox(const std::string& text)
{
    if (detail::MessageBoxObserver()) {
        BoxReader::thread = ::GetCurrentThreadId();
        BoxReader::timer = ::SetTimer(nullptr, 0, 10, BoxReader::Look);
    }
    // Application modal, and above the game's own topmost windows, so it can always be answered.
    ::MessageBoxW(nullptr, detail::Wide(text).c_str(), detail::Wide(AppTitle).c_str(),
                  MB_OK | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
    if (BoxReader::timer) {
        ::KillTimer(nullptr, BoxReader::timer);
        BoxReader::timer = 0;
    }
}

namespace detail {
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

void End(int status)
{
    if (auto& check = BeforeEndCheck())
        check();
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
        settings.shuttingDown = false;
        // A request from outside that unloaded the startup form ends the program.
        if (!form.IsLoaded())
            End(0);
    }
}

} // namespace detail

} // namespace forms
