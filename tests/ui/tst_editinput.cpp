// What the user can put into the edit fields of both windows: typing, pasting, dropping,
// composing and a text set from outside (an assistive tool, another program) keep a field to one
// line of Windows-1250 text without the end-of-file mark within its limit, and are saved so; Alt
// chords type nothing.
// Checked by the bytes the windows then write.

#include "ProgramFixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

// Drives the real windows through Qt events and judges the outcome twice, by what the field shows
// and by the bytes that then land in login.ini or login.cfg. Each row starts the program on a
// fresh fixture with the sample server list, brings text into one field, usually through Enter(),
// and then saves with Return or a button. The _data slots supply the rows, with the expected field
// text kept apart from the expected bytes because the files hold Windows-1250. Form1, Form3 and
// the fields are looked up only after program->Start().
class TestEditInput : public QObject
{
    Q_OBJECT

private slots:
    // Rows close windows and end the program, while one QApplication serves them all. It must not
    // quit when the last window goes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { program = std::make_unique<ProgramFixture>(); }
    // Qt Test calls this after failed rows too, so no windows of one row are left for the next.
    void cleanup() { program.reset(); }

    void altChordsTypeNothing_data();
    void altChordsTypeNothing();
    void altChordsInMainWindowEditsChooseMenu_data();
    void altChordsInMainWindowEditsChooseMenu();

    void enteredTextIsOneLineOfWindows1250_data();
    void enteredTextIsOneLineOfWindows1250();
    void quickStartPasteWritesOneServerLine();
    void outsideChangeIsSavedUnderTheRules_data();
    void outsideChangeIsSavedUnderTheRules();
    void undoAfterARewriteBringsNoLineBreakBack();

private:
    std::unique_ptr<ProgramFixture> program;
};

namespace {

QByteArray QuickStart(const QByteArray &address, const QByteArray &port)
{
    return ";Zad\xe1no quick startem z Tarvelin\r\nLoginServer=" + address + "," + port + "\r\n";
}

QLineEdit *QuickEdit(const char *name)
{
    return ProgramFixture::Find<QLineEdit>(Form1, name);
}

// Empties the field with a Delete key on the full selection, so that the change arrives as a
// user's edit and not as a setText().
void Clear(QLineEdit *field)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
}

// The ways a text reaches a field from the user.
void Enter(QLineEdit *field, const QString &way, const QString &text)
{
    // These three ways differ only in what triggers the paste, so the clipboard is filled first
    // for all of them.
    if (way == "Ctrl+V" || way == "Shift+Insert" || way == "context menu") {
        QGuiApplication::clipboard()->setText(text);
        if (way == "Ctrl+V")
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        else if (way == "Shift+Insert")
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        else {
            // QLineEdit opens its menu without blocking, so sendEvent() returns with the menu
            // still open and it can be found as the active popup.
            QContextMenuEvent event(
                QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(field, &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A failed check returns from Enter() alone, and the calling test runs on unless it
            // asks currentTestFailed().
            QVERIFY(menu);
            const QList<QAction *> actions = menu->actions();
            // Only the start is compared, since Qt may append the shortcut to the action's text.
            const auto paste = std::find_if(actions.begin(), actions.end(),
                [](QAction *action) { return action->text().startsWith("&Paste"); });
            QVERIFY(paste != actions.end());
            (*paste)->trigger();
            // trigger() does not close the popup. Left open, it would stay the active popup while
            // the test goes on to press keys.
            menu->close();
        }
    } else if (way == "drop") {
        // The event keeps only a pointer to this object, which is enough because the field handles
        // the event before the block ends.
        QMimeData data;
        data.setText(text);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the field: the application delivers drops only from a drag it runs.
        static_cast<QObject *>(field)->event(&event);
    } else if (way == "input method") {
        // A commit string without preedit text is what an input method sends when a composition is
        // finished.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    } else if (way == "key") {
        // The field takes the event's text and not the key code, so a single press can carry
        // several characters, a line break among them.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, text, Qt::NoModifier);
    } else if (way == "setText") {
        // As an assistive tool sets it: AT-SPI's EditableText.setTextContents ends there.
        field->setText(text);
    } else if (way == "insert") {
        // Goes in at the caret and keeps the text around it, whereas setText() replaces the whole
        // content.
        field->insert(text);
    }
}

} // namespace

// Every letter in "keys" is one chord. The main window rows avoid K, N and P, because with Alt
// these choose menu entries there, which altChordsInMainWindowEditsChooseMenu() covers.
void TestEditInput::altChordsTypeNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QString>("keys");
    QTest::newRow("settings dialog: Alt+N, Alt+X, Alt+P")
        << "Form3"
        << "Edit1" << int(Qt::AltModifier) << "NXP";
    QTest::newRow("settings dialog: Meta chords") << "Form3"
                                                  << "Edit17" << int(Qt::MetaModifier) << "NXP";
    QTest::newRow("quick start address: Alt+X, Alt+A, Alt+B")
        << "Form1"
        << "QuickIP" << int(Qt::AltModifier) << "XAB";
    QTest::newRow("quick start port: Meta chords") << "Form1"
                                                   << "QuickPORT" << int(Qt::MetaModifier) << "XAB";
}

