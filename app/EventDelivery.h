#pragma once

#include <functional>

// Every event reaches a window's handler through Deliver, which catches what leaves the handler:
// the failure is reported in the error box (ReportFailure) and the event counts as handled, so no
// failure ever travels into the window system's own frames. Only a failure outside any handler
// (start-up, showing the main window) reaches RunProgram, which gives the fatal report.
void Deliver(const std::function<void()> &handler) noexcept;
