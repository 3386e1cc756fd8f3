#pragma once

// Host error numbers for fault injection (errno on POSIX, system error codes on Windows), and
// the codes that the file layer must raise for them.

#ifdef _WIN32
#include <windows.h>

namespace HostError {
constexpr int TooManyOpenFiles = ERROR_TOO_MANY_OPEN_FILES;
constexpr int AccessDenied = ERROR_ACCESS_DENIED;
constexpr int DiskFull = ERROR_DISK_FULL;
constexpr int SpaceExhausted = ERROR_HANDLE_DISK_FULL;
constexpr int DeviceError = ERROR_IO_DEVICE;
constexpr int NotSameDevice = ERROR_NOT_SAME_DEVICE;
} // namespace HostError

// Windows codes reach the message table as they are: a full disk is "I/O error 112".
constexpr int DiskFullCode = 112;
constexpr int SpaceExhaustedCode = ERROR_HANDLE_DISK_FULL;
inline int CodeOf(int hostError)
{
    return hostError;
}
#else
#include "ErrnoCodes.h"

#include <cerrno>

namespace HostError {
constexpr int TooManyOpenFiles = EMFILE;
constexpr int AccessDenied = EACCES;
constexpr int DiskFull = ENOSPC;
constexpr int SpaceExhausted = EDQUOT; // a quota, reported as late as the close
constexpr int DeviceError = EIO;
constexpr int NotSameDevice = EXDEV;
} // namespace HostError

constexpr int DiskFullCode = 101;
constexpr int SpaceExhaustedCode = 101;
inline int CodeOf(int hostError)
{
    return IoCodeFromErrno(hostError);
}
#endif
