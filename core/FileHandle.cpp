#include "FileHandle.h"

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (IsOpen())
        CloseNative(file);
    file = other.Release();
    return *this;
}

FileHandle::~FileHandle()
{
    if (IsOpen())
        CloseNative(file);
}

NativeFile FileHandle::Release()
{
    const NativeFile released = file;
    file = None;
    return released;
}

bool FileHandle::Close()
{
    return CloseNative(Release());
}
