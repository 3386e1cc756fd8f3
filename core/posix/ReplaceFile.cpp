#include "ReplaceFile.h"

#include "FaultInjection.h"
#include "FileMetadata.h"
#include "PosixFileSteps.h"
#include "WorkingFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <unistd.h>

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

// Temporary files are named after their target with this infix, so that a save can recognise
// those left behind by a run that was killed mid-save.
constexpr std::string_view TemporaryInfix = ".tarvelin-";
constexpr std::string_view SuffixLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t SuffixLength = 8;

struct Target
{
    std::string path; // the file that is replaced, after following symbolic links
    std::string folder;
    std::string fileName;
    bool exists = false;
    struct stat status = {};
};

std::string FolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string InFolder(const std::string &folder, std::string_view fileName)
{
    return folder == "." ? std::string(fileName) : folder + "/" + std::string(fileName);
}

// Raises the code of the open when the target may not be replaced: a file that is not regular, a
// read-only file, one this user may not write, or one behind an untrusted link.
Target InspectTarget(const std::string &name)
{
    Target target;
    target.path = FollowTrustedLinks(ResolveFileName(name));
    target.folder = FolderOf(target.path);
    target.fileName = target.path.substr(target.path.rfind('/') + 1);
    if (::lstat(target.path.c_str(), &target.status) < 0) {
        CheckStep(errno != ENOENT);
        return target;
    }
    target.exists = true;
    RequireRegularFile(target.status);
    CheckCondition(!(target.status.st_mode & S_IWUSR), EACCES);
    CheckStep(::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) < 0);
    return target;
}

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

bool IsTemporaryName(std::string_view entry, std::string_view prefix)
{
    return entry.size() == prefix.size() + SuffixLength && entry.starts_with(prefix)
        && entry.substr(prefix.size()).find_first_not_of(SuffixLetters) == std::string_view::npos;
}

// Removes the file at path when a killed save left it: a regular file with no other name, which
// no save holds locked. Anything else under such a name belongs to someone else. The lock is held
// until the file is gone, so that no save can take the name over in between.
void RemoveIfAbandoned(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) < 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return;
    const FileHandle file(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (file.IsOpen() && ::flock(file.Native(), LOCK_EX | LOCK_NB) == 0
        && SameFile(file.Native(), path))
        ::unlink(path.c_str());
}

// Removes the temporary files of saves that were killed before they finished. A save in progress
// holds a lock on its temporary file, so only abandoned ones are removed. Best effort: whatever
// cannot be removed now is tried again at the next save.
void RemoveAbandonedTemporaries(const Target &target)
{
    const std::string prefix = "." + target.fileName + std::string(TemporaryInfix);
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(target.folder.c_str()), ::closedir);
    if (!folder)
        return;
    while (const dirent *entry = ::readdir(folder.get())) {
        if (IsTemporaryName(entry->d_name, prefix))
            RemoveIfAbandoned(InFolder(target.folder, entry->d_name));
    }
}

std::string RandomSuffix()
{
    static std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<size_t> pick(0, SuffixLetters.size() - 1);
    std::string suffix(SuffixLength, ' ');
    for (char &c : suffix)
        c = SuffixLetters[pick(generator)];
    return suffix;
}

bool FolderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The new content's file beside the target. Removed on destruction unless it was renamed over the
// target. It stays locked until then, so that no other save takes it for abandoned.
class TemporaryFile
{
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }

    // Makes the file, locked. False when the folder refuses new files while the target exists,
    // which may then still be written in place; any other failure raises.
    bool Create(const Target &target)
    {
        // Only the saver can read the content until the target's metadata is given to it.
        const mode_t mode = target.exists ? 0600 : 0666;
        for (int attempts = 1;; ++attempts) {
            switch (TryName(target, mode)) {
            case Creation::Done:
                return true;
            case Creation::Refused:
                CheckStep(!target.exists);
                return false;
            case Creation::NameTaken:
                // Names are random, so only something pathological takes them again and again.
                CheckCondition(attempts == 100, EEXIST);
            }
        }
    }

    FileHandle &File() { return file; }

    void RenameOver(const std::string &targetPath)
    {
        RenameStep(path, targetPath);
        path.clear();
    }

private:
    enum class Creation { Done, NameTaken, Refused };

    // NameTaken when another save has the name, or one that is removing it as abandoned.
    Creation TryName(const Target &target, mode_t mode)
    {
        const std::string candidate = InFolder(
            target.folder, "." + target.fileName + std::string(TemporaryInfix) + RandomSuffix());
        const bool injected = Fires(Step::Open);
        FileHandle created(injected
                ? -1
                : ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!created.IsOpen() && errno == EEXIST && !injected)
            return Creation::NameTaken;
        if (!created.IsOpen() && FolderRefuses(errno))
            return Creation::Refused;
        CheckStep(!created.IsOpen());
        path = candidate;
        lock = FileHandle(::dup(created.Native()));
        CheckStep(!lock.IsOpen() || ::flock(lock.Native(), LOCK_EX) < 0);
        if (!SameFile(created.Native(), path)) {
            path.clear();
            return Creation::NameTaken;
        }
        file = std::move(created);
        return Creation::Done;
    }

    std::string path;
    FileHandle file;
    // A second descriptor of the same open file: it keeps the lock after the data's descriptor was
    // closed, until the rename is done.
    FileHandle lock;
};

void ReserveStep(int fd, size_t size)
{
    const int error = size == 0 ? 0 : ::posix_fallocate(fd, 0, off_t(size));
    CheckCondition(error != 0, error);
}

void TruncateStep(int fd, size_t size)
{
    CheckStep(::ftruncate(fd, off_t(size)) < 0);
}

// Rewrites the target where it is, for a folder that refuses new files while the target may be
// written (a game installed for all users, with its login file opened up to them). The space for
// the new content is reserved before anything is written, so a full disk fails with the old
// content whole; a failure after that can leave the file part new, part old.
void WriteInPlace(const Target &target, std::string_view content)
{
    FileHandle file(Fires(Step::Open)
            ? -1
            : ::open(
                target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    CheckStep(!file.IsOpen());
    // The name must still stand for the file that was inspected, and concurrent saves must not
    // mix their contents.
    struct stat opened;
    CheckStep(::fstat(file.Native(), &opened) < 0);
    CheckCondition(!SameFile(opened, target.status), EACCES);
    CheckStep(::flock(file.Native(), LOCK_EX) < 0);
    ReserveStep(file.Native(), content.size());
    WriteStep(file.Native(), content.data(), content.size());
    TruncateStep(file.Native(), content.size());
    FsyncStep(file.Native());
    CloseStep(file);
}

} // namespace

void ReplaceFile(const std::string &name, std::string_view content)
{
    const Target target = InspectTarget(name);
    RemoveAbandonedTemporaries(target);
    TemporaryFile temporary;
    if (!temporary.Create(target)) {
        WriteInPlace(target, content);
        return;
    }
    const int fd = temporary.File().Native();
    WriteStep(fd, content.data(), content.size());
    // After the content: a write by anyone but root clears the setuid and setgid bits.
    if (target.exists)
        CopyMetadata(target.path, target.status, fd);
    FsyncStep(fd);
    CloseStep(temporary.File());
    temporary.RenameOver(target.path);
}
