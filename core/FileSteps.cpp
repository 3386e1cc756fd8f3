#include "FileSteps.h"

#include "Failures.h"
#include "FaultInjection.h"

void CloseStep(FileHandle &file)
{
    // Never tried again: the file is gone even when its close reports an error, and a second close
    // could close a file that was opened since under the same number.
    const bool failed = !file.Close();
    CheckStep(FaultInjection::Fires(FaultInjection::Step::Close) || failed);
}
