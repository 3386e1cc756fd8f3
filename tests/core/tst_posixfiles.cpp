#include "ClientLogin.h"
#include "ErrnoCodes.h"
#include "FailureCode.h"
#include "FaultInjection.h"
#include "ReadOnlyFolder.h"
#include "SampleTables.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The file layer's rules for what only POSIX systems have: file modes, FIFOs, sockets, device
// links, symbolic links and read-only mounts.

using Names = std::vector<std::string>;

class TestPosixFiles : public QObject
{
    Q_OBJECT

private slots:
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void clientLoginOverAFifoRaisesCode5();
    void saveKeepsTheFileMode();
    void newFileHasTheOldOnesModeAndOwnerWhenFlushed_data();
    void newFileHasTheOldOnesModeAndOwnerWhenFlushed();
    void saveThroughSymbolicLinkReplacesItsTarget();
    void saveInAFolderNobodyMayWriteInRaisesCode5();
};

void TestPosixFiles::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("socket") << "socket";
    // A reader that went on to the end of the file would never finish here, because /dev/zero has
    // no end.
    QTest::newRow("symbolic link to /dev/zero") << "device";
}

void TestPosixFiles::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    ScratchFolder folder;
    int socketFd = -1;
    // Nothing opens the other end of the FIFO, so a plain blocking open would hang the test
    // instead of giving code 5.
    if (kind == "fifo") {
        QCOMPARE(::mkfifo("login.ini", 0644), 0);
    } else if (kind == "socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "login.ini");
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    } else {
        QCOMPARE(::symlink("/dev/zero", "login.ini"), 0);
    }

    // The table starts with known content, so the comparison after the load shows that a refused
    // file leaves it alone.
    ServerTable table = SampleTable();
    QCOMPARE(FailureCode([&] { LoadServerTable(table); }), 5);
    QVERIFY(table == SampleTable());
    QCOMPARE(FailureCode([] { SaveServerTable(SampleTable()); }), 5);
    QVERIFY(folder.entries() == Names { "login.ini" });
    if (socketFd >= 0)
        ::close(socketFd);
}

void TestPosixFiles::clientLoginOverAFifoRaisesCode5()
{
    ScratchFolder folder;
    QCOMPARE(::mkfifo("login.cfg", 0644), 0);
    QCOMPARE(FailureCode([] { WriteClientLogin(ServerEntry {}); }), 5);
    QVERIFY(std::filesystem::is_fifo("login.cfg"));
}

void TestPosixFiles::saveKeepsTheFileMode()
{
    ScratchFolder folder;
    WriteBytes("Login.INI", "old\r\n");
    QCOMPARE(::chmod("Login.INI", 0640), 0);
    // The save has to reuse Login.INI, whose case differs from the login.ini of the other tests: a
    // second file beside it would make the entries differ.
    SaveServerTable(SampleTable());
    QVERIFY(folder.entries() == Names { "Login.INI" });
    struct stat st;
    QCOMPARE(::stat("Login.INI", &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
}

void TestPosixFiles::newFileHasTheOldOnesModeAndOwnerWhenFlushed_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("owner");
    QTest::newRow("readable by the group") << 0640u << uint(::geteuid());
    QTest::newRow("setuid and setgid") << 06750u << uint(::geteuid());
    QTest::newRow("another user's") << 0664u << 12345u;
}

void TestPosixFiles::newFileHasTheOldOnesModeAndOwnerWhenFlushed()
{
    // The flush puts the metadata on the disk together with the content only when it is there
    // already: a crash after the rename must not leave the file with the saver's mode or owner.
    QFETCH(uint, mode);
    QFETCH(uint, owner);
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    // The owner goes first because Linux clears the setuid and setgid bits of an executable file
    // on chown; in the other order 06750 would become 0750.
    QCOMPARE(::chown("login.ini", owner, owner), 0);
    QCOMPARE(::chmod("login.ini", mode), 0);
    struct stat flushed = {};
    // The callback runs at the failing flush, while the temporary file still exists, and takes
    // that file's status. If no such file were found, flushed would stay zero and the mode
    // comparison would fail.
    FaultInjection::OnFailure([&] {
        for (const std::string &entry : folder.entries()) {
            if (entry.starts_with(".login.ini.tarvelin-"))
                ::stat(entry.c_str(), &flushed);
        }
    });
    FaultInjection::Arm(FaultInjection::Step::Flush, EIO);
    const int code = FailureCode([] { SaveServerTable(SampleTable()); });
    // Disarmed before the comparisons, because a failing QCOMPARE returns from the function at
    // once and would leave the fault armed for later tests.
    FaultInjection::Disarm();
    QCOMPARE(code, IoCodeFromErrno(EIO));
    QCOMPARE(flushed.st_mode & 07777, mode_t(mode));
    QCOMPARE(flushed.st_uid, uid_t(owner));
    QCOMPARE(flushed.st_gid, gid_t(owner));
    QCOMPARE(ReadBytes("login.ini"), std::string("old\r\n"));
    QVERIFY(folder.entries() == Names { "login.ini" });
}

void TestPosixFiles::saveThroughSymbolicLinkReplacesItsTarget()
{
    ScratchFolder folder;
    std::filesystem::create_directory("shared");
    WriteBytes("shared/servers.ini", "old\r\n");
    std::filesystem::create_symlink("shared/servers.ini", "login.ini");
    SaveServerTable(SampleTable());

    QVERIFY(std::filesystem::read_symlink("login.ini") == "shared/servers.ini");
    ServerTable loaded;
    LoadServerTable(loaded);
    QVERIFY(loaded == SampleTable());
    Names shared;
    for (const auto &entry : std::filesystem::directory_iterator("shared"))
        shared.push_back(entry.path().filename().string());
    QVERIFY(shared == Names { "servers.ini" });
}

void TestPosixFiles::saveInAFolderNobodyMayWriteInRaisesCode5()
{
    const QByteArray old("kept\r\n");
    ReadOnlyFolder folder({ { "login.ini", old } });
    if (!folder.ready())
        QSKIP("this system allows no read-only mounts");
    QCOMPARE(FailureCode([] { SaveServerTable(SampleTable()); }), 5);
    QCOMPARE(QByteArray::fromStdString(ReadBytes("login.ini")), old);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "login.ini" });
    ServerTable table;
    LoadServerTable(table);
    // The file's single line is the name of entry 1, so this shows that the folder still allows
    // reading.
    QCOMPARE(table.Entry(1).name, std::string("kept"));
}

QTEST_GUILESS_MAIN(TestPosixFiles)
#include "tst_posixfiles.moc"
