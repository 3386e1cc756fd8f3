#include "EventDelivery.h"

namespace {

// The application object, set for its whole life: Deliver also runs in the window systems' own
// frames (a window procedure, a slot), which know no application object.
FailureReport *failureReport = nullptr;

} // namespace

void ReportFailuresTo(FailureReport *report)
{
    failureReport = report;
}

void Deliver(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            if (failureReport)
                failureReport->ReportFailure(std::current_exception());
        } catch (...) {
            // Not even the box could be shown; the event still counts as handled.
        }
    }
}
