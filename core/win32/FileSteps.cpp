#include "FileSteps.h"

#include "Cp1250.h"
#include "Failures.h"
#include "FaultInjection.h"
#include "GameFolder.h"
#include "Win32FileSteps.h"
#include "Win32Paths.h"

#include <algorithm>
#include <winternl.h>

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

constexpr int DiskFullCode = 101;
// The pauses between the attempts of RetryWhileHeld double from the first, up to a second in all.
constexpr DWORD FirstPause = 5;
constexpr DWORD RetryTime = 1000;
// WriteFile and ReadFile take a 32-bit count.
constexpr size_t MaxTransfer = size_t(1) << 30;

} // namespace

// Not in the SDK's headers; ntdll has it since Windows XP.
extern "C" NTSTATUS NTAPI RtlGetLastNtStatus();

DWORD RequireRegularFile(HANDLE file)
{
    // Not GetFileInformationByHandle: it asks for the volume's serial number too, which under
    // Wine is a round to the mount manager and costs more than the rest of a load.
    FILE_BASIC_INFO info {};
    const bool regular = ::GetFileType(file) == FILE_TYPE_DISK
        && ::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)
        && !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CheckCondition(!regular, ERROR_ACCESS_DENIED);
    return info.FileAttributes;
}

bool HeldByAnother(DWORD error)
{
    constexpr NTSTATUS DeletePending = NTSTATUS(0xC0000056);
    return error == ERROR_SHARING_VIOLATION
        || (error == ERROR_ACCESS_DENIED && ::RtlGetLastNtStatus() == DeletePending);
}

bool RetryWhileHeld(const std::function<bool()> &attempt, bool (*held)(DWORD))
{
    DWORD waited = 0;
    for (DWORD pause = FirstPause;; pause *= 2) {
        if (attempt())
            return true;
        const DWORD error = ::GetLastError();
        if (!held(error) || waited >= RetryTime) {
            ::SetLastError(error);
            return false;
        }
        pause = std::min(pause, RetryTime - waited);
        ::Sleep(pause);
        waited += pause;
    }
}

FileHandle OpenExisting(const std::wstring &path, DWORD access, DWORD sharing)
{
    FileHandle file;
    RetryWhileHeld([&] {
        file = FileHandle(Fires(Step::Open) ? INVALID_HANDLE_VALUE
                                            : ::CreateFileW(path.c_str(), access, sharing, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.IsOpen();
    });
    return file;
}

FileHandle OpenForReading(const std::string &name)
{
    // Others may open the file for writing while it is read, but not for reading.
    const std::wstring path = ExtendedPath(WideOf(name));
    FileHandle file = OpenExisting(path, GENERIC_READ, FILE_SHARE_WRITE);
    if (!file.IsOpen()) {
        const DWORD error = ::GetLastError();
        RequireGameFolder(path.substr(0, path.find_last_of(L'\\') + 1));
        CheckCondition(true, int(error));
    }
    RequireGameFolderOf(file.Native());
    RequireRegularFile(file.Native());
    return file;
}

size_t FileSize(const FileHandle &file)
{
    LARGE_INTEGER size;
    return ::GetFileSizeEx(file.Native(), &size) ? size_t(size.QuadPart) : 0;
}

size_t ReadStep(const FileHandle &file, char *buffer, size_t size)
{
    DWORD count = 0;
    CheckStep(Fires(Step::Read)
        || !::ReadFile(file.Native(), buffer, DWORD(std::min(size, MaxTransfer)), &count, nullptr));
    return count;
}

void WriteStep(const FileHandle &file, std::string_view data)
{
    while (!data.empty()) {
        const DWORD size = DWORD(std::min(data.size(), MaxTransfer));
        DWORD written = 0;
        CheckStep(Fires(Step::Write)
            || !::WriteFile(file.Native(), data.data(), size, &written, nullptr));
        CheckIo(written < size, DiskFullCode);
        data.remove_prefix(written);
    }
}

void FlushStep(const FileHandle &file)
{
    CheckStep(Fires(Step::Flush) || !::FlushFileBuffers(file.Native()));
}

void PrefaultMemory(char *, size_t)
{
    // Windows has no call that makes fresh private pages present in one step; they fault in as
    // the read fills them.
}
