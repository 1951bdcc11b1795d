#include "tests/e2e/player.h"

#include "common/scale.h"
#include "tests/rgn/fixtures.h"
#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <xcb/xcb.h>

namespace e2e {

const char* WineGame() { return std::getenv("RUVELKA_WINE_GAME"); }

namespace {
bool Inside(int x, int y) { return fixtures::ShapeGrids.at(0)[static_cast<std::size_t>(y * 16 + x)] == '#'; }
} // namespace

bool CarAt(int left, int top)
{
    const xtest::Shot shot = xtest::Grab(left, top, 15, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x)
            if (Inside(x, y) && shot.At(left + x, top + y) != fixtures::CarColour(x, y))
                return false;
    return true;
}

namespace {
bool Holds(const xtest::Shot& shot, int x, int y)
{
    return x >= shot.x && y >= shot.y && x < shot.x + shot.width && y < shot.y + shot.height;
}

std::string Hex(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}
} // namespace

std::string Differences(const xtest::Shot& screen, const xtest::Shot& desktop, int left, int top,
                        const std::vector<std::string>& want, const std::function<std::uint32_t(char, int, int)>& colourOf,
                        int margin)
{
    std::ostringstream out;
    const int rows = static_cast<int>(want.size());
    const int cols = static_cast<int>(want[0].size());
    for (int y = -margin; y < rows + margin; ++y)
        for (int x = -margin; x < cols + margin; ++x) {
            const int sx = left + x, sy = top + y;
            if (!Holds(screen, sx, sy) || !Holds(desktop, sx, sy))
                continue;
            const bool in = x >= 0 && y >= 0 && x < cols && y < rows;
            const char c = in ? want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] : '.';
            if (c == '?')
                continue;
            const std::uint32_t expected = c == '.' ? desktop.At(sx, sy) : colourOf(c, x, y);
            const std::uint32_t got = screen.At(sx, sy);
            if (got != expected && got != Blended && out.tellp() < 400)
                out << " (" << x << "," << y << ") " << Hex(got) << " not " << Hex(expected) << ";";
        }
    return out.str();
}

std::string CarDifferences(const xtest::Shot& screen, const xtest::Shot& desktop, int left, int top)
{
    const std::vector<std::string> shape = fixtures::Rows(fixtures::ShapeGrids.at(0));
    return Differences(screen, desktop, left, top, shape,
                       [](char, int x, int y) { return fixtures::CarColour(x, y); }, 2);
}

