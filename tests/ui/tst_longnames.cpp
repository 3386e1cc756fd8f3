// Server names of a megabyte in the settings dialog: the fields hand Qt only what a line can
// show, and every name still comes back byte for byte, edited as the user edited it.

#include "ProgramFixture.h"

#include <QClipboard>
#include <QPushButton>

namespace {

constexpr qsizetype NameSize = 1024 * 1024;

// A name of printable ASCII and Czech letters that repeats only every 191 bytes, so a cut, lost
// or doubled piece shows.
QByteArray LongName(char first)
{
    QByteArray name(NameSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < NameSize; ++i) {
        const int step = int(i % 191);
        name[i] = char(step < 95 ? 0x20 + step : 0xE0 + (step - 95) % 32);
    }
    name[0] = first;
    return name;
}

// The same with a NUL, an LF and the bytes undefined in Windows-1250 on both sides of where the
// shown part ends, which no edit of a window system holds as they are.
QByteArray OddLongName()
{
    QByteArray name = LongName('A');
    const qsizetype cut = TEdit::ShownLength;
    for (qsizetype at : { qsizetype(3), cut - 6, cut - 1, cut, cut + 1, qsizetype(4000) })
        name.replace(at, 7, QByteArray("\0\n\x81\x83\x88\x90\x98", 7));
    return name;
}

QList<QByteArray> LongLines()
{
    QList<QByteArray> lines;
    for (char first = 'A'; first < 'A' + 6; ++first)
        lines << LongName(first);
    for (int line = 7; line <= 18; ++line)
        lines << QByteArray::number(line);
    return lines;
}

} // namespace

class TestLongNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldsHoldOnlyWhatALineShows();
    void editedNamesSaveByteForByte_data();
    void editedNamesSaveByteForByte();
    void limitedFieldKeepsOnlyItsLimit();

private:
    std::unique_ptr<ProgramFixture> program;
};

void TestLongNames::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestLongNames::init()
{
    program = std::make_unique<ProgramFixture>();
}

void TestLongNames::cleanup()
{
    program.reset();
}

void TestLongNames::fieldsHoldOnlyWhatALineShows()
{
    WriteFile("login.ini", ServerList(LongLines()));
    program->Start();
    OpenSettings();
    for (int field : { 1, 4, 7, 10, 13, 16 }) {
        const QString shown = SettingsField(field)->text();
        QVERIFY2(shown.size() <= 4096, qPrintable(QString::number(shown.size())));
        QCOMPARE(shown.size(), qsizetype(TEdit::ShownLength));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(SettingsFieldTexts().at(field - 1).left(shown.size()), shown);
    }
    QCOMPARE(SettingsField(2)->text(), QStringLiteral("7"));
}

enum class Edit {
    None,
    TypeAtStart,
    PasteLinesAtStart,
    TypeAtShownEnd,
    ReplaceAfterBacktab,
    ReplaceThenUndo,
    DeleteAfterBacktab,
    UndoWithAllSelected
};

void TestLongNames::editedNamesSaveByteForByte_data()
{
    QTest::addColumn<QByteArray>("name"); // the first name as loaded
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("expected"); // and as saved

    const QByteArray name = LongName('A');
    QTest::newRow("unchanged") << name << Edit::None << name;
    QTest::newRow("typed at the start") << name << Edit::TypeAtStart << "xy" + name;
    QTest::newRow("two lines pasted at the start: the first goes in")
        << name << Edit::PasteLinesAtStart << "xy" + name;
    QTest::newRow("typed where the shown part ends")
        << name << Edit::TypeAtShownEnd << QByteArray(); // filled in by the test
    QTest::newRow("Shift+Tab selects the whole name, typing replaces it")
        << name << Edit::ReplaceAfterBacktab << QByteArray("xy");
    QTest::newRow("the replacement undone") << name << Edit::ReplaceThenUndo << name;
    QTest::newRow("Shift+Tab selects the whole name, Delete empties it")
        << name << Edit::DeleteAfterBacktab << QByteArray();
    QTest::newRow("an undo with the whole name selected replaces nothing")
        << name << Edit::UndoWithAllSelected << name;

    const QByteArray odd = OddLongName();
    QTest::newRow("odd bytes, unchanged") << odd << Edit::None << odd;
    QTest::newRow("odd bytes, typed at the start") << odd << Edit::TypeAtStart << "xy" + odd;
    QTest::newRow("odd bytes, typed where the shown part ends")
        << odd << Edit::TypeAtShownEnd << QByteArray();
    QTest::newRow("odd bytes, the replacement undone") << odd << Edit::ReplaceThenUndo << odd;
}

void TestLongNames::editedNamesSaveByteForByte()
{
    QFETCH(QByteArray, name);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, expected);

    QList<QByteArray> lines = LongLines();
    lines[0] = name;
    WriteFile("login.ini", ServerList(lines));
    program->Start();
    OpenSettings();
    QLineEdit *field = SettingsField(1);
    switch (edit) {
    case Edit::None:
        break;
    case Edit::TypeAtStart:
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, "xy");
        break;
    case Edit::PasteLinesAtStart:
        QGuiApplication::clipboard()->setText(QStringLiteral("xy\r\nzz"));
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Edit::TypeAtShownEnd:
    case Edit::UndoWithAllSelected: {
        QTest::keyClick(field, Qt::Key_End);
        const qsizetype at = field->cursorPosition();
        QTest::keyClicks(field, "xy");
        if (edit == Edit::UndoWithAllSelected) {
            QTest::keySequence(field, QKeySequence::SelectAll);
            QTest::keySequence(field, QKeySequence::Undo);
        } else {
            expected = QByteArray(name).insert(at, "xy");
        }
        break;
    }
    case Edit::ReplaceAfterBacktab:
    case Edit::ReplaceThenUndo:
    case Edit::DeleteAfterBacktab:
        SettingsField(2)->setFocus();
        QTest::keyClick(SettingsField(2), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(field->hasFocus());
        if (edit == Edit::DeleteAfterBacktab) {
            QTest::keyClick(field, Qt::Key_Delete);
            break;
        }
        QTest::keyClicks(field, "xy");
        if (edit == Edit::ReplaceThenUndo)
            QTest::keySequence(field, QKeySequence::Undo);
        break;
    }
    ProgramFixture::Find<QPushButton>(Form3, "Button1")->click();
    QVERIFY(program->watcher.boxes.isEmpty());

    QList<QByteArray> saved = lines;
    saved[0] = expected;
    const QByteArray file = ReadFile("login.ini");
    QVERIFY2(file == ServerList(saved),
        qPrintable(QStringLiteral("login.ini of %1 bytes; expected %2, its first line %3 bytes")
                       .arg(file.size())
                       .arg(ServerList(saved).size())
                       .arg(file.indexOf("\r\n"))));
}

// QuickIP takes at most 100 characters: a longer text set by the program is cut there as a whole,
// with nothing of its end kept after the cut.
void TestLongNames::limitedFieldKeepsOnlyItsLimit()
{
    WriteFile("login.ini", SampleServerList());
    program->Start();
    TEdit *quickIp = Form1->Component<TEdit>("QuickIP");
    const QByteArray text = LongName('A').left(3000);
    quickIp->SetText(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(quickIp->Text()), text.left(100));
    QVERIFY(!quickIp->Modified);
}

QTEST_MAIN(TestLongNames)
#include "tst_longnames.moc"
