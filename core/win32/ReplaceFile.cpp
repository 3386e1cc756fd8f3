#include "ReplaceFile.h"

#include "FaultInjection.h"
#include "FileMetadata.h"
#include "IoError.h"
#include "Win32FileSteps.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// windows.h names its ANSI or wide ReplaceFile after ours.
#undef ReplaceFile

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

// Temporary files are named "." + target + infix + eight letters or digits, so that a save can
// recognise those left behind by a run that was killed mid-save, and nothing else.
constexpr std::wstring_view TemporaryInfix = L".tarvelin-";
constexpr size_t SuffixLength = 8;

// A virus scanner or an indexer opens a freshly written file for a moment, and the rename over it
// fails meanwhile. The rename is tried again after growing pauses, for about a second in all.
constexpr DWORD FirstPause = 5;
constexpr DWORD RetryTime = 1000;

struct Target
{
    std::wstring folder; // "\\?\" form, ending in a backslash
    std::wstring fileName; // as the folder spells it, when the file exists
    std::optional<FileMetadata> metadata; // empty when there is no file to replace

    std::wstring Path() const { return folder + fileName; }
};

// The full path of name in the "\\?\" form, which the system takes as it is: no limit of
// MAX_PATH, and a folder named like a device (CON, NUL, COM1) is a folder like any other.
std::wstring ExtendedPath(const std::wstring &name)
{
    const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring path(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(name.c_str(), size, path.data(), nullptr) : 0;
    CheckStep(length == 0 || length >= size);
    path.resize(length);
    if (path.starts_with(L"\\\\?\\"))
        return path;
    if (path.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

// The folder's own spelling of the entry that an open of path reaches; empty when there is none.
// Not the name the open file reports: that is the end of every link on the way.
std::wstring EntryName(const std::wstring &path)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileExW(
        path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    ::FindClose(search);
    return entry.cFileName;
}

// Raises the code of the open when the target may not be replaced: a directory or a device, a
// read-only file, or one that another program holds open in a way that excludes a writer (32).
// A link is inspected itself, not the file it leads to: it is the link that a save replaces.
Target InspectTarget(const std::string &name)
{
    const std::wstring path = ExtendedPath(WideName(name));
    const size_t folderEnd = path.find_last_of(L'\\') + 1;
    Target target { path.substr(0, folderEnd), path.substr(folderEnd), std::nullopt };
    const FileHandle probe(::CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL,
        FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!probe.IsOpen() && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        return target;
    CheckStep(!probe.IsOpen());
    target.metadata = FileMetadata::Read(probe.Native());
    // The file is matched ignoring case; a save keeps the spelling it had.
    const std::wstring spelled = EntryName(path);
    if (!spelled.empty())
        target.fileName = spelled;
    return target;
}

// Deletes the file that handle has open (opened with DELETE access), not whatever its name stands
// for by now; the file goes when its last handle closes. Best effort.
void DeleteOpenFile(HANDLE file)
{
    FILE_DISPOSITION_INFO deletion { TRUE };
    ::SetFileInformationByHandle(file, FileDispositionInfo, &deletion, sizeof deletion);
}

bool IsTemporaryName(std::wstring_view name, std::wstring_view prefix)
{
    return name.size() == prefix.size() + SuffixLength && name.starts_with(prefix)
        && std::all_of(name.begin() + prefix.size(), name.end(),
            [](wchar_t c) { return c < 0x80 && std::isalnum(int(c)); });
}

std::wstring FinalPath(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    // Too small a buffer gives the size it needs, which is always more than it had.
    while ((length = ::GetFinalPathNameByHandleW(
                file, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS))
        >= path.size())
        path.resize(length);
    path.resize(length);
    return path;
}

FileHandle OpenEntry(const std::wstring &path, DWORD access, DWORD sharing, DWORD flags)
{
    return FileHandle(::CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
        flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// True when file is a regular file with no other name than entryName in the folder whose final
// path is folderPath. Wine shows a Unix symbolic link as the file it leads to, with no reparse
// point; only its final path, which ends at the link's target, tells it apart.
bool IsPlainEntry(HANDLE file, const std::wstring &folderPath, const std::wstring &entryName)
{
    FILE_ATTRIBUTE_TAG_INFO tag {};
    FILE_STANDARD_INFO standard {};
    return ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)
        && !(tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        && ::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard)
        && standard.NumberOfLinks == 1 && !standard.Directory
        && FinalPath(file)
        == (folderPath.ends_with(L'\\') ? folderPath : folderPath + L"\\") + entryName;
}

// Removes the temporary files of saves that were killed before they finished: only a plain file
// that no save holds, deleted through the very handle that was checked. A save in progress holds
// its temporary file open without sharing, so the open fails; a link, a folder or a second name
// of some other file is no save's and stays. Best effort: whatever cannot be removed now is tried
// again at the next save.
void RemoveAbandonedTemporaries(const Target &target)
{
    const std::wstring prefix = L"." + target.fileName + std::wstring(TemporaryInfix);
    WIN32_FIND_DATAW entry;
    const HANDLE first = ::FindFirstFileExW((target.folder + prefix + L"*").c_str(),
        FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE)
        return;
    const std::unique_ptr<void, decltype(&::FindClose)> search(first, ::FindClose);
    std::wstring folderPath;
    do {
        if (!IsTemporaryName(entry.cFileName, prefix))
            continue;
        if (folderPath.empty()) {
            const FileHandle folder = OpenEntry(target.folder, FILE_READ_ATTRIBUTES,
                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
            if (!folder.IsOpen())
                return;
            folderPath = FinalPath(folder.Native());
        }
        const FileHandle candidate
            = OpenEntry(target.folder + entry.cFileName, DELETE | FILE_READ_ATTRIBUTES, 0, 0);
        if (candidate.IsOpen() && IsPlainEntry(candidate.Native(), folderPath, entry.cFileName))
            DeleteOpenFile(candidate.Native());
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

bool IsTransient(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// Renames the open file to path in one step, over whatever has that name. Windows 10 onwards
// also replaces a file that another program holds open while sharing its deletion; older
// systems, and file systems without POSIX semantics, refuse the request and get the plain form.
bool RenameOver(HANDLE file, const std::wstring &path)
{
    // FILE_RENAME_INFO as Windows 10 lays it out, Flags in place of ReplaceIfExists: the SDK's
    // headers declare it only for programs that require Windows 10. A flag of 1 is also what the
    // plain form reads as ReplaceIfExists.
    struct RenameInfo
    {
        DWORD flags;
        HANDLE rootDirectory;
        DWORD fileNameLength;
        WCHAR fileName[1];
    };
    constexpr DWORD ReplaceIfExists = 0x1, PosixSemantics = 0x2;
    constexpr auto FileRenameInfoExClass = FILE_INFO_BY_HANDLE_CLASS(22);
    // The system's own form of the "\\?\" path, which the rename takes unchanged.
    const std::wstring ntPath = L"\\??\\" + path.substr(4);
    const size_t nameSize = ntPath.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(RenameInfo, fileName) + nameSize + sizeof(wchar_t));
    RenameInfo *info = reinterpret_cast<RenameInfo *>(buffer.data());
    info->flags = ReplaceIfExists | PosixSemantics;
    info->fileNameLength = DWORD(nameSize);
    std::memcpy(info->fileName, ntPath.data(), nameSize);
    if (::SetFileInformationByHandle(file, FileRenameInfoExClass, info, DWORD(buffer.size())))
        return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED)
        return false;
    info->flags = ReplaceIfExists;
    return ::SetFileInformationByHandle(file, FileRenameInfo, info, DWORD(buffer.size()));
}

// The new content's file beside the target. Removed on destruction unless it replaced the target
// or is the only copy of the new content left.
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
        if (!path.empty())
            DeleteOpenFile(holder.Native());
    }

    bool Refused() const { return refused; }
    FileHandle &File() { return file; }

    // Renames the file over the target in one step, so that the target's name always stands for
    // the old content or the new.
    void Replace(const Target &target)
    {
        const std::wstring targetPath = target.Path();
        if (RenameRetrying(targetPath)) {
            path.clear();
            return;
        }
        const DWORD error = ::GetLastError();
        // A system may lose the old file before it fails (ReplaceFileW's
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT): the new content is then all there is, so it takes
        // the target's name or stays where it is.
        if (target.metadata && PathMissing(targetPath)) {
            path.clear();
            if (!Fires(Step::Rename) && RenameOver(holder.Native(), targetPath))
                return;
        }
        ::SetLastError(error);
        CheckStep(true);
    }

private:
    // False when the name was taken.
    bool Create(const Target &target)
    {
        const std::wstring candidate = target.folder + L"." + target.fileName
            + std::wstring(TemporaryInfix) + RandomSuffix();
        const bool injected = Fires(Step::Open);
        // Shares only its deletion, with the holder below.
        FileHandle created(injected
                ? INVALID_HANDLE_VALUE
                : ::CreateFileW(candidate.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD error = ::GetLastError();
        if (!created.IsOpen() && !injected && error == ERROR_FILE_EXISTS)
            return false;
        if (!created.IsOpen() && error == ERROR_ACCESS_DENIED && target.metadata) {
            refused = true;
            return true;
        }
        CheckStep(!created.IsOpen());
        holder = FileHandle(::ReOpenFile(created.Native(), DELETE, FILE_SHARE_WRITE, 0));
        if (!holder.IsOpen()) {
            const DWORD holderError = ::GetLastError();
            DeleteOpenFile(created.Native());
            ::SetLastError(holderError);
            CheckStep(true);
        }
        path = candidate;
        file = std::move(created);
        return true;
    }

    bool RenameRetrying(const std::wstring &targetPath)
    {
        DWORD waited = 0;
        for (DWORD pause = FirstPause;; pause *= 2) {
            if (!Fires(Step::Rename) && RenameOver(holder.Native(), targetPath))
                return true;
            if (!IsTransient(::GetLastError()) || waited >= RetryTime)
                return false;
            pause = std::min(pause, RetryTime - waited);
            ::Sleep(pause);
            waited += pause;
        }
    }

    std::wstring path;
    FileHandle file; // written and closed before the rename
    // Open until the end: no other save can open the file to remove it as abandoned, and the
    // rename goes through it, so it moves the very file that was written.
    FileHandle holder;
    bool refused = false;
};

void SetLength(HANDLE file, size_t length)
{
    LARGE_INTEGER position;
    position.QuadPart = LONGLONG(length);
    CheckStep(!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file));
}

// Makes the file size bytes long with space on the disk for all of them, or raises with the file
// as it was. Not with an allocation request: Wine (8) implements none, and a file merely set to
// the new length is sparse there, holding no space. Real bytes after the old end take the space;
// the old content is not touched.
void ReserveSpace(HANDLE file, size_t oldSize, size_t size)
{
    static constexpr char zeros[64 * 1024] = {};
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(oldSize);
    CheckStep(!::SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    for (size_t done = oldSize; done < size;) {
        const DWORD chunk = DWORD(std::min(size - done, sizeof zeros));
        DWORD written = 0;
        const bool failed = !::WriteFile(file, zeros, chunk, &written, nullptr);
        if (failed || written < chunk) {
            const DWORD error = failed ? ::GetLastError() : DWORD(ERROR_DISK_FULL);
            SetLength(file, oldSize);
            ::SetLastError(error);
            CheckStep(true);
        }
        done += written;
    }
    CheckStep(!::SetFilePointerEx(file, LARGE_INTEGER {}, nullptr, FILE_BEGIN));
}

// The fallback for a folder that refuses new files while the target stays writable: the content
// goes into the target itself, its space reserved first, so that a full disk fails before any old
// byte is overwritten.
void WriteInPlace(const Target &target, std::string_view content)
{
    FileHandle file(Fires(Step::Open)
            ? INVALID_HANDLE_VALUE
            : ::CreateFileW(target.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    CheckStep(!file.IsOpen());
    const size_t oldSize = FileSize(file);
    if (content.size() > oldSize)
        ReserveSpace(file.Native(), oldSize, content.size());
    WriteStep(file.Native(), content);
    SetLength(file.Native(), content.size());
    FlushStep(file.Native());
    CloseStep(file);
}

} // namespace

void ReplaceFile(const std::string &name, std::string_view content)
{
    const Target target = InspectTarget(name);
    // While the target is missing, a temporary file may hold the only copy of the content last
    // saved; it goes only once this save's content has taken the target's name.
    if (target.metadata)
        RemoveAbandonedTemporaries(target);
    TemporaryFile temporary(target);
    if (temporary.Refused()) {
        WriteInPlace(target, content);
        return;
    }
    WriteStep(temporary.File().Native(), content);
    FlushStep(temporary.File().Native());
    if (target.metadata)
        target.metadata->CopyTo(temporary.File().Native());
    CloseStep(temporary.File());
    temporary.Replace(target);
    if (!target.metadata)
        RemoveAbandonedTemporaries(target);
}
