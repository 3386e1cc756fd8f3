// The application's peer on Qt Widgets, and the services of WindowSystem.h that Qt provides.

#include "Cp1250Text.h"
#include "ExitSignals.h"
#include "Fonts.h"
#include "ProgramStyle.h"

#include <Failures.h>
#include <TApplication.h>
#include <WindowSystem.h>

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

namespace {

const QEvent::Type QuitRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

class QtApplication : public QObject, public ApplicationPeer
{
public:
    explicit QtApplication(TApplication &application)
        : application(application)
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
        QGuiApplication::setApplicationName(TextOf(application.Title));
        QGuiApplication::setWindowIcon(icon);
        QApplication::setFont(WindowFont());
        QApplication::setStyle(new ProgramStyle);
    }

    void RunLoop() override { QApplication::exec(); }
    void ExitLoop() override { QCoreApplication::exit(0); }
    void PostQuitRequest() override { QCoreApplication::postEvent(this, new QEvent(QuitRequest)); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QuitRequest)
            return QObject::event(event);
        application.EndLoop();
        return true;
    }

private:
    TApplication &application;
};

} // namespace

std::unique_ptr<ApplicationPeer> MakeApplicationPeer(TApplication &application)
{
    return std::make_unique<QtApplication>(application);
}

std::string ProgramFile()
{
    return BytesOf(QCoreApplication::applicationFilePath());
}

std::string LowerCase(std::string_view text)
{
    return BytesOf(TextOf(text).toLower());
}

void CatchEndOfSession(std::function<void()> endSession)
{
    CatchExitSignals(std::move(endSession));
}
