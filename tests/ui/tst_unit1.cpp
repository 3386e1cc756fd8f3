// The main window driven through its real controls: layout, keyboard, captions from login.ini,
// the bytes each button writes, and the activation rule.

#include "ProgramFixture.h"

#include <Fonts.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>

#include <sys/stat.h>

class TestUnit1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();
    void menuCommands();

    void tabOrderPutsOkBeforeEdits();
    void arrowKeysWrapWithinGroupBox_data();
    void arrowKeysWrapWithinGroupBox();
    void enterPressesFocusedButtonOnly();
    void altKeysChooseMenuCommands_data();
    void altKeysChooseMenuCommands();
    void editsStopAtTheirLimits();

    void captionsFollowLoginIni();
    void captionKeepsAmpersandAndButtonSize();
    void serverButtonWritesItsEntry_data();
    void serverButtonWritesItsEntry();
    void quickStartWritesTypedTexts_data();
    void quickStartWritesTypedTexts();
    void closingWritesNothing_data();
    void closingWritesNothing();

    void startWithoutServerListShowsOneBox();
    void unloadedServerButtonWritesNothing_data();
    void unloadedServerButtonWritesNothing();
    void readOnlyClientFileKeepsWindowOpen();
    void errorBoxDisablesWindowsAndRestoresFocus();

    void returnFromDialogReloads_data();
    void returnFromDialogReloads();
    void returnFromOtherWindowDoesNotReload();
    void focusWithinWindowDoesNotReload();
    void failedReloadKeepsCaptionsAndEntries();
    void dialogsAreMadeOnceAndReused();

private:
    std::unique_ptr<ProgramFixture> program;
    // Looks the field up on each call, so no pointer outlives the program of one test.
    QLineEdit *edit(const char *name) { return ProgramFixture::Find<QLineEdit>(Form1, name); }
};

void TestUnit1::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // Sizes and positions below are exact pixels for this text height. A skip here, in
    // initTestCase, skips the whole class.
    if (TextHeight() != 13)
        QSKIP("the layout tests expect a 96 dpi screen");
}

void TestUnit1::init()
{
    program = std::make_unique<ProgramFixture>();
}

void TestUnit1::cleanup()
{
    program.reset();
}

