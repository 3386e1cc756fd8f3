#pragma once

#include <string>
#include <windows.h>

// Raise code 5 when folder, or the folder of the open file, is the Windows folder or a system
// folder, compared by their final paths: no game client lives there, and a program that Wine
// cannot start in its own folder (one whose name ends in a dot or a space, or holds a backslash)
// is started there instead. The open file's costs no open of the folder.
void RequireGameFolder(const std::wstring &folder);
void RequireGameFolderOf(HANDLE file);
