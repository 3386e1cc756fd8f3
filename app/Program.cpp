#include "Program.h"

#include "TApplication.h"
#include "WindowSystem.h"

int RunProgram(WindowSystem &system, const std::function<void(TApplication &)> &createForms)
{
    try {
        TApplication application(system, system.ProgramFile());
        createForms(application);
        application.RunMessageLoop();
        return application.RunExitSequence();
    } catch (...) {
        // The windows made so far were destroyed on the way out, never shown.
        system.ShowFatalReport(std::current_exception());
        return 1;
    }
}