void TestEditInput::altChordsTypeNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(int, modifier);
    QFETCH(QString, keys);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    // The cast makes TForm * the type of the whole expression, so that either form can be chosen.
    TForm *form = window == "Form3" ? static_cast<TForm *>(Form3) : Form1;
    if (form == Form3)
        OpenSettings();
    auto *edit = ProgramFixture::Find<QLineEdit>(form, qPrintable(field));
    edit->setFocus(Qt::TabFocusReason);
    // Focus by Tab selects the whole text. Moving to the end drops that selection, so a wrongly
    // typed letter would be appended.
    edit->end(false);
    const QString before = edit->text();
    // Qt::Key values for A to Z equal the capital letters' codes, 'N' being 0x4E, so the letters
    // in the rows must be capitals.
    for (const QChar key : keys)
        QTest::keyClick(edit, Qt::Key(key.unicode()), Qt::KeyboardModifiers(modifier));
    // Gives the event loop time to act on anything a chord may have queued, since the checks below
    // look for things that must not happen.
    QTest::qWait(20);
    QCOMPARE(edit->text(), before);
    QVERIFY(WindowOf(form)->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(!WindowOf(Form2)->isVisible());
    QVERIFY(!program->application->Terminated);

    if (form == Form3) {
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(ReadFile("login.ini"), SampleServerList());
    } else {
        QTest::mouseClick(ProgramFixture::Button("Button13"), Qt::LeftButton);
        QCOMPARE(ReadFile("login.cfg"), QuickStart("127.0.0.1", "2593"));
    }
    QVERIFY(program->watcher.boxes.isEmpty());
}

// An empty "shown" marks the row in which the program ends instead of opening a window.
void TestEditInput::altChordsInMainWindowEditsChooseMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Alt+K ends the program") << int(Qt::Key_K) << QString();
    QTest::newRow("Alt+N opens the settings") << int(Qt::Key_N) << "Form3";
    QTest::newRow("Alt+P opens the about dialog") << int(Qt::Key_P) << "Form2";
}

void TestEditInput::altChordsInMainWindowEditsChooseMenu()
{
    QFETCH(int, key);
    QFETCH(QString, shown);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    QLineEdit *edit = QuickEdit("QuickIP");
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key(key), Qt::AltModifier);
    if (shown.isEmpty())
        QTRY_VERIFY(program->application->Terminated);
    else
        QTRY_VERIFY(ProgramWindows(shown).value(0)->isActiveWindow());
    QCOMPARE(edit->text(), QStringLiteral("127.0.0.1"));
    // Choosing a menu entry must not start the quick start as well, so login.cfg must not have
    // been written.
    QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
}

