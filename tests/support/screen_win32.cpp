// The screen helpers on Windows, from inside the test program: it runs as a
// Windows program (under wine, too), so it asks USER and GDI directly and
// types with SendInput from threads of its own, which a modal loop on the GUI
// thread never blocks.
#include "tests/support/screen.h"

#include <windows.h>
#undef FindWindow

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstring>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace xtest {

namespace {

// Window handles fit in 32 bits and are sign-extended (HandleToLong and back).
std::uint32_t Id(HWND w) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(w)); }
HWND Hwnd(std::uint32_t id)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(id)));
}

struct ScreenDc {
    HDC dc { GetDC(nullptr) };
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
    ScreenDc() = default;
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
};

struct GdiObject {
    HGDIOBJ object;
    ~GdiObject()
    {
        if (object)
            DeleteObject(object);
    }
};

// A 32-bit top-down DIB section `width` x `height`, selected into a memory DC.
class Dib {
public:
    Dib(HDC like, int width, int height) : m_dc(CreateCompatibleDC(like))
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (!m_dc || !m_bitmap)
            throw std::runtime_error("cannot make a DIB section");
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Dib()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC Dc() const { return m_dc; }
    // B, G, R, A bytes in memory: 0xAARRGGBB as a 32-bit value.
    const std::uint32_t* Bits() const
    {
        GdiFlush();
        return static_cast<const std::uint32_t*>(m_bits);
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap { nullptr };
    HGDIOBJ m_old { nullptr };
    void* m_bits { nullptr };
};

std::wstring Wide(const std::string& text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    return out;
}

// Visible top-level windows, top to bottom.
std::vector<HWND> TopDown()
{
    std::vector<HWND> out;
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            if (IsWindowVisible(w))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

} // namespace

Shot Grab(int x, int y, int width, int height)
{
    const ScreenDc screen;
    const Dib dib(screen.dc, width, height);
    if (!BitBlt(dib.Dc(), 0, 0, width, height, screen.dc, x, y, SRCCOPY | CAPTUREBLT))
        throw std::runtime_error("BitBlt from the screen failed");
    Shot shot { x, y, width, height, {} };
    const std::uint32_t* bits = dib.Bits();
    shot.pixels.assign(bits, bits + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& p : shot.pixels)
        p &= 0x00FFFFFF;
    return shot;
}

std::vector<Rect> ShapeRects(std::uint32_t window)
{
    const HWND w = Hwnd(window);
    std::vector<Rect> out;
    RECT bounds;
    if (!GetWindowRect(w, &bounds))
        return out;
    const GdiObject region { CreateRectRgn(0, 0, 0, 0) };
    if (GetWindowRgn(w, static_cast<HRGN>(region.object)) == ERROR) {
        out.push_back({ 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top });
        return out;
    }
    const DWORD size = GetRegionData(static_cast<HRGN>(region.object), 0, nullptr);
    std::vector<std::uint8_t> block(size);
    auto* data = reinterpret_cast<RGNDATA*>(block.data());
    if (size == 0 || GetRegionData(static_cast<HRGN>(region.object), size, data) != size)
        return out;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        out.push_back({ rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top });
    return out;
}

std::vector<std::uint32_t> Stacking()
{
    std::vector<std::uint32_t> out;
    const std::vector<HWND> top = TopDown();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        out.push_back(Id(*it));
    return out;
}

std::uint32_t FocusWindow() { return Id(GetForegroundWindow()); }

CursorImage Cursor()
{
    CursorImage out;
    CURSORINFO info {};
    info.cbSize = sizeof info;
    ICONINFO icon {};
    if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor || !GetIconInfo(info.hCursor, &icon))
        return out;
    const GdiObject mask { icon.hbmMask }, colour { icon.hbmColor };
    BITMAP shape {};
    GetObjectW(icon.hbmMask, sizeof shape, &shape);
    // Without a colour bitmap the mask holds the AND half over the XOR half.
    out.width = shape.bmWidth;
    out.height = icon.hbmColor ? shape.bmHeight : shape.bmHeight / 2;
    out.hotX = static_cast<int>(icon.xHotspot);
    out.hotY = static_cast<int>(icon.yHotspot);
    auto read = [&](HBITMAP bitmap, int rows) {
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(rows));
        BITMAPINFO bi {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = out.width;
        bi.bmiHeader.biHeight = -rows;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        const ScreenDc screen;
        GetDIBits(screen.dc, bitmap, 0, static_cast<UINT>(rows), bits.data(), &bi, DIB_RGB_COLORS);
        return bits;
    };
    const std::size_t n = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    const std::vector<std::uint32_t> andXor = read(icon.hbmMask, shape.bmHeight);
    if (icon.hbmColor) {
        out.argb = read(icon.hbmColor, out.height);
        const bool hasAlpha = std::any_of(out.argb.begin(), out.argb.end(), [](std::uint32_t p) { return p >> 24; });
        if (!hasAlpha)
            for (std::size_t i = 0; i < n; ++i)
                out.argb[i] = (andXor[i] & 0xFFFFFF) ? 0 : (out.argb[i] | 0xFF000000U);
        return out;
    }
    out.argb.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool transparent = andXor[i] & 0xFFFFFF, white = andXor[n + i] & 0xFFFFFF;
        out.argb[i] = transparent && !white ? 0 : white ? 0xFFFFFFFFU : 0xFF000000U;
    }
    return out;
}

