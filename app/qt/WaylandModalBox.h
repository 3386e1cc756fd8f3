#pragma once

class QWidget;

// On a Wayland display a window cannot ask to stay above the program's other windows: the
// compositor raises whichever window the user clicks. xdg-shell's one relation between windows
// is a child's, which the compositor keeps above its parent, so the box becomes a child of the
// window it belongs to (when it belongs to one). Elsewhere this does nothing: an X11 window
// manager keeps a modal box of the program's window group above all of the group's windows.
// Call before the box shows.
void KeepModalBoxAboveOnWayland(QWidget *box, QWidget *over);
