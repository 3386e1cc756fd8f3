#include "ReplaceFile.h"

#include "FaultInjection.h"
#include "IoError.h"
#include "Win32FileSteps.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

// windows.h names its ANSI or wide ReplaceFile after ours.
#undef ReplaceFile

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

// Temporary files are named "." + target + infix + eight letters or digits, so that a save can
// recognise those left behind by a run that was killed mid-save, and nothing else.
constexpr std::wstring_view TemporaryInfix = L".tarvelin-";
constexpr size_t SuffixLength = 8;
// The attributes a replaced file keeps. ReplaceFileW keeps them itself on Windows but not on
// every system that offers it (Wine), so the new file gets them before it takes the old one's
// place.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
    | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct Target
{
    std::wstring path; // full path: ReplaceFileW and MoveFileExW take nothing relative
    std::wstring folder; // ends in a backslash
    std::wstring fileName; // as the folder spells it, when the file exists
    bool exists = false;
    DWORD attributes = 0;
};

std::wstring FullPath(const std::wstring &name)
{
    const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring path(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(name.c_str(), size, path.data(), nullptr) : 0;
    CheckStep(length == 0 || length >= size);
    path.resize(length);
    return path;
}

// Opens an existing file for writing; while it is open, other programs may only read it.
FileHandle OpenForWriting(const std::wstring &path)
{
    return FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The name of an open file as its folder spells it; the given one if the system cannot tell.
std::wstring SpelledName(HANDLE file, const std::wstring &given)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return given;
        if (length < path.size()) {
            path.resize(length);
            return path.substr(path.find_last_of(L'\\') + 1);
        }
        path.resize(length);
    }
}

