#pragma once

#include <windows.h>

// The application object's side on Win32. Its hidden window carries the program's one taskbar
// button, captioned with the application title, and owns the three windows, so that none of them
// has a button of its own and they all leave the screen with the program when it is minimised.

// The hidden window that owns every window of the program.
HWND ApplicationWindow();
// The program icon MAINICON at the size of ICON_BIG or ICON_SMALL.
HICON ProgramIcon(WPARAM size);
// Minimises the program as a whole: the hidden window, and with it every window it owns.
void MinimiseProgram();
