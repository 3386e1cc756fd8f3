#pragma once

#include <functional>

class TApplication;

// The program from start-up to its exit code: makes the application object, lets `createForms`
// make the windows, runs the message loop and the exit sequence. A failure that no handler caught
// shows the fatal report and gives exit code 1; every normal end gives 0.
int RunProgram(const std::function<void(TApplication &)> &createForms);
