#pragma once

#include <functional>

// SIGTERM and SIGHUP, the log-off and shut-down of a Linux session, end the program through its
// event loop, never by the signal's default action.

// Makes the exit signals wait for the event loop from this moment on. Call first thing in main():
// a signal that arrives while the program is still starting is kept until the loop can take it.
void HoldExitSignals();

// Calls `handler` from the event loop after each exit signal, those held since HoldExitSignals
// included. Call once the QApplication exists.
void CatchExitSignals(std::function<void()> handler);
