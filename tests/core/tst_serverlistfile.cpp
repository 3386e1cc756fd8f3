#include "Exception.h"
#include "FaultInjection.h"
#include "IoError.h"
#include "ReadOnlyFolder.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <QRandomGenerator>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Lines = QList<QByteArray>;

namespace {

// The reading rules written out byte by byte, as a reference for the buffered reader.
Lines ReferenceLines(const QByteArray &file)
{
    Lines lines;
    qsizetype pos = 0;
    bool ended = false;
    while (lines.size() < ServerTable::LineCount) {
        QByteArray line;
        while (!ended && pos < file.size() && file[pos] != '\r' && file[pos] != '\x1A')
            line += file[pos++];
        if (pos >= file.size() || file[pos] == '\x1A')
            ended = true;
        else if (file[pos] == '\r' && ++pos < file.size() && file[pos] == '\n')
            ++pos;
        lines += line;
    }
    return lines;
}

Lines LinesOf(const ServerTable &table)
{
    Lines lines;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        lines += QByteArray::fromStdString(table.Line(line));
    return lines;
}

ServerTable TableOf(const Lines &lines)
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        table.Line(line) = lines.value(line - 1).toStdString();
    return table;
}

Lines Padded(Lines lines)
{
    while (lines.size() < ServerTable::LineCount)
        lines += QByteArray();
    return lines;
}

Lines Numbered(const char *prefix, int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines += prefix + QByteArray::number(i);
    return lines;
}

QByteArray Joined(const Lines &lines, const QByteArray &lineEnd)
{
    QByteArray file;
    for (const QByteArray &line : lines)
        file += line + lineEnd;
    return file;
}

ServerTable SampleTable()
{
    return TableOf(Numbered("Server ", 6) + Numbered("10.0.0.", 6) + Numbered("259", 6));
}

int LoadFailureCode(ServerTable &table)
{
    try {
        LoadServerTable(table);
    } catch (const EInOutError &failure) {
        return failure.ErrorCode;
    }
    return 0;
}

int SaveFailureCode(const ServerTable &table)
{
    try {
        SaveServerTable(table);
    } catch (const EInOutError &failure) {
        return failure.ErrorCode;
    }
    return 0;
}

} // namespace

class TestServerListFile : public QObject
{
    Q_OBJECT

private slots:
    void loadsLines_data();
    void loadsLines();
    void loadsLikeTheReferenceAcrossReadBoundaries();
    void neverReadsPastLine18();
    void missingFileRaisesCode2AndKeepsTheTable();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void findsTheFileIgnoringCase();
    void savesEighteenLinesByteForByte();
    void saveAndLoadGiveBackTheTable();
    void saveOverReadOnlyFileRaisesCode5AndKeepsIt();
    void saveReplacesTheFileOfAnyCaseAndKeepsItsMode();
    void saveThroughSymbolicLinkReplacesItsTarget();
    void saveRemovesOnlyAbandonedTemporaryFiles();
    void saveInAFolderNobodyMayWriteInRaisesCode5();
};

void TestServerListFile::loadsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Lines>("lines");

    const Lines eighteen = Numbered("N", 6) + Numbered("A", 6) + Numbered("P", 6);
    QTest::newRow("CR LF line ends") << Joined(eighteen, "\r\n") << eighteen;
    QTest::newRow("lone CR line ends") << Joined(eighteen, "\r") << eighteen;
    QTest::newRow("LF alone is text: one single line")
        << Joined(eighteen, "\n") << Padded({ Joined(eighteen, "\n") });
    QTest::newRow("CR CR LF is two line ends")
        << QByteArray("a\r\r\nb\r\n") << Padded({ "a", "", "b" });
    QTest::newRow("0x1A inside line 3 ends the file") << QByteArray("1\r\n2\r\nab\x1A"
                                                                    "cd\r\n4\r\n")
                                                      << Padded({ "1", "2", "ab" });
    QTest::newRow("0x1A right after a line end")
        << QByteArray("1\r\n\x1A\r\n3\r\n") << Padded({ "1" });
    QTest::newRow("last line without line end")
        << QByteArray("1\r\n2\r\nlast") << Padded({ "1", "2", "last" });
    QTest::newRow("empty file") << QByteArray() << Padded({});
    QTest::newRow("six lines: names only")
        << Joined(Numbered("Server ", 6), "\r\n") << Padded(Numbered("Server ", 6));
    QTest::newRow("lines after 18 are ignored")
        << Joined(Numbered("L", 25), "\r\n") << Numbered("L", 18);
    QTest::newRow("NUL bytes and 8-bit bytes are text") << QByteArray(
        "a\0b\r\n\xE1\xF8\x81\r\n", 9) << Padded({ QByteArray("a\0b", 3), "\xE1\xF8\x81" });
    QTest::newRow("blanks are kept") << QByteArray("  x  \r\n\t\r\n") << Padded({ "  x  ", "\t" });
    QTest::newRow("LF CR: the LF is text") << QByteArray("a\n\rb\r") << Padded({ "a\n", "b" });
    QTest::newRow("line of 1000 bytes")
        << QByteArray(1000, 'x') + "\r\ny" << Padded({ QByteArray(1000, 'x'), "y" });
    QTest::newRow("line of 300000 bytes between short ones") << "a\r\n" + QByteArray(300000, 'x')
            + "\r\nb\r\n" << Padded({ "a", QByteArray(300000, 'x'), "b" });
    QTest::newRow("LF of a CR LF at the start of the next read") << QByteArray(4095, 'x')
            + "\r\nb\r\n" << Padded({ QByteArray(4095, 'x'), "b" });
}

