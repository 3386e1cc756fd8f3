#pragma once

#include <xcb/xcb.h>

// mutter, the window manager of GNOME Shell, gives a window typed a dialog a taskbar entry (in
// the dash, Alt+Tab and window lists) whatever its skip-taskbar state, unless the dialog is
// transient for a window it manages; Qt points a dialog without a parent at its hidden client
// leader, which mutter does not manage, and a dialog transient for the main window would be kept
// above it. Under mutter the program's dialogs are typed normal windows instead, whose
// skip-taskbar state mutter honours: their frames stay those of the dialogs, since mutter takes
// the buttons from the functions Qt announces (close only) and offers no maximise to a window of
// a fixed size.
namespace MutterDialogs {

// Whether the X server's window manager is mutter.
bool Running(xcb_connection_t *connection);
// Called before the dialog `window`, transient for none of the program's windows, maps.
void Showing(xcb_connection_t *connection, xcb_window_t window);

} // namespace MutterDialogs