std::string BalloonDifferences(const xtest::Shot& screen, const xtest::Shot& desktop, const xtest::Rect& where)
{
    const int n = where.width - 15;
    std::vector<std::string> frame = fixtures::BalloonFrame(n);
    for (int y = 2; y <= 14; ++y)
        for (int x = 8; x <= n + 7; ++x)
            if (frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'w')
                frame[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '?';
    return Differences(screen, desktop, where.x, where.y, frame,
                       [](char c, int, int) { return c == 'B' ? 0x000000U : 0xFFFFFFU; }, 1);
}

std::optional<int> MovingCarLeft(int top, int limit)
{
    const xtest::Shot row = xtest::Grab(0, top + 5, limit, 1);
    for (int x = 0; x < limit; ++x)
        if (row.At(x, top + 5) == 0xFF0000)
            return x - 1;
    return std::nullopt;
}

Ruvelka::Ruvelka(bool withDisplay, const std::string& stderrFile, const std::vector<std::string>& args)
    : m_withDisplay(withDisplay)
{
    m_pid = fork();
    if (m_pid == 0) {
        closefrom(3);
        if (!stderrFile.empty() && !freopen(stderrFile.c_str(), "w", stderr))
            _exit(127);
        if (!withDisplay)
            unsetenv("DISPLAY");
        const char* exe = WineGame();
        const char* copy = std::getenv("RUVELKA_GAME");
        std::vector<char*> argv;
        if (exe)
            argv = { const_cast<char*>("wine"), const_cast<char*>(exe) };
        else
            argv = { const_cast<char*>("ruvelka") };
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (exe)
            execvp("wine", argv.data());
        else
            execv(copy ? copy : RUVELKA_BINARY, argv.data());
        _exit(127);
    }
}

Ruvelka::~Ruvelka()
{
    if (!m_status) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    // The server takes a dead client's windows away only once it has read
    // its end, a moment later on a loaded machine: until then its car still
    // shows, and the next game's test would take it for the new car and
    // press where nothing answers.
    if (m_withDisplay && !WaitFor([&] { return !xtest::ShowsWindowOf(m_pid); }, 10s))
        ADD_FAILURE() << "the windows of game " << m_pid << " outlived it";
}

bool Ruvelka::Exited()
{
    int s = 0;
    if (!m_status && waitpid(m_pid, &s, WNOHANG) == m_pid)
        m_status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    return m_status.has_value();
}

std::optional<int> Ruvelka::Status(std::chrono::milliseconds timeout)
{
    WaitFor([&] { return Exited(); }, timeout);
    return m_status;
}

namespace {
// A picture of `width` columns, row by row, as 0xRRGGBB values.
struct Picture {
    int width { 0 }, height { 0 };
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The output of a command line of this side, or nullopt when it fails.
std::optional<std::string> Output(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

std::string Quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        if (c == '\'')
            out.append("'\\''");
        else
            out.push_back(c);
    return out.append("'");
}

// Each text as Qt draws a message box's, cut to its ink: the block from the
// first to the last pixel unlike the box's face, the face between kept.
std::vector<Picture> InkAsQtDrawsIt(const std::vector<std::string>& texts)
{
    std::string command = MESSAGE_TEXT_QT " " + std::to_string(scale::ChooseScale(xtest::DesktopDpi()).factor);
    for (const std::string& text : texts)
        command.append(" ").append(Quoted(text));
    const std::optional<std::string> out = Output(command);
    std::vector<Picture> inks;
    if (!out)
        return inks;
    std::istringstream in(*out);
    for (Picture drawn; in >> drawn.width >> drawn.height;) {
        drawn.pixels.resize(static_cast<std::size_t>(drawn.width * drawn.height));
        for (std::uint32_t& p : drawn.pixels)
            in >> std::hex >> p >> std::dec;
        int left = drawn.width, right = -1, top = drawn.height, bottom = -1;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if (drawn.At(x, y) != drawn.pixels.at(0)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        Picture ink { std::max(0, right - left + 1), std::max(0, bottom - top + 1), {} };
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ink.pixels.push_back(drawn.At(x, y));
        inks.push_back(std::move(ink));
    }
    return inks;
}

// Whether the shot shows the ink, pixel for pixel, somewhere.
bool ShowsInk(const xtest::Shot& shot, const Picture& ink)
{
    if (ink.pixels.empty())
        return false;
    for (int dy = 0; dy + ink.height <= shot.height; ++dy)
        for (int dx = 0; dx + ink.width <= shot.width; ++dx) {
            bool all = true;
            for (int y = 0; all && y < ink.height; ++y)
                for (int x = 0; all && x < ink.width; ++x)
                    all = shot.pixels[static_cast<std::size_t>((dy + y) * shot.width + dx + x)] == ink.At(x, y);
            if (all)
                return true;
        }
    return false;
}
} // namespace

std::string RecordMessage(std::size_t cars)
{
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv(name); value && *value) {
            if (std::string_view(value).starts_with("en"))
                return "The record was " + std::to_string(cars) + (cars == 1 ? " car." : " cars.");
            break;
        }
    return "記録は" + std::to_string(cars) + "台でした。";
}

std::string MessageSays(const std::string& title, const std::vector<std::string>& texts)
{
    if (WineGame()) {
        // The box's own text control, which the program beside the game waits for.
        const char* reader = std::getenv("RUVELKA_WINE_MESSAGE_TEXT");
        if (!reader) {
            ADD_FAILURE() << "RUVELKA_WINE_MESSAGE_TEXT names no program to read a message box with";
            return {};
        }
        return Output("wine " + Quoted(reader) + " " + Quoted(title) + " 2>/dev/null").value_or("");
    }
    const std::vector<Picture> inks = InkAsQtDrawsIt(texts);
    if (inks.size() != texts.size()) {
        ADD_FAILURE() << MESSAGE_TEXT_QT " drew " << inks.size() << " of " << texts.size() << " texts";
        return {};
    }
    std::string says;
    // Mapped before it has painted its text.
    WaitFor([&] {
        const std::uint32_t box = xtest::FindWindow(title);
        if (!box)
            return false;
        const xtest::Rect r = xtest::ScreenGeometry(box);
        const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
        for (std::size_t i = 0; i < texts.size() && says.empty(); ++i)
            if (ShowsInk(shot, inks[i]))
                says = texts[i];
        return !says.empty();
    }, 10s);
    return says;
}

std::string RecordSaid(const std::string& title, std::size_t cars)
{
    std::vector<std::string> records;
    for (std::size_t record = cars == 0 ? 0 : cars - 1; record <= cars + 1; ++record)
        records.push_back(RecordMessage(record));
    return MessageSays(title, records);
}

void PointAt(std::uint32_t window)
{
    const xtest::Rect r = xtest::Geometry(window);
    xtest::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2));
}

