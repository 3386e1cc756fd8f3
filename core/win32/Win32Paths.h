#pragma once

#include <string>
#include <windows.h>

// Paths as the W functions take them and as the system resolves them.

// The full path of name in the "\\?\" form, which the system takes as it is: no limit of
// MAX_PATH, and a folder named like a device (CON, NUL, COM1) is a folder like any other.
std::wstring ExtendedPath(const std::wstring &name);
// The path of the open file as the system resolves it, whatever the spelling that opened it.
std::wstring FinalPath(HANDLE file);

// True only when the system reports that nothing of that name exists; a file it cannot even tell
// about counts as there.
bool PathMissing(const std::wstring &path);
// True when the path leads nowhere: nothing of that name, or no longer a folder of its own.
bool PathGone(const std::wstring &path);
