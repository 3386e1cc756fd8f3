// The windows faced with bad input and failing resources: server lists that are no files, odd
// bytes, names the buttons treat specially, texts outside Windows-1250, files and folders that may
// not be written, a name of 100 MB, and running out of memory. Each gives one clear error box or
// the exact load, and nothing the user keeps in login.ini or login.cfg is lost.

#include "ProgramFixture.h"

#include <ReadOnlyFolder.h>

#include <FaultInjection.h>

#include <QAction>
#include <QKeySequence>

#include <sys/stat.h>
#include <unistd.h>

using FaultInjection::Step;

// A failed check inside a helper ends the calling test too.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Drives the program's windows with real clicks and keys, and compares the files they leave with
// bytes built here. A test usually puts login.ini into the working folder, starts the program,
// follows the texts through button captions, settings fields and back into login.ini, then presses
// a server button, which writes login.cfg and ends the program. The tests share the fixture in
// program and the fault set through FaultInjection; init() and cleanup() renew both around each
// data row. Qt Test finds the tests as private slots and pairs each with the slot of the same name
// plus _data.
class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serverListThatIsNoFileGivesOneBoxPerActivation_data();
    void serverListThatIsNoFileGivesOneBoxPerActivation();
    void oddBytesLoadAndComeBackByteForByte_data();
    void oddBytesLoadAndComeBackByteForByte();
    void ampersandMarksAccessLetterAndIsWrittenUnchanged();
    void charactersOutsideWindows1250NeverEnterAField_data();
    void charactersOutsideWindows1250NeverEnterAField();
    void refusedWritesLoseNothing_data();
    void refusedWritesLoseNothing();
    void hundredMegabyteNameIsWrittenWhole();
    void unreadServerListIsNeverReplacedByDesignTexts_data();
    void unreadServerListIsNeverReplacedByDesignTexts();

    void outOfMemoryAtActivationKeepsCaptionsAndTable();
    void outOfMemoryAtSaveKeepsDialogAndFile();
    void outOfMemoryAtClientWriteKeepsWindowOpen_data();
    void outOfMemoryAtClientWriteKeepsWindowOpen();

private:
    void expectOneBox(const QString &text);
    // Quick start fields sit on the main window, so the lookup goes through Form1. A wrong name
    // aborts the whole run in Find() instead of returning null.
    static QLineEdit *QuickEdit(const char *name)
    {
        return ProgramFixture::Find<QLineEdit>(Form1, name);
    }

    // Exists from init() to cleanup(), so each row has its own scratch folder, windows and list of
    // recorded boxes.
    std::unique_ptr<ProgramFixture> program;
};

