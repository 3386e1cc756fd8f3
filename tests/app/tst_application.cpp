// The application shell: the title, the icon, the order in which windows are made and destroyed,
// the catch around event delivery and the fatal report.

#include "ProgramFixture.h"

#include <Cp1250Text.h>
#include <EventDelivery.h>
#include <FailureTexts.h>
#include <Program.h>
#include <TestForms.h>

#include <Failures.h>

#include <QImage>
#include <QSignalSpy>

#include <new>

namespace {

// Object names of the windows in the order their destroyed signals arrive. It lives outside the
// test function because a check that fails early returns before the windows go, and their handlers
// then still need a list to write to.
QStringList destroyedForms;

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it, so the two must be renamed together.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Tests close windows while the process must go on; by default Qt would ask the application to
    // quit when the last visible window closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void titleFromProgramFile_data();
    void titleFromProgramFile();
    void iconHoldsTwo32PixelImages();
    void windowsMadeInOrderAndDestroyedLastFirst();

    void failuresNeverLeaveDelivery_data();
    void failuresNeverLeaveDelivery();
    void quitRequestWaitsForQueuedEvents();
    void frontWindowChosenByTheUsersOrder();

    void fatalFailureText_data();
    void fatalFailureText();
    void failedStartUpGivesFatalBoxAndExitCode1();
};

// The rows fit one rule: drop the folder, cut at the first period, keep the first letter and put
// the rest in lower case. So SWITCHER.EXE gives "Switcher", switch.new.exe gives "switch", and
// .hidden has nothing before its period and gives an empty title.
void TestApplication::titleFromProgramFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case name") << "C:/Games/SWITCHER.EXE"
                                     << "Switcher";
    QTest::newRow("several periods") << "/games/switch.new.exe"
                                     << "switch";
    QTest::newRow("first letter kept in lower case") << "/usr/bin/tarvelin"
                                                     << "tarvelin";
    QTest::newRow("no extension") << "/opt/game/Tarvelin"
                                  << "Tarvelin";
    QTest::newRow("non-ASCII letters") << "/x/ŠTĚSTÍ.bin"
                                       << "Štěstí";
    QTest::newRow("period first") << "/x/.hidden"
                                  << "";
}

void TestApplication::titleFromProgramFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TextOf(TitleFromProgramFile(BytesOf(path), QtWindowSystem())), title);
}

void TestApplication::iconHoldsTwo32PixelImages()
{
    // One image of 16 colours and one of 256, each with a transparent background.
    const struct
    {
        const char *file;
        int minColours, maxColours;
    } images[]
        = { { ":/MAINICON/16colours.png", 2, 16 }, { ":/MAINICON/256colours.png", 17, 256 } };
    for (const auto &image : images) {
        const QImage read(image.file);
        // An image that cannot be loaded is null and has size 0x0, so a missing resource already
        // fails here.
        QCOMPARE(read.size(), QSize(32, 32));
        QCOMPARE(read.format(), QImage::Format_Indexed8);
        QCOMPARE(qAlpha(read.color(0)), 0);
        // Entry 0 of the palette is the transparent background and does not count as a colour: a
        // palette of 17 entries has 16 colours, which is the most the first image may have and too
        // few for the second.
        const int colours = read.colorCount() - 1;
        QVERIFY2(colours >= image.minColours && colours <= image.maxColours, image.file);
        // The corner pixel must use the transparent entry, so the background really is see-through
        // and not merely listed in the palette.
        QCOMPARE(read.pixelIndex(0, 0), 0);
    }
}

