// The server settings dialog driven through its real controls: layout, keyboard and focus, the
// field mapping against the bytes of login.ini, failed loads and saves, and when it reloads.

#include "ProgramFixture.h"

#include <Fonts.h>

#include <QAction>
#include <QLabel>

#include <sys/stat.h>

class TestUnit3 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogAsDesigned();
    void controlsAsDesigned_data();
    void controlsAsDesigned();

    void tabVisitsFieldsRowByRowThenButtons();
    void tabSelectsTextClickPlacesCaret();
    void keysOnFieldsAndButtons_data();
    void keysOnFieldsAndButtons();
    void arrowKeysMoveFromButtonsOnly_data();
    void arrowKeysMoveFromButtonsOnly();

    void loadFillsFieldsByMapping_data();
    void loadFillsFieldsByMapping();
    void saveWritesFieldsByMapping_data();
    void saveWritesFieldsByMapping();
    void firstOpeningWithoutServerList();
    void failedSaveKeepsDialogAndFile();
    void savedNamesAppearOnMainWindow();

    void returnFromOtherWindowReloads_data();
    void returnFromOtherWindowReloads();
    void returnFromOtherProgramDoesNotReload();
    void failedReloadKeepsTypedTexts();
    void reopensWhereLeftWithItsFocus();
    void closingActivatesFrontmostOtherWindow();

private:
    // Finds buttons of the settings dialog. ProgramFixture::Button, called with its class name in
    // the tests below, gives those of the main window, whose names follow the same pattern.
    static QPushButton *Button(const char *name)
    {
        return ProgramFixture::Find<QPushButton>(Form3, name);
    }

    std::unique_ptr<ProgramFixture> program;
};

// login.ini with the initial texts, as "Uložit" writes them: names, then addresses, then ports.
static QByteArray InitialServerList()
{
    QList<QByteArray> lines;
    for (const char *column : { "Server ", "IP ", "Port " }) {
        for (int entry = 1; entry <= 6; ++entry)
            lines << column + QByteArray::number(entry);
    }
    return ServerList(lines);
}

void TestUnit3::initTestCase()
{
    // Rows close windows again and again in one QApplication, which must outlive them all.
    QApplication::setQuitOnLastWindowClosed(false);
    if (TextHeight() != 13)
        QSKIP("the layout tests expect a 96 dpi screen");
}

void TestUnit3::init()
{
    // login.ini is left to each test, since some need it missing, empty or in another encoding. It
    // has to be written before Start, because the main window loads it too.
    program = std::make_unique<ProgramFixture>();
}

void TestUnit3::cleanup()
{
    program.reset();
}

void TestUnit3::dialogAsDesigned()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QVERIFY(!WindowOf(Form3)->isVisible());
    OpenSettings();
    VerifyDialogFrame(Form3, QStringLiteral("Nastavení serverů"), { 190, 136 }, { 298, 193 });
    // The helper's failed checks do not end this function by themselves.
    if (QTest::currentTestFailed())
        return;
    // With the client area at the window's origin, control positions are the same in both.
    QCOMPARE(WindowOf(Form3)->ClientArea()->pos(), QPoint(0, 0));
    QCOMPARE(QApplication::focusWidget(), SettingsField(1));
    QVERIFY(Button("Button1")->isDefault());
    QVERIFY(!Button("Button2")->isDefault());
    // 3 headings, 6 row labels, 18 fields and 2 buttons make 29. The search goes down through all
    // levels, so a helper widget inside a field would be counted as well.
    QCOMPARE(WindowOf(Form3)->ClientArea()->findChildren<QWidget *>().size(), 29);
}

void TestUnit3::controlsAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // labels: size of the designed text, not compared
    QTest::addColumn<QString>("text");

    auto row = [](const QString &name, QRect geometry, const QString &text) {
        QTest::newRow(qPrintable(name)) << name << geometry << text;
    };
    row("Label1", { 48, 0, 72, 13 }, "Název serveru:");
    row("Label2", { 156, 0, 86, 13 }, "IP adresa serveru:");
    row("Label3", { 256, 0, 22, 13 }, "Port:");
    for (int entry = 1; entry <= 6; ++entry) {
        // Rows are 24 pixels apart and fields 21 high, which leaves a gap of 3. Entry 6 starts at
        // 16 + 120 = 136 and ends at 157, above the buttons at 164.
        const int top = 16 + 24 * (entry - 1);
        const QString n = QString::number(entry);
        // Label1 to Label3 are the headings, so the row labels run from Label4 to Label9. The 4
        // pixels centre a label 13 high beside a field 21 high.
        row("Label" + QString::number(entry + 3), { 0, top + 4, 43, 13 }, "Server " + n + ":");
        // Three fields to a row: entry 2 has Edit4, Edit5 and Edit6.
        row("Edit" + QString::number(3 * entry - 2), { 48, top, 105, 21 }, "Server " + n);
        row("Edit" + QString::number(3 * entry - 1), { 156, top, 97, 21 }, "IP " + n);
        row("Edit" + QString::number(3 * entry), { 256, top, 37, 21 }, "Port " + n);
    }
    row("Button1", { 8, 164, 137, 25 }, "Uložit");
    row("Button2", { 152, 164, 137, 25 }, "Zrušit");
}

