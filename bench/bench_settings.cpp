// The settings dialog with six 1 MB server names:
//   first opening / LoadServerTable of the same file                     (target <= 1.5)
//   "Uložit" / SaveServerTable of the same table                         (target <= 2.0)
//   processor time while the open dialog idles 5 s, against short names  (near 1)
//   time until a click into a field, and a key typed into a long one, have been handled
// Each round makes the application object and its windows afresh, so every opening is a first
// one; rounds with long and with short names take turns, and the medians are compared.
//
//   bench_settings [rounds]     (default 9; QT_QPA_PLATFORM defaults to offscreen)

#include <Forms.h>
#include <QtForm.h>
#include <QtWindowSystem.h>
#include <ServerTable.h>
#include <TApplication.h>
#include <TForm.h>
#include <Unit1.h>
#include <Unit3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int LongName = 1 << 20;

// The widget that shows a window of the program.
QtForm *WindowOf(const TForm *form)
{
    return static_cast<QtForm *>(&form->Peer());
}

void WriteServerList(int nameLength)
{
    QFile file(QString::fromLatin1(ServerListFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write login.ini");
    for (int line = 1; line <= ServerTable::LineCount; ++line) {
        if (line <= ServerTable::EntryCount)
            file.write(QByteArray(nameLength, char('A' + line)));
        else
            file.write((line <= 12 ? "10.0.0." : "259") + QByteArray::number(line % 6));
        file.write("\r\n");
    }
}

double Milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double ProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Handles every event that is waiting, paints included.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Handles events as they come until `done`; on a real display activation takes a round trip.
void WaitUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.hasExpired(10000))
            qFatal("%s did not happen", what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    Settle();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series
{
    std::vector<double> open, plainLoad, click, key, save, plainSave;
};

// The program's windows in a scratch folder, the main window shown and active.
class Program
{
public:
    explicit Program(int nameLength)
    {
        QDir::setCurrent(folder.path());
        WriteServerList(nameLength);
        application = std::make_unique<TApplication>(windowSystem, "/opt/game/Tarvelin");
        CreateForms(*application);
        application->ShowMainWindow();
        WaitUntil(
            [] { return Application->FocusedWindow == Form1; }, "the main window's activation");
    }
    ~Program()
    {
        application.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // "&Nastavení", until the dialog is active, loaded and painted.
    double Open()
    {
        QElapsedTimer timer;
        timer.start();
        WindowOf(Form1)->findChild<QAction *>(QStringLiteral("Nastaven1"))->trigger();
        WaitUntil([] { return Application->FocusedWindow == Form3; }, "the dialog's activation");
        return Milliseconds(timer);
    }

    // A click into the second row's name field, until the field has the focus and is painted.
    double Click()
    {
        auto *field = WindowOf(Form3)->findChild<QLineEdit *>(QStringLiteral("Edit4"));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 10));
        WaitUntil([field] { return field->hasFocus(); }, "the click");
        return Milliseconds(timer);
    }

    // A key typed at the start of the field that has the focus, until it has been handled.
    double Key()
    {
        QWidget *field = QApplication::focusWidget();
        QTest::keyClick(field, Qt::Key_Home);
        Settle();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(field, Qt::Key_X);
        Settle();
        return Milliseconds(timer);
    }

    // "Uložit": its handler takes the texts, saves and closes the dialog. The main window's reload
    // at its activation comes afterwards, as after any other return to it.
    double Save()
    {
        QElapsedTimer timer;
        timer.start();
        WindowOf(Form3)->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        const double handled = Milliseconds(timer);
        if (WindowOf(Form3)->isVisible())
            qFatal("the settings dialog did not close");
        WaitUntil([] { return Application->FocusedWindow == Form1; }, "the main window's return");
        return handled;
    }

    static double PlainLoad()
    {
        ServerTable table;
        QElapsedTimer timer;
        timer.start();
        LoadServerTable(table);
        return Milliseconds(timer);
    }

    static double PlainSave()
    {
        ServerTable table;
        LoadServerTable(table);
        QElapsedTimer timer;
        timer.start();
        SaveServerTable(table);
        return Milliseconds(timer);
    }

    // Processor time of the whole process while the open dialog waits for input.
    static double IdleSeconds(int milliseconds)
    {
        const double before = ProcessorSeconds();
        QTest::qWait(milliseconds);
        return ProcessorSeconds() - before;
    }

private:
    QTemporaryDir folder;
    QtWindowSystem windowSystem;
    std::unique_ptr<TApplication> application;
};

void Round(Series &series, int nameLength)
{
    Program program(nameLength);
    series.plainLoad.push_back(Program::PlainLoad());
    series.open.push_back(program.Open());
    series.click.push_back(program.Click());
    series.key.push_back(program.Key());
    series.save.push_back(program.Save());
    series.plainSave.push_back(Program::PlainSave());
}

double Idle(int nameLength)
{
    Program program(nameLength);
    program.Open();
    return Program::IdleSeconds(5000);
}

// A benchmark prints its figures only. Qt's warnings here are notes on the platform (the
// offscreen one cannot raise a window or pass on its size hints, and says so each time a window is
// shown; no runtime folder is set): dropped. Critical and fatal messages still pass.
QtMessageHandler qtHandler = nullptr;

void DropWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtHandler(type, context, message);
}

void Report(const char *what, double ratio, double target)
{
    std::printf("  %-52s %7.2f (target <= %.1f, %s)\n", what, ratio, target,
        ratio <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(DropWarnings);
    int argumentCount = 1;
    QApplication qtApplication(argumentCount, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;

    Series shortNames, longNames;
    Round(shortNames, 0); // warm the caches
    for (int round = 0; round < rounds; ++round) {
        Round(round % 2 ? longNames : shortNames, round % 2 ? LongName : 0);
        Round(round % 2 ? shortNames : longNames, round % 2 ? 0 : LongName);
    }
    const double idleShort = Idle(0);
    const double idleLong = Idle(LongName);

    std::printf("settings dialog with six 1 MB names, median of %d rounds\n", rounds);
    std::printf("  %-52s %7.1f ms / %.1f ms\n", "first opening / LoadServerTable",
        Median(longNames.open), Median(longNames.plainLoad));
    std::printf("  %-52s %7.1f ms / %.1f ms\n", "\"Uložit\" / SaveServerTable",
        Median(longNames.save), Median(longNames.plainSave));
    std::printf("  %-52s %7.1f ms (short names %.1f ms)\n", "click into a field until handled",
        Median(longNames.click), Median(shortNames.click));
    std::printf("  %-52s %7.1f ms (short names %.1f ms)\n", "key typed into a name until handled",
        Median(longNames.key), Median(shortNames.key));
    std::printf("  %-52s %7.3f s (short names %.3f s)\n", "processor time over 5 s open and idle",
        idleLong, idleShort);
    Report("first opening / LoadServerTable of the same file",
        Median(longNames.open) / Median(longNames.plainLoad), 1.5);
    Report("\"Uložit\" / SaveServerTable of the same table",
        Median(longNames.save) / Median(longNames.plainSave), 2.0);
    std::printf("  %-52s %7.2f (near 1)\n", "idle processor time / with short names",
        idleLong / std::max(idleShort, 1e-3));
    return 0;
}
