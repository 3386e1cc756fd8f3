#include "EventDelivery.h"

#include "TApplication.h"

void Deliver(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            // Events come from the windows, which live no longer than the application object.
            if (Application)
                Application->ReportFailure(std::current_exception());
        } catch (...) {
            // Not even the box could be shown; the event still counts as handled.
        }
    }
}
