#pragma once

#ifdef _WIN32
using NativeFile = void *; // a HANDLE
#else
using NativeFile = int; // a file descriptor
#endif

// An open file, owned: closed on destruction when no step closed it before, so that a failure
// leaving an operation still releases the file. Each platform gives it the value that stands for
// no file and the system's close (posix/FileHandle.cpp, win32/FileHandle.cpp).
class FileHandle
{
public:
    FileHandle()
        : file(None)
    { }
    explicit FileHandle(NativeFile file)
        : file(file)
    { }
    FileHandle(FileHandle &&other) noexcept
        : file(other.Release())
    { }
    FileHandle &operator=(FileHandle &&other) noexcept;
    ~FileHandle();

    bool IsOpen() const { return file != None; }
    NativeFile Native() const { return file; }
    // Gives the file up without closing it.
    NativeFile Release();
    // False when the system reports an error; the file is released all the same.
    bool Close();

private:
    static const NativeFile None;
    static bool CloseNative(NativeFile file);

    NativeFile file;
};
