// Tarvelin: switches the game client in the working folder to one of six saved servers.

#include "ExitSignals.h"
#include "Program.h"
#include "QtWindowSystem.h"
#include "ToolkitTranslation.h"

#include <Forms.h>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray programName;
QStringList startupMessages;

// While Qt connects to the display, its messages wait here. A fatal one means there is no display
// to show the program on: say so in one line and end, rather than abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        startupMessages.append(message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
        "%s: cannot open a display%s%s; to run it without a screen, start it under a "
        "virtual display: xvfb-run %s\n",
        programName.constData(), display.isEmpty() ? " (DISPLAY is not set)" : " ",
        display.isEmpty() ? "" : display.constData(), programName.constData());
    std::fflush(stderr);
    ::_exit(1);
}

} // namespace

int main(int, char *argv[])
{
    // Before anything else: a log-off in the first moments must not kill the program half made.
    HoldExitSignals();
    // The program takes no command line; Qt sees none either.
    int argumentCount = 1;
    programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    qInstallMessageHandler(StartupMessageHandler);
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication qtApplication(argumentCount, argv);
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(startupMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setQuitOnLastWindowClosed(false);
    LoadCzechToolkitTexts();
    QtWindowSystem windowSystem;
    return RunProgram(windowSystem, CreateForms);
}