void TestUnit1::windowAsDesigned()
{
    WriteFile("login.ini", SampleServerList());
    program->Create();
    QCOMPARE(WindowOf(Form1)->windowTitle(), QStringLiteral("Tarvelin"));
    QVERIFY(!WindowOf(Form1)->windowIcon().isNull());
    QVERIFY(!WindowOf(Form1)->isVisible());
    QVERIFY(!WindowOf(Form2)->isVisible());
    QVERIFY(!WindowOf(Form3)->isVisible());
    QCOMPARE(WindowOf(Form2)->windowTitle(), QStringLiteral("O programu Tarvelin"));
    QCOMPARE(WindowOf(Form3)->windowTitle(), QStringLiteral("Nastavení serverů"));

    program->application->ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form1)));
    QCOMPARE(WindowOf(Form1)->ClientArea()->size(), QSize(322, 169));
    QCOMPARE(WindowOf(Form1)->ClientArea()->pos().y(), WindowOf(Form1)->MainMenu()->height());
    QCOMPARE(WindowOf(Form1)->minimumSize(), WindowOf(Form1)->maximumSize());
    QCOMPARE(WindowOf(Form1)->pos(), QPoint(181, 140));
    QVERIFY(WindowOf(Form1)->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(WindowOf(Form1)->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The dialogs are the main window's peers, not its children.
    QCOMPARE(WindowOf(Form2)->parentWidget(), nullptr);
    QCOMPARE(WindowOf(Form3)->parentWidget(), nullptr);
    QVERIFY(WindowOf(Form2)->windowFlags() & Qt::Dialog);
    QVERIFY(!(WindowOf(Form3)->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(QApplication::focusWidget(), ProgramFixture::Button("Button2"));
}

void TestUnit1::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // labels: size of the designed text, not compared
    QTest::addColumn<QString>("text");

    // Captions are decoded as UTF-8 because some hold Czech letters; the object names are plain
    // ASCII.
    auto row = [](const char *name, const char *parent, QRect geometry, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << QString::fromUtf8(text);
    };
    row("GroupBox1", "ClientArea", { 4, 0, 313, 113 }, "Servery:");
    row("Button2", "GroupBox1", { 8, 16, 145, 25 }, "Server 1");
    row("Button3", "GroupBox1", { 160, 16, 145, 25 }, "Server 2");
    row("Button4", "GroupBox1", { 8, 48, 145, 25 }, "Server 3");
    row("Button5", "GroupBox1", { 160, 48, 145, 25 }, "Server 4");
    row("Button6", "GroupBox1", { 8, 80, 145, 25 }, "Server 5");
    row("Button7", "GroupBox1", { 160, 80, 145, 25 }, "Server 6");
    row("GroupBox2", "ClientArea", { 4, 114, 313, 49 }, "Rychlý start:");
    row("Label3", "GroupBox2", { 8, 19, 61, 16 }, "IP adresa:");
    row("Label4", "GroupBox2", { 151, 18, 27, 16 }, "Port:");
    row("Button13", "GroupBox2", { 224, 14, 81, 25 }, "OK");
    row("QuickIP", "GroupBox2", { 72, 16, 73, 21 }, "127.0.0.1");
    row("QuickPORT", "GroupBox2", { 180, 16, 33, 21 }, "2593");
}

// Create without Start leaves login.ini unread, so the texts compared are those of the design,
// such as "Server 1", and not loaded names.
void TestUnit1::controlsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    program->Create();
    auto *control = WindowOf(Form1)->findChild<QWidget *>(name);
    QVERIFY(control);
    // The geometry is relative to the parent, so the same numbers under another parent would mean
    // another place.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QString shown;
    // Each kind of control keeps its text under a different accessor. A control of another kind
    // leaves "shown" empty and fails the comparison.
    if (auto *box = qobject_cast<QGroupBox *>(control))
        shown = box->title();
    else if (auto *button = qobject_cast<QPushButton *>(control))
        shown = button->text();
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        shown = edit->text();
    else if (auto *label = qobject_cast<QLabel *>(control))
        shown = label->text();
    QCOMPARE(shown, text);

    // A label's size follows its text and font, so its position is compared and its size is not.
    if (qobject_cast<QLabel *>(control)) {
        QCOMPARE(control->pos(), geometry.topLeft());
        // Points are pixels times 72 / 96: 13 pixels give 9.75 and, for the other controls, 11
        // pixels give 8.25.
        QCOMPARE(control->font().pointSizeF(), 9.75); // 13 pixels at 96 dpi
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
    } else {
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->font().pointSizeF(), 8.25); // the window font, 11 pixels at 96 dpi
    }
}

void TestUnit1::menuCommands()
{
    program->Create();
    const QList<QAction *> items = WindowOf(Form1)->MainMenu()->actions();
    QCOMPARE(items.size(), 3);
    QStringList captions;
    for (QAction *item : items) {
        // Name and text are joined so that one comparison covers the order, the names and the Alt
        // letters marked by "&".
        captions << item->objectName() + '=' + item->text();
        // The items act directly in the menu bar, with no submenu and no shortcut; their Alt
        // letters are the keyboard's way to them.
        QVERIFY(!item->menu());
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(
        captions, QStringList({ "Konec1=&Konec", "Nastaven1=&Nastavení", "Npovda1=O &programu" }));
}

// Walks the whole tab circle in both directions from Button2, which has the focus after Start.
// Both lists end with Button2 to prove that the circle closes.
void TestUnit1::tabOrderPutsOkBeforeEdits()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    const QStringList forward { "Button3", "Button4", "Button5", "Button6", "Button7", "Button13",
        "QuickIP", "QuickPORT", "Button2" };
    for (const QString &expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
    // Reversing from the second last entry gives QuickPORT, QuickIP, Button13 and so on down to
    // Button3. Button2, the starting point, is added as the last stop.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward << "Button2";
    for (const QString &expected : backward) {
        // Qt reports Shift+Tab as its own key, Backtab, with Shift still held.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
}

void TestUnit1::arrowKeysWrapWithinGroupBox_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("right moves to the next button") << "Button2" << int(Qt::Key_Right) << "Button3";
    // Down follows the tab order and not the picture: Button3 is top right, and the next one,
    // Button4, is at the left of the row below.
    QTest::newRow("down moves to the next button") << "Button3" << int(Qt::Key_Down) << "Button4";
    QTest::newRow("left moves back") << "Button5" << int(Qt::Key_Left) << "Button4";
    QTest::newRow("up moves back") << "Button4" << int(Qt::Key_Up) << "Button3";
    QTest::newRow("last server button wraps to first")
        << "Button7" << int(Qt::Key_Right) << "Button2";
    QTest::newRow("first server button wraps to last") << "Button2" << int(Qt::Key_Up) << "Button7";
    // The quick start box has its own circle of OK, address and port, and its labels are passed
    // over.
    QTest::newRow("OK moves on to the address") << "Button13" << int(Qt::Key_Down) << "QuickIP";
    QTest::newRow("OK wraps back to the port") << "Button13" << int(Qt::Key_Left) << "QuickPORT";
}

void TestUnit1::arrowKeysWrapWithinGroupBox()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    auto *start = WindowOf(Form1)->findChild<QWidget *>(from);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // An arrow key moves the focus without pressing the button it reaches, so nothing is written
    // and the program goes on.
    QVERIFY(!program->application->Terminated);
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
}