void TestUnit3::controlsAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    // No login.ini is written here, so the fields must still hold the texts they were made with,
    // "Server 1" and so on.
    program->Create();
    WindowOf(Form3)->show(); // the controls are made when the dialog first shows
    auto *control = WindowOf(Form3)->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), WindowOf(Form3)->ClientArea());
    QCOMPARE(control->font().pointSizeF(), 8.25); // the window font, 11 pixels at 96 dpi
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->geometry(), geometry);
    } else {
        // Whatever is neither label nor field has to be a button, or the row fails.
        auto *button = qobject_cast<QPushButton *>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->geometry(), geometry);
    }
}

void TestUnit3::tabVisitsFieldsRowByRowThenButtons()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    // Lists where each Tab should lead, starting from Edit1, which has the focus on opening: 17
    // fields, both buttons, then round to Edit1 again, 20 steps in all.
    QStringList forward;
    for (int number = 2; number <= 18; ++number)
        forward << QStringLiteral("Edit%1").arg(number);
    forward << "Button1"
            << "Button2"
            << "Edit1";
    for (const QString &expected : std::as_const(forward)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
    // The focus is now on Edit1, the last item of forward, so the reversed list skips it and
    // starts at Button2. It ends at Edit2, which is why Edit1 is added.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward << "Edit1";
    for (const QString &expected : std::as_const(backward)) {
        // Shift+Tab reaches Qt widgets as Key_Backtab with the Shift modifier, so the test sends
        // it in that form.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
    // Walking through every field must not write the file.
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
}

void TestUnit3::tabSelectsTextClickPlacesCaret()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    QTest::keyClick(SettingsField(1), Qt::Key_Tab);
    QCOMPARE(SettingsField(2)->selectedText(), QStringLiteral("10.0.0.1"));
    QTest::keyClicks(SettingsField(2), "9.9.9.9");
    QCOMPARE(SettingsField(2)->text(), QStringLiteral("9.9.9.9")); // typing replaced the whole text

    QTest::keyClick(SettingsField(2), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(SettingsField(1)->selectedText(), QStringLiteral("Alpha"));

    // A click puts the caret where it was clicked and selects nothing.
    const QRect area = SettingsField(4)->rect();
    // "Beta" is far shorter than its field, so a click near the right edge lands behind the text
    // and the caret goes to its end. The click at x = 3 then lands before the first letter; the
    // two together show that the caret follows the mouse.
    QTest::mouseClick(
        SettingsField(4), Qt::LeftButton, {}, QPoint(area.right() - 3, area.center().y()));
    QCOMPARE(QApplication::focusWidget(), SettingsField(4));
    QVERIFY(!SettingsField(4)->hasSelectedText());
    QCOMPARE(SettingsField(4)->cursorPosition(), SettingsField(4)->text().size());
    QTest::mouseClick(SettingsField(4), Qt::LeftButton, {}, QPoint(3, area.center().y()));
    QCOMPARE(SettingsField(4)->cursorPosition(), 0);
}

void TestUnit3::keysOnFieldsAndButtons_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Saving and closing are separate columns because "Zrušit" closes without saving. Esc does
    // neither, unlike in a plain QDialog, where it rejects the dialog.
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Enter in the first field saves")
        << "Edit1" << int(Qt::Key_Return) << true << true;
    QTest::newRow("Enter in the last field saves")
        << "Edit18" << int(Qt::Key_Return) << true << true;
    QTest::newRow("keypad Enter in a field saves") << "Edit8" << int(Qt::Key_Enter) << true << true;
    QTest::newRow("Enter on Uložit saves") << "Button1" << int(Qt::Key_Return) << true << true;
    QTest::newRow("Enter on Zrušit only closes")
        << "Button2" << int(Qt::Key_Return) << false << true;
    QTest::newRow("Space on Uložit saves") << "Button1" << int(Qt::Key_Space) << true << true;
    QTest::newRow("Space on Zrušit only closes")
        << "Button2" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Esc in a field does nothing")
        << "Edit5" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Esc on Zrušit does nothing")
        << "Button2" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Space in a field types") << "Edit4" << int(Qt::Key_Space) << false << false;
}

