#include "ReplaceSteps.h"

#include "Cp1250.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "FileMetadata.h"
#include "FileSteps.h"
#include "GameFolder.h"
#include "Win32FileSteps.h"
#include "Win32Paths.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

// Deletes the file that handle has open (opened with DELETE access), not whatever its name stands
// for by now; the file goes when its last handle closes. Best effort.
void DeleteOpenFile(HANDLE file)
{
    FILE_DISPOSITION_INFO deletion { TRUE };
    ::SetFileInformationByHandle(file, FileDispositionInfo, &deletion, sizeof deletion);
}

// A killed save's temporary file may have been made read-only since (by a backup tool, or a
// player), which refuses its deletion: the attribute goes first. Best effort.
void DeleteAbandoned(HANDLE file)
{
    FILE_BASIC_INFO info {};
    if (::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)
        && (info.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        info = FILE_BASIC_INFO {}; // times of 0 stay as they are
        info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
    }
    DeleteOpenFile(file);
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

// A search of a folder, owned: closed on destruction unless it found nothing.
struct SearchClosing
{
    void operator()(HANDLE search) const
    {
        if (search != INVALID_HANDLE_VALUE)
            ::FindClose(search);
    }
};
using FindHandle = std::unique_ptr<void, SearchClosing>;

// The folder's own spelling of the entry that file, opened through folder + name, is. Opens match
// names ignoring case, and where a folder holds several spellings of a name and none exact (under
// Wine, or in a folder that Windows keeps case-sensitive), the first entry that a search reports
// need not be the one the open took: only the entry that leads to the same file is. An exact
// spelling is the one every open takes first. Empty when none is found.
std::wstring EntryName(const std::wstring &folder, const std::wstring &name, HANDLE file)
{
    WIN32_FIND_DATAW entry;
    const FindHandle search(::FindFirstFileExW(
        (folder + name).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
    if (search.get() == INVALID_HANDLE_VALUE)
        return {};
    std::wstring path;
    do {
        if (entry.cFileName == name)
            return name;
        const FileHandle candidate = OpenEntry(folder + entry.cFileName, FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (candidate.IsOpen()) {
            if (path.empty())
                path = FinalPath(file);
            if (FinalPath(candidate.Native()) == path)
                return entry.cFileName;
        }
    } while (::FindNextFileW(search.get(), &entry));
    return {};
}

// Windows refuses a rename over a file that another program holds open without sharing its
// deletion with a plain refused access, which a scanner's moment gives too.
bool RenameHeld(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || HeldByAnother(error);
}

// Renames the open file to path in one step: replacing, over whatever has that name, otherwise
// only when nothing has it. Windows 10 onwards also replaces a file that another program holds
// open while sharing its deletion; older systems, and file systems without POSIX semantics,
// refuse the request and get the plain form.
bool RenameOpenFile(HANDLE file, const std::wstring &path, bool replacing)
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
    info->flags = (replacing ? ReplaceIfExists : 0) | PosixSemantics;
    info->fileNameLength = DWORD(nameSize);
    std::memcpy(info->fileName, ntPath.data(), nameSize);
    if (::SetFileInformationByHandle(file, FileRenameInfoExClass, info, DWORD(buffer.size())))
        return true;
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED)
        return false;
    info->flags = replacing ? ReplaceIfExists : 0;
    return ::SetFileInformationByHandle(file, FileRenameInfo, info, DWORD(buffer.size()));
}

// Content that a failed save could not give the target's name is kept beside it under a name a
// player sees, "login.ini.tarvelin-kept" (then "-kept-2" and on when that is taken), which no
// clean-up takes for a temporary and no save replaces.
constexpr std::wstring_view KeptInfix = L".tarvelin-kept";
// Kept files stay until a player deletes them, so only a folder full of them takes every name.
constexpr int MaxKeptNames = 100;

// Best effort: where the folder refuses new names as well, the file stays where it is.
void KeepUnderVisibleName(HANDLE file, const ReplaceTarget &target)
{
    for (int number = 1; number <= MaxKeptNames; ++number) {
        const std::wstring name = target.fileName + std::wstring(KeptInfix)
            + (number == 1 ? L"" : L"-" + std::to_wstring(number));
        if (!Fires(Step::Rename) && RenameOpenFile(file, target.folder + name, false))
            return;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return;
    }
}

bool RenameRetrying(HANDLE file, const std::wstring &path)
{
    return RetryWhileHeld(
        [&] { return !Fires(Step::Rename) && RenameOpenFile(file, path, true); }, RenameHeld);
}

// Makes the file size bytes long with space on the disk for all of them, or raises with the file
// as it was. Not with an allocation request: Wine (8) implements none, and a file merely set to
// the new length is sparse there, holding no space. Real bytes after the old end take the space;
// the old content is not touched.
void ReserveSpace(const FileHandle &file, size_t oldSize, size_t size)
{
    static constexpr char zeros[64 * 1024] = {};
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(oldSize);
    CheckStep(!::SetFilePointerEx(file.Native(), end, nullptr, FILE_BEGIN));
    for (size_t done = oldSize; done < size;) {
        const DWORD chunk = DWORD(std::min(size - done, sizeof zeros));
        DWORD written = 0;
        const bool failed = !::WriteFile(file.Native(), zeros, chunk, &written, nullptr);
        if (failed || written < chunk) {
            const DWORD error = failed ? ::GetLastError() : DWORD(ERROR_DISK_FULL);
            // Best effort: a failure to give the space back must not hide the full disk.
            LARGE_INTEGER end;
            end.QuadPart = LONGLONG(oldSize);
            ::SetFilePointerEx(file.Native(), end, nullptr, FILE_BEGIN)
                && ::SetEndOfFile(file.Native());
            CheckCondition(true, int(error));
        }
        done += written;
    }
    CheckStep(!::SetFilePointerEx(file.Native(), LARGE_INTEGER {}, nullptr, FILE_BEGIN));
}

// Wine deletes a file by the path it was opened by, which leads nowhere once the folder has been
// renamed away from the Linux side. So the file that holder holds, made as path, is deleted by its
// new path, in a folder beside the old one, once its file number shows it to be the very file (a
// folder renamed there stays on its volume, which Wine no longer reports for the held file).
// Elsewhere it stays. Best effort.
void DeleteFromMovedFolder(FileHandle &holder, const std::wstring &path)
{
    BY_HANDLE_FILE_INFORMATION own;
    if (!::GetFileInformationByHandle(holder.Native(), &own))
        return;
    // The holder shares no deletion, which would refuse the open below.
    holder = FileHandle();
    const size_t nameStart = path.find_last_of(L'\\');
    const std::wstring name = path.substr(nameStart);
    const std::wstring folder = path.substr(0, nameStart);
    const std::wstring parent = folder.substr(0, folder.find_last_of(L'\\') + 1);
    WIN32_FIND_DATAW entry;
    const FindHandle search(::FindFirstFileExW((parent + L"*").c_str(), FindExInfoBasic, &entry,
        FindExSearchLimitToDirectories, nullptr, 0));
    if (search.get() == INVALID_HANDLE_VALUE)
        return;
    do {
        const FileHandle candidate
            = OpenEntry(parent + entry.cFileName + name, DELETE | FILE_READ_ATTRIBUTES, 0, 0);
        BY_HANDLE_FILE_INFORMATION found;
        if (candidate.IsOpen() && ::GetFileInformationByHandle(candidate.Native(), &found)
            && found.nFileIndexHigh == own.nFileIndexHigh
            && found.nFileIndexLow == own.nFileIndexLow) {
            DeleteOpenFile(candidate.Native());
            return;
        }
    } while (::FindNextFileW(search.get(), &entry));
}

} // namespace

// A link is inspected itself, not the file it leads to: it is the link that a save replaces.
ReplaceTarget InspectTarget(const std::string &name)
{
    const std::wstring path = ExtendedPath(WideOf(name));
    const size_t folderEnd = path.find_last_of(L'\\') + 1;
    ReplaceTarget target { path.substr(0, folderEnd), path.substr(folderEnd), nullptr };
    FileHandle probe;
    RetryWhileHeld([&] {
        probe = FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL,
            FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        return probe.IsOpen();
    });
    if (!probe.IsOpen()) {
        const DWORD error = ::GetLastError();
        RequireGameFolder(target.folder);
        if (error == ERROR_FILE_NOT_FOUND)
            return target;
        CheckCondition(true, int(error));
    }
    RequireGameFolderOf(probe.Native());
    target.metadata = std::make_shared<const FileMetadata>(FileMetadata::Read(probe.Native()));
    // The file is matched ignoring case; a save keeps the spelling it had.
    const std::wstring spelled = EntryName(target.folder, target.fileName, probe.Native());
    if (!spelled.empty())
        target.fileName = spelled;
    return target;
}

std::vector<std::wstring> EntriesStartingWith(
    const std::wstring &folder, const std::wstring &prefix)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const FindHandle search(::FindFirstFileExW((folder + prefix + L"*").c_str(), FindExInfoBasic,
        &entry, FindExSearchNameMatch, nullptr, 0));
    if (search.get() == INVALID_HANDLE_VALUE)
        return names;
    do
        names.emplace_back(entry.cFileName);
    while (::FindNextFileW(search.get(), &entry));
    return names;
}