void TestUnit1::enterPressesFocusedButtonOnly()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    // Enter and Esc in an edit box do nothing: there is no default and no cancel button.
    for (const char *name : { "QuickIP", "QuickPORT" }) {
        // Return, the keypad's Enter and Esc are sent separately because Qt gives them different
        // key codes.
        edit(name)->setFocus();
        QTest::keyClick(edit(name), Qt::Key_Return);
        QTest::keyClick(edit(name), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(edit(name), Qt::Key_Escape);
    }
    // A quit request is queued, so without this wait a wrong one could go unnoticed by the check
    // that the program still runs.
    QTest::qWait(20);
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
    QVERIFY(!program->application->Terminated);

    // Right after start the first server button has the focus: Enter writes entry 1.
    ProgramFixture::Button("Button2")->setFocus();
    // The key goes to whichever control has the focus, which is how Enter reaches the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Alpha\r\n"
                   "LoginServer=10.0.0.1,2591\r\n"));
    // The file is complete as soon as the click has been handled; the end of the program follows
    // through the event loop.
    QTRY_VERIFY(program->application->Terminated);
}

void TestUnit1::altKeysChooseMenuCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Alt+K ends the program") << int(Qt::Key_K) << QString();
    QTest::newRow("Alt+N opens the settings") << int(Qt::Key_N) << "Form3";
    QTest::newRow("Alt+P opens the about dialog") << int(Qt::Key_P) << "Form2";
}

void TestUnit1::altKeysChooseMenuCommands()
{
    QFETCH(int, key);
    QFETCH(QString, shown);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QTest::keyClick(WindowOf(Form1), Qt::Key(key), Qt::AltModifier);
    if (shown.isEmpty()) {
        QTRY_VERIFY(program->application->Terminated);
        QVERIFY(WindowOf(Form1)->isVisible()); // stays on the screen until the exit sequence
    } else {
        QtForm *dialog = ProgramWindows(shown).value(0);
        QTRY_VERIFY(dialog->isActiveWindow());
        QTest::qWait(20);
        QVERIFY(!program->application->Terminated);
    }
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
}

void TestUnit1::editsStopAtTheirLimits()
{
    program->Start();
    // Types five characters more than the limit: of 105 sevens the address keeps 100, of 15 the
    // port keeps 10.
    for (auto [name, limit] : { std::pair("QuickIP", 100), std::pair("QuickPORT", 10) }) {
        edit(name)->setFocus();
        // The first key replaces the selected initial text, which would otherwise count towards
        // the limit.
        edit(name)->selectAll();
        QTest::keyClicks(edit(name), QString(limit + 5, QLatin1Char('7')));
        QCOMPARE(edit(name)->text(), QString(limit, QLatin1Char('7')));
    }
}

void TestUnit1::captionsFollowLoginIni()
{
    // Line 3 empty; a Czech name in Windows-1250; leading and trailing blanks kept.
    WriteFile("login.ini",
        ServerList({ "Jedna", "Dva", "", " Plze\xf2 ", "P\xe1t",
            "\x8a"
            "est" }));
    program->Start();
    // The bytes 0xF2, 0xE1 and 0x8A become ň, á and Š. An empty line gives an empty caption and
    // not the designed "Server 3".
    const QStringList expected { "Jedna", "Dva", "", " Plzeň ", "Pát", "Šest" };
    for (int entry = 1; entry <= 6; ++entry)
        QCOMPARE(ProgramFixture::Caption(entry), expected.at(entry - 1));
    QVERIFY(program->watcher.boxes.isEmpty());
}

