// The baseline: a bare Qt Widgets program that shows one window with one captioned button, ended
// once it is active. With --no-text the window is empty: such a window never starts the font
// system, which any window showing text pays for.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QWidget window;
    window.resize(322, 187);
    if (argc < 2 || std::strcmp(argv[1], "--no-text") != 0)
        (new QPushButton(QStringLiteral("Server 1"), &window))->setGeometry(8, 16, 145, 25);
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