// Deletes through the very handle that was checked. A save in progress holds its temporary file
// open without sharing its deletion, so the open fails; a link, a folder or a second name of some
// other file is no save's and stays. One found once a missing target has been saved may be all
// that is left of a save whose rename failed after the old file had gone, in a folder that then
// refused every new name: it is kept under a visible name instead.
void RemoveIfAbandoned(const ReplaceTarget &target, const std::wstring &entry)
{
    const FileHandle folder = OpenEntry(target.folder, FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_FLAG_BACKUP_SEMANTICS);
    if (!folder.IsOpen())
        return;
    const FileHandle candidate = OpenEntry(
        target.folder + entry, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, 0);
    if (!candidate.IsOpen() || !IsPlainEntry(candidate.Native(), FinalPath(folder.Native()), entry))
        return;
    if (target.metadata)
        DeleteAbandoned(candidate.Native());
    else
        KeepUnderVisibleName(candidate.Native(), target);
}

const int NameTakenError = ERROR_FILE_EXISTS;

TemporaryFile::Creation TemporaryFile::Create(const ReplaceTarget &target, const std::wstring &name)
{
    const bool injected = Fires(Step::Open);
    // Shares only its deletion, with the holder below.
    FileHandle created(injected
            ? INVALID_HANDLE_VALUE
            : ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_DELETE, nullptr,
                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = ::GetLastError();
    if (!created.IsOpen() && !injected && error == ERROR_FILE_EXISTS)
        return Creation::NameTaken;
    if (!created.IsOpen() && error == ERROR_ACCESS_DENIED && target.metadata)
        return Creation::Refused;
    CheckStep(!created.IsOpen());
    holder = FileHandle(
        ::ReOpenFile(created.Native(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_WRITE, 0));
    if (!holder.IsOpen()) {
        const DWORD holderError = ::GetLastError();
        DeleteOpenFile(created.Native());
        CheckCondition(true, int(holderError));
    }
    path = name;
    file = std::move(created);
    return Creation::Done;
}

TemporaryFile::~TemporaryFile()
{
    if (path.empty())
        return;
    if (PathGone(path))
        DeleteFromMovedFolder(holder, path);
    else
        DeleteOpenFile(holder.Native());
}

void TemporaryFile::RenameOver(const ReplaceTarget &target)
{
    const std::wstring targetPath = target.Path();
    if (RenameRetrying(holder.Native(), targetPath)) {
        path.clear();
        return;
    }
    const DWORD error = ::GetLastError();
    // A system may lose the old file before it fails (ReplaceFileW's
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT), and another program may delete it meanwhile: the new
    // content is then all there is, so it takes the target's name or is kept beside it, and the
    // failure is reported all the same.
    if (target.metadata && PathMissing(targetPath)) {
        path.clear();
        if (!Fires(Step::Rename) && RenameOpenFile(holder.Native(), targetPath, true))
            return;
        KeepUnderVisibleName(holder.Native(), target);
    }
    CheckCondition(true, int(error));
}

FileHandle OpenInPlace(const ReplaceTarget &target)
{
    FileHandle file = OpenExisting(target.Path(), GENERIC_WRITE, FILE_SHARE_READ);
    CheckStep(!file.IsOpen());
    return file;
}

void ReserveStep(const FileHandle &file, size_t size)
{
    const size_t oldSize = FileSize(file);
    if (size > oldSize)
        ReserveSpace(file, oldSize, size);
}

void TruncateStep(const FileHandle &file, size_t size)
{
    LARGE_INTEGER position;
    position.QuadPart = LONGLONG(size);
    CheckStep(!::SetFilePointerEx(file.Native(), position, nullptr, FILE_BEGIN)
        || !::SetEndOfFile(file.Native()));
}
