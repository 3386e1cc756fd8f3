#include "Exception.h"
#include "IoError.h"
#include "PosixFileSteps.h"

#include <QTest>
#include <cerrno>
#include <set>

class TestIoError : public QObject
{
    Q_OBJECT

private slots:
    void messageOfEachCode_data();
    void messageOfEachCode();
    void hostErrorsMapToWindowsCodes_data();
    void hostErrorsMapToWindowsCodes();
    void unrelatedHostErrorsGetTheGenericMessage_data();
    void unrelatedHostErrorsGetTheGenericMessage();
    void checkIoRaisesThePendingCodeAndResetsIt();
};

void TestIoError::messageOfEachCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("2") << 2 << QByteArray("File not found");
    QTest::newRow("3") << 3 << QByteArray("Invalid filename");
    QTest::newRow("4") << 4 << QByteArray("Too many open files");
    QTest::newRow("5") << 5 << QByteArray("File access denied");
    QTest::newRow("100") << 100 << QByteArray("Read beyond end of file");
    QTest::newRow("101") << 101 << QByteArray("Disk full");
    QTest::newRow("106") << 106 << QByteArray("Invalid numeric input");
    QTest::newRow("32 sharing violation") << 32 << QByteArray("I/O error 32");
    QTest::newRow("112") << 112 << QByteArray("I/O error 112");
    QTest::newRow("1") << 1 << QByteArray("I/O error 1");
    QTest::newRow("negative") << -7 << QByteArray("I/O error -7");
}

void TestIoError::messageOfEachCode()
{
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QCOMPARE(QByteArray::fromStdString(IoErrorMessage(code)), message);
}

void TestIoError::hostErrorsMapToWindowsCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::newRow("missing file") << ENOENT << 2;
    QTest::newRow("name too long") << ENAMETOOLONG << 3;
    QTest::newRow("too many open files") << EMFILE << 4;
    QTest::newRow("too many open files in the system") << ENFILE << 4;
    QTest::newRow("refused access") << EACCES << 5;
    QTest::newRow("operation not permitted") << EPERM << 5;
    QTest::newRow("read-only file system") << EROFS << 5;
    QTest::newRow("directory") << EISDIR << 5;
    QTest::newRow("disk full") << ENOSPC << 101;
    QTest::newRow("quota") << EDQUOT << 101;
}

void TestIoError::hostErrorsMapToWindowsCodes()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QCOMPARE(IoCodeFromErrno(error), code);
}

void TestIoError::unrelatedHostErrorsGetTheGenericMessage_data()
{
    QTest::addColumn<int>("error");
    // EIO is errno 5 on Linux: it must not read as "File access denied".
    QTest::newRow("EIO") << EIO;
    QTest::newRow("EINVAL") << EINVAL;
    QTest::newRow("ELOOP") << ELOOP;
    QTest::newRow("EXDEV") << EXDEV;
    QTest::newRow("ENOMEM") << ENOMEM;
}

void TestIoError::unrelatedHostErrorsGetTheGenericMessage()
{
    QFETCH(int, error);
    const int code = IoCodeFromErrno(error);
    QVERIFY(code != 0);
    const std::set<int> tableCodes = { 2, 3, 4, 5, 32, 100, 101, 106 };
    QVERIFY2(!tableCodes.contains(code), qPrintable(QString::number(code)));
    QCOMPARE(
        QByteArray::fromStdString(IoErrorMessage(code)), "I/O error " + QByteArray::number(code));
}

void TestIoError::checkIoRaisesThePendingCodeAndResetsIt()
{
    CheckIo(); // nothing pending: returns

    SetIoFailure(32);
    try {
        CheckIo();
        QFAIL("CheckIo returned with a failure pending");
    } catch (const EInOutError &failure) {
        QCOMPARE(failure.ErrorCode, 32);
        QCOMPARE(failure.Message, std::string("I/O error 32"));
        QCOMPARE(std::string(failure.what()), std::string("I/O error 32"));
    }
    QCOMPARE(PendingIoCode(), 0);
    CheckIo(); // the next step starts clean
}

QTEST_GUILESS_MAIN(TestIoError)
#include "tst_ioerror.moc"