namespace {

QList<QByteArray> InitialLines()
{
    QList<QByteArray> lines;
    for (const char *column : { "Server ", "IP ", "Port " }) {
        for (int entry = 1; entry <= 6; ++entry)
            lines << column + QByteArray::number(entry);
    }
    return lines;
}

// The same texts as SampleServerList(), as a list in which a test can change single lines. The two
// must stay equal: tests write that file and then expect this list with their change in it. Entry
// n has its name at n - 1, its address at n + 5 and its port at n + 11.
QList<QByteArray> SampleLines()
{
    return { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "10.0.0.1", "10.0.0.2",
        "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "2591", "2592", "2593", "2594", "2595",
        "2596" };
}

// What a server button writes for an entry whose lines are these.
QByteArray ClientLogin(const QByteArray &name, const QByteArray &address, const QByteArray &port)
{
    // An entry that was never loaded has three empty parts and still gives both lines, the second
    // being "LoginServer=,".
    return ";Nastaveni pro server:" + name + "\r\nLoginServer=" + address + "," + port + "\r\n";
}

// Everything in the working folder, hidden files included: a save that failed leaves nothing.
QStringList FolderEntries()
{
    // QDir::System is needed for the FIFO, which Qt leaves out of a listing otherwise. Sorting by
    // name makes two listings comparable as lists.
    return QDir::current().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestBadInput::initTestCase()
{
    // Tests close and hide windows while they go on waiting in the event loop. By default Qt would
    // ask the application to quit once the last window is closed.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestBadInput::init()
{
    program = std::make_unique<ProgramFixture>();
}

void TestBadInput::cleanup()
{
    // Disarming comes first: a test that ended early may leave a fault armed, which could
    // otherwise strike while the windows are destroyed or in the next row.
    FaultInjection::Disarm();
    program.reset();
}

// Exactly one error box, with this text and the application title; it stays the only one.
void TestBadInput::expectOneBox(const QString &text)
{
    // The first check waits, since the box may come only after an activation event has been
    // handled. The next 50 ms are about ten rounds of the watcher's 5 ms timer, enough for a
    // second box to be noted.
    QTRY_COMPARE(program->watcher.boxes.size(), 1);
    QTest::qWait(50);
    QCOMPARE(program->watcher.boxes.size(), 1);
    // Taking the box out empties the list, so the next call counts from zero again and a final
    // isEmpty() means that no further box came.
    const ShownBox box = program->watcher.boxes.takeFirst();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, QStringLiteral("Tarvelin"));
    QCOMPARE(box.icon, QMessageBox::Critical);
}

// Each row gives the kind of login.ini to set up, the box expected at every load, and the box
// expected at the save. A missing file is the one kind that a save may create.
void TestBadInput::serverListThatIsNoFileGivesOneBoxPerActivation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("loadBox");
    QTest::addColumn<QString>("saveBox"); // empty: the save succeeds
    QTest::newRow("missing") << "missing"
                             << "File not found." << QString();
    QTest::newRow("directory") << "directory"
                               << "File access denied."
                               << "File access denied.";
    // A FIFO without a writer would block a plain open for good.
    QTest::newRow("FIFO") << "fifo"
                          << "File access denied."
                          << "File access denied.";
    // Endless zeros: a load that read it would never end.
    QTest::newRow("symbolic link to /dev/zero") << "device"
                                                << "File access denied."
                                                << "File access denied.";
}

void TestBadInput::serverListThatIsNoFileGivesOneBoxPerActivation()
{
    QFETCH(QString, kind);
    QFETCH(QString, loadBox);
    QFETCH(QString, saveBox);
    if (kind == "directory")
        QVERIFY(QDir().mkdir("login.ini"));
    else if (kind == "fifo")
        QVERIFY(::mkfifo("login.ini", 0644) == 0);
    else if (kind == "device")
        QVERIFY(::symlink("/dev/zero", "login.ini") == 0);
    const QStringList entries = FolderEntries();

    program->Start();
    CHECKED(expectOneBox(loadBox));
    for (int entry = 1; entry <= 6; ++entry)
        QCOMPARE(ProgramFixture::Caption(entry), QStringLiteral("Server %1").arg(entry));
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());

