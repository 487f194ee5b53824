// Looking for a window manager on the X server (see WindowManager.h).
#include "WindowManager.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tevra::gui {

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    // The only-if-exists argument is 1, so an atom no client has created yields XCB_ATOM_NONE
    // instead of being created.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // xcb allocates the reply with malloc, so it is released with free, which does nothing for a
    // null reply.
    std::free(reply);
    return atom;
}

// The window a running window manager names on the root window.
bool RootNamesWindowManager(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false; // nobody ever named the atom
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // One 32-bit item of type WINDOW is asked for, so four bytes mean a window is named; a missing
    // property, or one of another type, gives no value.
    const bool named = reply != nullptr && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return named;
}

} // namespace

bool RunsWithoutWindowManager() {
    // Any platform other than X11, or a process without a GUI application, gets false, so callers
    // change nothing there.
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return false;
    xcb_connection_t* connection = x11->connection();
    // The connection's first screen is the one whose root window is checked.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return false;
    return !RootNamesWindowManager(connection, screen->root);
}

} // namespace tevra::gui