std::uint32_t FindWindow(const std::string& title)
{
    const std::wstring want = Wide(title);
    for (HWND w : TopDown()) {
        wchar_t text[512];
        if (GetWindowTextW(w, text, 512) > 0 && want == text)
            return Id(w);
    }
    return 0;
}

std::uint32_t TopLevel(std::uint32_t window) { return Id(GetAncestor(Hwnd(window), GA_ROOT)); }

bool TakesInput(std::uint32_t window)
{
    // Until then, what is typed goes to the window that had the focus.
    const HWND w = Hwnd(window);
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info))
        return false;
    return (info.flags & GUI_INMENUMODE) || info.hwndActive == w ||
           (info.hwndFocus && GetAncestor(info.hwndFocus, GA_ROOT) == w);
}

Rect Geometry(std::uint32_t window)
{
    RECT r;
    if (!GetWindowRect(Hwnd(window), &r))
        return { 0, 0, 0, 0 };
    return { r.left, r.top, r.right - r.left, r.bottom - r.top };
}

Rect ClientArea(std::uint32_t window)
{
    RECT r;
    POINT origin { 0, 0 };
    if (!GetClientRect(Hwnd(window), &r) || !ClientToScreen(Hwnd(window), &origin))
        return { 0, 0, 0, 0 };
    return { origin.x, origin.y, r.right - r.left, r.bottom - r.top };
}

bool TaskbarLists(std::uint32_t window)
{
    const HWND w = Hwnd(window);
    const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    if (ex & WS_EX_APPWINDOW)
        return true;
    return !(ex & WS_EX_TOOLWINDOW) && GetWindow(w, GW_OWNER) == nullptr;
}

std::string Win32Styles(std::uint32_t window)
{
    const HWND w = Hwnd(window);
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE), ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    const HWND owner = GetWindow(w, GW_OWNER);
    std::string out;
    for (const auto& [has, word] : std::initializer_list<std::pair<bool, const char*>> {
             { (style & WS_POPUP) != 0, "popup" },
             { (style & WS_CAPTION) == WS_CAPTION, "caption" },
             { (ex & WS_EX_TOOLWINDOW) != 0, "tool window" },
             { (ex & WS_EX_TOPMOST) != 0, "topmost" },
             { (ex & WS_EX_APPWINDOW) != 0, "app window" },
             { owner && !IsWindowVisible(owner), "owned by a hidden window" },
             { owner && IsWindowVisible(owner), "owned by a shown window" } })
        if (has)
            out += (out.empty() ? "" : ", ") + std::string(word);
    return out;
}

void RequestClose(std::uint32_t window) { PostMessageW(Hwnd(window), WM_CLOSE, 0, 0); }

Rect ScreenRect() { return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) }; }

int DesktopDpi()
{
    // The thread asks as a DPI-aware one for the moment, so the answer is the
    // system's and not the 96 an unaware program is shown.
    const DPI_AWARENESS_CONTEXT was = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    int dpi = 0;
    {
        const ScreenDc screen;
        dpi = GetDeviceCaps(screen.dc, LOGPIXELSX);
    }
    if (was)
        SetThreadDpiAwarenessContext(was);
    return dpi > 0 ? dpi : 96;
}

bool WindowManagerRuns() { return false; }

bool CompositorRuns() { return false; }

Rect WorkArea()
{
    RECT r {};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
        return ScreenRect();
    return { r.left, r.top, r.right - r.left, r.bottom - r.top };
}