void TestServerListFile::loadsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(Lines, lines);
    ScratchFolder folder;
    WriteBytes("login.ini", file);

    ServerTable table;
    LoadServerTable(table);
    QCOMPARE(LinesOf(table), lines);
    QCOMPARE(LinesOf(table), ReferenceLines(file));
}

void TestServerListFile::loadsLikeTheReferenceAcrossReadBoundaries()
{
    ScratchFolder folder;
    QRandomGenerator random(1250);
    const char alphabet[] = { 'a', 'b', '\r', '\r', '\n', '\n', '\x1A', '\0' };
    for (int round = 0; round < 300; ++round) {
        // Mostly text with some line ends, long enough to span several reads.
        QByteArray file(random.bounded(20000), 'x');
        for (char &byte : file)
            byte = random.bounded(100) < 97 ? 'x' : alphabet[random.bounded(int(sizeof alphabet))];
        if (random.bounded(2))
            file.replace('\x1A', 'z');
        WriteBytes("login.ini", file);
        ServerTable table;
        LoadServerTable(table);
        QCOMPARE(LinesOf(table), ReferenceLines(file));
    }
}

void TestServerListFile::neverReadsPastLine18()
{
    ScratchFolder folder;
    const Lines lines = Numbered("line ", 18);
    WriteBytes("login.ini", Joined(lines, "\r\n") + QByteArray(1 << 20, 'T'));
    // A second read would fail: the lines are all within the first one.
    FaultInjection::Arm(FaultInjection::Step::Read, EIO, 2);
    ServerTable table;
    LoadServerTable(table);
    FaultInjection::Disarm();
    QCOMPARE(LinesOf(table), lines);
}

void TestServerListFile::missingFileRaisesCode2AndKeepsTheTable()
{
    ScratchFolder folder;
    ServerTable table = SampleTable();
    try {
        LoadServerTable(table);
        QFAIL("a missing file loaded");
    } catch (const EInOutError &failure) {
        QCOMPARE(failure.ErrorCode, 2);
        QCOMPARE(failure.Message, std::string("File not found"));
    }
    QCOMPARE(table, SampleTable());
    QCOMPARE(PendingIoCode(), 0);
    QVERIFY(!QFile::exists("login.ini"));
}

void TestServerListFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << "directory";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("symbolic link to /dev/zero") << "device";
}

void TestServerListFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    ScratchFolder folder;
    int socketFd = -1;
    if (kind == "directory") {
        QVERIFY(QDir().mkdir("login.ini"));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo("login.ini", 0644), 0);
    } else if (kind == "socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "login.ini");
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    } else {
        QVERIFY(QFile::link("/dev/zero", "login.ini"));
    }

    ServerTable table = SampleTable();
    QCOMPARE(LoadFailureCode(table), 5);
    QCOMPARE(table, SampleTable());
    QCOMPARE(SaveFailureCode(SampleTable()), 5);
    QCOMPARE(folder.entries(), QStringList { "login.ini" });
    if (socketFd >= 0)
        ::close(socketFd);
}

void TestServerListFile::findsTheFileIgnoringCase()
{
    ScratchFolder folder;
    WriteBytes("LOGIN.Ini", "upper\r\n");
    ServerTable table;
    LoadServerTable(table);
    QCOMPARE(table.Entry(1).name, std::string("upper"));

    WriteBytes("login.ini", "exact\r\n");
    LoadServerTable(table);
    QCOMPARE(table.Entry(1).name, std::string("exact"));
}

