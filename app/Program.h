#pragma once

#include <functional>

class TApplication;
class WindowSystem;

// The program from start-up to its exit code: makes the application object over `system`, lets
// `createForms` make the windows, runs the message loop and the exit sequence. A failure that no
// handler caught shows the fatal report and gives exit code 1; every normal end gives 0.
int RunProgram(WindowSystem &system, const std::function<void(TApplication &)> &createForms);
