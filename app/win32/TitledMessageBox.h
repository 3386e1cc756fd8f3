#pragma once

#include <windows.h>

#include <string>

// MessageBoxW, with the box made wide enough for its whole title. The system sizes a box for its
// text and buttons only, and its title bar shows a longer title shortened. The box gets `icon`
// as its window's icon, unless it is nullptr. Returns the button pressed.
int TitledMessageBox(
    HWND owner, const std::wstring &text, const std::wstring &title, UINT type, HICON icon);
