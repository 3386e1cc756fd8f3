#include "FaultInjection.h"

#include <cerrno>
#include <optional>

namespace FaultInjection {

namespace {

struct Fault
{
    Step step;
    int error;
    int remaining;
};

std::optional<Fault> armed;

} // namespace

void Arm(Step step, int error, int occurrence) { armed = Fault { step, error, occurrence }; }

void Disarm() { armed.reset(); }

bool Fires(Step step)
{
    if (!armed || armed->step != step || --armed->remaining > 0)
        return false;
    errno = armed->error;
    armed.reset();
    return true;
}

} // namespace FaultInjection
