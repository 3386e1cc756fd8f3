// The error box as the window system shows it: where it stands, how wide it is and which buttons
// its title bar asks for.

#include "ProgramFixture.h"

#include <QFontDatabase>

// Provokes the error box by leaving login.ini missing when a window loads it, then examines the
// box as the fixture's watcher recorded it. Each row gets its own program from init. The tests use
// Create and ShowMainWindow separately, so a window can be moved before the activation that opens
// the box.
class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void centredOverActiveWindow_data();
    void centredOverActiveWindow();
    void closeBoxOnlyAndWholeTitle_data();
    void closeBoxOnlyAndWholeTitle();

private:
    std::unique_ptr<ProgramFixture> program;
};

void TestErrorBox::initTestCase()
{
    // Boxes and windows come and go in these tests, and Qt is not to quit when the last one
    // closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestErrorBox::init()
{
    program = std::make_unique<ProgramFixture>();
}

void TestErrorBox::cleanup()
{
    program.reset();
}

void TestErrorBox::centredOverActiveWindow_data()
{
    QTest::addColumn<bool>("fromSettings");
    QTest::addColumn<QPoint>("position"); // of the window the box belongs to
    // The first two rows fail at the main window's own activation; the last needs a main window
    // that loaded well and a dialog that then does not.
    QTest::newRow("main window at its first activation") << false << QPoint(181, 140);
    QTest::newRow("main window moved to the corner") << false << QPoint(0, 0);
    QTest::newRow("settings dialog moved aside") << true << QPoint(420, 300);
}

// Places one window, makes its load fail and compares the centre of the box with the centre of
// that window's frame.
void TestErrorBox::centredOverActiveWindow()
{
    QFETCH(bool, fromSettings);
    QFETCH(QPoint, position);

    // With the list present the main window activates without a box, leaving the dialog's box as
    // the first one recorded.
    if (fromSettings)
        WriteFile("login.ini", SampleServerList());
    program->Create();
    QtForm *window = WindowOf(fromSettings ? static_cast<TForm *>(Form3) : Form1);
    // Must come before the activation that opens the box, since the box is placed over the window
    // where it then stands.
    window->move(position);
    program->application->ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form1)));
    if (fromSettings) {
        // Removed once the main window has loaded it, so that it is the dialog's load that fails.
        QVERIFY(QFile::remove("login.ini"));
        OpenSettings();
    }
    QTRY_COMPARE(program->watcher.boxes.size(), 1);

    const QPoint boxCentre = program->watcher.boxes.first().frame.center();
    const QPoint windowCentre = window->frameGeometry().center();
    // Whole-pixel centres can differ by one through rounding. The distance adds both axes, so one
    // pixel off in x and in y already fails.
    QVERIFY2((boxCentre - windowCentre).manhattanLength() <= 1,
        qPrintable(QStringLiteral("box centred at (%1, %2), window at (%3, %4)")
                       .arg(boxCentre.x())
                       .arg(boxCentre.y())
                       .arg(windowCentre.x())
                       .arg(windowCentre.y())));
}

void TestErrorBox::closeBoxOnlyAndWholeTitle_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::newRow("short title") << "/opt/game/Tarvelin";
    QTest::newRow("long title") << "/opt/game/PREPINAC_HERNICH_SERVERU.EXE";
}

void TestErrorBox::closeBoxOnlyAndWholeTitle()
{
    QFETCH(QString, programFile);

    // No login.ini is written, so showing the main window is enough to open the box.
    program->Create(BytesOf(programFile));
    program->application->ShowMainWindow();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    const ShownBox box = program->watcher.boxes.first();
    QCOMPARE(box.title, TextOf(TitleFromProgramFile(BytesOf(programFile), program->windowSystem)));

    // Qt::Dialog shares a bit with Qt::Window, so the masked type is compared as a whole instead
    // of testing bits.
    QCOMPARE(box.flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(box.flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(box.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // The title in the system's bold title font, beside an icon and up to three buttons that a
    // window manager may draw whatever the box asks for.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.title);
    // The frame must leave 100 pixels beside the text: a title 250 pixels wide needs a box of at
    // least 350.
    QVERIFY2(box.frame.width() >= titleWidth + 100,
        qPrintable(QStringLiteral("%1 px wide for a title of %2 px")
                       .arg(box.frame.width())
                       .arg(titleWidth)));
}

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