    OpenSettings();
    CHECKED(expectOneBox(loadBox));
    QCOMPARE(SettingsFieldTexts(), InitialSettingsTexts());
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    TypeInto(SettingsField(1), "Brno");
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);

    if (saveBox.isEmpty()) {
        // "Uložit" creates the file; the main window, active again, loads it.
        QList<QByteArray> lines = InitialLines();
        lines[0] = "Brno";
        QCOMPARE(ReadFile("login.ini"), ServerList(lines));
        QVERIFY(!WindowOf(Form3)->isVisible());
        QTRY_COMPARE(ProgramFixture::Caption(1), QStringLiteral("Brno"));
        QTest::mouseClick(ProgramFixture::Button("Button2"), Qt::LeftButton);
        QCOMPARE(ReadFile("login.cfg"), ClientLogin("Brno", "IP 1", "Port 1"));
    } else {
        // Not replaced either: the dialog keeps the typed text and the folder is as it was.
        CHECKED(expectOneBox(saveBox));
        QVERIFY(WindowOf(Form3)->isVisible() && WindowOf(Form3)->isEnabled());
        QCOMPARE(SettingsField(1)->text(), QStringLiteral("Brno"));
        QCOMPARE(FolderEntries(), entries);
        struct stat st = {};
        QVERIFY(::lstat("login.ini", &st) == 0);
        if (kind == "directory")
            QVERIFY(S_ISDIR(st.st_mode));
        else if (kind == "fifo")
            QVERIFY(S_ISFIFO(st.st_mode));
        else
            QCOMPARE(QFile::symLinkTarget("login.ini"), QStringLiteral("/dev/zero"));

        // Back in the main window: its own load fails once more, and a server button, with no
        // server loaded, reports that failure again and writes nothing.
        QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button2"), Qt::LeftButton);
        CHECKED(expectOneBox(loadBox));
        QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
        QTest::mouseClick(ProgramFixture::Button("Button2"), Qt::LeftButton);
        CHECKED(expectOneBox(loadBox));
        QCOMPARE(ReadFile("login.cfg"), QByteArray("<missing>"));
        WindowOf(Form1)->findChild<QAction *>("Konec1")->trigger();
    }
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestBadInput::oddBytesLoadAndComeBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QByteArray>>("lines"); // as loaded, and as "Uložit" writes them back
    QTest::addColumn<QString>("caption"); // of Button2, the first name

    // No lines at all count as 18 empty ones, so the save turns a file of 0 bytes into 18 bare
    // line ends, 36 bytes.
    QTest::newRow("empty file: 18 empty texts")
        << QByteArray() << QList<QByteArray>(18) << QString();

    QList<QByteArray> nul(18);
    // The lengths are given because a QByteArray made from a plain literal stops at the first NUL:
    // this one would be empty instead of 7 bytes long. The NULs stand at the start, at the end and
    // alone in a line, places where code using C strings would cut the text.
    nul[0] = QByteArray("\0Praha\0", 7);
    nul[6] = QByteArray("10.0.0.1\0", 9);
    nul[12] = QByteArray(1, '\0');
    nul[17] = QByteArray("\0\0", 2);
    QTest::newRow("NUL bytes") << ServerList(nul) << nul << QString::fromUtf16(u"\0Praha\0", 7);

    // Undefined in Windows-1250, yet bytes like any other: they must not turn into "?".
    QList<QByteArray> undefined = SampleLines();
    // Each byte is expected as the character with the same number, 0x81 as U+0081, so that it can
    // be turned back into the same byte on saving.
    undefined[0] = "\x81\x83\x88\x90\x98";
    undefined[6] = "a\x81z";
    undefined[17] = "\x98\x90\x88\x83\x81";
    QTest::newRow("the five undefined Windows-1250 bytes") << ServerList(
        undefined) << undefined << QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098");

    QList<QByteArray> ampersands = SampleLines();
    // The expected caption keeps the "&", since a Qt button's text() returns the marker too. "&&"
    // is used as an address to show that doubled ones are not merged on the way to login.cfg.
    ampersands[0] = "&Praha";
    ampersands[1] = "Tom & Jerry";
    ampersands[6] = "&&";
    QTest::newRow("ampersands") << ServerList(ampersands) << ampersands << "&Praha";
}

// Follows one file through the whole program: load, caption, settings field, save, reload, and
// finally entry 1 written to login.cfg.
void TestBadInput::oddBytesLoadAndComeBackByteForByte()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, caption);
    // Has to be there before Start(), because the main window loads the list when it is first
    // shown.
    WriteFile("login.ini", file);

    program->Start();
    QCOMPARE(ProgramFixture::Caption(1), caption);

    // Loaded into the settings dialog and saved unchanged: the same 18 lines, byte for byte.
    OpenSettings();
    QCOMPARE(SettingsField(1)->text(), caption);
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());
    // For odd input this compares with the 18 expected lines, not with the input itself: the empty
    // file comes back as 18 line ends.
    QCOMPARE(ReadFile("login.ini"), ServerList(lines));

    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QCOMPARE(ProgramFixture::Caption(1), caption);
    QTest::mouseClick(ProgramFixture::Button("Button2"), Qt::LeftButton);
    // Indexes 0, 6 and 12 are the name, address and port of entry 1. In the NUL row the port is a
    // single NUL byte and must reach login.cfg as such.
    QCOMPARE(ReadFile("login.cfg"), ClientLogin(lines[0], lines[6], lines[12]));
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestBadInput::ampersandMarksAccessLetterAndIsWrittenUnchanged()
{
    QList<QByteArray> lines = SampleLines();
    lines[0] = "&Brno";
    lines[1] = "A && B";
    WriteFile("login.ini", ServerList(lines));
    program->Start();

    // "&B" underlines the B and makes Alt+B press the button; "&&" is a plain "&".
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("&Brno"));
    QCOMPARE(ProgramFixture::Button("Button2")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
    QCOMPARE(ProgramFixture::Caption(2), QStringLiteral("A && B"));
    QVERIFY(ProgramFixture::Button("Button3")->shortcut().isEmpty());

    // The key goes to the window, not to the button, so it can press Button2 only through its
    // access key.
    QTest::keyClick(WindowOf(Form1), Qt::Key_B, Qt::AltModifier);
    // The marker belongs to the caption alone; the name is written with its "&".
    QTRY_COMPARE(ReadFile("login.cfg"), ClientLogin("&Brno", "10.0.0.1", "2591"));
    QTRY_VERIFY(program->application->Terminated);
}