// Raises the code of the open when the target may not be replaced: a directory or a device, a
// read-only file, or one that another program holds open in a way that excludes a writer (32).
Target InspectTarget(const std::string &name)
{
    Target target;
    target.path = FullPath(WideName(name));
    const size_t folderEnd = target.path.find_last_of(L"\\/") + 1;
    target.folder = target.path.substr(0, folderEnd);
    target.fileName = target.path.substr(folderEnd);
    const FileHandle probe = OpenForWriting(target.path);
    if (!probe.IsOpen() && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        return target;
    CheckStep(!probe.IsOpen());
    target.attributes = RequireRegularFile(probe.Native());
    // Checked here, not left to the open: the replacement itself would not refuse a read-only
    // file, and not every system refuses an administrator's open of one.
    if (target.attributes & FILE_ATTRIBUTE_READONLY)
        SetIoFailure(ERROR_ACCESS_DENIED);
    CheckIo();
    target.exists = true;
    // The file is matched ignoring case; a save keeps the spelling it had.
    target.fileName = SpelledName(probe.Native(), target.fileName);
    target.path = target.folder + target.fileName;
    return target;
}

bool IsTemporaryName(std::wstring_view name, std::wstring_view prefix)
{
    return name.size() == prefix.size() + SuffixLength && name.starts_with(prefix)
        && std::all_of(name.begin() + prefix.size(), name.end(),
            [](wchar_t c) { return c < 0x80 && std::isalnum(int(c)); });
}

// Removes the temporary files of saves that were killed before they finished. A save in progress
// holds its temporary file open without sharing its deletion, so the system refuses to remove
// it. (Only between its close and the replacement is it free; a save that loses it there fails
// with code 2 and leaves the old file.) Best effort: whatever cannot be removed now is tried
// again at the next save.
void RemoveAbandonedTemporaries(const Target &target)
{
    const std::wstring prefix = L"." + target.fileName + std::wstring(TemporaryInfix);
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileW((target.folder + prefix + L"*").c_str(), &entry);
    if (first == INVALID_HANDLE_VALUE)
        return;
    const std::unique_ptr<void, decltype(&::FindClose)> search(first, ::FindClose);
    do {
        if (IsTemporaryName(entry.cFileName, prefix)
            && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileW((target.folder + entry.cFileName).c_str());
    } while (::FindNextFileW(search.get(), &entry));
}

std::wstring RandomSuffix()
{
    static std::mt19937 generator { std::random_device {}() };
    static constexpr wchar_t letters[]
        = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<size_t> pick(0, std::size(letters) - 2);
    std::wstring suffix(SuffixLength, L' ');
    for (wchar_t &c : suffix)
        c = letters[pick(generator)];
    return suffix;
}

// The new content's file beside the target. Removed on destruction unless it replaced the target.
class TemporaryFile
{
public:
    // Raises the code of a failed creation, except when the folder refuses new files while the
    // target exists: then Refused() is true and nothing was created.
    explicit TemporaryFile(const Target &target)
    {
        int attempts = 0;
        while (!Create(target)) {
            // Names are random, so only something pathological takes them again and again.
            if (++attempts == 100) {
                ::SetLastError(ERROR_FILE_EXISTS);
                CheckStep(true);
            }
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        file = FileHandle();
        if (!path.empty())
            ::DeleteFileW(path.c_str());
    }

    bool Refused() const { return refused; }
    FileHandle &File() { return file; }

    // ReplaceFileW keeps the target's attributes and access control; a new target simply takes
    // the temporary file's place.
    void Replace(const Target &target)
    {
        CheckStep(Fires(Step::Rename)
            || !(target.exists
                    ? ::ReplaceFileW(target.path.c_str(), path.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : ::MoveFileExW(path.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH)));
        path.clear();
    }

private:
    // False when the name was taken.
    bool Create(const Target &target)
    {
        const std::wstring candidate = target.folder + L"." + target.fileName
            + std::wstring(TemporaryInfix) + RandomSuffix();
        const bool injected = Fires(Step::Open);
        // No FILE_SHARE_DELETE: while this save lives, no other save removes the file as
        // abandoned.
        FileHandle created(injected ? INVALID_HANDLE_VALUE
                                    : ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD error = ::GetLastError();
        if (!created.IsOpen() && !injected && error == ERROR_FILE_EXISTS)
            return false;
        if (!created.IsOpen() && error == ERROR_ACCESS_DENIED && target.exists) {
            refused = true;
            return true;
        }
        CheckStep(!created.IsOpen());
        path = candidate;
        file = std::move(created);
        return true;
    }

    std::wstring path;
    FileHandle file;
    bool refused = false;
};

void KeepAttributes(HANDLE file, const Target &target)
{
    // A new file is marked for archiving anyway: most saves need no call.
    if (!(target.attributes & KeptAttributes & ~FILE_ATTRIBUTE_ARCHIVE))
        return;
    FILE_BASIC_INFO info = {}; // times of 0 stay as they are
    info.FileAttributes = target.attributes & KeptAttributes;
    CheckStep(!::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info));
}

void SetLength(HANDLE file, size_t length)
{
    LARGE_INTEGER position;
    position.QuadPart = LONGLONG(length);
    CheckStep(!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file));
}

// The fallback for a folder that refuses new files while the target stays writable: the content
// goes into the target itself. The file first grows to its new length, so that a full disk fails
// before any old byte is overwritten.
void WriteInPlace(const Target &target, std::string_view content)
{
    FileHandle file = Fires(Step::Open) ? FileHandle() : OpenForWriting(target.path);
    CheckStep(!file.IsOpen());
    if (content.size() > FileSize(file))
        SetLength(file.Native(), content.size());
    CheckStep(!::SetFilePointerEx(file.Native(), LARGE_INTEGER {}, nullptr, FILE_BEGIN));
    WriteStep(file.Native(), content);
    SetLength(file.Native(), content.size());
    FlushStep(file.Native());
    CloseStep(file);
}

} // namespace

void ReplaceFile(const std::string &name, std::string_view content)
{
    const Target target = InspectTarget(name);
    RemoveAbandonedTemporaries(target);
    TemporaryFile temporary(target);
    if (temporary.Refused()) {
        WriteInPlace(target, content);
        return;
    }
    WriteStep(temporary.File().Native(), content);
    FlushStep(temporary.File().Native());
    KeepAttributes(temporary.File().Native(), target);
    CloseStep(temporary.File());
    temporary.Replace(target);
}