void TestUnit3::keysOnFieldsAndButtons()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saves);
    QFETCH(bool, closes);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(4), "Typed");
    auto *control = WindowOf(Form3)->findChild<QWidget *>(focus);
    // A line edit selects its whole text when focus comes by Tab; this reason leaves the selection
    // alone.
    control->setFocus(Qt::OtherFocusReason);

    // A real keypad Enter carries the keypad modifier, so the simulated one does too.
    QTest::keyClick(
        control, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    const QByteArray saved = ServerList(
        { "Alpha", "Typed", "Gamma", "Delta", "Epsilon", "Zeta", "10.0.0.1", "10.0.0.2", "10.0.0.3",
            "10.0.0.4", "10.0.0.5", "10.0.0.6", "2591", "2592", "2593", "2594", "2595", "2596" });
    QCOMPARE(ReadFile("login.ini"), saves ? saved : SampleServerList());
    QCOMPARE(WindowOf(Form3)->isVisible(), !closes);
    // After closing, the main window becomes active only when the window system has reacted, hence
    // the retry. A dialog that stays open must have kept its focus where it was.
    if (closes)
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    else
        QCOMPARE(QApplication::focusWidget(), control);
    QVERIFY(program->watcher.boxes.isEmpty());
    QVERIFY(!program->application->Terminated);
}

void TestUnit3::arrowKeysMoveFromButtonsOnly_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("right on Uložit") << "Button1" << int(Qt::Key_Right) << "Button2";
    QTest::newRow("down on Uložit") << "Button1" << int(Qt::Key_Down) << "Button2";
    QTest::newRow("left on Zrušit") << "Button2" << int(Qt::Key_Left) << "Button1";
    // From the buttons the arrows follow the same ring as Tab: forward from Button2 comes Edit1,
    // back from Button1 comes Edit18.
    QTest::newRow("right on Zrušit wraps to the first field")
        << "Button2" << int(Qt::Key_Right) << "Edit1";
    QTest::newRow("up on Uložit goes back to the last field")
        << "Button1" << int(Qt::Key_Up) << "Edit18";
    QTest::newRow("right in a field moves the caret") << "Edit7" << int(Qt::Key_Right) << "Edit7";
    QTest::newRow("down in a field moves nothing") << "Edit7" << int(Qt::Key_Down) << "Edit7";
}

void TestUnit3::arrowKeysMoveFromButtonsOnly()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    auto *start = WindowOf(Form3)->findChild<QWidget *>(from);
    // Focus given as if by mouse selects nothing, and the caret is then set to 0. That gives Right
    // a visible effect, from 0 to 1, while Down must leave it at 0.
    start->setFocus(Qt::MouseFocusReason);
    if (auto *field = qobject_cast<QLineEdit *>(start))
        field->setCursorPosition(0);
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    if (auto *field = qobject_cast<QLineEdit *>(start))
        QCOMPARE(field->cursorPosition(), key == Qt::Key_Right ? 1 : 0);
    QVERIFY(WindowOf(Form3)->isVisible());
    // Moving about with arrows must not save.
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
}

