#pragma once

#include "FileSteps.h"

#include <string>
#include <string_view>
#include <windows.h>

// The Win32 file steps that only the Windows side of the file layer uses. Their codes are the
// system's own error codes, which are already the numbering of the message table.

// A Windows-1250 file name as the UTF-16 that the W functions take. The system's ANSI code page
// plays no part: the name means the same file whatever the user's locale.
std::wstring WideName(std::string_view name);

// True only when the system reports that nothing of that name exists; a file it cannot even tell
// about counts as there.
bool PathMissing(const std::wstring &path);

// Raises the pending code when failed, with the code of GetLastError.
void CheckStep(bool failed);

// Raises code 5 unless file is a regular file on a disk: directories and devices are never read
// or replaced. Returns the file's attributes.
DWORD RequireRegularFile(HANDLE file);

// Writes all of data, or raises: the system's code for a failed write, 101 for a write that
// reports success but stops short (the disk is full).
void WriteStep(HANDLE file, std::string_view data);
// Waits until the file's content is on the disk.
void FlushStep(HANDLE file);
