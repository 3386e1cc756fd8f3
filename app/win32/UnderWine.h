#pragma once

#include <string_view>

// Whether the program runs under Wine, whose ntdll exports its version.
bool UnderWine();

// Whether the main window carries the program's taskbar entry, in place of the hidden window:
// under Wine, when its caption is the application title. Wine makes every window an X window, and
// on an X desktop a taskbar entry is a window, titled as that window. KWin numbers the later of two
// windows of one title ("Tarvelin <2>"), docks and the like aside, which Wine never makes: the
// hidden window, shown for the entry, would number the main window's title. So the main window
// takes the entry, and the hidden window shows after it without one: KWin numbers the window that
// it shows nowhere.
bool MainWindowCarriesTaskbarEntry(std::wstring_view title, std::wstring_view caption);
