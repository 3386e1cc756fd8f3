#pragma once

// A seam for tests: makes one step of the file layer fail as if the system had refused it.

namespace FaultInjection {

enum class Step { Open, Read, Write, Fsync, Close, Rename };

// The occurrence-th call (counting from 1) of step fails with errno error, once.
void Arm(Step step, int error, int occurrence = 1);
void Disarm();

// Called by the file layer before each step: true when the step is to fail, with errno set.
bool Fires(Step step);

} // namespace FaultInjection
