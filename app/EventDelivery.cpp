#include "EventDelivery.h"

#include "ErrorReporting.h"

void Deliver(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            ReportFailure(std::current_exception());
        } catch (...) {
            // Not even the box could be shown; the event still counts as handled.
        }
    }
}
