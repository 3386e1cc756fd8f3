#pragma once

#include <exception>
#include <functional>

// Every event reaches a window's handler through Deliver, which catches what leaves the handler:
// the failure is shown in the error box (TApplication::ReportFailure) and the event counts as
// handled, so no failure ever travels into the window system's own frames. A failure outside any
// handler (start-up, showing the main window) goes on to RunProgram's catch, which gives the fatal
// report: those are the two places where failures end.
void Deliver(const std::function<void()> &handler) noexcept;

// What Deliver hands the failures it catches to.
class FailureReport
{
public:
    virtual void ReportFailure(std::exception_ptr failure) = 0;

protected:
    ~FailureReport() = default;
};

// Makes `report` (the application object, from its making to its end) the one that Deliver hands
// failures to; nullptr for none.
void ReportFailuresTo(FailureReport *report);
