#include "ReplaceFile.h"

#include "FaultInjection.h"
#include "IoError.h"
#include "PosixFileSteps.h"
#include "WorkingFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Temporary files are named after their target with this infix, so that a save can recognise
// those left behind by a run that was killed mid-save.
constexpr std::string_view TemporaryInfix = ".tarvelin-";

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

// Follows a chain of symbolic links to the file that is to be replaced. A loop ends with the
// last link, whose stat then fails with ELOOP.
std::string FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) < 0 || !S_ISLNK(st.st_mode))
            break;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            break;
        link.resize(static_cast<size_t>(length));
        path = link.starts_with('/') ? link : InFolder(FolderOf(path), link);
    }
    return path;
}

// Raises the code of the open when the target may not be replaced: a file that is not regular, a
// read-only file, or one this user may not write.
Target InspectTarget(const std::string &name)
{
    Target target;
    target.path = FollowLinks(ResolveFileName(name));
    target.folder = FolderOf(target.path);
    target.fileName = target.path.substr(target.path.rfind('/') + 1);
    if (::stat(target.path.c_str(), &target.status) < 0) {
        CheckStep(errno != ENOENT);
        return target;
    }
    target.exists = true;
    RequireRegularFile(target.status);
    if (!(target.status.st_mode & S_IWUSR))
        SetIoFailure(IoCodeFromErrno(EACCES));
    CheckIo();
    CheckStep(::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) < 0);
    return target;
}

bool SameFile(int fd, const std::string &path)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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
        if (!std::string_view(entry->d_name).starts_with(prefix))
            continue;
        const std::string path = InFolder(target.folder, entry->d_name);
        const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (file.IsOpen() && ::flock(file.Native(), LOCK_EX | LOCK_NB) == 0
            && SameFile(file.Native(), path))
            ::unlink(path.c_str());
    }
}

std::string RandomSuffix()
{
    static std::mt19937 generator { std::random_device {}() };
    static constexpr char letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string suffix(8, ' ');
    for (char &c : suffix)
        c = letters[pick(generator)];
    return suffix;
}

// The new content's file beside the target. Removed on destruction unless it was renamed over the
// target. It stays locked until then, so that no other save takes it for abandoned.
class TemporaryFile
{
public:
    explicit TemporaryFile(const Target &target)
    {
        const mode_t mode = target.exists ? target.status.st_mode & 07777 : 0666;
        int attempts = 0;
        while (!Create(target, mode)) {
            // Names are random, so only something pathological takes them again and again.
            if (++attempts == 100) {
                errno = EEXIST;
                CheckStep(true);
            }
        }
        if (target.exists) {
            // The umask must not change the bits the user gave the file.
            CheckStep(::fchmod(file.Native(), mode) < 0);
            KeepOwner(target.status);
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }

    FileHandle &File() { return file; }

    void RenameOver(const std::string &targetPath)
    {
        RenameStep(path, targetPath);
        path.clear();
    }

private:
    void KeepOwner(const struct stat &original)
    {
        if (original.st_uid == ::geteuid() && original.st_gid == ::getegid())
            return;
        if (::fchown(file.Native(), original.st_uid, original.st_gid) < 0)
            return; // only root may give a file to another owner; anyone else owns what they write
    }

    // False when the name was taken, by another save or by one that is removing it as abandoned.
    bool Create(const Target &target, mode_t mode)
    {
        const std::string candidate = InFolder(
            target.folder, "." + target.fileName + std::string(TemporaryInfix) + RandomSuffix());
        const bool injected = FaultInjection::Fires(FaultInjection::Step::Open);
        FileHandle created(injected
                ? -1
                : ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!created.IsOpen() && errno == EEXIST && !injected)
            return false;
        CheckStep(!created.IsOpen());
        path = candidate;
        lock = FileHandle(::dup(created.Native()));
        CheckStep(!lock.IsOpen() || ::flock(lock.Native(), LOCK_EX) < 0);
        if (!SameFile(created.Native(), path)) {
            path.clear();
            return false;
        }
        file = std::move(created);
        return true;
    }

    std::string path;
    FileHandle file;
    // A second descriptor of the same open file: it keeps the lock after the data's descriptor was
    // closed, until the rename is done.
    FileHandle lock;
};

} // namespace

void ReplaceFile(const std::string &name, std::string_view content)
{
    const Target target = InspectTarget(name);
    RemoveAbandonedTemporaries(target);
    TemporaryFile temporary(target);
    WriteStep(temporary.File().Native(), content.data(), content.size());
    FsyncStep(temporary.File().Native());
    CloseStep(temporary.File());
    temporary.RenameOver(target.path);
}
