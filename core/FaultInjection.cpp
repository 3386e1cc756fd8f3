/*
 * Keeps at most one armed fault, which Fires compares with the step it is given and counts down.
 * Arming again replaces the fault. A spent fault disarms itself, but the effect stays set until
 * Disarm.
 */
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
    int passing; // calls that still succeed before the first failure
    int failing;
};

std::optional<Fault> armed;
std::function<void()> failureEffect;

} // namespace

void Arm(Step step, int error, int occurrence, int times)
{
    // Occurrence 3 with times 2 stores passing 2 and failing 2: calls one and two succeed, three
    // and four fail.
    armed = Fault { step, error, occurrence - 1, times };
}

void ArmOutOfMemory(Step step, int occurrence)
{
    armed = Fault { step, 0, occurrence - 1, 1 };
}

void OnFailure(std::function<void()> effect)
{
    failureEffect = std::move(effect);
}

void Disarm()
{
    armed.reset();
    failureEffect = nullptr;
}

bool Fires(Step step)
{
    if (!armed || armed->step != step)
        return false;
    if (armed->passing > 0) {
        --armed->passing;
        return false;
    }
    // Copied first, since the reset below may end the fault.
    const int error = armed->error;
    if (--armed->failing == 0)
        armed.reset();
    if (error == 0)
        throw std::bad_alloc();
    if (failureEffect)
        failureEffect();
#ifdef _WIN32
    ::SetLastError(DWORD(error));
#else
    // Set after the effect, whose own system calls could change errno.
    errno = error;
#endif
    return true;
}

} // namespace FaultInjection