WindowBelow::WindowBelow(const xtest::Rect& where, std::uint32_t above) : m_c(xcb_connect(nullptr, nullptr))
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    const std::uint32_t values[] = { 0x00FF00, 1, XCB_EVENT_MASK_BUTTON_PRESS };
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, static_cast<std::int16_t>(where.x),
                      static_cast<std::int16_t>(where.y), static_cast<std::uint16_t>(where.width),
                      static_cast<std::uint16_t>(where.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(m_c, m_window);
    const std::uint32_t stacking[] = { above, XCB_STACK_MODE_BELOW };
    xcb_configure_window(m_c, m_window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, stacking);
    // Every request handled: the window is where it was put.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

WindowBelow::~WindowBelow() { xcb_disconnect(m_c); }

const std::vector<std::pair<int, int>>& WindowBelow::Presses()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
        if ((e->response_type & 0x7F) == XCB_BUTTON_PRESS) {
            const auto* press = reinterpret_cast<xcb_button_press_event_t*>(e);
            m_presses.emplace_back(press->event_x, press->event_y);
        }
        std::free(e);
    }
    return m_presses;
}

void Drag(int fromX, int y, std::initializer_list<std::pair<int, int>> points, const std::function<bool()>& held)
{
    // The pointer arrives, as a hand brings it: a window just mapped under a
    // pointer that has not moved may not know it is there.
    std::string args = "mousemove " + std::to_string(fromX + 1) + " " + std::to_string(y + 1) + " sleep 0.05 mousemove " +
                       std::to_string(fromX) + " " + std::to_string(y) + " sleep 0.05 mousedown 1";
    for (auto [px, py] : points)
        args += " sleep 0.05 mousemove " + std::to_string(px) + " " + std::to_string(py);
    if (!held) {
        xtest::Xdo(args + " sleep 0.1 mouseup 1");
        return;
    }
    xtest::Xdo(args);
    // A window manager that moves the window starts on the next motion it
    // sees, which may come after the last one here: the hand goes on
    // trembling over the last point until the window is there.
    const auto [lastX, lastY] = *(points.end() - 1);
    const std::string tremble = "mousemove " + std::to_string(lastX + 1) + " " + std::to_string(lastY) + " sleep 0.02 mousemove " +
                                std::to_string(lastX) + " " + std::to_string(lastY);
    for (auto until = std::chrono::steady_clock::now() + 3s; !held() && std::chrono::steady_clock::now() < until;) {
        xtest::Xdo(tremble);
        std::this_thread::sleep_for(100ms);
    }
    xtest::Xdo("mouseup 1");
}

namespace {
constexpr float TwipsPerPixel = 15.0F; // 96 dots per inch
constexpr std::int32_t StartPx = 200;
constexpr std::int32_t ContactPx = 16;
constexpr std::int32_t PushPx = 2;
constexpr std::int32_t RoomLimitPx = 216;
constexpr std::int32_t SlowDownPerTick = 15;
constexpr double TicksPerSecond = 20;
constexpr std::int32_t PointsBase = 100;
constexpr std::size_t DrawnSlots = 51; // the lane draws, and so snaps, only these

// Nearest whole number, ties to even (2.5 -> 2, 7.5 -> 8): the default
// rounding mode, which nothing in the tests changes.
std::int32_t RoundHalfEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// The product is taken in single precision, then rounded.
std::int32_t PixelsToTwips(double px) { return RoundHalfEven(static_cast<float>(px) * TwipsPerPixel); }

// Both operands rounded, then the quotient truncated toward zero.
std::int32_t TwipsToPixels(double twips) { return RoundHalfEven(twips) / RoundHalfEven(TwipsPerPixel); }

std::int32_t SnapToPixel(std::int32_t twips) { return PixelsToTwips(TwipsToPixels(twips)); }

std::size_t Slot(std::int32_t k) { return static_cast<std::size_t>(k); }
} // namespace

std::ostream& operator<<(std::ostream& out, ParkOutcome outcome)
{
    switch (outcome) {
    case ParkOutcome::KeepPlaying: return out << "KeepPlaying";
    case ParkOutcome::RecordEnd: return out << "RecordEnd";
    case ParkOutcome::CrashEnd: return out << "CrashEnd";
    }
    return out << "ParkOutcome(" << static_cast<int>(outcome) << ")";
}

float Oracle::Car::Left() const { return static_cast<float>(leftPx) * TwipsPerPixel; }

