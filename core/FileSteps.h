#pragma once

#include "FileHandle.h"

#include <cstddef>
#include <string>
#include <string_view>

// The file layer's steps, one implementation per platform (posix/, win32/); the close, which is
// the same on both, in FileSteps.cpp. A step that fails raises EInOutError at once, with the
// system's error in the Windows numbering (Failures.h), so nothing after a failed step runs.

// Opens an existing regular file for reading; while it is open, other programs may open it for
// writing but not for reading. Anything but a regular file fails with code 5.
FileHandle OpenForReading(const std::string &name);
// The file's size in bytes as the system reports it now; 0 when it cannot tell.
size_t FileSize(const FileHandle &file);
// Reads up to size bytes; 0 at the end of the file.
size_t ReadStep(const FileHandle &file, char *buffer, size_t size);
// Writes all of data, or raises: a full disk raises code 101 on POSIX, the system's code on
// Windows (101 for a write that reports success but stops short).
void WriteStep(const FileHandle &file, std::string_view data);
// Waits until the file's content and its metadata are on the disk.
void FlushStep(const FileHandle &file);
// Closes file, raising the error the system reports for it: a write that failed on the way to the
// disk may show only there.
void CloseStep(FileHandle &file);

// Asks for the pages of memory that is about to be filled to be made present at once: on some
// systems taking their faults one page at a time costs more than reading the file. Only a hint.
void PrefaultMemory(char *data, size_t size);
