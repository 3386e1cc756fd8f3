#pragma once

#include <functional>

// Every event reaches a window's handler through Deliver, which catches what leaves the handler:
// the failure is shown in the error box (TApplication::ReportFailure) and the event counts as
// handled, so no failure ever travels into the window system's own frames. A failure outside any
// handler (start-up, showing the main window) goes on to RunProgram's catch, which gives the fatal
// report: those are the two places where failures end.
void Deliver(const std::function<void()> &handler) noexcept;
