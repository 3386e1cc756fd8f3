#include "ErrnoCodes.h"

#include "Failures.h"

#include <cerrno>

namespace {

// Host errors without a Windows counterpart in the message table are numbered from here, so that
// their message names the host error number without ever reading as a known failure.
constexpr int UnmappedErrnoBase = 10000;

} // namespace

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

void CheckStep(bool failed)
{
    CheckCondition(failed, errno);
}

void CheckCondition(bool failed, int error)
{
    CheckIo(failed, IoCodeFromErrno(error));
}
