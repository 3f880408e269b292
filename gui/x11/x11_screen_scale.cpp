// The screen's density on X11: Xft.dpi in the root window's resource
// database, which desktops set for high-density screens (and xrdb by hand).
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/platform.h"

namespace {

constexpr double kBaseDpi = 96.0;

// The value of `Xft.dpi:` in a resource database's text; 0 without one.
double xftDpiIn(const std::string& resources) {
    static const char kName[] = "Xft.dpi:";
    size_t at = 0;
    while (at < resources.size()) {
        size_t end = resources.find('\n', at);
        if (end == std::string::npos) end = resources.size();
        const std::string line = resources.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, sizeof kName - 1, kName) != 0) continue;
        const char* value = line.c_str() + sizeof kName - 1;
        char* stop = nullptr;
        const double dpi = std::strtod(value, &stop);
        return stop != value && dpi > 0 && dpi < 10000 ? dpi : 0;
    }
    return 0;
}

std::string resourceDatabase(xcb_connection_t* connection, int screenNumber) {
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && roots.rem; ++i)
        xcb_screen_next(&roots);
    if (!roots.rem) return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, roots.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply) return {};
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

} // namespace

// Every screen of a display shares its resource database, so the parent
// only says which display; that is the one DISPLAY names.
double screenScale(void*) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    double scale = 0;
    if (!xcb_connection_has_error(connection))
        scale = xftDpiIn(resourceDatabase(connection, screenNumber)) / kBaseDpi;
    xcb_disconnect(connection);
    return scale;
}
