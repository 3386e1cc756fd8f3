#include "Win32FileSteps.h"

#include "Cp1250.h"
#include "FaultInjection.h"
#include "IoError.h"

#include <algorithm>

using FaultInjection::Fires;
using FaultInjection::Step;

namespace {

constexpr int DiskFullCode = 101;
// WriteFile and ReadFile take a 32-bit count.
constexpr size_t MaxTransfer = size_t(1) << 30;

} // namespace

FileHandle::FileHandle()
    : file(INVALID_HANDLE_VALUE)
{ }

FileHandle::~FileHandle()
{
    if (IsOpen())
        ::CloseHandle(file);
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (IsOpen())
        ::CloseHandle(file);
    file = other.Release();
    return *this;
}

bool FileHandle::IsOpen() const
{
    return file != INVALID_HANDLE_VALUE;
}

HANDLE FileHandle::Release()
{
    const HANDLE released = file;
    file = INVALID_HANDLE_VALUE;
    return released;
}

std::wstring WideName(std::string_view name)
{
    const std::u16string text = DecodeCp1250(name);
    return std::wstring(text.begin(), text.end());
}

bool PathMissing(const std::wstring &path)
{
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
        && ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

void CheckStep(bool failed)
{
    if (failed) {
        // A failed call that leaves no code must still fail: 0 would read as success.
        const DWORD error = ::GetLastError();
        SetIoFailure(error != ERROR_SUCCESS ? int(error) : ERROR_GEN_FAILURE);
    }
    CheckIo();
}

DWORD RequireRegularFile(HANDLE file)
{
    // Not GetFileInformationByHandle: it asks for the volume's serial number too, which under
    // Wine is a round to the mount manager and costs more than the rest of a load.
    FILE_BASIC_INFO info {};
    const bool regular = ::GetFileType(file) == FILE_TYPE_DISK
        && ::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)
        && !(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!regular)
        SetIoFailure(ERROR_ACCESS_DENIED);
    CheckIo();
    return info.FileAttributes;
}

FileHandle OpenForReading(const std::string &name)
{
    // Others may open the file for writing while it is read, but not for reading.
    FileHandle file(Fires(Step::Open)
            ? INVALID_HANDLE_VALUE
            : ::CreateFileW(WideName(name).c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    CheckStep(!file.IsOpen());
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

void WriteStep(HANDLE file, std::string_view data)
{
    while (!data.empty()) {
        const DWORD size = DWORD(std::min(data.size(), MaxTransfer));
        DWORD written = 0;
        CheckStep(Fires(Step::Write) || !::WriteFile(file, data.data(), size, &written, nullptr));
        if (written < size)
            SetIoFailure(DiskFullCode);
        CheckIo();
        data.remove_prefix(written);
    }
}

void FlushStep(HANDLE file)
{
    CheckStep(Fires(Step::Fsync) || !::FlushFileBuffers(file));
}

void CloseStep(FileHandle &file)
{
    // The handle is gone even when CloseHandle reports an error, so it is never closed twice.
    const bool failed = !::CloseHandle(file.Release());
    CheckStep(Fires(Step::Close) || failed);
}

void PrefaultMemory(char *, size_t)
{
    // Windows has no call that makes fresh private pages present in one step; they fault in as
    // the read fills them.
}
