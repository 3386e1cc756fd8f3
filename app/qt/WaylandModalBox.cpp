#include "WaylandModalBox.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void KeepModalBoxAboveOnWayland(QWidget *box, QWidget *over)
{
    if (!over || QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // The parent goes to the compositor with the window's role, as it shows.
    box->winId();
    box->windowHandle()->setTransientParent(over->windowHandle());
}
