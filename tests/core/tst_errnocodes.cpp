#include "ErrnoCodes.h"
#include "Failures.h"

#include <QTest>
#include <cerrno>
#include <set>

class TestErrnoCodes : public QObject
{
    Q_OBJECT

private slots:
    void hostErrorsMapToWindowsCodes_data();
    void hostErrorsMapToWindowsCodes();
    void unrelatedHostErrorsGetTheGenericMessage_data();
    void unrelatedHostErrorsGetTheGenericMessage();
};

void TestErrnoCodes::hostErrorsMapToWindowsCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    // On Linux ENOENT is itself 2, so this row would pass without any mapping; rows such as
    // ENAMETOOLONG, 36 there and expected as 3, are what prove the translation.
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

void TestErrnoCodes::hostErrorsMapToWindowsCodes()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QCOMPARE(IoCodeFromErrno(error), code);
}

void TestErrnoCodes::unrelatedHostErrorsGetTheGenericMessage_data()
{
    QTest::addColumn<int>("error");
    // EIO is errno 5 on Linux: it must not read as "File access denied".
    QTest::newRow("EIO") << EIO;
    QTest::newRow("EINVAL") << EINVAL;
    QTest::newRow("ELOOP") << ELOOP;
    QTest::newRow("EXDEV") << EXDEV;
    QTest::newRow("ENOMEM") << ENOMEM;
}

void TestErrnoCodes::unrelatedHostErrorsGetTheGenericMessage()
{
    QFETCH(int, error);
    const int code = IoCodeFromErrno(error);
    QVERIFY(code != 0);
    const std::set<int> tableCodes = { 2, 3, 4, 5, 32, 100, 101, 106 };
    QVERIFY2(!tableCodes.contains(code), qPrintable(QString::number(code)));
    QCOMPARE(
        QByteArray::fromStdString(IoErrorMessage(code)), "I/O error " + QByteArray::number(code));
}

QTEST_GUILESS_MAIN(TestErrnoCodes)
#include "tst_errnocodes.moc"
