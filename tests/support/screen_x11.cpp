/*
 * Lets tests look at and act on a live X11 desktop: it reads pixels, properties, stacking and
 * geometry through XCB, and runs helper programs in child processes for input and foreign windows.
 * Almost every query goes over one shared connection, opened on first use, and blocks until its
 * reply arrives. Window searches start from the root's viewable children and look inside window
 * manager frames. Messages and property writes have no reply to wait for, so they are flushed
 * before returning. A child process started here stays a zombie until one of the waiting functions
 * reaps it.
 */
#include "tests/support/screen.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace xtest {

namespace {

// XCB allocates replies and events with malloc, so they must go back through free; the default
// deleter would call delete on them.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// Owns one reply and is null when the request failed. The calls here pass no error pointer, so a
// null reply is the only sign of failure.
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection()
{
    // Initialised once, on the first call. If the lambda throws, the static stays unset and the
    // next call tries to connect again.
    static xcb_connection_t* c = [] {
        xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even on failure, so the error state has to be asked for
        // instead of testing for null.
        if (xcb_connection_has_error(conn))
            throw std::runtime_error("cannot connect to the X server");
        return conn;
    }();
    return c;
}

// Takes the first screen of the setup data, which belongs to the connection and must not be freed.
xcb_screen_t* Screen() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data; }

} // namespace

// Coordinates are the root's, so the result holds whatever windows show there. The server refuses
// an area reaching outside the screen, which ends in the exception.
Shot Grab(int x, int y, int width, int height)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_image_reply_t> img(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, Screen()->root, static_cast<std::int16_t>(x),
                         static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                         static_cast<std::uint16_t>(height), ~0U),
        nullptr));
    if (!img)
        throw std::runtime_error("GetImage failed");
    Shot shot { x, y, width, height, {} };
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(img.get()));
    // A 24-bit Xvfb screen stores 32 bits a pixel.
    shot.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The top byte carries no colour at this depth; clearing it lets pixels be compared directly,
    // so 0xFF102030 and 0x00102030 both become 0x00102030.
    for (auto& p : shot.pixels)
        p &= 0x00FFFFFF;
    return shot;
}

// Rectangles are relative to the window's own origin. A window without a shape yields one
// rectangle covering it, whereas an empty result means an empty shape or a failed query.
std::vector<Rect> ShapeRects(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    std::vector<Rect> out;
    if (!reply)
        return out;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        out.push_back({ r[i].x, r[i].y, r[i].width, r[i].height });
    return out;
}

// The server lists children bottom to top, so the last entry is the topmost window.
std::vector<std::uint32_t> Stacking()
{
    xcb_connection_t* c = Connection();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, Screen()->root), nullptr));
    std::vector<std::uint32_t> out;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attrs(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr));
        // A window may be destroyed between the tree query and this one; its null reply just
        // leaves it out.
        if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
            out.push_back(kids[i]);
    }
    return out;
}

// Besides a window id this can be 0, for no focus or a failed query, or 1, the protocol's
// PointerRoot, where focus follows the pointer.
std::uint32_t FocusWindow()
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_input_focus_reply_t> f(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return f ? f->focus : 0;
}

CursorImage Cursor()
{
    xcb_connection_t* c = Connection();
    // XFixes requires a client to announce its version before its other requests, so this must
    // stay ahead of the image request although the reply is not used.
    Reply<xcb_xfixes_query_version_reply_t> v(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    Reply<xcb_xfixes_get_cursor_image_reply_t> img(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    CursorImage out;
    if (!img)
        return out;
    out.width = img->width;
    out.height = img->height;
    out.hotX = img->xhot;
    out.hotY = img->yhot;
    const std::uint32_t* data = xcb_xfixes_get_cursor_image_cursor_image(img.get());
    out.argb.assign(data, data + out.width * out.height);
    return out;
}

namespace {
// The 0 asks the server to create a missing atom, so a name nobody has used yet still gets a valid
// id. A result of 0 means the request failed.
xcb_atom_t Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : 0;
}

// Returns the property's raw bytes, whatever its type. The length limit counts 4-byte units, so at
// most 4096 bytes come back; a missing property gives an empty string.
std::string Text(std::uint32_t window, xcb_atom_t property)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!r)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}
} // namespace