void TestApplication::windowsMadeInOrderAndDestroyedLastFirst()
{
    ProgramFixture program;
    program.Create();
    TApplication &application = *program.application;
    QCOMPARE(application.Title, "Tarvelin");
    QCOMPARE(application.Forms().size(), 3);
    QCOMPARE(application.Forms().at(0), Form1);
    QCOMPARE(application.Forms().at(1), Form2);
    QCOMPARE(application.Forms().at(2), Form3);
    QCOMPARE(application.MainForm, Form1);
    QVERIFY(
        WindowOf(Form1)->testAttribute(Qt::WA_WState_Created)); // the main window's native window
    for (TForm *form : application.Forms()) {
        QVERIFY(!WindowOf(form)->isVisible());
        // The name is copied when the connection is made, because by the time destroyed is emitted
        // the window part of the object is already gone.
        connect(WindowOf(form), &QObject::destroyed, this,
            [name = WindowOf(form)->objectName()] { destroyedForms.append(name); });
    }
    QVERIFY(application.FocusedWindow == nullptr);

    // Starts the list empty, so that it holds only what DestroyForms destroys.
    destroyedForms.clear();
    application.DestroyForms();
    QCOMPARE(destroyedForms, QStringList({ "Form3", "Form2", "Form1" }));
}

// The kind picks the throw in the test's switch. Each expected text ends in one period, which the
// thrown I/O and Windows-1250 messages lack.
void TestApplication::failuresNeverLeaveDelivery_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("I/O failure") << 0 << "I/O error 32.";
    QTest::newRow("failure with Windows-1250 message") << 1 << "Chyba v souboru č. 1.";
    QTest::newRow("out of memory") << 2 << "Out of memory.";
    QTest::newRow("not an exception class") << 3 << "Unknown failure.";
}

// Throws from inside a clicked handler, where an exception must not travel on through Qt's signal
// code. Deliver has to stop it and turn it into a message box, which the fixture's watcher
// records.
void TestApplication::failuresNeverLeaveDelivery()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    ProgramFixture program;
    // This path makes the box title checkable: SWITCHER.EXE must appear as "Switcher".
    program.Create("/games/SWITCHER.EXE");
    QPushButton button;
    bool after = false;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] {
        Deliver([&] {
            switch (kind) {
            case 0:
                throw EInOutError("I/O error 32", 32);
            case 1:
                // The byte E8 is č in Windows-1250, so the box text is right only if the message
                // is decoded from that code page.
                throw Exception("Chyba v souboru \xe8. 1");
            case 2:
                throw std::bad_alloc();
            default:
                // An int has no std::exception base, so a handler for that class alone would let
                // it through.
                throw 42;
            }
            after = true;
        });
    });
    button.click(); // returns normally: the failure stayed inside the delivery
    QVERIFY(!after);
    QCOMPARE(program.watcher.boxes.size(), 1);
    QCOMPARE(program.watcher.boxes.first().text, text);
    QCOMPARE(program.watcher.boxes.first().title, QStringLiteral("Switcher"));
    QCOMPARE(program.watcher.boxes.first().icon, QMessageBox::Critical);
}

void TestApplication::quitRequestWaitsForQueuedEvents()
{
    ProgramFixture program;
    program.Create();
    TApplication &application = *program.application;
    QStringList steps;
    // This call is queued before the quit request. If Terminated were already set when it runs,
    // the step would read "queued before!" and the final comparison would fail.
    QMetaObject::invokeMethod(
        this,
        [&] { steps << QStringLiteral("queued before") + (application.Terminated ? "!" : ""); },
        Qt::QueuedConnection);
    application.RequestQuit();
    steps << "handler goes on";
    QVERIFY(!application.Terminated);
    // Runs the event loop until the quit takes effect. RequestQuit returns at once, so the
    // handler's own step comes first, then the queued call, then the termination.
    QTRY_VERIFY(application.Terminated);
    QCOMPARE(steps, QStringList({ "handler goes on", "queued before" }));
}

