#pragma once

#include "FileSteps.h"

#include <string>
#include <windows.h>

// The Win32 file steps that only the Windows side of the file layer uses. Their codes are the
// system's own error codes, which are already the numbering of the message table.

// True only when the system reports that nothing of that name exists; a file it cannot even tell
// about counts as there.
bool PathMissing(const std::wstring &path);

// Raises code 5 unless file is a regular file on a disk: directories and devices are never read
// or replaced. Returns the file's attributes.
DWORD RequireRegularFile(HANDLE file);