// A name with "&" shows that sign instead of underlining a letter, and a name of 300 letters
// neither widens its button nor grows the window.
void TestUnit1::captionKeepsAmpersandAndButtonSize()
{
    // The list has names but no addresses or ports, which is why the entry written below ends in
    // "LoginServer=,".
    WriteFile("login.ini", ServerList({ "&Praha", QByteArray(300, 'W') }));
    program->Start();
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("&Praha"));
    QCOMPARE(ProgramFixture::Button("Button2")->geometry(), QRect(8, 16, 145, 25));
    QCOMPARE(ProgramFixture::Button("Button3")->geometry(), QRect(160, 16, 145, 25));
    QCOMPARE(WindowOf(Form1)->ClientArea()->size(), QSize(322, 169));
    // However little of a long name the button shows, the whole name is written.
    QTest::mouseClick(ProgramFixture::Button("Button3"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        ";Nastaveni pro server:" + QByteArray(300, 'W') + "\r\nLoginServer=,\r\n");
}

void TestUnit1::serverButtonWritesItsEntry_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("expected");
    const char *names[] = { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" };
    for (int entry = 1; entry <= 6; ++entry) {
        const QByteArray n = QByteArray::number(entry);
        QTest::addRow("Button%d writes entry %d", entry + 1, entry)
            << QStringLiteral("Button%1").arg(entry + 1)
            << ";Nastaveni pro server:" + QByteArray(names[entry - 1]) + "\r\nLoginServer=10.0.0."
                + n + ",259" + n + "\r\n";
    }
}

// Checks that a click writes the entry of its button from memory, replaces the whole client file
// and then ends the program.
void TestUnit1::serverButtonWritesItsEntry()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, expected);
    WriteFile("login.ini", SampleServerList());
    // The old file has more lines than the new one, so content kept from it, or a file not cut to
    // its new length, would show.
    WriteFile("login.cfg", "LoginServer=old,1\r\nOtherSetting=1\r\nMore=2\r\n");
    program->Start();
    // The entry is the one loaded at activation, whatever the file holds at the click.
    WriteFile("login.ini", ServerList({ "Changed" }));
    QTest::mouseClick(WindowOf(Form1)->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"), expected);
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestUnit1::quickStartWritesTypedTexts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("line2");
    QTest::newRow("initial texts") << "127.0.0.1"
                                   << "2593" << QByteArray("127.0.0.1,2593");
    // Empty fields are accepted; the comma between address and port is written all the same.
    QTest::newRow("both emptied") << ""
                                  << "" << QByteArray(",");
    // Blanks at either end are not trimmed, and á becomes the single byte 0xE1.
    QTest::newRow("blanks and letters unchanged") << " host á "
                                                  << "x y" << QByteArray(" host \xe1 ,x y");
}

void TestUnit1::quickStartWritesTypedTexts()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QByteArray, line2);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    // The row with the initial texts leaves both fields untouched, so it also proves that the
    // designed texts are what gets written.
    if (address != edit("QuickIP")->text()) {
        for (auto [name, text] : { std::pair("QuickIP", address), std::pair("QuickPORT", port) }) {
            // Select and delete first, since insert adds at the cursor and would otherwise keep
            // the old text if nothing were selected.
            edit(name)->selectAll();
            QTest::keyClick(edit(name), Qt::Key_Delete);
            edit(name)->insert(text); // as typed; QTest types ASCII only
        }
    }
    QTest::mouseClick(ProgramFixture::Button("Button13"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        ";Zad\xe1no quick startem z Tarvelin\r\nLoginServer=" + line2 + "\r\n");
    QTRY_VERIFY(program->application->Terminated);
}

void TestUnit1::closingWritesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("close box") << 0;
    QTest::newRow("Konec menu command") << 1;
}

// Ends the program by the title bar's close or by the menu, and checks that neither way leaves a
// login.cfg behind.
void TestUnit1::closingWritesNothing()
{
    QFETCH(int, way);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    if (way == 0)
        WindowOf(Form1)->close();
    else
        WindowOf(Form1)->findChild<QAction *>("Konec1")->trigger();
    QVERIFY(!program->application->Terminated); // the quit request waits in the queue
    QTRY_VERIFY(program->application->Terminated);
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
}

void TestUnit1::startWithoutServerListShowsOneBox()
{
    program->Start();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QTest::qWait(100);
    QCOMPARE(program->watcher.boxes.size(), 1);
    const ShownBox box = program->watcher.boxes.first();
    QCOMPARE(box.text, QStringLiteral("File not found."));
    QCOMPARE(box.title, QStringLiteral("Tarvelin"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.disabledWindows, QStringList({ "Form1" }));
    for (int entry = 1; entry <= 6; ++entry)
        QCOMPARE(ProgramFixture::Caption(entry), QStringLiteral("Server %1").arg(entry));
    QVERIFY(WindowOf(Form1)->isEnabled());
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
}

void TestUnit1::unloadedServerButtonWritesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Space") << 2;
}