// The window that becomes active when the active one goes is the one the user activated last, not
// the one a window manager hands the focus to while the program moves its windows.
void TestApplication::frontWindowChosenByTheUsersOrder()
{
    QtWindowSystem windowSystem;
    TApplication application(windowSystem, "/opt/game/Tarvelin");
    TCountingForm *main = nullptr;
    TCountingForm *about = nullptr;
    TCountingForm *settings = nullptr;
    application.CreateForm(main);
    application.CreateForm(about);
    application.CreateForm(settings);
    for (TCountingForm *form : { about, main, settings })
        ProgramFixture::Activate(WindowOf(form));
    QCOMPARE(application.FocusedWindow, settings);
    QCOMPARE(main->activations, 1);

    // The system activates the about dialog while the settings dialog hides: that is ignored.
    application.Rearrange([&] { application.FocusReceived(about); });
    QCOMPARE(application.FocusedWindow, settings);
    QCOMPARE(about->activations, 1);

    settings->Close();
    QTRY_COMPARE(application.FocusedWindow, main);
    QCOMPARE(main->activations, 2);
    QCOMPARE(about->activations, 1);
}

// Covers the period added only to a non-empty message that lacks one, and the limit on the module
// name: 70 letters go in and 63 come out.
void TestApplication::fatalFailureText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("text");
    QTest::newRow("period added") << "Resource MAINICON not found"
                                  << "Tarvelin"
                                  << "Exception EResNotFound in module Tarvelin at 0001A2B0.\n"
                                     "Resource MAINICON not found.";
    QTest::newRow("period not doubled") << "Out of resources."
                                        << "Tarvelin"
                                        << "Exception EResNotFound in module Tarvelin at "
                                           "0001A2B0.\nOut of resources.";
    QTest::newRow("empty message") << ""
                                   << "Tarvelin"
                                   << "Exception EResNotFound in module Tarvelin at 0001A2B0.\n";
    QTest::newRow("module name cut at 63")
        << "x" << QString(70, 'm')
        << "Exception EResNotFound in module " + QString(63, 'm') + " at 0001A2B0.\nx.";
}

void TestApplication::fatalFailureText()
{
    QFETCH(QString, message);
    QFETCH(QString, module);
    QFETCH(QString, text);
    // The class name and address are the same for every row. The address 0x1a2b0 has five digits
    // and must be padded to eight, in capitals: 0001A2B0.
    QCOMPARE(QString::fromStdU16String(FatalFailureText(
                 u"EResNotFound", module.toStdU16String(), 0x1a2b0, message.toStdU16String())),
        text);
}

// Form1 is made first and the second form then fails, so RunProgram has to clean up a program that
// is partly built, report the failure and return 1.
void TestApplication::failedStartUpGivesFatalBoxAndExitCode1()
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    BoxWatcher watcher;
    // A non-null value that is never dereferenced. Had it started as nullptr, the later check
    // could not tell whether CreateForm cleared the reference.
    TBrokenForm *broken = reinterpret_cast<TBrokenForm *>(1);
    QtWindowSystem windowSystem;
    const int exitCode = RunProgram(windowSystem, [&](TApplication &application) {
        application.CreateForm(Form1);
        application.CreateForm(broken);
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(broken, nullptr); // the reference is empty again
    QCOMPARE(watcher.boxes.size(), 1);
    const ShownBox box = watcher.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Application Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The report names the running test executable, so the expected module is read at run time and
    // escaped, as a period in it would otherwise match any character.
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QRegularExpression format(QStringLiteral("^Exception EInOutError in module %1 at "
                                                   "[0-9A-F]{8}\\.\\nFile not found\\.$")
                                        .arg(QRegularExpression::escape(module)));
    QVERIFY2(format.match(box.text).hasMatch(), qPrintable(box.text));
    // Eight zeros would satisfy the pattern above, so an address of zero needs its own check.
    QCOMPARE(box.text.contains(" at 00000000."), false); // the raise site is known
    // The global pointer must be empty once RunProgram returns, even after a failed start.
    QVERIFY(!Application);
    // Leaves the temporary folder before its destructor removes it; Windows does not delete a
    // folder that is some process's working folder.
    QDir::setCurrent(QDir::tempPath());
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