void Oracle::Car::SetLeft(float twips) { leftPx = RoundHalfEven(static_cast<double>(twips) / TwipsPerPixel); }

Oracle::Oracle(int screenWidth, int /*workAreaBottom*/)
{
    m_parkedLeft.fill(RoundHalfEven(static_cast<float>(screenWidth) * TwipsPerPixel));
    SnapDrawnSlots();
}

ParkOutcome Oracle::Launch(int leftPx)
{
    m_car.SetLeft(static_cast<float>(leftPx) * TwipsPerPixel);
    // The pull-back distance in twips.
    m_speed = RoundHalfEven(static_cast<double>(PixelsToTwips(StartPx)) - m_car.Left());
    EXPECT_GT(m_speed, 0) << "let go at " << leftPx << " px, which is no pull-back";
    while (m_speed > 0)
        RollOneTick();
    // The tick after the speed is used up, or after a contact, parks the car.
    return Park();
}

int Oracle::ParkedPx(int k) const { return TwipsToPixels(m_parkedLeft.at(Slot(k))); }

void Oracle::RollOneTick()
{
    // From where the window really is, so its pixel rounding carries over.
    const double position = static_cast<double>(m_car.Left()) + m_speed / TicksPerSecond;
    m_speed -= SlowDownPerTick;
    m_car.SetLeft(static_cast<float>(position));

    std::int32_t& ahead = m_parkedLeft.at(Slot(m_parkedCount - 1));
    if (static_cast<double>(m_car.Left()) + PixelsToTwips(ContactPx) > ahead) {
        m_speed = 0;
        ahead += PixelsToTwips(PushPx);
        m_crashed = true;
    }
}

ParkOutcome Oracle::Park()
{
    const std::int32_t newest = m_parkedCount++;
    // Not the pixel snap: this keeps a whole-twip Left as it is.
    m_parkedLeft.at(Slot(newest)) = TwipsToPixels(PixelsToTwips(m_car.Left()));
    SnapDrawnSlots();
    if (m_crashed)
        return ParkOutcome::CrashEnd;

    // The points measure the row from the first car's left edge to the newest one's.
    const std::int32_t newestLeft = m_parkedLeft.at(Slot(newest));
    const std::int32_t rowLength = m_parkedLeft[1] - newestLeft;
    m_points = newest == 1 ? PointsBase : PointsBase - TwipsToPixels(rowLength) / 2;
    if (newestLeft <= PixelsToTwips(RoomLimitPx) || m_points <= 0)
        return ParkOutcome::RecordEnd;
    return ParkOutcome::KeepPlaying;
}

void Oracle::SnapDrawnSlots()
{
    for (std::size_t i = 0; i < DrawnSlots; ++i)
        m_parkedLeft[i] = SnapToPixel(m_parkedLeft[i]);
}

std::vector<std::uint32_t> NewWindows(const std::vector<std::uint32_t>& before)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t w : xtest::Stacking())
        if (std::find(before.begin(), before.end(), w) == before.end())
            out.push_back(w);
    return out;
}

std::uint32_t OpenAboutBox(int x, int y)
{
    using namespace std::chrono_literals;
    const auto before = xtest::Stacking();
    xtest::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3");
    if (!MenuOpened(before))
        return 0;
    xtest::Xdo("key Down Return"); // バージョン情報
    std::uint32_t about = 0;
    WaitFor([&] { return (about = xtest::FindWindow("バージョン情報")) != 0; }, 3s);
    return about;
}

bool MenuOpened(const std::vector<std::uint32_t>& before)
{
    // A menu takes keys once its loop runs, which is when it paints its
    // items: wait for dark text on a light face, not just for the window.
    // Under wine the first menu of a fresh prefix can take seconds.
    const auto channelsBelow = [](std::uint32_t c, std::uint32_t limit) {
        return (c >> 16 & 0xFF) < limit && (c >> 8 & 0xFF) < limit && (c & 0xFF) < limit;
    };
    return WaitFor([&] {
        for (std::uint32_t w : NewWindows(before)) {
            const xtest::Rect r = xtest::Geometry(w);
            const xtest::Shot shot = xtest::Grab(r.x, r.y, r.width, r.height);
            std::size_t dark = 0, light = 0;
            for (std::uint32_t c : shot.pixels) {
                dark += channelsBelow(c, 0x80);
                light += !channelsBelow(c, 0xC0);
            }
            if (dark > 0 && 2 * light > shot.pixels.size())
                return true;
        }
        return false;
    }, 10s);
}

} // namespace e2e
