#include "GameFolder.h"

#include "Failures.h"
#include "FileHandle.h"
#include "Win32Paths.h"

#include <algorithm>
#include <vector>

namespace {

// Empty when the folder cannot be opened.
std::wstring FinalFolderPath(const std::wstring &folder)
{
    const FileHandle opened(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return opened.IsOpen() ? FinalPath(opened.Native()) : std::wstring();
}

// The Windows folder, the system folder and, on 64-bit Windows, the 32-bit system folder, as far
// as they exist.
std::vector<std::wstring> SystemFolders()
{
    std::vector<std::wstring> folders;
    for (const auto query :
        { ::GetWindowsDirectoryW, ::GetSystemDirectoryW, ::GetSystemWow64DirectoryW }) {
        wchar_t path[MAX_PATH];
        const UINT length = query(path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            continue;
        std::wstring folder = FinalFolderPath(std::wstring(path, length));
        if (!folder.empty())
            folders.push_back(std::move(folder));
    }
    return folders;
}

bool SamePath(const std::wstring &a, const std::wstring &b)
{
    return ::CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE)
        == CSTR_EQUAL;
}

void RefuseSystemFolder(const std::wstring &finalPath)
{
    static const std::vector<std::wstring> systemFolders = SystemFolders();
    CheckCondition(std::ranges::any_of(systemFolders,
                       [&](const std::wstring &system) { return SamePath(finalPath, system); }),
        ERROR_ACCESS_DENIED);
}

} // namespace

void RequireGameFolder(const std::wstring &folder)
{
    RefuseSystemFolder(FinalFolderPath(folder));
}

void RequireGameFolderOf(HANDLE file)
{
    const std::wstring path = FinalPath(file);
    RefuseSystemFolder(path.substr(0, path.find_last_of(L'\\')));
}
