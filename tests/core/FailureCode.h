#pragma once

#include "Failures.h"

// The code of the EInOutError that operation raises; 0 when it returns normally.
template <typename Operation> int FailureCode(Operation operation)
{
    try {
        operation();
    } catch (const EInOutError &failure) {
        return failure.ErrorCode;
    }
    return 0;
}