void TestBadInput::charactersOutsideWindows1250NeverEnterAField_data()
{
    QTest::addColumn<QString>("way"); // key by key, or set or inserted from outside
    QTest::addColumn<QString>("typed"); // into the first name
    QTest::addColumn<bool>("overSelection"); // false: at its end
    QTest::addColumn<QByteArray>("line1"); // what "Uložit" then writes for it

    // Greek, a character beyond 16 bits and Japanese do not exist in Windows-1250: saved, they
    // would turn into a "?" that the field never showed.
    const QString foreign = QString::fromUtf16(u"Ω\U0001F600日本");
    const QString mixed = QString::fromUtf16(u"ž\U0001F600ř Ω");
    QTest::newRow("foreign characters type nothing")
        << "keys" << foreign << false << QByteArray("Alpha");
    QTest::newRow("foreign characters keep the selected name")
        << "keys" << foreign << true << QByteArray("Alpha");
    QTest::newRow("Czech letters, the euro sign and Czech quotes go in")
        << "keys" << QString::fromUtf16(u"ň€„“") << false << QByteArray("Alpha\xf2\x80\x84\x93");
    QTest::newRow("among others, only what Windows-1250 holds")
        << "keys" << mixed << false << QByteArray("Alpha\x9e\xf8 ");
    // As an assistive tool or another program changes the text.
    QTest::newRow("set from outside: foreign characters keep the name")
        << "setText" << foreign << false << QByteArray("Alpha");
    QTest::newRow("set from outside: only what Windows-1250 holds")
        << "setText"
        << "Alpha" + mixed << false << QByteArray("Alpha\x9e\xf8 ");
    QTest::newRow("inserted over the selection: foreign characters keep the name")
        << "insert" << foreign << true << QByteArray("Alpha");
    QTest::newRow("inserted: only what Windows-1250 holds")
        << "insert" << mixed << false << QByteArray("Alpha\x9e\xf8 ");
}

void TestBadInput::charactersOutsideWindows1250NeverEnterAField()
{
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(bool, overSelection);
    QFETCH(QByteArray, line1);
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    QLineEdit *field = SettingsField(1);
    field->setFocus(Qt::TabFocusReason);
    if (overSelection)
        field->selectAll();
    else
        field->end(false);
    if (way == "setText")
        field->setText(typed);
    else if (way == "insert")
        field->insert(typed);
    for (qsizetype i = 0; way == "keys" && i < typed.size();) {
        const qsizetype length = typed.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, typed.mid(i, length), {});
        i += length;
    }
    QCOMPARE(field->text(), TextOf(line1.toStdString()));
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());

    QList<QByteArray> lines = SampleLines();
    lines[0] = line1;
    QCOMPARE(ReadFile("login.ini"), ServerList(lines));
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestBadInput::refusedWritesLoseNothing_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only login.ini and login.cfg") << false;
    QTest::newRow("folder nobody may write in") << true;
}