namespace {
// Direct children only, bottom to top, unmapped ones included.
std::vector<std::uint32_t> Children(std::uint32_t w)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    return std::vector<std::uint32_t>(kids, kids + xcb_query_tree_children_length(tree.get()));
}

// The first window of the mapped top-level windows, bottom to top, for which
// `is` holds: the top-level window itself or one it holds, as a window
// manager puts each client window into a frame of its own; 0 if none.
std::uint32_t FirstShown(const std::function<bool(std::uint32_t)>& is)
{
    for (std::uint32_t top : Stacking()) {
        // Parents come before what they hold: a top-level 10 with children 20 (holding 21) and 30
        // is tried as 10, 20, 21, 30. Only the top-level is known to be viewable, and nothing
        // deeper than grandchildren is tried.
        std::vector<std::uint32_t> candidates { top };
        for (std::uint32_t child : Children(top)) {
            candidates.push_back(child);
            for (std::uint32_t grandchild : Children(child))
                candidates.push_back(grandchild);
        }
        for (std::uint32_t w : candidates)
            if (is(w))
                return w;
    }
    return 0;
}
} // namespace

// The whole title must match, in either the EWMH name or the older WM_NAME, since a program may
// set just one. Returns 0 if no window matches.
std::uint32_t FindWindow(const std::string& title)
{
    const xcb_atom_t netName = Atom("_NET_WM_NAME");
    return FirstShown([&](std::uint32_t w) { return Text(w, netName) == title || Text(w, XCB_ATOM_WM_NAME) == title; });
}

// Relies on the program having published its process id on the window; a window without that
// property never matches.
bool ShowsWindowOf(int pid)
{
    return FirstShown([&](std::uint32_t w) {
        const std::vector<std::uint32_t> owner = Cardinals(w, "_NET_WM_PID");
        return owner.size() == 1 && owner[0] == static_cast<std::uint32_t>(pid);
    }) != 0;
}

// Climbs parents until the next one is the root, so a framed client gives its frame and an
// unframed one gives itself. The root has parent 0 and therefore yields 0. If a query fails, the
// window reached so far is returned.
std::uint32_t TopLevel(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    const xcb_window_t root = Screen()->root;
    while (window != 0) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == root)
            return window;
        window = tree->parent;
    }
    return 0;
}

bool TakesInput(std::uint32_t) { return true; }

// The position is relative to the parent, so for a framed client it is the offset within the
// frame. The size leaves out the border.
Rect Geometry(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return g ? Rect { g->x, g->y, g->width, g->height } : Rect { 0, 0, 0, 0 };
}

Rect ClientArea(std::uint32_t window)
{
    // The toolkit's X window is the client area; a manager's frame is its parent.
    xcb_connection_t* c = Connection();
    const Rect r = Geometry(window);
    // Translating the window's own origin gives its place on the screen however deep it is nested:
    // at 4,24 in a borderless frame at 100,50 it comes out as 104,74.
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Screen()->root, 0, 0), nullptr));
    return at ? Rect { at->dst_x, at->dst_y, r.width, r.height } : Rect { 0, 0, 0, 0 };
}

// Asks the program to close the window itself and returns without waiting, so the window may still
// exist, or stay if the program declines.
void RequestClose(std::uint32_t window)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
}

std::string RootProperty(const char* name) { return Text(Screen()->root, Atom(name)); }

int DesktopDpi()
{
    const std::string resources = RootProperty("RESOURCE_MANAGER");
    const std::size_t at = resources.find("Xft.dpi:");
    // The name counts only at the start of a line. The 8 skips "Xft.dpi:", strtod skips the blank
    // after it, and adding 0.5 rounds to nearest: 119.6 becomes 120.
    if (at != std::string::npos && (at == 0 || resources[at - 1] == '\n'))
        return static_cast<int>(std::strtod(resources.c_str() + at + 8, nullptr) + 0.5);
    return 96;
}

