#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

// Cancels a mouse capture and shows the modal error box, owned by `owner`: stop icon, the text
// and one OK button, as wide as its title needs; `icon` is its window's icon unless nullptr.
void ShowErrorBox(HWND owner, const std::wstring &text, const std::wstring &title, HICON icon);

// The "Application Error" box for a failure that no handler caught, with the name of the program
// file, whose full path is `programFile`, and the offset in it where the failure was raised.
void ShowFatalReport(std::exception_ptr failure, std::wstring_view programFile);
