#pragma once

#include <string>

// A failed file step becomes an EInOutError at the step, with a code in the Windows numbering of
// system errors.

// The message of an error code: "File not found" for 2, "I/O error 32" for 32, and so on.
std::string IoErrorMessage(int code);

// Raises EInOutError with code and its message when failed; returns otherwise.
void CheckIo(bool failed, int code);