// Tries all three ways of writing, a server button, quick start and the settings dialog, against
// files that can be read but not written. After each refusal the window must stay usable and the
// files unchanged.
void TestBadInput::refusedWritesLoseNothing()
{
    QFETCH(bool, readOnlyFolder);
    const QByteArray clientLogin = "LoginServer=old,1\r\nOtherSetting=1\r\n";
    // Declared outside the branch so that the read-only folder lasts until the test ends.
    std::unique_ptr<ReadOnlyFolder> folder;
    if (readOnlyFolder) {
        folder = std::make_unique<ReadOnlyFolder>(QMap<QString, QByteArray> {
            { "login.ini", SampleServerList() }, { "login.cfg", clientLogin } });
        if (!folder->ready())
            QSKIP("this system allows no mounts");
    } else {
        WriteFile("login.ini", SampleServerList());
        WriteFile("login.cfg", clientLogin);
        QVERIFY(::chmod("login.ini", 0444) == 0);
        QVERIFY(::chmod("login.cfg", 0444) == 0);
    }
    const QStringList entries = FolderEntries();

    program->Start();
    QVERIFY(program->watcher.boxes.isEmpty()); // reading is allowed
    QCOMPARE(ProgramFixture::Caption(4), QStringLiteral("Delta"));
    QuickEdit("QuickIP")->setText("1.2.3.4");

    // Button5 belongs to entry 4, Button13 is quick start. The second round also shows that the
    // first refusal left the program able to react.
    for (const char *button : { "Button5", "Button13" }) {
        QTest::mouseClick(ProgramFixture::Button(button), Qt::LeftButton);
        CHECKED(expectOneBox("File access denied."));
        QVERIFY(!program->application->Terminated);
        QVERIFY(WindowOf(Form1)->isVisible() && WindowOf(Form1)->isEnabled());
        // The OtherSetting line shows that login.cfg was not emptied before the write was refused.
        QCOMPARE(ReadFile("login.cfg"), clientLogin);
    }
    QCOMPARE(ProgramFixture::Caption(4), QStringLiteral("Delta"));
    QCOMPARE(QuickEdit("QuickIP")->text(), QStringLiteral("1.2.3.4"));

    OpenSettings();
    TypeInto(SettingsField(1), "Brno");
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    CHECKED(expectOneBox("File access denied."));
    QVERIFY(WindowOf(Form3)->isVisible() && WindowOf(Form3)->isEnabled());
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("Brno"));
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
    QCOMPARE(FolderEntries(), entries);

    // Cancelled: the main window reloads the file it still has.
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button2"), Qt::LeftButton);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QTest::qWait(20);
    QVERIFY(program->watcher.boxes.isEmpty());
    // The typed "Brno" was dropped with the dialog, and the caption comes from the unchanged file.
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));
}

// Writes a name of 104,857,600 bytes, loads it and lets a server button write it out, then
// compares login.cfg block by block.
void TestBadInput::hundredMegabyteNameIsWrittenWhole()
{
    // 100 blocks of 1 MiB, each numbered, so that a lost, repeated or cut block shows. The test
    // holds one block at a time.
    constexpr int Blocks = 100;
    constexpr qsizetype BlockSize = 1024 * 1024;
    QByteArray letters(BlockSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < BlockSize; ++i)
        letters[i] = char('a' + i % 26);
    // Works on a copy of the letters and overwrites 8 bytes with 8 digits, so the size stays the
    // same. Block 7 starts with "00000007" followed by "i", the letter for index 8.
    auto block = [&letters](int number) {
        return QByteArray(letters).replace(0, 8, QByteArray::number(number).rightJustified(8, '0'));
    };
    {
        // The braces around this close the file, and so flush it, before the program loads it.
        QFile file("login.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int number = 0; number < Blocks; ++number)
            QCOMPARE(file.write(block(number)), BlockSize);
        // The line end comes before each of the 17 other lines, so the last one, "2596", has none.
        // The list must load in that form too.
        for (const QByteArray &line : SampleLines().mid(1))
            QVERIFY(file.write("\r\n" + line) > 0);
    }

    program->Start();
    QVERIFY(program->watcher.boxes.isEmpty());
    QVERIFY(ProgramFixture::Caption(1).startsWith(QString::fromLatin1(block(0).left(100))));
    QCOMPARE(ProgramFixture::Caption(2), QStringLiteral("Beta"));
    QCOMPARE(ProgramFixture::Caption(6), QStringLiteral("Zeta"));

    QTest::mouseClick(ProgramFixture::Button("Button2"), Qt::LeftButton);
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());

    QFile written("login.cfg");
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray head = ";Nastaveni pro server:";
    const QByteArray tail = "\r\nLoginServer=10.0.0.1,2591\r\n";
    // The size is compared first, so a cut or doubled name shows at once: 22 bytes of head,
    // 104,857,600 of name and 29 of tail make 104,857,651.
    QCOMPARE(written.size(), head.size() + Blocks * BlockSize + tail.size());
    QCOMPARE(written.read(head.size()), head);
    for (int number = 0; number < Blocks; ++number) {
        // A plain comparison with the block number as the message, rather than QCOMPARE on two
        // values of 1 MiB.
        if (written.read(BlockSize) != block(number))
            QFAIL(qPrintable(QStringLiteral("block %1 of the name differs").arg(number)));
    }
    QCOMPARE(written.readAll(), tail);
}