bool WindowManagerRuns()
{
    // Every manager, twm too, holds the root's SubstructureRedirect; not every
    // one publishes an EWMH check window.
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), Screen()->root), nullptr));
    // all_event_masks combines the selections of all clients, so another client's selection shows
    // up here too.
    return a && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

// A compositing manager owns a selection named after its screen number; the name used here is that
// of screen 0.
bool CompositorRuns()
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom("_NET_WM_CM_S0")), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Replaces the whole property with a single desktop's area, in the layout WorkArea reads back.
void SetWorkArea(const Rect& area)
{
    const std::uint32_t value[4] = { static_cast<std::uint32_t>(area.x), static_cast<std::uint32_t>(area.y),
                                     static_cast<std::uint32_t>(area.width), static_cast<std::uint32_t>(area.height) };
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, Screen()->root, Atom("_NET_WORKAREA"),
                        XCB_ATOM_CARDINAL, 32, 4, value);
    xcb_flush(Connection());
}

std::vector<std::uint32_t> Cardinals(std::uint32_t window, const char* name)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // A missing property is reported with format 0, so this check covers it as well as data of
    // another width.
    if (!r || r->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    // The reply's length is in bytes: 16 bytes make 4 items.
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(r.get()) / 4);
}

std::uint32_t Root() { return Screen()->root; }

// Judged from the window's own properties, without asking a taskbar. Override-redirect windows
// bypass the manager and so do not count; a window with no state property does.
bool TaskbarLists(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!a || a->override_redirect)
        return false;
    const std::vector<std::uint32_t> state = Cardinals(window, "_NET_WM_STATE");
    return std::find(state.begin(), state.end(), Atom("_NET_WM_STATE_SKIP_TASKBAR")) == state.end();
}

Rect ScreenGeometry(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, Screen()->root, 0, 0), nullptr));
    const Rect size = Geometry(window);
    // If the translation fails, the parent-relative geometry is returned, unlike ClientArea, which
    // then gives all zeros.
    return at ? Rect { at->dst_x, at->dst_y, size.width, size.height } : size;
}

// The window with its decorations, in screen coordinates, taken from the manager's published
// extents or, without them, from the top-level window itself.
Rect VisibleFrame(std::uint32_t client)
{
    const auto e = Cardinals(client, "_NET_FRAME_EXTENTS");
    if (e.size() < 4) {
        // Its border too: twm's frame has one.
        xcb_connection_t* c = Connection();
        // The top-level's parent is the root, so its position is already in screen coordinates.
        // The border adds to both sides: width 200 with border 2 gives 204.
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, TopLevel(client)), nullptr));
        return g ? Rect { g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width } : Rect { 0, 0, 0, 0 };
    }
    const Rect inner = ScreenGeometry(client);
    // Extents come as left, right, top, bottom. With 4, 4, 24, 4, a client at 104,74 of 400x300
    // gives a frame at 100,50 of 408x328.
    return { inner.x - static_cast<int>(e[0]), inner.y - static_cast<int>(e[2]),
             inner.width + static_cast<int>(e[0] + e[1]), inner.height + static_cast<int>(e[2] + e[3]) };
}
// Returns true once the window is seen to be unmapped, or false when the timeout passes first. A
// zero timeout sends nothing and returns false.
bool Minimise(std::uint32_t window, std::chrono::milliseconds timeout)
{
    // A connection of its own, to see only this window's events.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the request goes out, so that a quick unmap cannot slip by unseen. Event
    // selection is per client, so the shared connection's own mask is untouched.
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    // Atoms are valid across the whole server, so one obtained over the shared connection works on
    // this one.
    event.type = Atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3; // IconicState
    // Asked again now and then, as a user presses the key again: a busy
    // manager may let the first request go while it is still taking the
    // window on.
    bool unmapped = false;
    auto ask = std::chrono::steady_clock::now();
    for (const auto until = ask + timeout; !unmapped && std::chrono::steady_clock::now() < until;) {
        if (std::chrono::steady_clock::now() >= ask) {
            // Sent to the root with the substructure masks, which is how a window manager receives
            // requests from clients.
            xcb_send_event(c, 0, Screen()->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            ask += std::chrono::milliseconds(500);
        }
        // The mask drops the bit marking events sent by another client. Other events are consumed
        // without sleeping, and the pause comes only when the queue is empty.
        if (Reply<xcb_generic_event_t> e { xcb_poll_for_event(c) })
            unmapped = (e->response_type & 0x7F) == XCB_UNMAP_NOTIFY;
        else
            usleep(5000);
    }
    xcb_disconnect(c);
    return unmapped;
}

// Viewable means that all ancestors are mapped too, so a mapped client inside an unmapped frame
// gives false.
bool Viewable(std::uint32_t window)
{
    xcb_connection_t* c = Connection();
    Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::uint32_t AtomOf(const char* name) { return Atom(name); }

Rect ScreenRect() { return { 0, 0, Screen()->width_in_pixels, Screen()->height_in_pixels }; }

Rect WorkArea()
{
    const std::string bytes = RootProperty("_NET_WORKAREA");
    std::uint32_t v[4];
    // Four 32-bit values need 16 bytes. A longer property, with one area per desktop, is read for
    // its first area only; a missing or short one falls back to the whole screen.
    if (bytes.size() < sizeof v)
        return ScreenRect();
    std::memcpy(v, bytes.data(), sizeof v);
    return { static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]) };
}