void SetWorkArea(const Rect& area)
{
    RECT r { area.x, area.y, area.x + area.width, area.y + area.height };
    // Told to every top-level window as a taskbar tells it (wine broadcasts
    // only a change that also goes to the profile).
    SystemParametersInfoW(SPI_SETWORKAREA, 0, &r, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

// --- Input ----------------------------------------------------------------------

namespace {

using namespace std::chrono_literals;

WORD KeyCode(const std::string& name)
{
    static const std::map<std::string, WORD> keys {
        { "Return", VK_RETURN }, { "Escape", VK_ESCAPE }, { "Tab", VK_TAB },   { "space", VK_SPACE },
        { "Up", VK_UP },         { "Down", VK_DOWN },     { "Left", VK_LEFT }, { "Right", VK_RIGHT },
    };
    if (const auto it = keys.find(name); it != keys.end())
        return it->second;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    throw std::invalid_argument("xdotool key not known here: " + name);
}

void Send(INPUT input)
{
    if (SendInput(1, &input, sizeof input) != 1)
        throw std::runtime_error("SendInput failed");
}

void MoveTo(int x, int y)
{
    // Absolute coordinates are 0..65535 over the screen; the rounding up lands
    // on the pixel itself.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in {};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((x * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((y * 65536 + h - 1) / h);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(in);
}

void Button(int button, bool down)
{
    static constexpr DWORD flags[][2] = { { MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN },
                                          { MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN },
                                          { MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN } };
    if (button < 1 || button > 3)
        throw std::invalid_argument("xdotool button not known here: " + std::to_string(button));
    INPUT in {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags[button - 1][down ? 1 : 0];
    Send(in);
}

void Key(WORD vk, bool down)
{
    INPUT in {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    const bool extended = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    Send(in);
}

// Wine without a window manager gives keys to the window under the pointer (X
// focus follows it there), so keys are typed with the pointer over the
// foreground window, as a user would hold it. A menu holds the keyboard itself.
void PointAtForeground()
{
    const HWND fg = GetForegroundWindow();
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    RECT r;
    POINT at;
    if (!fg || (GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info) && (info.flags & GUI_INMENUMODE)) ||
        !GetWindowRect(fg, &r) || !GetCursorPos(&at) || PtInRect(&r, at))
        return;
    MoveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Press(WORD vk)
{
    PointAtForeground();
    Key(vk, true);
    Key(vk, false);
}

// One xdotool command line as steps; a step runs one command with its arguments.
struct Step {
    std::string command;
    std::vector<std::string> args;
};

std::vector<Step> Parse(const std::string& line)
{
    static const std::vector<std::string> commands { "mousemove", "mousedown", "mouseup", "click", "key", "sleep" };
    std::vector<Step> steps;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        if (std::find(commands.begin(), commands.end(), word) != commands.end())
            steps.push_back({ word, {} });
        else if (steps.empty() || word.rfind("--", 0) == 0)
            throw std::invalid_argument("xdotool arguments not known here: " + line);
        else
            steps.back().args.push_back(word);
    }
    return steps;
}

// Waits `d`, or less once `stop` is set.
void Pause(std::chrono::milliseconds d, const std::atomic<bool>& stop)
{
    const auto end = std::chrono::steady_clock::now() + d;
    while (!stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(5ms, end - std::chrono::steady_clock::now()));
}

// Types a parsed line; 0 when done, 1 when a command's arguments are wrong.
int Type(const std::vector<Step>& steps, const std::atomic<bool>& stop)
{
    // xdotool's own pause between the keys of one command and a click's halves.
    constexpr auto gap = 12ms;
    for (const Step& s : steps) {
        if (stop)
            return 0;
        const auto number = [&](std::size_t i) { return i < s.args.size() ? std::stod(s.args[i]) : -1; };
        if (s.command == "mousemove" && s.args.size() == 2) {
            MoveTo(static_cast<int>(number(0)), static_cast<int>(number(1)));
        } else if ((s.command == "mousedown" || s.command == "mouseup") && s.args.size() == 1) {
            Button(static_cast<int>(number(0)), s.command == "mousedown");
        } else if (s.command == "click" && s.args.size() == 1) {
            Button(static_cast<int>(number(0)), true);
            Pause(gap, stop);
            Button(static_cast<int>(number(0)), false);
        } else if (s.command == "key" && !s.args.empty()) {
            for (const std::string& k : s.args) {
                Press(KeyCode(k));
                Pause(gap, stop);
            }
        } else if (s.command == "sleep" && s.args.size() == 1) {
            Pause(std::chrono::milliseconds(static_cast<long>(number(0) * 1000)), stop);
        } else {
            return 1;
        }
        Pause(gap, stop);
    }
    return 0;
}

// A line being typed on a thread of its own: the stand-in for an xdotool process.
struct Job {
    std::atomic<bool> stop { false };
    std::atomic<bool> done { false };
    int status { 0 };
    std::thread thread;
};

std::mutex jobsMutex;
std::map<int, std::unique_ptr<Job>> jobs;
int lastJob = 0;

int Start(std::function<int(const std::atomic<bool>&)> work)
{
    auto job = std::make_unique<Job>();
    Job* j = job.get();
    std::lock_guard lock(jobsMutex);
    const int id = ++lastJob;
    jobs.emplace(id, std::move(job));
    j->thread = std::thread([j, work = std::move(work)] {
        j->status = work(j->stop);
        j->done = true;
    });
    return id;
}

std::unique_ptr<Job> Take(int id)
{
    std::lock_guard lock(jobsMutex);
    const auto it = jobs.find(id);
    if (it == jobs.end())
        return nullptr;
    std::unique_ptr<Job> job = std::move(it->second);
    jobs.erase(it);
    return job;
}

} // namespace

int XdoAsync(const std::string& args)
{
    std::vector<Step> steps = Parse(args);
    return Start([steps = std::move(steps)](const std::atomic<bool>& stop) { return Type(steps, stop); });
}

bool Finished(int pid, int* status)
{
    {
        std::lock_guard lock(jobsMutex);
        const auto it = jobs.find(pid);
        if (it == jobs.end() || !it->second->done)
            return false;
    }
    const std::unique_ptr<Job> job = Take(pid);
    job->thread.join();
    if (status)
        *status = job->status;
    return true;
}

int Xdo(const std::string& args)
{
    std::atomic<bool> never { false };
    return Type(Parse(args), never);
}

void Stop(int pid)
{
    if (const std::unique_ptr<Job> job = Take(pid)) {
        job->stop = true;
        job->thread.join();
    }
}

namespace {

// A message box that can be answered now: the system's dialog class, shown
// and enabled, its thread in its loop (it answers at once) and its default
// button there to press. 0 if there is none.
HWND AnswerableBox()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            wchar_t name[16] {};
            if (!IsWindowVisible(w) || !IsWindowEnabled(w) || !GetClassNameW(w, name, 16) ||
                std::wcscmp(name, L"#32770") != 0)
                return TRUE;
            DWORD_PTR def = 0;
            if (!SendMessageTimeoutW(w, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 200, &def) || HIWORD(def) != DC_HASDEFID)
                return TRUE;
            const HWND button = GetDlgItem(w, LOWORD(def));
            if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Return as the keyboard hands it to the box's thread: to its focused
// control, or to the box itself when the focus is on none of its controls;
// the box's dialog loop turns it into a press of the default button.
void PressReturnIn(HWND box)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    HWND target = box;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) && info.hwndFocus &&
        GetAncestor(info.hwndFocus, GA_ROOT) == box)
        target = info.hwndFocus;
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, scan | 1);
    PostMessageW(target, WM_KEYUP, VK_RETURN, scan | 1 | (LPARAM { 3 } << 30));
}

} // namespace