void TestServerListFile::savesEighteenLinesByteForByte()
{
    ScratchFolder folder;
    ServerTable table = SampleTable();
    table.Entry(3).name = "  Dvojka \xE1&\x81 ";
    table.Entry(5).port = "";
    table.Entry(6).address = std::string("a\0b", 3);
    SaveServerTable(table);

    QByteArray expected;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        expected += QByteArray::fromStdString(table.Line(line)) + "\r\n";
    QCOMPARE(ReadBytes("login.ini"), expected);
    QCOMPARE(folder.entries(), QStringList { "login.ini" });
}

void TestServerListFile::saveAndLoadGiveBackTheTable()
{
    ScratchFolder folder;
    WriteBytes("login.ini", "old content that is longer than the new one\r\n");
    ServerTable table = SampleTable();
    table.Entry(2).address = std::string(100000, '7');
    SaveServerTable(table);
    ServerTable loaded;
    LoadServerTable(loaded);
    QCOMPARE(loaded, table);
}

void TestServerListFile::saveOverReadOnlyFileRaisesCode5AndKeepsIt()
{
    ScratchFolder folder;
    WriteBytes("login.ini", "kept\r\n");
    QCOMPARE(::chmod("login.ini", 0444), 0);
    try {
        SaveServerTable(SampleTable());
        QFAIL("a read-only file was replaced");
    } catch (const EInOutError &failure) {
        QCOMPARE(failure.ErrorCode, 5);
        QCOMPARE(failure.Message, std::string("File access denied"));
    }
    QCOMPARE(ReadBytes("login.ini"), QByteArray("kept\r\n"));
    QCOMPARE(folder.entries(), QStringList { "login.ini" });
}

void TestServerListFile::saveReplacesTheFileOfAnyCaseAndKeepsItsMode()
{
    ScratchFolder folder;
    WriteBytes("Login.INI", "old\r\n");
    QCOMPARE(::chmod("Login.INI", 0640), 0);
    SaveServerTable(SampleTable());
    QCOMPARE(folder.entries(), QStringList { "Login.INI" });
    struct stat st;
    QCOMPARE(::stat("Login.INI", &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    ServerTable loaded;
    LoadServerTable(loaded);
    QCOMPARE(loaded, SampleTable());
}

void TestServerListFile::saveThroughSymbolicLinkReplacesItsTarget()
{
    ScratchFolder folder;
    QVERIFY(QDir().mkdir("shared"));
    WriteBytes("shared/servers.ini", "old\r\n");
    QVERIFY(QFile::link("shared/servers.ini", "login.ini"));
    SaveServerTable(SampleTable());

    QCOMPARE(
        QFileInfo("login.ini").symLinkTarget(), QFileInfo("shared/servers.ini").absoluteFilePath());
    ServerTable loaded;
    LoadServerTable(loaded);
    QCOMPARE(loaded, SampleTable());
    QCOMPARE(QDir("shared").entryList(QDir::Files | QDir::Hidden), QStringList { "servers.ini" });
}

void TestServerListFile::saveRemovesOnlyAbandonedTemporaryFiles()
{
    ScratchFolder folder;
    WriteBytes(".login.ini.tarvelin-abandon1", "left by a killed save");
    WriteBytes(".login.ini.tarvelin-inuse001", "a save in progress");
    WriteBytes(".login.ini.backup", "the user's own");
    const int inUse = ::open(".login.ini.tarvelin-inuse001", O_RDONLY);
    QCOMPARE(::flock(inUse, LOCK_EX), 0);

    SaveServerTable(SampleTable());
    ::close(inUse);
    QCOMPARE(folder.entries(),
        (QStringList { ".login.ini.backup", ".login.ini.tarvelin-inuse001", "login.ini" }));
}

void TestServerListFile::saveInAFolderNobodyMayWriteInRaisesCode5()
{
    const QByteArray old("kept\r\n");
    ReadOnlyFolder folder({ { "login.ini", old } });
    if (!folder.ready())
        QSKIP("this system allows no read-only mounts");
    QCOMPARE(SaveFailureCode(SampleTable()), 5);
    QCOMPARE(ReadBytes("login.ini"), old);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "login.ini" });
    ServerTable table;
    LoadServerTable(table);
    QCOMPARE(table.Entry(1).name, std::string("kept"));
}

QTEST_GUILESS_MAIN(TestServerListFile)
#include "tst_serverlistfile.moc"