void TestUnit3::loadFillsFieldsByMapping_data()
{
    QTest::addColumn<QByteArray>("file");
    // The 18 texts in field order, Edit1 first, not in the order of the file's lines.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("saved"); // what "Uložit" then writes

    QStringList sample;
    for (int entry = 1; entry <= 6; ++entry) {
        const QString n = QString::number(entry);
        sample << QStringList({ "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" })[entry - 1]
               << "10.0.0." + n << "259" + n;
    }
    QTest::newRow("18 lines, column by column")
        << SampleServerList() << sample << SampleServerList();

    // Lines missing from the file must empty their fields, not leave the initial "IP 1" or "Port
    // 1" standing. Saving then writes all 18 lines, though 6 were read.
    QStringList sixNames;
    for (const char *name : { "A", "B", "C", "D", "E", "F" })
        sixNames << name << QString() << QString();
    QTest::newRow("6 lines fill the names only")
        << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n") << sixNames
        << ServerList({ "A", "B", "C", "D", "E", "F" });
    QTest::newRow("empty file empties every field")
        << QByteArray() << QStringList(18, QString()) << ServerList({});

    QStringList czech(18, QString());
    czech[0] = " Plzeň ";
    czech[1] = "šest";
    czech[17] = "žluť";
    QList<QByteArray> lines(18);
    lines[0] = " Plze\xf2 ";
    // The bytes are the Windows-1250 codes of the letters above. "est" stands in a literal of its
    // own because a hex escape takes in every hex digit that follows, and e is one.
    lines[6] = "\x9a"
               "est";
    lines[17] = "\x9elu\x9d";
    QList<QByteArray> longLines(18);
    longLines[5] = QByteArray(100000, 'N');
    longLines[11] = QByteArray(40000, '1');
    QStringList longTexts(18, QString());
    longTexts[15] = QString(100000, 'N');
    longTexts[16] = QString(40000, '1');
    QTest::newRow("texts longer than 32767 characters")
        << ServerList(longLines) << longTexts << ServerList(longLines);
    QTest::newRow("Windows-1250 texts with blanks")
        << ServerList(lines) << czech << ServerList(lines);
}

void TestUnit3::loadFillsFieldsByMapping()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, saved);
    WriteFile("login.ini", file);
    program->Start();
    OpenSettings();
    QCOMPARE(SettingsFieldTexts(), fields);
    QVERIFY(program->watcher.boxes.isEmpty());

    // Saved unchanged, the 18 texts come back as 18 lines in the file's own order.
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.ini"), saved);
    QVERIFY(!WindowOf(Form3)->isVisible());
}

void TestUnit3::saveWritesFieldsByMapping_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Edit1 is line 1") << 1 << "Nový" << 1 << QByteArray("Nov\xfd");
    QTest::newRow("Edit2 is line 7") << 2 << " 1.2.3.4 " << 7 << QByteArray(" 1.2.3.4 ");
    QTest::newRow("Edit3 is line 13") << 3 << "" << 13 << QByteArray();
    QTest::newRow("Edit10 is line 4") << 10 << "Čtyři" << 4 << QByteArray("\xc8ty\xf8i");
    QTest::newRow("Edit12 is line 16") << 12 << "port" << 16 << QByteArray("port");
    QTest::newRow("Edit16 is line 6") << 16 << "Šest" << 6
                                      << QByteArray("\x8a"
                                                    "est");
    QTest::newRow("Edit17 is line 12") << 17 << "" << 12 << QByteArray();
    QTest::newRow("Edit18 is line 18") << 18 << "65535 " << 18 << QByteArray("65535 ");
    // Saved, they would be "??", which the field never showed.
    QTest::newRow("no Windows-1250 form: nothing goes in") << 5 << "日本" << 8 << QByteArray();
}

void TestUnit3::saveWritesFieldsByMapping()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(QByteArray, bytes);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(field), typed);
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);

    // Each of the 18 lines ends in \r\n. Splitting at \n therefore leaves a \r on each piece and
    // an empty 19th piece, which is checked and taken off.
    QList<QByteArray> lines = ReadFile("login.ini").split('\n');
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines.takeLast(), QByteArray());
    QList<QByteArray> expected = SampleServerList().split('\n');
    expected.removeLast();
    // Just the one line is replaced; comparing the whole list then shows that no other text
    // changed or moved.
    expected[line - 1] = bytes + '\r';
    QCOMPARE(lines, expected);
    QVERIFY(!WindowOf(Form3)->isVisible());
}

void TestUnit3::firstOpeningWithoutServerList()
{
    program->Start();
    QTRY_COMPARE(program->watcher.boxes.size(), 1); // the main window's own load
    // Cleared so that the next count shows the dialog's own failed load and nothing else.
    program->watcher.boxes.clear();

    OpenSettings();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    const ShownBox box = program->watcher.boxes.first();
    QCOMPARE(box.text, QStringLiteral("File not found."));
    QCOMPARE(box.title, QStringLiteral("Tarvelin"));
    // The order in which the windows were noted does not matter, so the names are sorted before
    // comparing. With the main window disabled too, the box blocks the whole program.
    QStringList disabled = box.disabledWindows;
    disabled.sort();
    QCOMPARE(disabled, QStringList({ "Form1", "Form3" })); // shown over the open dialog
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    // When the box goes, the dialog becomes active again. If that counted as a new activation it
    // would load again and bring up another box; the wait gives such a box time to appear.
    QTest::qWait(50);
    QCOMPARE(program->watcher.boxes.size(), 1); // no second load after the box
    QCOMPARE(SettingsFieldTexts(), InitialSettingsTexts());
    QCOMPARE(QApplication::focusWidget(), SettingsField(1));
    QVERIFY(WindowOf(Form3)->isEnabled());

    // "Uložit" creates login.ini with the initial texts; the main window then loads them.
    QTest::keyClick(SettingsField(1), Qt::Key_Return);
    QCOMPARE(ReadFile("login.ini"), InitialServerList());
    QVERIFY(!WindowOf(Form3)->isVisible());
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    // Button4 picks entry 3, so the file must show "Server 3" with "IP 3" and "Port 3", the texts
    // just saved.
    QTest::mouseClick(ProgramFixture::Button("Button4"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Server 3\r\n"
                   "LoginServer=IP 3,Port 3\r\n"));
    QCOMPARE(program->watcher.boxes.size(), 1);
}

