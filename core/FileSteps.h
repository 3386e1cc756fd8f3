#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The file layer's steps on the POSIX file API. Each step that fails records its error as the
// pending code and raises it through CheckIo, so nothing after a failed step runs.

// An open file descriptor, closed on destruction when no step closed it before (a failure leaving
// an operation still releases the file).
class FileHandle
{
public:
    explicit FileHandle(int fd = -1)
        : fd(fd)
    { }
    FileHandle(FileHandle &&other) noexcept
        : fd(other.Release())
    { }
    FileHandle &operator=(FileHandle &&other) noexcept;
    ~FileHandle();

    int Fd() const { return fd; }
    int Release();

private:
    int fd;
};

// Raises the pending code when failed, with the code of errno.
void CheckStep(bool failed);

// Raises code 5 unless st describes a regular file: directories, FIFOs, sockets and devices are
// never read or replaced.
void RequireRegularFile(const struct stat &st);

FileHandle OpenForReading(const std::string &name);
// Reads up to size bytes; 0 at the end of the file.
size_t ReadStep(int fd, char *buffer, size_t size);
void WriteStep(int fd, const char *data, size_t size);
void FsyncStep(int fd);
void CloseStep(FileHandle &file);
void RenameStep(const std::string &from, const std::string &to);
