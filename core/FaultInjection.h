#pragma once

#include <functional>

// A seam for tests: makes one step of the file layer fail as if the system had refused it.

namespace FaultInjection {

enum class Step { Open, Read, Write, Flush, Close, Rename };

// The occurrence-th call (counting from 1) of step fails with the host's error number error
// (errno on POSIX, a system error code on Windows), and so do the times - 1 calls of it after
// that one.
void Arm(Step step, int error, int occurrence = 1, int times = 1);
// The occurrence-th call of step runs out of memory instead: it throws std::bad_alloc, once.
void ArmOutOfMemory(Step step, int occurrence = 1);
// Runs effect each time the armed step fails, before the failure is reported: it leaves the files
// as the system would after such a failure (a replacement that removed the old file first, for
// one). Disarm forgets it.
void OnFailure(std::function<void()> effect);
void Disarm();

// Called by the file layer before each step: true when the step is to fail, with the host's
// error number set.
// Throws std::bad_alloc when the step is to run out of memory.
bool Fires(Step step);

} // namespace FaultInjection
