#pragma once

#include <functional>

// Every event reaches a window's handler through Deliver: the one place where failures are
// caught. A failure that leaves a handler is reported in the error box (ReportFailure) and the
// event counts as handled, so no failure ever travels into the window system's own frames.
void Deliver(const std::function<void()> &handler) noexcept;
