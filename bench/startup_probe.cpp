// Tarvelin's start-up as the benchmark sees it: the real application object and windows, ended
// at once when the main window has been shown and its first activation has loaded the captions.

#include <QtWindowSystem.h>
#include <TApplication.h>
#include <Unit1.h>
#include <Unit2.h>
#include <Unit3.h>

#include <QApplication>
#include <QTimer>

#include <unistd.h>

int main(int, char *argv[])
{
    int argumentCount = 1;
    QApplication qtApplication(argumentCount, argv);
    QtWindowSystem windowSystem;
    TApplication application(windowSystem, windowSystem.ProgramFile());
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);

    // The note is set before FormActivate runs, and this check runs after it has returned.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (application.FocusedWindow == Form1)
            ::_exit(0);
    });
    probe.start(0);
    application.RunMessageLoop();
    return 1;
}