// Typing Return through SendInput reaches a box only once it is the
// foreground window with the focus on its button, which wine without a window
// manager grants late or not at all; so the presser waits for a box that is
// really up, leaves it a moment to be read (the program under test reads its
// own boxes too), and gives Return to the box's thread as the keyboard would.
ReturnPresser::ReturnPresser()
    : m_pid(Start([](const std::atomic<bool>& stop) {
          HWND box = nullptr;
          auto since = std::chrono::steady_clock::now();
          bool pressed = false;
          while (!stop) {
              Pause(20ms, stop);
              const HWND now = AnswerableBox();
              if (now != box) {
                  box = now;
                  since = std::chrono::steady_clock::now();
                  pressed = false;
              }
              // Pressed once and still there a second later: press again.
              const auto wait = pressed ? 1000ms : 150ms;
              if (box && !stop && std::chrono::steady_clock::now() - since >= wait) {
                  PressReturnIn(box);
                  since = std::chrono::steady_clock::now();
                  pressed = true;
              }
          }
          return 0;
      }))
{
}

ReturnPresser::~ReturnPresser() { Stop(m_pid); }

// --- Another program ---------------------------------------------------------------

namespace {

// The helper program sits beside the test program.
std::wstring HelperPath()
{
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"foreign_window.exe";
}

} // namespace

ForeignWindow::ForeignWindow(int x, int y)
{
    std::wstring command = L"\"" + HelperPath() + L"\" " + std::to_wstring(x) + L" " + std::to_wstring(y);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    m_pid = static_cast<int>(process.dwProcessId);
    CloseHandle(process.hProcess);
    for (int i = 0; i < 500 && m_window == 0; ++i) {
        m_window = FindWindow("another program");
        if (m_window == 0)
            Sleep(10);
    }
}

ForeignWindow::~ForeignWindow()
{
    if (m_pid <= 0)
        return;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(m_pid))) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

} // namespace xtest
