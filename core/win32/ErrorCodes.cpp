#include "Failures.h"

#include <windows.h>

// The system's error codes are the numbering of the message table already.

void CheckStep(bool failed)
{
    CheckCondition(failed, int(::GetLastError()));
}

void CheckCondition(bool failed, int error)
{
    // A failed call that leaves no code must still fail: 0 would read as success.
    CheckIo(failed, error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
}
