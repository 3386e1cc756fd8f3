#include "ModalBoxAbove.h"

#include "MutterDialogs.h"
#include "Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool KeptAboveOnlyAsChild()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return true;
    xcb_connection_t *connection = XcbConnection();
    return connection && MutterDialogs::Running(connection);
}

} // namespace

void KeepModalBoxAbove(QWidget *box, QWidget *over)
{
    if (!over || !KeptAboveOnlyAsChild())
        return;
    // The parent goes to the window system with the window's role, as it shows.
    box->winId();
    box->windowHandle()->setTransientParent(over->windowHandle());
}