void TestEditInput::enteredTextIsOneLineOfWindows1250_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field"); // what Edit1 then holds
    QTest::addColumn<QByteArray>("line1"); // and what "Uložit" writes for it

    auto row = [](const char *name, const char *way, const QString &text, const QString &field,
                   const QByteArray &line1) {
        QTest::newRow(name) << QString::fromLatin1(way) << text << field << line1;
    };
    row("Ctrl+V: CR ends the text", "Ctrl+V", "A\rB", "A", "A");
    row("Ctrl+V: LF ends the text", "Ctrl+V", "A\nB", "A", "A");
    row("Ctrl+V: CR LF ends the text", "Ctrl+V", "Brno\r\nPraha\r\n", "Brno", "Brno");
    row("Ctrl+V: a leading line break leaves nothing", "Ctrl+V", "\r\nX", "", "");
    // The literal is split after \x1a because D is a hex digit and would otherwise be read as part
    // of the escape.
    row("Ctrl+V: 0x1A dropped", "Ctrl+V",
        "C\x1a"
        "D\x1a",
        "CD", "CD");
    row("Ctrl+V: Czech letters kept", "Ctrl+V", "Plzeň\r", "Plzeň", "Plze\xf2");
    row("Shift+Insert", "Shift+Insert", "A\rB\x1a", "A", "A");
    row("context menu Paste", "context menu",
        "C\x1a"
        "D\nE",
        "CD", "CD");
    row("drop", "drop", "A\r\nB", "A", "A");
    row("input method", "input method", "A\x1a\nB", "A", "A");
    row("a key that types several characters", "key", "A\rB", "A", "A");
    row("setText: CR ends the text", "setText", "Brno\rPraha", "Brno", "Brno");
    row("setText: LF ends the text, 0x1A dropped", "setText",
        "C\x1a"
        "D\nE",
        "CD", "CD");
    row("insert: CR LF ends the text", "insert", "Brno\r\nPraha\r\n", "Brno", "Brno");
    row("insert: 0x1A dropped", "insert",
        "C\x1a"
        "D\x1a",
        "CD", "CD");

    // Only what Windows-1250 holds goes in: saved, the rest would become "?" the field never
    // showed.
    const QString foreign = QString::fromUtf16(u"Ω Plzeň \U0001F600€日\u2400");
    // Traced through: Ω, the emoji (two UTF-16 units), 日 and U+2400 go, both spaces stay, ň
    // becomes 0xF2 and € becomes 0x80.
    for (const char *way : { "Ctrl+V", "Shift+Insert", "context menu", "drop", "input method",
             "key", "setText", "insert" })
        row(qPrintable(QStringLiteral("%1: characters outside Windows-1250 left out").arg(way)),
            way, foreign, QStringLiteral(" Plzeň €"), " Plze\xf2 \x80");
}

void TestEditInput::enteredTextIsOneLineOfWindows1250()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QByteArray, line1);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    // Without this the name "Alpha" would still be there and mix with what is entered.
    Clear(SettingsField(1));
    Enter(SettingsField(1), way, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(SettingsField(1)->text(), field);

    // Saved, the file keeps its 18 lines in place and is read back whole.
    QTest::keyClick(SettingsField(1), Qt::Key_Return);
    QByteArray expected = SampleServerList();
    // Only the five bytes of the first name are exchanged. For an empty line1 the file then begins
    // with the line break, so the other 17 lines keep their places.
    expected.replace(0, 5, line1); // "Alpha"
    QCOMPARE(ReadFile("login.ini"), expected);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    OpenSettings();
    QCOMPARE(SettingsField(1)->text(), field);
    // The last field shows a shift: a line break saved inside the first name would push every
    // later line down by one.
    QCOMPARE(SettingsField(18)->text(), QStringLiteral("2596"));
    QVERIFY(program->watcher.boxes.isEmpty());
}

