#include "ClientLogin.h"
#include "Exception.h"
#include "ScratchFolder.h"

#include <QTest>
#include <sys/stat.h>

namespace {

int WriteFailureCode(const ServerEntry &entry)
{
    try {
        WriteClientLogin(entry);
    } catch (const EInOutError &failure) {
        return failure.ErrorCode;
    }
    return 0;
}

} // namespace

class TestClientLogin : public QObject
{
    Q_OBJECT

private slots:
    void writesSavedServer_data();
    void writesSavedServer();
    void writesQuickStart_data();
    void writesQuickStart();
    void replacesEveryOldLine();
    void readOnlyFileRaisesCode5AndKeepsIt();
    void replacesTheFileOfAnyCase();
    void notARegularFileRaisesCode5();
};

void TestClientLogin::writesSavedServer_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("initial texts")
        << QByteArray("Server 1") << QByteArray("IP 1") << QByteArray("Port 1")
        << QByteArray(";Nastaveni pro server:Server 1\r\nLoginServer=IP 1,Port 1\r\n");
    QTest::newRow("empty entry: 39 bytes")
        << QByteArray() << QByteArray() << QByteArray()
        << QByteArray(";Nastaveni pro server:\r\nLoginServer=,\r\n");
    QTest::newRow("blanks, letters and 8-bit bytes unchanged")
        << QByteArray("M\xEC\x9Ao & spol.") << QByteArray(" 10.0.0.1 ") << QByteArray("port")
        << QByteArray(
               ";Nastaveni pro server:M\xEC\x9Ao & spol.\r\nLoginServer= 10.0.0.1 ,port\r\n");
}

void TestClientLogin::writesSavedServer()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, port);
    QFETCH(QByteArray, file);
    ScratchFolder folder;
    WriteClientLogin(ServerEntry { name.toStdString(), address.toStdString(), port.toStdString() });
    QCOMPARE(ReadBytes("login.cfg"), file);
    QCOMPARE(folder.entries(), QStringList { "login.cfg" });
}

void TestClientLogin::writesQuickStart_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("initial texts")
        << QByteArray("127.0.0.1") << QByteArray("2593")
        << QByteArray(";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=127.0.0.1,2593\r\n");
    QTest::newRow("both empty") << QByteArray() << QByteArray()
                                << QByteArray(
                                       ";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=,\r\n");
}

void TestClientLogin::writesQuickStart()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, port);
    QFETCH(QByteArray, file);
    ScratchFolder folder;
    WriteClientLogin(address.toStdString(), port.toStdString());
    QCOMPARE(ReadBytes("login.cfg"), file);
}

void TestClientLogin::replacesEveryOldLine()
{
    ScratchFolder folder;
    WriteBytes(
        "login.cfg", "; client settings\r\nLoginServer=old,1\r\nAccount=me\r\nMusic=off\r\n");
    WriteClientLogin("1.2.3.4", "5");
    QCOMPARE(ReadBytes("login.cfg"),
        QByteArray(";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=1.2.3.4,5\r\n"));
}

void TestClientLogin::readOnlyFileRaisesCode5AndKeepsIt()
{
    ScratchFolder folder;
    WriteBytes("login.cfg", "LoginServer=old,1\r\n");
    QCOMPARE(::chmod("login.cfg", 0444), 0);
    QCOMPARE(WriteFailureCode(ServerEntry { "a", "b", "c" }), 5);
    QCOMPARE(ReadBytes("login.cfg"), QByteArray("LoginServer=old,1\r\n"));
    QCOMPARE(folder.entries(), QStringList { "login.cfg" });

    QCOMPARE(::chmod("login.cfg", 0644), 0);
    QCOMPARE(WriteFailureCode(ServerEntry { "a", "b", "c" }), 0);
    QCOMPARE(ReadBytes("login.cfg"), QByteArray(";Nastaveni pro server:a\r\nLoginServer=b,c\r\n"));
}

void TestClientLogin::replacesTheFileOfAnyCase()
{
    ScratchFolder folder;
    WriteBytes("Login.cfg", "from the installer\r\n");
    WriteClientLogin("h", "1");
    QCOMPARE(folder.entries(), QStringList { "Login.cfg" });
    QCOMPARE(ReadBytes("Login.cfg"),
        QByteArray(";Zad\xE1no quick startem z Tarvelin\r\nLoginServer=h,1\r\n"));
}

void TestClientLogin::notARegularFileRaisesCode5()
{
    ScratchFolder folder;
    QCOMPARE(::mkfifo("login.cfg", 0644), 0);
    QCOMPARE(WriteFailureCode(ServerEntry {}), 5);
    QVERIFY(QFileInfo("login.cfg").exists() && !QFileInfo("login.cfg").isFile());
}

QTEST_GUILESS_MAIN(TestClientLogin)
#include "tst_clientlogin.moc"
