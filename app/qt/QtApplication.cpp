/*
 * Sets up the application-wide Qt state that the windows build on, runs the event loop, and passes
 * exit signals and quit requests to the application's events object. A quit request travels
 * through Qt's event queue, so it is taken when the loop reaches it and not inside the call that
 * posted it. The QApplication must exist before the constructor runs.
 */
#include "QtApplication.h"

#include "Cp1250Text.h"
#include "ExitSignals.h"
#include "Fonts.h"
#include "FormAccessibility.h"
#include "ProgramStyle.h"

#include <EResNotFound.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

const QEvent::Type QuitRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

QIcon ProgramIcon()
{
    QIcon icon;
    for (const QString image : { ":/MAINICON/16colours.png", ":/MAINICON/256colours.png" }) {
        // Read as PNG only: guessing the format would load every image format plugin.
        QImageReader reader(image, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage read = reader.read();
        if (read.isNull())
            throw EResNotFound("Resource MAINICON not found");
        icon.addPixmap(QPixmap::fromImage(read));
    }
    return icon;
}

} // namespace

QtApplication::QtApplication(ApplicationEvents &application, const std::string &title)
    : application(application)
{
    // Loaded first, so that a missing image throws before any application-wide setting has
    // changed.
    const QIcon icon = ProgramIcon();
    QGuiApplication::setApplicationName(TextOf(title));
    QGuiApplication::setWindowIcon(icon);
    QApplication::setFont(WindowFont());
    QApplication::setStyle(new ProgramStyle);
    InstallFormAccessibility();
    CatchExitSignals([&application] { application.SessionEnding(); });
}

QtApplication::~QtApplication()
{
    CatchExitSignals({});
}

void QtApplication::RunLoop()
{
    QApplication::exec();
}

void QtApplication::ExitLoop()
{
    QCoreApplication::exit(0);
}

void QtApplication::PostQuitRequest()
{
    // Qt's queue takes ownership of a posted event and deletes it, so it must come from the heap.
    QCoreApplication::postEvent(this, new QEvent(QuitRequest));
}

bool QtApplication::event(QEvent *event)
{
    if (event->type() != QuitRequest)
        return QObject::event(event);
    application.QuitRequestTaken();
    return true;
}