// No load has succeeded: the table holds no server, and its empty texts must not replace the
// game's working setting.
void TestUnit1::unloadedServerButtonWritesNothing()
{
    QFETCH(int, way);
    const QByteArray working = "LoginServer=login.example.net,2593\r\n";
    WriteFile("login.cfg", working);
    program->Start();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    program->watcher.boxes.clear();

    for (int attempt = 1; attempt <= 2; ++attempt) {
        QPushButton *button = ProgramFixture::Button("Button2");
        if (way == 0)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(button, way == 1 ? Qt::Key_Return : Qt::Key_Space);
        QTRY_COMPARE(program->watcher.boxes.size(), attempt);
        QCOMPARE(program->watcher.boxes.last().text, QStringLiteral("File not found."));
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), button);
        QCOMPARE(ReadFile("login.cfg"), working);
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "login.cfg" });
        QTest::qWait(50);
        QVERIFY(!program->application->Terminated);
        QVERIFY(WindowOf(Form1)->isVisible() && WindowOf(Form1)->isEnabled());
    }
}

// A failed write must change nothing: the box appears once, the old file stays, and the window
// keeps its captions and typed text so that the user can try again.
void TestUnit1::readOnlyClientFileKeepsWindowOpen()
{
    WriteFile("login.ini", SampleServerList());
    const QByteArray old = "LoginServer=old,1\r\n";
    WriteFile("login.cfg", old);
    // Takes away the write permission. The test needs a user bound by it, which root normally is
    // not.
    QVERIFY(::chmod("login.cfg", 0444) == 0);
    program->Start();
    edit("QuickIP")->setText("1.2.3.4");

    // One server button and the quick start button, so both kinds of write meet the refusal.
    for (const char *name : { "Button5", "Button13" }) {
        QTest::mouseClick(ProgramFixture::Button(name), Qt::LeftButton);
        QTRY_VERIFY(!program->watcher.boxes.isEmpty());
        // Taking the box off the list empties it, so the next round waits for its own box and not
        // this one.
        QCOMPARE(program->watcher.boxes.takeFirst().text, QStringLiteral("File access denied."));
        QTest::qWait(50);
        QVERIFY(program->watcher.boxes.isEmpty());
        QVERIFY(!program->application->Terminated);
        QVERIFY(WindowOf(Form1)->isVisible() && WindowOf(Form1)->isEnabled());
        QCOMPARE(ReadFile("login.cfg"), old);
    }
    QCOMPARE(ProgramFixture::Caption(4), QStringLiteral("Delta"));
    QCOMPARE(edit("QuickIP")->text(), QStringLiteral("1.2.3.4"));

    // With the permission back, the same running program writes the entry it loaded at the start
    // and ends.
    QVERIFY(::chmod("login.cfg", 0644) == 0);
    QTest::mouseClick(ProgramFixture::Button("Button5"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Delta\r\n"
                   "LoginServer=10.0.0.4,2594\r\n"));
    QTRY_VERIFY(program->application->Terminated);
}

// While the box is up, the visible windows are disabled; afterwards they are enabled again and the
// focus is back in the field that had it.
void TestUnit1::errorBoxDisablesWindowsAndRestoresFocus()
{
    WriteFile("login.ini", SampleServerList());
    WriteFile("login.cfg", "");
    QVERIFY(::chmod("login.cfg", 0444) == 0);
    program->Start();
    // Shows the about dialog and returns to the main window, so that two windows are open when the
    // write fails.
    ProgramFixture::Activate(WindowOf(Form2));
    ProgramFixture::Activate(WindowOf(Form1));
    edit("QuickPORT")->setFocus();
    // click() presses the button without moving the focus. A mouse click could take it from
    // QuickPORT, and the check below would lose its meaning.
    ProgramFixture::Button("Button13")->click();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QStringList disabled = program->watcher.boxes.first().disabledWindows;
    // The order in which windows are disabled is no part of the rule, so the names are sorted
    // before comparing.
    disabled.sort();
    QCOMPARE(disabled, QStringList({ "Form1", "Form2" }));
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), edit("QuickPORT"));
    QVERIFY(WindowOf(Form1)->isEnabled());
    QVERIFY(WindowOf(Form2)->isEnabled());
    QVERIFY(WindowOf(Form3)->isEnabled()); // hidden, so never disabled, and enabled with its owner
}

