#include "WorkingFolder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Only ASCII letters fold: the locale must not decide which file is the client's.
bool EqualIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return fold(x) == fold(y); });
}

bool EntryExists(const std::string &name)
{
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

} // namespace

std::string ResolveFileName(const std::string &name)
{
    if (EntryExists(name))
        return name;
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir("."), ::closedir);
    if (!folder)
        return name;
    std::string match;
    while (const dirent *entry = ::readdir(folder.get())) {
        const std::string candidate = entry->d_name;
        if (EqualIgnoringAsciiCase(candidate, name) && (match.empty() || candidate < match))
            match = candidate;
    }
    return match.empty() ? name : match;
}

bool FileMissing(const std::string &name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) < 0 && errno == ENOENT;
}
