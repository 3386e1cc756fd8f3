/*
 * Asks the X server which window manager is running and, when it is mutter, retypes a dialog's
 * window before it maps. Properties are read through one helper that waits for the server's
 * answer, and the result of the check is not kept, so each showing asks again.
 */
#include "MutterDialogs.h"

#include "Xcb.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

Reply Property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length 64 counts 32-bit units, so at most 256 bytes of a value arrive. A failed request
    // gives a null Reply.
    return Reply(xcb_get_property_reply(connection,
                     xcb_get_property(connection, false, window, name, type, 0, 64), nullptr),
        &std::free);
}

} // namespace

// The name the running window manager gives itself on its check window: "GNOME Shell" for the
// shell, "Mutter" and "Mutter (…)" for mutter alone and its forks.
bool MutterDialogs::Running(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply check = Property(
        connection, root, XcbAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A property that is not set still gets a reply, with a value of length 0, so the null test
    // alone would not do.
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t))
        return false;
    const xcb_window_t manager = *static_cast<xcb_window_t *>(xcb_get_property_value(check.get()));
    const Reply name = Property(connection, manager, XcbAtom(connection, "_NET_WM_NAME"),
        XcbAtom(connection, "UTF8_STRING"));
    if (!name)
        return false;
    const std::string_view text(static_cast<const char *>(xcb_get_property_value(name.get())),
        size_t(xcb_get_property_value_length(name.get())));
    return text == "GNOME Shell" || text.starts_with("Mutter");
}

void MutterDialogs::Showing(xcb_connection_t *connection, xcb_window_t window)
{
    if (!Running(connection))
        return;
    // Normal has to replace the list, because a dialog type left ahead of it would be preferred.
    const xcb_atom_t normal = XcbAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
        XcbAtom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &normal);
}
