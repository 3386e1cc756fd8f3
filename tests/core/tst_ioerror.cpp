#include "Failures.h"

#include <doctest/doctest.h>
#include <string>

TEST_CASE("each code has its message")
{
    const struct
    {
        int code;
        const char *message;
    } cases[] = {
        { 2, "File not found" },
        { 3, "Invalid filename" },
        { 4, "Too many open files" },
        { 5, "File access denied" },
        { 100, "Read beyond end of file" },
        { 101, "Disk full" },
        { 106, "Invalid numeric input" },
        { 32, "I/O error 32" }, // sharing violation
        { 112, "I/O error 112" },
        { 1, "I/O error 1" },
        { -7, "I/O error -7" },
    };
    for (const auto &c : cases) {
        CAPTURE(c.code);
        CHECK(IoErrorMessage(c.code) == c.message);
    }
}

TEST_CASE("CheckIo raises the code of a failed step")
{
    CheckIo(false, 32); // nothing failed: returns

    try {
        CheckIo(true, 32);
        // FAIL throws a doctest exception of its own type, so the handler below does not catch it.
        FAIL("CheckIo returned for a failed step");
    } catch (const EInOutError &failure) {
        CHECK(failure.ErrorCode == 32);
        CHECK(failure.Message == "I/O error 32");
        CHECK(std::string(failure.what()) == "I/O error 32");
    }
    CheckIo(false, 32); // the next step starts clean
}
