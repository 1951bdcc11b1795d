#include "tests/support/x_env.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace xtest {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

std::string RootProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr));
    if (!r)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Environment Read()
{
    Environment env;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return env;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::string resources = RootProperty(c, root, XCB_ATOM_RESOURCE_MANAGER);
    const std::size_t at = resources.find("Xft.dpi:");
    if (at != std::string::npos && (at == 0 || resources[at - 1] == '\n'))
        env.dpi = static_cast<int>(std::strtod(resources.c_str() + at + 8, nullptr) + 0.5);
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    env.windowManager = check != XCB_ATOM_NONE && !RootProperty(c, root, check).empty();
    xcb_disconnect(c);
    return env;
}

} // namespace

const Environment& Env()
{
    static const Environment env = Read();
    return env;
}

std::string EnvironmentMismatch()
{
    const char* named = std::getenv("RUVELKA_TEST_ENV");
    if (!named)
        return {};
    Environment want;
    std::string wm = "none";
    std::stringstream in(named);
    for (std::string item; std::getline(in, item, ',');) {
        if (item.rfind("dpi=", 0) == 0)
            want.dpi = std::atoi(item.c_str() + 4);
        else if (item.rfind("wm=", 0) == 0)
            wm = item.substr(3);
        else
            return "RUVELKA_TEST_ENV: unknown item '" + item + "'";
    }
    want.windowManager = wm != "none";
    const Environment& is = Env();
    std::string why;
    if (is.dpi != want.dpi)
        why += " the server has " + std::to_string(is.dpi) + " dpi, not " + std::to_string(want.dpi) + ";";
    if (is.windowManager != want.windowManager)
        why += is.windowManager ? " a window manager runs;" : " no window manager runs;";
    return why.empty() ? why : std::string("RUVELKA_TEST_ENV=") + named + ", but" + why;
}

} // namespace xtest
