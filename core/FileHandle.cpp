#include "FileHandle.h"

#include "FaultInjection.h"
#include "FileSteps.h"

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

void CloseStep(FileHandle &file)
{
    // Never tried again: the file is gone even when its close reports an error, and a second close
    // could close a file that was opened since under the same number.
    const bool failed = !file.Close();
    CheckStep(FaultInjection::Fires(FaultInjection::Step::Close) || failed);
}
