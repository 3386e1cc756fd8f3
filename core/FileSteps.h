#pragma once

#include <cstddef>
#include <string>

// The file layer's steps that the server list loader uses, one implementation per platform
// (posix/, win32/). Each step that fails records its error as the pending code and raises it
// through CheckIo, so nothing after a failed step runs.

#ifdef _WIN32
using NativeFile = void *; // a HANDLE
#else
using NativeFile = int; // a file descriptor
#endif

// An open file, closed on destruction when no step closed it before (a failure leaving an
// operation still releases the file).
class FileHandle
{
public:
    FileHandle();
    explicit FileHandle(NativeFile file)
        : file(file)
    { }
    FileHandle(FileHandle &&other) noexcept
        : file(other.Release())
    { }
    FileHandle &operator=(FileHandle &&other) noexcept;
    ~FileHandle();

    bool IsOpen() const;
    NativeFile Native() const { return file; }
    NativeFile Release();

private:
    NativeFile file;
};

// Opens an existing regular file for reading; while it is open, other programs may open it for
// writing but not for reading. Anything but a regular file fails with code 5.
FileHandle OpenForReading(const std::string &name);
// The file's size in bytes as the system reports it now; 0 when it cannot tell.
size_t FileSize(const FileHandle &file);
// Reads up to size bytes; 0 at the end of the file.
size_t ReadStep(const FileHandle &file, char *buffer, size_t size);
void CloseStep(FileHandle &file);

// Asks for the pages of memory that is about to be filled to be made present at once: on some
// systems taking their faults one page at a time costs more than reading the file. Only a hint.
void PrefaultMemory(char *data, size_t size);
