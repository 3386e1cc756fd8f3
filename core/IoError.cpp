#include "IoError.h"

#include "Exception.h"

#include <cerrno>

namespace {

int pendingCode = 0;

// Host errors without a Windows counterpart in the message table are numbered from here, so that
// their message names the host error number without ever reading as a known failure.
constexpr int UnmappedErrnoBase = 10000;

} // namespace

std::string IoErrorMessage(int code)
{
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

void SetIoFailure(int code)
{
    pendingCode = code;
}

int PendingIoCode()
{
    return pendingCode;
}

void CheckIo()
{
    const int code = pendingCode;
    if (code == 0)
        return;
    pendingCode = 0;
    throw EInOutError(IoErrorMessage(code), code);
}

int IoCodeFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return 2;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EILSEQ:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case EBUSY:
    case ETXTBSY:
        return 32;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        return UnmappedErrnoBase + error;
    }
}
