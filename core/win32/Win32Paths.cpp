/*
 * Builds full paths and reads from the system's error codes whether a path still leads anywhere.
 * Only ExtendedPath raises on failure; the others answer through their return value.
 */
#include "Win32Paths.h"

#include "Failures.h"

bool PathMissing(const std::wstring &path)
{
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
        && ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool PathGone(const std::wstring &path)
{
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES
        && (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND);
}

std::wstring ExtendedPath(const std::wstring &name)
{
    const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring path(size, L'\0');
    const DWORD length = size ? ::GetFullPathNameW(name.c_str(), size, path.data(), nullptr) : 0;
    // With enough room the call leaves the terminating null out of its count: C:\a gives size 5,
    // then length 4. A length of size or more means the path outgrew the buffer between the calls.
    CheckStep(length == 0 || length >= size);
    path.resize(length);
    if (path.starts_with(L"\\\\?\\"))
        return path;
    // \\srv\saves becomes \\?\UNC\srv\saves.
    if (path.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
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
    // A failed call gives length 0, so the path comes back empty.
    path.resize(length);
    return path;
}
