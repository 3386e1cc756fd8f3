#include "FileMetadata.h"

#include "Failures.h"
#include "ReplaceSteps.h"

#include <cerrno>
#include <set>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Reads a value whose size is known only by asking: read(nullptr, 0) gives the size. The value
// may grow between asking and reading, and is then asked for again.
template <typename Read> std::string ReadWhole(Read read)
{
    for (;;) {
        ssize_t size = read(nullptr, 0);
        CheckStep(size < 0);
        std::string value(static_cast<size_t>(size), '\0');
        size = read(value.data(), value.size());
        if (size >= 0) {
            value.resize(static_cast<size_t>(size));
            return value;
        }
        CheckStep(errno != ERANGE);
    }
}

// The attribute names of a list as the system gives it, each ended by a NUL.
template <typename List> std::set<std::string> AttributeNames(List list)
{
    const std::string names = ReadWhole([&](char *buffer, size_t size) {
        const ssize_t length = list(buffer, size);
        // A file system without extended attributes simply has none.
        return length < 0 && errno == ENOTSUP ? 0 : length;
    });
    std::set<std::string> result;
    for (size_t begin = 0, end; begin < names.size(); begin = end + 1) {
        end = names.find('\0', begin);
        if (end == std::string::npos)
            end = names.size();
        result.emplace(names, begin, end - begin);
    }
    return result;
}

void KeepOwner(const struct stat &original, int file)
{
    if (original.st_uid == ::geteuid() && original.st_gid == ::getegid())
        return;
    if (::fchown(file, original.st_uid, original.st_gid) < 0)
        return; // only root may give a file to another owner; anyone else owns what they write
}

void CopyExtendedAttributes(const std::string &originalPath, int file)
{
    const char *original = originalPath.c_str();
    const std::set<std::string> wanted = AttributeNames(
        [&](char *buffer, size_t size) { return ::llistxattr(original, buffer, size); });
    const std::set<std::string> present = AttributeNames(
        [&](char *buffer, size_t size) { return ::flistxattr(file, buffer, size); });
    for (const std::string &name : present) {
        if (!wanted.contains(name))
            CheckStep(::fremovexattr(file, name.c_str()) < 0);
    }
    for (const std::string &name : wanted) {
        const std::string value = ReadWhole([&](char *buffer, size_t size) {
            return ::lgetxattr(original, name.c_str(), buffer, size);
        });
        // Setting an attribute the new file already holds, such as a security label the system
        // gave it, may take a privilege the user lacks.
        if (present.contains(name) && ReadWhole([&](char *buffer, size_t size) {
                return ::fgetxattr(file, name.c_str(), buffer, size);
            }) == value)
            continue;
        CheckStep(::fsetxattr(file, name.c_str(), value.data(), value.size(), 0) < 0);
    }
}

} // namespace

void CopyMetadata(const FileMetadata &original, const FileHandle &file)
{
    // A change of owner clears the setuid and setgid bits and any file capabilities, so the owner
    // comes first and the mode last; the ACL sits in between, since setting it rewrites the
    // group bits, which the mode then gives back exactly.
    KeepOwner(original.status, file.Native());
    CopyExtendedAttributes(original.path, file.Native());
    CheckStep(::fchmod(file.Native(), original.status.st_mode & 07777) < 0);
}
