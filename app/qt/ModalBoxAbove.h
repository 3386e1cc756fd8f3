#pragma once

class QWidget;

// Keeps a modal box above the window it belongs to, where the window system keeps it there only
// as that window's child. On a Wayland display a window cannot ask to stay above the program's
// other windows: xdg-shell's one relation between windows is a child's, which the compositor
// keeps above its parent. mutter, GNOME Shell's window manager, keeps a modal dialog above and
// focused in its parent's place only when the parent is a window it manages; Qt makes a box
// without a parent transient for its hidden client leader, which mutter does not manage. Other X11
// window managers keep a modal box of the program's window group above every window of the
// group, which is more than a child gets, so there the box stays as it is. Call before the box
// shows.
void KeepModalBoxAbove(QWidget *box, QWidget *over);