void TestBadInput::unreadServerListIsNeverReplacedByDesignTexts_data()
{
    QTest::addColumn<int>("error"); // 0: out of memory while reading
    QTest::addColumn<QString>("box");
    QTest::newRow("access refused") << EACCES << "File access denied.";
    QTest::newRow("out of memory on a huge name") << 0 << "Out of memory.";
}

// Guards against a save after a failed load. The dialog then shows design texts that the user
// never typed, and writing them would destroy the real list.
void TestBadInput::unreadServerListIsNeverReplacedByDesignTexts()
{
    QFETCH(int, error);
    QFETCH(QString, box);
    // Called before each attempt that is to fail. The last press succeeds without a Disarm(), so
    // the test relies on an armed fault being used up by one failure.
    auto refuse = [error] {
        if (error)
            FaultInjection::Arm(Step::Open, error);
        else
            FaultInjection::ArmOutOfMemory(Step::Read);
    };
    WriteFile("login.ini", SampleServerList());
    // Starts with the file readable, so the first refusal meets the dialog's load and not the main
    // window's.
    program->Start();

    // The dialog could not read the file: its fields keep the design texts.
    refuse();
    OpenSettings();
    CHECKED(expectOneBox(box));
    QCOMPARE(SettingsFieldTexts(), InitialSettingsTexts());
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    TypeInto(SettingsField(2), "");
    QTest::keyClicks(SettingsField(2), "9.9.9.9");

    // Still unreadable at "Uložit": nothing is written, the dialog stays with the typed text.
    refuse();
    QTest::mouseClick(ProgramFixture::Find<QPushButton>(Form3, "Button1"), Qt::LeftButton);
    CHECKED(expectOneBox(box));
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
    QVERIFY(WindowOf(Form3)->isVisible() && WindowOf(Form3)->isEnabled());
    QCOMPARE(SettingsField(2)->text(), QStringLiteral("9.9.9.9"));
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("Server 1"));

    // Readable again: the fields the user left take the file's texts, the typed one is saved.
    QTest::mouseClick(ProgramFixture::Find<QPushButton>(Form3, "Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());
    QList<QByteArray> lines = SampleLines();
    lines[6] = "9.9.9.9";
    QCOMPARE(ReadFile("login.ini"), ServerList(lines));
    QVERIFY(program->watcher.boxes.isEmpty());
}

// A reload must replace captions and table completely or not at all. The file is changed after the
// start, so old and new texts can be told apart.
void TestBadInput::outOfMemoryAtActivationKeepsCaptionsAndTable()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    WriteFile("login.ini", ServerList({ "New 1", "New 2" }));

    // Back from the about dialog, the main window's reload runs out of memory half-way.
    ProgramFixture::Activate(WindowOf(Form2));
    // Armed once the about dialog is in front, so that the next read is the reload caused by
    // closing it.
    FaultInjection::ArmOutOfMemory(Step::Read);
    WindowOf(Form2)->close();
    CHECKED(expectOneBox("Out of memory."));
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QVERIFY(WindowOf(Form1)->isEnabled());
    QCOMPARE(ProgramFixture::Caption(1), QStringLiteral("Alpha"));
    QCOMPARE(ProgramFixture::Caption(6), QStringLiteral("Zeta"));
    QCOMPARE(ReadFile("login.ini"), ServerList({ "New 1", "New 2" }));

    // The program goes on, and the table is the one loaded before.
    QTest::mouseClick(ProgramFixture::Button("Button7"), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"), ClientLogin("Zeta", "10.0.0.6", "2596"));
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestBadInput::outOfMemoryAtSaveKeepsDialogAndFile()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    OpenSettings();
    TypeInto(SettingsField(4), "Brno");
    const QStringList entries = FolderEntries();

    // Armed only after both windows have loaded, and after the folder was listed, so the
    // comparison below would show a half-written file left behind.
    FaultInjection::ArmOutOfMemory(Step::Write);
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    CHECKED(expectOneBox("Out of memory."));
    QCOMPARE(ReadFile("login.ini"), SampleServerList());
    QCOMPARE(FolderEntries(), entries);
    QTRY_VERIFY(WindowOf(Form3)->isActiveWindow());
    QCOMPARE(SettingsField(4)->text(), QStringLiteral("Brno"));
    QCOMPARE(SettingsField(1)->text(), QStringLiteral("Alpha"));

    // Pressed again, "Uložit" saves and closes; the main window shows the new name.
    QTest::mouseClick(WindowOf(Form3)->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(!WindowOf(Form3)->isVisible());
    QList<QByteArray> lines = SampleLines();
    lines[1] = "Brno";
    QCOMPARE(ReadFile("login.ini"), ServerList(lines));
    QTRY_COMPARE(ProgramFixture::Caption(2), QStringLiteral("Brno"));
    QVERIFY(program->watcher.boxes.isEmpty());
}

void TestBadInput::outOfMemoryAtClientWriteKeepsWindowOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("written");
    // The expected bytes replace login.cfg as a whole: the old OtherSetting line is not among
    // them. Finding it after the failed attempt therefore proves that nothing was written.
    QTest::newRow("server button") << "Button5" << ClientLogin("Delta", "10.0.0.4", "2594");
    QTest::newRow("quick start") << "Button13"
                                 << QByteArray(";Zad\xe1no quick startem z Tarvelin\r\n"
                                               "LoginServer=127.0.0.1,2593\r\n");
}

// Runs the same failure and retry for a server button and for quick start, the two kinds of button
// that write login.cfg and end the program.
void TestBadInput::outOfMemoryAtClientWriteKeepsWindowOpen()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, written);
    const QByteArray clientLogin = "LoginServer=old,1\r\nOtherSetting=1\r\n";
    WriteFile("login.ini", SampleServerList());
    WriteFile("login.cfg", clientLogin);
    program->Start();
    const QStringList entries = FolderEntries();

    FaultInjection::ArmOutOfMemory(Step::Write);
    QTest::mouseClick(ProgramFixture::Button(qPrintable(button)), Qt::LeftButton);
    CHECKED(expectOneBox("Out of memory."));
    QCOMPARE(ReadFile("login.cfg"), clientLogin);
    QCOMPARE(FolderEntries(), entries);
    // Ending the program depends on the write having succeeded; otherwise the window would close
    // with the old login.cfg still in place.
    QVERIFY(!program->application->Terminated);
    QTRY_VERIFY(WindowOf(Form1)->isActiveWindow());
    QCOMPARE(ProgramFixture::Caption(4), QStringLiteral("Delta"));
    QCOMPARE(QuickEdit("QuickIP")->text(), QStringLiteral("127.0.0.1"));

    // Every click is a fresh attempt.
    QTest::mouseClick(ProgramFixture::Button(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(ReadFile("login.cfg"), written);
    QTRY_VERIFY(program->application->Terminated);
    QVERIFY(program->watcher.boxes.isEmpty());
}

// Makes the QApplication and runs the slots. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
