#pragma once

#include <exception>
#include <string>

// The failures of the program. They are raised at the failing step and caught in two places:
// around the delivery of each event, which reports them in the error box (Deliver), and around
// the start-up and the message loop, whose failure gives the fatal report (RunProgram). The main
// window's table keeps the failure of a load on its way, to raise it again later
// (LoadedServerTable), and lets it go on.
//
// A failed file step raises EInOutError at the step, with a code in the Windows numbering of
// system errors: CheckIo takes that code, CheckStep and CheckCondition the host's own error, which
// each platform numbers in its own way (posix/ErrnoCodes.cpp, win32/ErrorCodes.cpp).

class Exception : public std::exception
{
public:
    explicit Exception(std::string message)
        : Message(std::move(message))
    { }
    const char *what() const noexcept override { return Message.c_str(); }

    // 8-bit Windows-1250 text; may be empty.
    std::string Message;
};

// A failed file step. ErrorCode is in the Windows numbering of system errors, never 0.
class EInOutError : public Exception
{
public:
    EInOutError(std::string message, int errorCode)
        : Exception(std::move(message))
        , ErrorCode(errorCode)
    { }

    int ErrorCode;
};

// The message of an error code: "File not found" for 2, "I/O error 32" for 32, and so on.
std::string IoErrorMessage(int code);

// Raises EInOutError with code and its message when failed; returns otherwise.
void CheckIo(bool failed, int code);
// Raises the code of the system's last error (errno, GetLastError) when failed.
void CheckStep(bool failed);
// Raises the code of the host's error number error when failed: for failures the file layer
// detects itself.
void CheckCondition(bool failed, int error);