// The clipboard's second line would be a LoginServer entry of its own if it reached the file. The
// comma is ordinary text and stays in the address.
void TestEditInput::quickStartPasteWritesOneServerLine()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    Clear(QuickEdit("QuickIP"));
    QGuiApplication::clipboard()->setText("1.2.3.4,1\r\nLoginServer=6.6.6.6");
    QTest::keyClick(QuickEdit("QuickIP"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QuickEdit("QuickIP")->text(), QStringLiteral("1.2.3.4,1"));
    QTest::mouseClick(ProgramFixture::Button("Button13"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"), QuickStart("1.2.3.4,1", "2593"));
    QTRY_VERIFY(program->application->Terminated);
}

// Set from outside, as an assistive tool or another program sets it, a field's text is the user's
// edit: the rule holds for it, the caret stands after what went in, and the quick start and
// "Uložit" write what the field then shows.
void TestEditInput::outsideChangeIsSavedUnderTheRules_data()
{
    QTest::addColumn<QString>("field"); // QuickIP, QuickPORT or a settings field's number
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("written"); // line 1 of login.ini, or the quick start's line 2

    const QString foreign = QString::fromUtf16(u"Ω Plzeň\U0001F600日");
    QTest::newRow("a name set whole") << "1"
                                      << "setText" << QStringLiteral("Nový")
                                      << QStringLiteral("Nový") << 4 << QByteArray("Nov\xfd");
    QTest::newRow("a name with characters outside Windows-1250")
        << "1"
        << "setText" << foreign << QStringLiteral(" Plzeň") << 6 << QByteArray(" Plze\xf2");
    // Nothing is left of the new text, so the old name stays, and the caret is expected at 0
    // because nothing went in.
    QTest::newRow("nothing that may go in keeps the name")
        << "1"
        << "setText" << QString::fromUtf16(u"Ω\U0001F600") << QStringLiteral("Alpha") << 0
        << QByteArray("Alpha");
    QTest::newRow("inserted after the name: its first line")
        << "1"
        << "insert" << QStringLiteral("x\r\ny") << QStringLiteral("Alphax") << 6
        << QByteArray("Alphax");
    QTest::newRow("an address: its first line, without 0x1A")
        << "QuickIP"
        << "setText" << QStringLiteral("1.2.3.4\x1a\rLoginServer=6.6.6.6")
        << QStringLiteral("1.2.3.4") << 7 << QByteArray("LoginServer=1.2.3.4,2593");
    // The limit cuts the text and does not refuse it: the first 100 of the 150 characters remain
    // and the caret stands behind them.
    QTest::newRow("an address of 150 characters keeps 100")
        << "QuickIP"
        << "setText" << QString(150, u'1') << QString(100, u'1') << 100
        << "LoginServer=" + QByteArray(100, '1') + ",2593";
    QTest::newRow("a port of 13 characters keeps 10")
        << "QuickPORT"
        << "setText" << QStringLiteral("2600123456789") << QStringLiteral("2600123456") << 10
        << QByteArray("LoginServer=127.0.0.1,2600123456");
    // The caret starts behind "2593". Ω is left out and 0 goes in, which gives "25930" and caret
    // 5.
    QTest::newRow("a port with a character outside Windows-1250")
        << "QuickPORT"
        << "insert" << QStringLiteral("Ω0") << QStringLiteral("25930") << 5
        << QByteArray("LoginServer=127.0.0.1,25930");
}

void TestEditInput::outsideChangeIsSavedUnderTheRules()
{
    QFETCH(QString, field);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, caret);
    QFETCH(QByteArray, written);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    // Settings fields are given by number and quick start fields by name, so the prefix also
    // decides which file is checked.
    const bool settings = !field.startsWith("Quick");
    if (settings)
        OpenSettings();
    QLineEdit *edit = settings ? SettingsField(field.toInt()) : QuickEdit(qPrintable(field));
    edit->setFocus(Qt::TabFocusReason);
    edit->end(false);
    Enter(edit, way, text);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), caret);

    if (settings) {
        QTest::mouseClick(ProgramFixture::Find<QPushButton>(Form3, "Button1"), Qt::LeftButton);
        QByteArray expected = SampleServerList();
        expected.replace(0, 5, written); // "Alpha"
        QCOMPARE(ReadFile("login.ini"), expected);
    } else {
        QTest::mouseClick(ProgramFixture::Button("Button13"), Qt::LeftButton);
        // For these rows "written" is the complete second line with "LoginServer=", while for
        // settings rows it is the name alone.
        QCOMPARE(
            ReadFile("login.cfg"), ";Zad\xe1no quick startem z Tarvelin\r\n" + written + "\r\n");
        QTRY_VERIFY(program->application->Terminated);
    }
    QVERIFY(program->watcher.boxes.isEmpty());
}

// A change that the rule rewrote leaves nothing to undo that would bring back what it left out.
void TestEditInput::undoAfterARewriteBringsNoLineBreakBack()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    QLineEdit *field = SettingsField(1);
    field->setFocus(Qt::TabFocusReason);
    field->end(false);
    QGuiApplication::clipboard()->setText("x\ry\x1a");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("Alphax"));
    // Undo and redo may end at either text. The test fixes only that neither the line break nor
    // 0x1A returns.
    QTest::keySequence(field, QKeySequence::Undo);
    QTest::keySequence(field, QKeySequence::Redo);
    QVERIFY2(!field->text().contains(u'\r') && !field->text().contains(u'\x1a'),
        qPrintable(field->text()));

    QTest::keyClick(field, Qt::Key_Return);
    QByteArray expected = SampleServerList();
    // The expected name is taken from the field, since saving has to match whatever undo and redo
    // left there.
    expected.replace(0, 5, BytesOf(field->text()).c_str());
    QCOMPARE(ReadFile("login.ini"), expected);
}

// The class is defined in a .cpp file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(TestEditInput)
#include "tst_editinput.moc"
