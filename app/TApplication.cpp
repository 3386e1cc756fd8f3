#include "TApplication.h"

#include "EventDelivery.h"
#include "Failures.h"
#include "Fonts.h"
#include "ProgramStyle.h"
#include "TForm.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

TApplication *Application = nullptr;

namespace {

const QEvent::Type QuitRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

QString TitleFromProgramFile(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf('.'));
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(const QString &programFile)
    : Title(TitleFromProgramFile(programFile))
{
    for (const QString image : { ":/MAINICON/16colours.png", ":/MAINICON/256colours.png" }) {
        // Read as PNG only: guessing the format would load every image format plugin.
        QImageReader reader(image, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage read = reader.read();
        if (read.isNull())
            throw EResNotFound("Resource MAINICON not found");
        Icon.addPixmap(QPixmap::fromImage(read));
    }
    Application = this;
    QGuiApplication::setApplicationName(Title);
    QGuiApplication::setWindowIcon(Icon);
    QApplication::setFont(WindowFont());
    QApplication::setStyle(new ProgramStyle);
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Adopt(TForm *form)
{
    forms.append(form);
    if (!MainForm) {
        MainForm = form;
        form->winId(); // the main window's native window exists from the start, hidden
    }
}

void TApplication::RunMessageLoop()
{
    Running = true;
    struct ClearRunning
    {
        bool &running;
        ~ClearRunning() { running = false; }
    } clearRunning { Running };

    if (ShowMainForm)
        ShowMainWindow();
    if (!Terminated)
        QApplication::exec();
}

void TApplication::ShowMainWindow()
{
    MainForm->show();
    MainForm->raise();
    MainForm->activateWindow();
}

void TApplication::RequestQuit()
{
    QCoreApplication::postEvent(this, new QEvent(QuitRequest));
}

void TApplication::EndSession()
{
    Terminated = true;
    if (Running)
        QCoreApplication::exit(0); // also leaves an error box's loop
}

bool TApplication::event(QEvent *event)
{
    if (event->type() != QuitRequest)
        return QObject::event(event);
    Terminated = true;
    if (Running)
        QCoreApplication::exit(0);
    return true;
}

void TApplication::DestroyForms()
{
    for (TForm *form : std::as_const(forms))
        form->hide();
    FocusedWindow = nullptr;
    frontToBack.clear();
    while (!forms.isEmpty())
        delete forms.takeLast();
    MainForm = nullptr;
}

void TApplication::FocusReceived(TForm *form)
{
    frontToBack.removeOne(form);
    frontToBack.prepend(form);
    if (FocusedWindow == form)
        return;
    // The note comes first: focus that returns while OnActivate runs is no new activation.
    FocusedWindow = form;
    if (form->OnActivate)
        Deliver(form->OnActivate);
}

void TApplication::ActivateNextWindow(TForm *closing)
{
    for (TForm *form : std::as_const(frontToBack)) {
        if (form != closing && form->isVisible() && form->isEnabled()) {
            form->raise();
            form->activateWindow();
            return;
        }
    }
}
