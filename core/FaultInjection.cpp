#include "FaultInjection.h"

#include <cerrno>
#ifdef _WIN32
#include <windows.h>
#endif
#include <new>
#include <optional>

namespace FaultInjection {

namespace {

struct Fault
{
    Step step;
    int error; // 0: out of memory
    int remaining;
};

std::optional<Fault> armed;

} // namespace

void Arm(Step step, int error, int occurrence)
{
    armed = Fault { step, error, occurrence };
}

void ArmOutOfMemory(Step step, int occurrence)
{
    armed = Fault { step, 0, occurrence };
}

void Disarm()
{
    armed.reset();
}

bool Fires(Step step)
{
    if (!armed || armed->step != step || --armed->remaining > 0)
        return false;
    const int error = armed->error;
    armed.reset();
    if (error == 0)
        throw std::bad_alloc();
#ifdef _WIN32
    ::SetLastError(DWORD(error));
#else
    errno = error;
#endif
    return true;
}

} // namespace FaultInjection
