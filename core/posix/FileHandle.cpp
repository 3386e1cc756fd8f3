/*
 * Ties FileHandle to POSIX descriptors: -1 means none, close releases one.
 */
#include "FileHandle.h"

#include <unistd.h>

const NativeFile FileHandle::None = -1;

bool FileHandle::CloseNative(int file)
{
    return ::close(file) == 0;
}
