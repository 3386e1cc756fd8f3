#pragma once

#include <string>

// The file layer keeps one pending error code, 0 when no failure is pending. A failing file step
// records its code there, and CheckIo, which follows every step, turns it into an EInOutError.

// The message of an error code: "File not found" for 2, "I/O error 32" for 32, and so on.
std::string IoErrorMessage(int code);

// Records the code of a failed file step as the pending code.
void SetIoFailure(int code);

// The pending code, 0 when none.
int PendingIoCode();

// Returns when no failure is pending; otherwise resets the pending code to 0 and raises
// EInOutError with the pending code and its message.
void CheckIo();