void TestUnit1::returnFromDialogReloads_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("closeIt");
    QTest::newRow("settings dialog closed") << "Form3" << true;
    QTest::newRow("about dialog closed") << "Form2" << true;
    QTest::newRow("click back while settings stay open") << "Form3" << false;
    QTest::newRow("click back while about stays open") << "Form2" << false;
}

void TestUnit1::returnFromDialogReloads()
{
    QFETCH(QString, dialog);
    QFETCH(bool, closeIt);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QCOMPARE(program->application->FocusedWindow, Form1);

    WriteFile("login.ini", ServerList({ "New 1", "New 2" }));
    WindowOf(Form1)->findChild<QAction *>(dialog == "Form3" ? "Nastaven1" : "Npovda1")->trigger();
    QtForm *shown = ProgramWindows(dialog).value(0);
    QTRY_VERIFY(shown->isActiveWindow());
    QCOMPARE(WindowOf(program->application->FocusedWindow), shown);
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));

    if (closeIt) {
        shown->close();
        QVERIFY(!shown->isVisible());
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    } else {
        ProgramFixture::Activate(WindowOf(Form1));
        QVERIFY(shown->isVisible());
    }
    QTRY_COMPARE(ProgramFixture::Caption(1), QStringLiteral("New 1"));
    QCOMPARE(ProgramFixture::Caption(3), QString());

    // The entry written is the one just reloaded.
    QTest::mouseClick(ProgramFixture::Button("Button3"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"), QByteArray(";Nastaveni pro server:New 2\r\nLoginServer=,\r\n"));
}

// Leaving for a foreign window and coming back is no change between the program's own windows, so
// the changed file is not read and the button writes the first entry as loaded at the start.
void TestUnit1::returnFromOtherWindowDoesNotReload()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    WriteFile("login.ini", ServerList({ "Changed" }));
    // A window that is not one of the program's, as another program's would be.
    QWidget other;
    // Given a size of its own, since it has no content to take one from, and it must be on the
    // screen to become active.
    other.resize(100, 100);
    ProgramFixture::Activate(&other);
    ProgramFixture::Activate(WindowOf(Form1));
    QCOMPARE(program->application->FocusedWindow, Form1);
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));
    QTest::mouseClick(ProgramFixture::Button("Button2"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Alpha\r\n"
                   "LoginServer=10.0.0.1,2591\r\n"));
}

void TestUnit1::focusWithinWindowDoesNotReload()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    WriteFile("login.ini", ServerList({ "Changed" }));
    // Nine tabs go once round all the stops and end at Button2, so each control gains and loses
    // the focus once.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A click into a field moves the focus within the window too, and is to load nothing either.
    QTest::mouseClick(edit("QuickIP"), Qt::LeftButton);
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));
}

// When a reload fails, the earlier list stays whole: one box reports the missing file, the
// captions remain and the buttons write the old entries.
void TestUnit1::failedReloadKeepsCaptionsAndEntries()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QVERIFY(QFile::remove("login.ini"));
    // Opening the about dialog and closing it is the shortest way to a reload, since the focus
    // then returns from one of the program's windows.
    ProgramFixture::Activate(WindowOf(Form2));
    WindowOf(Form2)->close();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QCOMPARE(program->watcher.boxes.first().text, QStringLiteral("File not found."));
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(program->watcher.boxes.size(), 1); // no second load after the box
    QCOMPARE(ProgramFixture::Caption(6), QStringLiteral("Zeta"));
    // The caption could survive while the data behind it was lost; the written address and port
    // show that entry 6 is still complete.
    QTest::mouseClick(ProgramFixture::Button("Button7"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Zeta\r\n"
                   "LoginServer=10.0.0.6,2596\r\n"));
}

void TestUnit1::dialogsAreMadeOnceAndReused()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    TForm3 *settings = Form3;
    for (int round = 0; round < 2; ++round) {
        WindowOf(Form1)->findChild<QAction *>("Nastaven1")->trigger();
        QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
        // Chosen again while open behind the main window: to the front and active again.
        ProgramFixture::Activate(WindowOf(Form1));
        WindowOf(Form1)->findChild<QAction *>("Nastaven1")->trigger();
        QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
        WindowOf(Form3)->close();
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    }
    QCOMPARE(Form3, settings);
    QCOMPARE(ProgramWindows("Form3").size(), 1);
    QVERIFY(program->watcher.boxes.isEmpty());
}

QTEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
