// The baseline: a bare Qt Widgets program that shows one window, ended once it is active.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

int main(int, char *argv[])
{
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QWidget window;
    window.resize(322, 187);
    window.show();
    window.activateWindow();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (window.isActiveWindow())
            ::_exit(0);
    });
    probe.start(0);
    return application.exec();
}
