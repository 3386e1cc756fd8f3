/*
 * Opens, reads, writes and flushes files through POSIX descriptors. A failed step goes to
 * CheckStep, which turns errno into the raised code, so nothing may change errno in between. When
 * Fires reports a fault, the system call behind it is skipped.
 */
#include "FileSteps.h"

#include "Failures.h"
#include "FaultInjection.h"
#include "PosixFileSteps.h"
#include "TrustedLinks.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using FaultInjection::Fires;
using FaultInjection::Step;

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
    // The name may have changed hands since lstat, so the opened file itself is checked again.
    CheckStep(::fstat(file.Native(), &st) < 0);
    RequireRegularFile(st);
    return file;
}

size_t FileSize(const FileHandle &file)
{
    struct stat st;
    // A failed fstat gives 0, just like an empty file.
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

void WriteStep(const FileHandle &file, std::string_view data)
{
    // A write may take only part: of 10 bytes with 4 taken, the next turn offers 6.
    while (!data.empty()) {
        const ssize_t n
            = Fires(Step::Write) ? -1 : ::write(file.Native(), data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write of nothing sets no errno; ENOSPC makes it raise 101.
        if (n == 0)
            errno = ENOSPC;
        CheckStep(n <= 0);
        data.remove_prefix(static_cast<size_t>(n));
    }
}

void FlushStep(const FileHandle &file)
{
    CheckStep(Fires(Step::Flush) || ::fsync(file.Native()) < 0);
}

void PrefaultMemory(char *data, size_t size)
{
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Only whole pages inside the range count: with 4096-byte pages, 10000 bytes at 5000 give 8192
    // to 12288.
    const uintptr_t begin = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
}
