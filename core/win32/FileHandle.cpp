#include "FileHandle.h"

#include <windows.h>

const NativeFile FileHandle::None = INVALID_HANDLE_VALUE;

bool FileHandle::CloseNative(HANDLE file)
{
    return ::CloseHandle(file);
}
