/*
 * Keeps one pending failure code, 0 for none, which SetIoFailure stores and the next CheckIo
 * raises as an EInOutError. A second SetIoFailure before that check overwrites the first code.
 */
#include "IoError.h"

#include "Exception.h"

namespace {

int pendingCode = 0;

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
    // Cleared before the throw, so one failure is raised once and the next check passes.
    pendingCode = 0;
    throw EInOutError(IoErrorMessage(code), code);
}
