/*
 * Changes the X desktop around a test from outside the program under test, as other clients would.
 * Monitors and resolution go through xrandr command lines, while the work area, the dock and the
 * moving window use xcb connections of their own. Waiting for the reply to a focus query is the
 * recurring way to be sure that the server has handled what was sent before it, since a
 * connection's requests are handled in order. A dock or mover lasts as long as its connection,
 * which its heap-allocated client state holds.
 */
#include "tests/support/monitors.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace xtest {

namespace {

// Throws on any non-zero status. The command's own output is discarded, so the exception names
// only the command.
void Run(const std::string& command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// What a command prints.
std::string Output(const std::string& command)
{
    std::string out;
    // A command that cannot be started yields an empty string, and the exit status is not looked
    // at.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        pclose(p);
    }
    return out;
}

// The form xrandr --setmonitor takes, with millimetres rounded down: 1920 by 1080 at the origin
// gives "1920/508x1080/285+0+0".
std::string Geometry(const Rect& r)
{
    // Physical sizes at 96 DPI: 25.4 mm an inch.
    auto mm = [](int px) { return std::to_string(px * 254 / 960); };
    return std::to_string(r.width) + "/" + mm(r.width) + "x" + std::to_string(r.height) + "/" + mm(r.height) + "+" +
           std::to_string(r.x) + "+" + std::to_string(r.y);
}

} // namespace

void SetMonitors(const std::vector<Monitor>& monitors)
{
    // xrandr --listmonitors: "Monitors: N", then " 0: *name W/MMxH/MM+X+Y  outputs",
    // "*" for the primary, "+" for an output's own monitor, which stays.
    const std::string listed = Output("xrandr --listmonitors");
    // Starts at the end of the "Monitors: N" line, so the header is never parsed; empty output
    // skips the loop.
    std::size_t line = listed.find('\n');
    while (line != std::string::npos && line + 1 < listed.size()) {
        const std::size_t next = listed.find('\n', line + 1);
        const std::string entry = listed.substr(line + 1, next - line - 1);
        line = next;
        std::size_t at = entry.find(": ");
        if (at == std::string::npos)
            continue;
        at += 2;
        std::string name = entry.substr(at, entry.find(' ', at) - at);
        // The "*" is a mark and not part of the name, so it has to go before the name reaches
        // --delmonitor.
        if (!name.empty() && name[0] == '*')
            name.erase(0, 1);
        if (!name.empty() && name[0] != '+')
            Run("xrandr --delmonitor " + name);
    }
    // The old monitors are gone by now, so a name may be used again. The quotes keep the shell
    // from expanding "*", and "none" ties the monitor to no output.
    for (const Monitor& m : monitors)
        Run("xrandr --setmonitor '" + std::string(m.primary ? "*" : "") + m.name + "' " + Geometry(m.area) + " none");
}

void SetResolution(int width, int height)
{
    const std::string mode = "ruvelka" + std::to_string(width) + "x" + std::to_string(height);
    // A mode made by an earlier call is still listed, so it is only switched to, not created
    // again.
    if (Output("xrandr").find(mode) == std::string::npos) {
        // Timings do not matter to a virtual output, only the size.
        Run("xrandr --newmode " + mode + " 60 " + std::to_string(width) + " " + std::to_string(width + 8) + " " +
            std::to_string(width + 16) + " " + std::to_string(width + 24) + " " + std::to_string(height) + " " +
            std::to_string(height + 1) + " " + std::to_string(height + 2) + " " + std::to_string(height + 3));
        // An output can be switched only to a mode that has been added to it.
        Run("xrandr --addmode screen " + mode);
    }
    Run("xrandr --output screen --mode " + mode);
}

namespace {
// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Creates the atom if the server does not have it yet (only_if_exists is 0). Waits for the reply,
// and gives XCB_ATOM_NONE when there is none.
xcb_atom_t Intern(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}
} // namespace

