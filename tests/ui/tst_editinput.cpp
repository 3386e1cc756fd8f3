// What the user can put into the edit fields of both windows: typing, pasting, dropping and
// composing keep a field to one line of Windows-1250 text without the end-of-file mark, and Alt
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

class TestEditInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() { program = std::make_unique<ProgramFixture>(); }
    void cleanup() { program.reset(); }

    void altChordsTypeNothing_data();
    void altChordsTypeNothing();
    void altChordsInMainWindowEditsChooseMenu_data();
    void altChordsInMainWindowEditsChooseMenu();

    void enteredTextIsOneLineOfWindows1250_data();
    void enteredTextIsOneLineOfWindows1250();
    void quickStartPasteWritesOneServerLine();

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

void Clear(QLineEdit *field)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
}

// The ways a text reaches a field from the user.
void Enter(QLineEdit *field, const QString &way, const QString &text)
{
    if (way == "Ctrl+V" || way == "Shift+Insert" || way == "context menu") {
        QGuiApplication::clipboard()->setText(text);
        if (way == "Ctrl+V")
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        else if (way == "Shift+Insert")
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        else {
            QContextMenuEvent event(
                QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(field, &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction *> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(),
                [](QAction *action) { return action->text().startsWith("&Paste"); });
            QVERIFY(paste != actions.end());
            (*paste)->trigger();
            menu->close();
        }
    } else if (way == "drop") {
        QMimeData data;
        data.setText(text);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the field: the application delivers drops only from a drag it runs.
        static_cast<QObject *>(field)->event(&event);
    } else if (way == "input method") {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    } else if (way == "key") {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, text, Qt::NoModifier);
    }
}

} // namespace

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
    TForm *form = window == "Form3" ? static_cast<TForm *>(Form3) : Form1;
    if (form == Form3)
        OpenSettings();
    auto *edit = ProgramFixture::Find<QLineEdit>(form, qPrintable(field));
    edit->setFocus(Qt::TabFocusReason);
    edit->end(false);
    const QString before = edit->text();
    for (const QChar key : keys)
        QTest::keyClick(edit, Qt::Key(key.unicode()), Qt::KeyboardModifiers(modifier));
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

    // Only what Windows-1250 holds goes in: saved, the rest would become "?" the field never
    // showed.
    const QString foreign = QString::fromUtf16(u"Ω Plzeň \U0001F600€日\u2400");
    for (const char *way :
        { "Ctrl+V", "Shift+Insert", "context menu", "drop", "input method", "key" })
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
    Clear(SettingsField(1));
    Enter(SettingsField(1), way, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(SettingsField(1)->text(), field);

    // Saved, the file keeps its 18 lines in place and is read back whole.
    QTest::keyClick(SettingsField(1), Qt::Key_Return);
    QByteArray expected = SampleServerList();
    expected.replace(0, 5, line1); // "Alpha"
    QCOMPARE(ReadFile("login.ini"), expected);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    OpenSettings();
    QCOMPARE(SettingsField(1)->text(), field);
    QCOMPARE(SettingsField(18)->text(), QStringLiteral("2596"));
    QVERIFY(program->watcher.boxes.isEmpty());
}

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

QTEST_MAIN(TestEditInput)
#include "tst_editinput.moc"
