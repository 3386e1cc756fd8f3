#pragma once

#include <functional>

// SIGTERM and SIGHUP, the log-off and shut-down of a Linux session, are turned into a call of
// `handler` from the event loop. Call once, after the QApplication exists.
void CatchExitSignals(std::function<void()> handler);