void TestUnit3::failedSaveKeepsDialogAndFile()
{
    WriteFile("login.ini", SampleServerList());
    // Read-only, not missing: loading still works, so the one box that follows comes from the
    // save.
    QVERIFY(::chmod("login.ini", 0444) == 0);
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(7), "Nový název");
    TypeInto(SettingsField(9), "");

    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QCOMPARE(program->watcher.boxes.first().text, QStringLiteral("File access denied."));
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(program->watcher.boxes.size(), 1);
    // Coming back from the box is no activation: the typed texts are still there.
    QVERIFY(WindowOf(Form3)->isVisible() && WindowOf(Form3)->isEnabled());
    QCOMPARE(SettingsField(7)->text(), QStringLiteral("Nový název"));
    QCOMPARE(SettingsField(9)->text(), QString());
    QCOMPARE(SettingsField(8)->text(), QStringLiteral("10.0.0.3"));

    // The cause removed, the next press saves and closes.
    QVERIFY(::chmod("login.ini", 0644) == 0);
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.ini"),
        ServerList({ "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "10.0.0.1", "10.0.0.2",
                       "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "2591", "2592", "", "2594",
                       "2595", "2596" })
            .replace("Gamma", "Nov\xfd n\xe1zev"));
    QVERIFY(!WindowOf(Form3)->isVisible());
    QCOMPARE(program->watcher.boxes.size(), 1);
}

void TestUnit3::savedNamesAppearOnMainWindow()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    // Fields 4 and 16 hold the names of entries 2 and 6, hence captions 2 and 6 below.
    TypeInto(SettingsField(4), "Brno");
    TypeInto(SettingsField(16), "Liberec");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    // The main window picks up the names when it is activated, which may be a moment after it
    // reports itself active, so the first caption is retried.
    QTRY_COMPARE(ProgramFixture::Caption(2), QStringLiteral("Brno"));
    QCOMPARE(ProgramFixture::Caption(6), QStringLiteral("Liberec"));
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));

    // Typed but not saved: never reaches the main window.
    OpenSettings();
    TypeInto(SettingsField(1), "Unsaved");
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    // A caption that should stay the same cannot be waited for, as a retry would pass at once. The
    // pause gives a wrong update time to show.
    QTest::qWait(20);
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));
    // Button3 picks entry 2: the new name goes with the address and port that were not edited.
    QTest::mouseClick(ProgramFixture::Button("Button3"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"),
        QByteArray(";Nastaveni pro server:Brno\r\n"
                   "LoginServer=10.0.0.2,2592\r\n"));
}

void TestUnit3::returnFromOtherWindowReloads_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("click into the main window and back") << 0;
    QTest::newRow("about dialog and back") << 1;
    QTest::newRow("Nastavení chosen while open") << 2;
    QTest::newRow("Zrušit, then opened again") << 3;
}