namespace {
// A shell command in a child that holds no descriptor of ours but stdio:
// an inherited pipe (a death test's) would otherwise stay open after we exit.
int Shell(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        closefrom(3);
        execlp("sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if sh could not be started. _exit keeps the child from running the parent's
        // exit handlers and flushing its copied buffers; 127 is the shell's own code for a command
        // not found.
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("cannot start: " + command);
    return pid;
}
} // namespace

// Because of exec, xdotool takes over the shell's process, so the pid is its own and signals reach
// it directly. The shell parses args, so quoting is up to the caller.
int XdoAsync(const std::string& args) { return Shell("exec xdotool " + args); }

// Never blocks. It gives true just once per child, as that call also reaps it. The status is the
// raw wait status, to be decoded with WIFEXITED and the like.
bool Finished(int pid, int* status)
{
    int s = 0;
    const pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid && status)
        *status = s;
    return r == pid;
}

// Waits for xdotool to end and gives its exit code, or -1 if a signal ended it.
int Xdo(const std::string& args)
{
    const int pid = XdoAsync(args);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ReturnPresser::ReturnPresser()
    // Stops by itself once the process that started it is gone.
    : m_pid(Shell("p=$PPID; while kill -0 $p 2>/dev/null && sleep 0.2; do xdotool key Return; done"))
{
}

ReturnPresser::~ReturnPresser() { Stop(m_pid); }

ForeignWindow::ForeignWindow(int x, int y)
{
    // A negative coordinate becomes "+-5", which X geometry reads as 5 pixels beyond the left or
    // top edge.
    m_pid = Shell("exec xmessage -title 'another program' -geometry +" + std::to_string(x) + "+" +
                  std::to_string(y) + " 'another program'");
    // The program needs time to map its window, so this polls every 10 ms, for at least 5 seconds
    // in all. If nothing appears, m_window stays 0 and no exception is thrown.
    for (int i = 0; i < 500 && m_window == 0; ++i) {
        m_window = FindWindow("another program");
        if (m_window == 0)
            usleep(10000);
    }
}

ForeignWindow::~ForeignWindow() { Stop(m_pid); }

void Stop(int pid)
{
    // To kill, 0 means the whole process group and -1 every process it may signal, so such values
    // must not get through.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Blocks until the child has ended, and reaps it so that no zombie stays behind.
    waitpid(pid, nullptr, 0);
}

} // namespace xtest
