#include "Program.h"

#include "ErrorReporting.h"
#include "TApplication.h"
#include "ThrowSite.h"
#include "WindowSystem.h"

int RunProgram(const std::function<void(TApplication &)> &createForms)
{
    try {
        TApplication application(ProgramFile());
        CatchEndOfSession([] {
            if (Application)
                Application->EndLoop();
        });
        createForms(application);
        application.RunMessageLoop();
        application.DestroyForms();
        return 0;
    } catch (...) {
        // The windows made so far were destroyed on the way out, never shown.
        ReportFatalFailure(std::current_exception(), LastThrowSite());
        return 1;
    }
}