void SetPublishedWorkArea(const std::optional<Rect>& area)
{
    if (area) {
        SetWorkArea(*area);
        return;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_delete_property(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, Intern(c, "_NET_WORKAREA"));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // done before it returns
    xcb_disconnect(c);
}

struct Dock::Client {
    xcb_connection_t* connection;
    xcb_window_t window;
    // Kept from construction so that Reserve can count its strut from the same bottom edge.
    int screenHeight;
};

namespace {

// A bottom strut, counted from the X screen's bottom edge, over the dock's columns.
void SetStrut(xcb_connection_t* c, xcb_window_t w, const Rect& area, int screenHeight)
{
    const auto bottom = static_cast<std::uint32_t>(screenHeight - area.y);
    // The order is left, right, top, bottom, then a start and end for each side. On a screen 1080
    // high, a dock at y 1040, x 0 and 1920 wide reserves 40 rows over columns 0 to 1919; the end
    // column is inclusive, hence the - 1.
    const std::uint32_t partial[12] = { 0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(area.x),
                                        static_cast<std::uint32_t>(area.x + area.width - 1) };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Intern(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        partial);
}

} // namespace

Dock::Dock(const Rect& area) : m_client(new Client { xcb_connect(nullptr, nullptr), 0, 0 })
{
    xcb_connection_t* c = m_client->connection;
    if (xcb_connection_has_error(c))
        throw std::runtime_error("the dock cannot reach the X server");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::unique_ptr<xcb_get_geometry_reply_t, FreeDeleter> root(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, screen->root), nullptr));
    m_client->screenHeight = root ? root->height : screen->height_in_pixels;

    const xcb_window_t w = xcb_generate_id(c);
    m_client->window = w;
    // The server paints this background itself, so the dock needs no event loop to draw.
    const std::uint32_t values[] = { 0x202020 };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(area.x),
                      static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    // Type and strut are set before the window is mapped, so a manager finds both when it first
    // handles the window.
    const xcb_atom_t dock = Intern(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Intern(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    SetStrut(c, w, area, m_client->screenHeight);
    xcb_map_window(c, w);
    // Sends the buffered requests and waits until the server has handled them; a manager may still
    // react later.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void Dock::Reserve(const Rect& area)
{
    xcb_connection_t* c = m_client->connection;
    // The values must stand in the order of the mask's bits: x, y, width, height.
    const std::uint32_t geometry[] = { static_cast<std::uint32_t>(area.x), static_cast<std::uint32_t>(area.y),
                                       static_cast<std::uint32_t>(area.width),
                                       static_cast<std::uint32_t>(area.height) };
    xcb_configure_window(c, m_client->window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         geometry);
    SetStrut(c, m_client->window, area, m_client->screenHeight);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

Dock::~Dock()
{
    // As a panel that is killed: its client goes, and its window with it.
    xcb_disconnect(m_client->connection);
    delete m_client;
}

struct Mover::Client {
    xcb_connection_t* connection;
    // Written by the thread and read by the test through Moves, hence atomic.
    std::atomic<int> moves { 0 };
    std::atomic<bool> stop { false };
    std::thread thread;
};

Mover::Mover() : m_client(new Client { xcb_connect(nullptr, nullptr) })
{
    xcb_connection_t* c = m_client->connection;
    // A destructor does not run for a constructor that throws, so the connection and the state are
    // released here.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        delete m_client;
        throw std::runtime_error("the mover cannot reach the X server");
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = { 0x808080 };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 60, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(c, w);
    xcb_flush(c);
    // Captures the state's pointer, which stays valid because the destructor joins before deleting
    // it. From here until that join, only this thread uses the connection.
    m_client->thread = std::thread([client = m_client, w] {
        for (int i = 0; !client->stop; ++i) {
            // Alternates between x 0 for even i and x 20 for odd i.
            const std::uint32_t at[] = { static_cast<std::uint32_t>(i % 2 * 20), 0 };
            xcb_configure_window(client->connection, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
            // A move is counted only after this wait for the server.
            std::free(xcb_get_input_focus_reply(client->connection, xcb_get_input_focus(client->connection), nullptr));
            ++client->moves;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

int Mover::Moves() const { return m_client->moves; }

Mover::~Mover()
{
    // The order matters: the thread uses both the connection and the state, so it must have ended
    // before either goes. It sees the flag after its current pause, 50 ms or so.
    m_client->stop = true;
    m_client->thread.join();
    xcb_disconnect(m_client->connection);
    delete m_client;
}

} // namespace xtest
