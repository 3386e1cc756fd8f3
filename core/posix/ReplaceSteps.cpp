#include "ReplaceSteps.h"

#include "Failures.h"
#include "FaultInjection.h"
#include "FileMetadata.h"
#include "PosixFileSteps.h"
#include "TrustedLinks.h"
#include "WorkingFolder.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameFile(int fd, const std::string &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
        && SameFile(opened, named);
}

bool FolderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

ReplaceTarget InspectTarget(const std::string &name)
{
    const std::string path = FollowTrustedLinks(ResolveFileName(name));
    const size_t folderEnd = path.rfind('/') + 1; // 0 without a folder
    ReplaceTarget target { path.substr(0, folderEnd), path.substr(folderEnd), nullptr };
    struct stat status;
    if (::lstat(path.c_str(), &status) < 0) {
        CheckStep(errno != ENOENT);
        return target;
    }
    RequireRegularFile(status);
    CheckCondition(!(status.st_mode & S_IWUSR), EACCES);
    CheckStep(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) < 0);
    target.metadata = std::make_shared<const FileMetadata>(FileMetadata { path, status });
    return target;
}

std::vector<std::string> EntriesStartingWith(const std::string &folder, const std::string &prefix)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(
        ::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!entries)
        return names;
    while (const dirent *entry = ::readdir(entries.get())) {
        if (std::string_view(entry->d_name).starts_with(prefix))
            names.emplace_back(entry->d_name);
    }
    return names;
}

void RemoveIfAbandoned(const ReplaceTarget &target, const std::string &entry)
{
    // A regular file with no other name, which no save holds locked: anything else under such a
    // name belongs to someone else. The lock is held until the file is gone, so that no save can
    // take the name over in between.
    const std::string path = target.folder + entry;
    struct stat st;
    if (::lstat(path.c_str(), &st) < 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return;
    const FileHandle file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (file.IsOpen() && ::flock(file.Native(), LOCK_EX | LOCK_NB) == 0
        && SameFile(file.Native(), path))
        ::unlink(path.c_str());
}

const int NameTakenError = EEXIST;

TemporaryFile::Creation TemporaryFile::Create(const ReplaceTarget &target, const std::string &name)
{
    // Only the saver can read the content until the target's metadata is given to it.
    const mode_t mode = target.metadata ? 0600 : 0666;
    const bool injected = Fires(Step::Open);
    FileHandle created(
        injected ? -1 : ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!created.IsOpen() && errno == EEXIST && !injected)
        return Creation::NameTaken;
    if (!created.IsOpen() && FolderRefuses(errno) && target.metadata)
        return Creation::Refused;
    CheckStep(!created.IsOpen());
    path = name;
    holder = FileHandle(::dup(created.Native()));
    CheckStep(!holder.IsOpen() || ::flock(holder.Native(), LOCK_EX) < 0);
    // Another save may have taken the file for abandoned and removed it before the lock.
    if (!SameFile(created.Native(), path)) {
        path.clear();
        return Creation::NameTaken;
    }
    file = std::move(created);
    return Creation::Done;
}

TemporaryFile::~TemporaryFile()
{
    if (!path.empty())
        ::unlink(path.c_str());
}

void TemporaryFile::RenameOver(const ReplaceTarget &target)
{
    CheckStep(Fires(Step::Rename) || ::rename(path.c_str(), target.Path().c_str()) < 0);
    path.clear();
}

FileHandle OpenInPlace(const ReplaceTarget &target)
{
    const std::string path = target.Path();
    FileHandle file(Fires(Step::Open)
            ? -1
            : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    CheckStep(!file.IsOpen());
    // The name must still stand for the file that was inspected, and concurrent saves must not
    // mix their contents.
    struct stat opened;
    CheckStep(::fstat(file.Native(), &opened) < 0);
    CheckCondition(!SameFile(opened, target.metadata->status), EACCES);
    CheckStep(::flock(file.Native(), LOCK_EX) < 0);
    return file;
}

void ReserveStep(const FileHandle &file, size_t size)
{
    const int error = size == 0 ? 0 : ::posix_fallocate(file.Native(), 0, off_t(size));
    CheckCondition(error != 0, error);
}

void TruncateStep(const FileHandle &file, size_t size)
{
    CheckStep(::ftruncate(file.Native(), off_t(size)) < 0);
}
