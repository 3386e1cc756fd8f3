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
#include <vector>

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

// Qt's own platform unless the user named one. A session that has an X server (Plasma and GNOME
// on Wayland start XWayland) gets the program through it: there the window manager honours the
// program's hints, one taskbar entry and windows that leave the screen with the minimised main
// window, which xdg-shell gives a client no way to ask for. Wayland itself stays the fallback.
void ChoosePlatform(std::vector<char *> &arguments)
{
    static char option[] = "-platform";
    static char x11First[] = "xcb;wayland";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        arguments.push_back(option);
        arguments.push_back(x11First);
    }
}

} // namespace

int main(int, char *argv[])
{
    // Before anything else: a log-off in the first moments must not kill the program half made.
    HoldExitSignals();
    // The program takes no command line; Qt sees none but the platform it is given.
    std::vector<char *> arguments { argv[0] };
    ChoosePlatform(arguments);
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);
    programName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    qInstallMessageHandler(StartupMessageHandler);
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication qtApplication(argumentCount, arguments.data());
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(startupMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setQuitOnLastWindowClosed(false);
    LoadCzechToolkitTexts();
    QtWindowSystem windowSystem;
    return RunProgram(windowSystem, CreateForms);
}
