#pragma once

#include <windows.h>

// A single-line edit draws its line at the top of its client area, a pixel below the edge. A field
// taller than its line (the designs' 21 pixels, scaled with a stand-in face at 144 dpi, leave
// room for a third of a line more) would show its text on its top edge and the room below it. The
// field's client area is narrowed to the band of its line, in the middle of the field, and the
// strips above and below the band are the field's own: painted in its background and taking its
// clicks.
//
// Handles the messages for that of an edit whose own procedure is `editClassProc`; false for the
// others, which are left to the caller.
bool CentredEditLineMessage(
    HWND edit, WNDPROC editClassProc, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
