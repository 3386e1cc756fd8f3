#pragma once

#include <functional>
#include <string>
#include <windows.h>

// The Win32 file steps that only the Windows side of the file layer uses. Their codes are the
// system's own error codes, which are already the numbering of the message table.

// The full path of name in the "\\?\" form, which the system takes as it is: no limit of
// MAX_PATH, and a folder named like a device (CON, NUL, COM1) is a folder like any other.
std::wstring ExtendedPath(const std::wstring &name);
// The path of the open file as the system resolves it, whatever the spelling that opened it.
std::wstring FinalPath(HANDLE file);

// Raise code 5 when folder, or the folder of the open file, is the Windows folder or a system
// folder, compared by their final paths: no game client lives there, and a program that Wine
// cannot start in its own folder (one whose name ends in a dot or a space, or holds a backslash)
// is started there instead. The open file's costs no open of the folder.
void RequireGameFolder(const std::wstring &folder);
void RequireGameFolderOf(HANDLE file);

// True only when the system reports that nothing of that name exists; a file it cannot even tell
// about counts as there.
bool PathMissing(const std::wstring &path);
// True when the path leads nowhere: nothing of that name, or no longer a folder of its own.
bool PathGone(const std::wstring &path);

// Raises code 5 unless file is a regular file on a disk: directories and devices are never read
// or replaced. Returns the file's attributes.
DWORD RequireRegularFile(HANDLE file);

// True when error says that another program holds the file for now: a sharing violation, or a
// refused access from a file that is about to be deleted (its deleter still holds it open).
bool HeldByAnother(DWORD error);

// Another program (a virus scanner, an indexer, the game client) may hold one of the files for a
// moment. Runs attempt, which returns false with the system's last error set when it fails, until
// it succeeds or fails for another reason than one that held says is a hold, after growing pauses
// for about a second in all. Every open of the two files and the final rename go through it.
bool RetryWhileHeld(const std::function<bool()> &attempt, bool (*held)(DWORD) = HeldByAnother);
