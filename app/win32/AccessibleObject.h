#pragma once

#include <windows.h>

#include <string>

// What a screen reader is told of one of the program's windows or controls beyond what the system
// tells of it: an empty text, or the role 0, leaves the system's own.
struct AccessibleTexts
{
    std::wstring name {};
    std::wstring description {};
    LONG role = 0;
};

// Whether a WM_GETOBJECT asks for the object of a window's client area, the one that a screen
// reader reads (lParam, whose sign extension differs between callers, is compared as a DWORD).
bool AsksForClient(LPARAM objectId);

// The answer to a WM_GETOBJECT for the client area of `window`: the system's standard object for
// it, which says `texts` where they are given. An error code, as WM_GETOBJECT returns it, when the
// object cannot be made; 0, the system's own answer, where the system has no accessibility.
LRESULT AnswerClientObject(HWND window, WPARAM flags, const AccessibleTexts &texts);
