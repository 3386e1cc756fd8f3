#include "ClientLogin.h"
#include "Exception.h"
#include "FaultInjection.h"
#include "IoError.h"
#include "PosixFileSteps.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <QTest>
#include <cerrno>
#include <functional>

using FaultInjection::Step;
Q_DECLARE_METATYPE(FaultInjection::Step)

namespace {

ServerTable TableNamed(const std::string &prefix)
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        table.Line(line) = prefix + std::to_string(line);
    return table;
}

// Runs operation with step armed to fail and returns the failure it raised.
EInOutError FailureOf(const std::function<void()> &operation, Step step, int error, int occurrence)
{
    FaultInjection::Arm(step, error, occurrence);
    try {
        operation();
    } catch (const EInOutError &failure) {
        FaultInjection::Disarm();
        return failure;
    }
    FaultInjection::Disarm();
    return EInOutError("no failure", 0);
}

} // namespace

class TestFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedLoadLeavesTheTableUntouched_data();
    void failedLoadLeavesTheTableUntouched();
    void failedReplacementKeepsTheOldFile_data();
    void failedReplacementKeepsTheOldFile();
    void runningOutOfMemoryLosesNothing_data();
    void runningOutOfMemoryLosesNothing();
};

void TestFileFaults::failedLoadLeavesTheTableUntouched_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::newRow("open") << Step::Open << 1 << EMFILE << 4;
    QTest::newRow("first read") << Step::Read << 1 << EIO << IoCodeFromErrno(EIO);
    QTest::newRow("a later read") << Step::Read << 3 << EACCES << 5;
    QTest::newRow("close") << Step::Close << 1 << EIO << IoCodeFromErrno(EIO);
}

void TestFileFaults::failedLoadLeavesTheTableUntouched()
{
    QFETCH(Step, step);
    QFETCH(int, occurrence);
    QFETCH(int, error);
    QFETCH(int, code);
    ScratchFolder folder;
    // A first line longer than the first reads, so that a later read happens mid-table.
    ServerTable onDisk = TableNamed("new ");
    onDisk.Entry(1).name = std::string(100000, 'n');
    SaveServerTable(onDisk);

    const ServerTable before = TableNamed("old ");
    ServerTable table = before;
    const EInOutError failure = FailureOf([&] { LoadServerTable(table); }, step, error, occurrence);
    QCOMPARE(failure.ErrorCode, code);
    QCOMPARE(failure.Message, IoErrorMessage(code));
    QCOMPARE(PendingIoCode(), 0);
    QVERIFY(table == before);

    // The failed load released the file: the next one reads it.
    LoadServerTable(table);
    QVERIFY(table == onDisk);
}

void TestFileFaults::failedReplacementKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    const struct
    {
        const char *name;
        Step step;
        int error;
        int code;
    } steps[] = {
        { "open", Step::Open, EMFILE, 4 },
        { "write", Step::Write, ENOSPC, 101 },
        { "fsync", Step::Fsync, EIO, IoCodeFromErrno(EIO) },
        { "close", Step::Close, EDQUOT, 101 },
        { "rename", Step::Rename, EXDEV, IoCodeFromErrno(EXDEV) },
    };
    for (const QString file : { "login.ini", "login.cfg" }) {
        for (const auto &s : steps)
            QTest::addRow("%s at %s", qPrintable(file), s.name)
                << file << s.step << s.error << s.code;
    }
}

void TestFileFaults::failedReplacementKeepsTheOldFile()
{
    QFETCH(QString, file);
    QFETCH(Step, step);
    QFETCH(int, error);
    QFETCH(int, code);
    ScratchFolder folder;
    const QByteArray old("the old content\r\nstays\r\n");
    WriteBytes(file, old);
    const std::function<void()> replace = file == "login.ini"
        ? std::function<void()>([] { SaveServerTable(TableNamed("new ")); })
        : std::function<void()>([] {
              WriteClientLogin(ServerEntry { "n", "a", "p" });
          });

    const EInOutError failure = FailureOf(replace, step, error, 1);
    QCOMPARE(failure.ErrorCode, code);
    QCOMPARE(failure.Message, IoErrorMessage(code));
    QCOMPARE(PendingIoCode(), 0);
    QCOMPARE(ReadBytes(file), old);
    QCOMPARE(folder.entries(), QStringList { file });

    replace();
    QVERIFY(ReadBytes(file) != old);
    QCOMPARE(folder.entries(), QStringList { file });
}

void TestFileFaults::runningOutOfMemoryLosesNothing_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("load at a read") << Step::Read;
    QTest::newRow("save at the write") << Step::Write;
    QTest::newRow("save at the rename") << Step::Rename;
}

void TestFileFaults::runningOutOfMemoryLosesNothing()
{
    QFETCH(Step, step);
    ScratchFolder folder;
    const ServerTable onDisk = TableNamed("disk ");
    SaveServerTable(onDisk);
    const QByteArray bytes = ReadBytes("login.ini");
    const ServerTable before = TableNamed("memory ");

    ServerTable table = before;
    FaultInjection::ArmOutOfMemory(step);
    QVERIFY_THROWS_EXCEPTION(
        std::bad_alloc, step == Step::Read ? LoadServerTable(table) : SaveServerTable(table));
    FaultInjection::Disarm();
    QVERIFY(table == before);
    QCOMPARE(ReadBytes("login.ini"), bytes);
    QCOMPARE(folder.entries(), QStringList { "login.ini" });
    QCOMPARE(PendingIoCode(), 0);
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
