#include "PosixFileSteps.h"

#include "FaultInjection.h"
#include "IoError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using FaultInjection::Fires;
using FaultInjection::Step;

FileHandle::FileHandle()
    : file(-1)
{ }

FileHandle::~FileHandle()
{
    if (file >= 0)
        ::close(file);
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (file >= 0)
        ::close(file);
    file = other.Release();
    return *this;
}

bool FileHandle::IsOpen() const
{
    return file >= 0;
}

int FileHandle::Release()
{
    const int released = file;
    file = -1;
    return released;
}

void CheckStep(bool failed)
{
    CheckCondition(failed, errno);
}

void CheckCondition(bool failed, int error)
{
    if (failed)
        SetIoFailure(IoCodeFromErrno(error));
    CheckIo();
}

void RequireRegularFile(const struct stat &st)
{
    CheckCondition(!S_ISREG(st.st_mode), EACCES);
}

FileHandle OpenForReading(const std::string &name)
{
    // Look before opening: a FIFO would block the open and a socket would fail with an unrelated
    // error. O_NONBLOCK still guards against a FIFO put in place between the two calls, and
    // O_NOFOLLOW against a link that nobody checked.
    const std::string path = FollowTrustedLinks(name);
    struct stat st;
    CheckStep(Fires(Step::Open) || ::lstat(path.c_str(), &st) < 0);
    RequireRegularFile(st);
    FileHandle file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    CheckStep(!file.IsOpen());
    CheckStep(::fstat(file.Native(), &st) < 0);
    RequireRegularFile(st);
    return file;
}

size_t FileSize(const FileHandle &file)
{
    struct stat st;
    return ::fstat(file.Native(), &st) == 0 ? size_t(st.st_size) : 0;
}

size_t ReadStep(const FileHandle &file, char *buffer, size_t size)
{
    ssize_t n;
    do
        n = Fires(Step::Read) ? -1 : ::read(file.Native(), buffer, size);
    while (n < 0 && errno == EINTR);
    CheckStep(n < 0);
    return static_cast<size_t>(n);
}

void WriteStep(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = Fires(Step::Write) ? -1 : ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        CheckStep(n <= 0);
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void FsyncStep(int fd)
{
    CheckStep(Fires(Step::Fsync) || ::fsync(fd) < 0);
}

void CloseStep(FileHandle &file)
{
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int fd = file.Release();
    const bool failed = ::close(fd) < 0;
    CheckStep(Fires(Step::Close) || failed);
}

void RenameStep(const std::string &from, const std::string &to)
{
    CheckStep(Fires(Step::Rename) || ::rename(from.c_str(), to.c_str()) < 0);
}

void PrefaultMemory(char *data, size_t size)
{
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
}
