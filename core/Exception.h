#pragma once

#include <exception>
#include <string>

// The failures of the program. They are raised at the failing step and caught in two places:
// around the delivery of each event, which reports them in the error box (Deliver), and around
// the start-up and the message loop, whose failure gives the fatal report (RunProgram). The main
// window's table keeps the failure of a load on its way, to raise it again later
// (LoadedServerTable), and lets it go on.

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
