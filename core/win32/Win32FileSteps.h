#pragma once

#include "FileHandle.h"

#include <functional>
#include <string>
#include <windows.h>

// The Win32 file steps that only the Windows side of the file layer uses.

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

// Opens the file at path, which must exist, waiting out a brief hold by another program. Not open
// when the open failed, with the system's last error set.
FileHandle OpenExisting(const std::wstring &path, DWORD access, DWORD sharing);