void TestUnit3::returnFromOtherWindowReloads()
{
    QFETCH(int, way);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(1), "Typed");
    // The field now says "Typed" and the file "From file", so the text seen at the end tells
    // whether a reload took place.
    WriteFile("login.ini", ServerList({ "From file" }));

    switch (way) {
    case 0:
        ProgramFixture::Activate(WindowOf(Form1));
        ProgramFixture::Activate(WindowOf(Form3));
        break;
    case 1:
        WindowOf(Form1)->findChild<QAction *>("Npovda1")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form2)));
        ProgramFixture::Activate(WindowOf(Form3));
        break;
    // The dialog is still visible behind the main window; choosing it again brings it forward, and
    // that activation reloads it.
    case 2:
        ProgramFixture::Activate(WindowOf(Form1));
        OpenSettings();
        break;
    case 3:
        QTest::mouseClick(Button("Button2"), Qt::LeftButton);
        QVERIFY(!WindowOf(Form3)->isVisible());
        // Neither "Zrušit" nor hiding puts the old text back; the reload comes with the next
        // opening.
        QCOMPARE(SettingsField(1)->text(), QStringLiteral("Typed")); // hidden, not reloaded
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
        OpenSettings();
        break;
    }
    QCOMPARE(program->application->FocusedWindow, Form3);
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("From file"));
    // The new file has a text for entry 1's name alone. Fields 4 and 18, filled before, must now
    // be empty: a reload replaces all fields and does not merge.
    QCOMPARE(SettingsField(4)->text(), QString());
    QCOMPARE(SettingsField(18)->text(), QString());
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestUnit3::returnFromOtherProgramDoesNotReload()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(1), "Typed");
    WriteFile("login.ini", ServerList({ "From file" }));
    QWidget other; // not one of the program's windows, as another program's would be
    other.resize(100, 100);
    // The program's own windows do not gain focus in between, so returning to the dialog is not a
    // change from one of them to another.
    ProgramFixture::Activate(&other);
    ProgramFixture::Activate(WindowOf(Form3));
    // Focus that moves among the dialog's own controls is no activation either.
    QTest::keyClick(SettingsField(1), Qt::Key_Tab);
    QTest::mouseClick(SettingsField(1), Qt::LeftButton);
    // A reload at any of these steps would have put "From file" here and emptied field 2.
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("Typed"));
    QCOMPARE(SettingsField(2)->text(), QStringLiteral("10.0.0.1"));
}

void TestUnit3::failedReloadKeepsTypedTexts()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(2), "typed");
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    // Removed once the main window is active again. Removed sooner, that window's own load could
    // fail as well and add a box to the count.
    QVERIFY(QFile::remove("login.ini"));

    OpenSettings();
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QCOMPARE(program->watcher.boxes.first().text, QStringLiteral("File not found."));
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    QTest::qWait(50);
    QCOMPARE(program->watcher.boxes.size(), 1);
    // "Zrušit" hid the dialog with the typed text still in it, and a load that fails leaves every
    // field as it was. So "typed" outlives both, next to "Alpha" from the first load.
    QCOMPARE(SettingsField(2)->text(), QStringLiteral("typed"));
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("Alpha"));
}

void TestUnit3::reopensWhereLeftWithItsFocus()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    QCOMPARE(QApplication::focusWidget(), SettingsField(1));
    QTest::mouseClick(SettingsField(8), Qt::LeftButton);
    WindowOf(Form3)->move(320, 240);
    WindowOf(Form3)->close(); // the close box
    QVERIFY(!WindowOf(Form3)->isVisible());
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());

    OpenSettings();
    QCOMPARE(WindowOf(Form3)->pos(), QPoint(320, 240));
    QCOMPARE(QApplication::focusWidget(), SettingsField(8));
    QCOMPARE(ProgramWindows("Form3").size(), 1);

    // Zrušit keeps the focus it was given by its click.
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    OpenSettings();
    QCOMPARE(QApplication::focusWidget(), Button("Button2"));
    QCOMPARE(WindowOf(Form3)->pos(), QPoint(320, 240));
}

void TestUnit3::closingActivatesFrontmostOtherWindow()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    WindowOf(Form1)->findChild<QAction *>("Npovda1")->trigger();
    QVERIFY(QTest::qWaitForWindowActive(WindowOf(Form2)));
    // Opening and activating in this order leaves the settings dialog in front, the about dialog
    // next and the main window at the back.
    ProgramFixture::Activate(WindowOf(Form3));
    QVERIFY(WindowOf(Form2)->isVisible() && WindowOf(Form1)->isVisible());

    // Both dialogs open at once; the about dialog lies above the main window.
    TypeInto(SettingsField(1), "Saved");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());
    QTRY_VERIFY(WindowOf(Form2)->isActiveWindow());
    QCOMPARE(program->application->FocusedWindow, Form2);
    // The new name is already in login.ini, but the main window was passed over and still shows
    // the old one.
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));

    // The main window follows at its next activation.
    WindowOf(Form2)->close();
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QTRY_COMPARE(ProgramFixture::Caption(1), QStringLiteral("Saved"));
    QVERIFY(program->watcher.boxes.isEmpty());
}

QTEST_MAIN(TestUnit3)
#include "tst_unit3.moc"
