// The real program, started as a process in a scratch folder: how it ends and what it leaves.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The union of the named signal masks in /proc/PID/status.
quint64 SignalMask(qint64 pid, std::initializer_list<const char *> fields)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    quint64 mask = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        for (const char *field : fields) {
            if (line.startsWith(field))
                mask |= line.mid(qstrlen(field)).trimmed().toULongLong(nullptr, 16);
        }
    }
    return mask;
}

// Whether the process has a handler of its own for the signal.
bool Catches(qint64 pid, int signal)
{
    return SignalMask(pid, { "SigCgt:" }) & (1ULL << (signal - 1));
}

// Whether the signal waits for the process to take it.
bool Pending(qint64 pid, int signal)
{
    return SignalMask(pid, { "SigPnd:", "ShdPnd:" }) & (1ULL << (signal - 1));
}

void WriteServerList(const QString &name)
{
    QFile list(name);
    if (list.open(QIODevice::WriteOnly))
        list.write("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n");
}

// Sends `count` signals one at a time, each once the last has been taken, so that none merges
// with another. False when one stays pending: the program no longer takes them.
bool SendOneByOne(qint64 pid, int signal, int count)
{
    for (int sent = 0; sent < count; ++sent) {
        ::kill(pid_t(pid), signal);
        QDeadlineTimer deadline(2000);
        while (Pending(pid, signal)) {
            if (deadline.hasExpired())
                return false;
        }
    }
    return true;
}

// A FIFO as the offscreen platform's configuration file: the program reads it while its
// QApplication is being made, and waits there, far from its event loop, until Release().
class StartUpGate
{
public:
    explicit StartUpGate(const QString &path)
        : path(path)
    {
        // Held open for writing here, so that the program's open never waits, only its read.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    }
    ~StartUpGate() { Release(); }
    bool IsReady() const { return fd >= 0; }
    QString Platform() const { return "offscreen:configfile=" + path; }

    // Whether the process has the FIFO open: it is inside the making of its QApplication.
    bool HeldIn(qint64 pid) const
    {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::System)) {
            if (descriptor.symLinkTarget() == QFileInfo(path).canonicalFilePath())
                return true;
        }
        return false;
    }

    void Release()
    {
        if (fd < 0)
            return;
        const QByteArray screen = R"({"screens": [{"name": "held", "width": 800, "height": 800}]})";
        [[maybe_unused]] const ssize_t written = ::write(fd, screen.constData(), screen.size());
        ::close(fd);
        fd = -1;
    }

private:
    QString path;
    int fd = -1;
};

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void exitSignalsEndNormally_data();
    void exitSignalsEndNormally();
    void exitSignalsWhileStartingEndNormally_data();
    void exitSignalsWhileStartingEndNormally();
    void noDisplayGivesOneLineAndCode1_data();
    void noDisplayGivesOneLineAndCode1();

private:
    static QProcessEnvironment Environment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QDir::tempPath());
        return environment;
    }
};

void TestEndToEnd::exitSignalsEndNormally_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("withServerList");
    QTest::newRow("SIGTERM") << SIGTERM << true;
    QTest::newRow("SIGHUP") << SIGHUP << true;
    QTest::newRow("SIGTERM while the error box is open") << SIGTERM << false;
}

void TestEndToEnd::exitSignalsEndNormally()
{
    QFETCH(int, signal);
    QFETCH(bool, withServerList);
    QTemporaryDir folder;
    if (withServerList)
        WriteServerList(folder.filePath("login.ini"));
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessEnvironment(Environment());
    program.start(TARVELIN_BINARY, {});
    QVERIFY(program.waitForStarted());
    // However slow the start, the signal is sent once the program handles it, and a moment later,
    // when its window (and in the last row the error box) is up.
    QTRY_VERIFY_WITH_TIMEOUT(Catches(program.processId(), signal), 10000);
    QTest::qWait(500);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFile::exists(folder.filePath("login.cfg")));
}

void TestEndToEnd::exitSignalsWhileStartingEndNormally_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one SIGTERM") << 1;
    // Far more notices than the signal handler's socket can hold.
    QTest::newRow("a flood of 2000 SIGTERMs") << 2000;
}

void TestEndToEnd::exitSignalsWhileStartingEndNormally()
{
    QFETCH(int, count);
    QTemporaryDir folder;
    WriteServerList(folder.filePath("login.ini"));
    StartUpGate gate(folder.filePath("screens.json"));
    QVERIFY(gate.IsReady());
    QProcessEnvironment environment = Environment();
    environment.insert("QT_QPA_PLATFORM", gate.Platform());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessEnvironment(environment);
    program.start(TARVELIN_BINARY, {});
    QVERIFY(program.waitForStarted());

    QTRY_VERIFY_WITH_TIMEOUT(gate.HeldIn(program.processId()), 10000);
    QVERIFY2(Catches(program.processId(), SIGTERM),
        "SIGTERM has no handler while the application object is made");
    QVERIFY2(SendOneByOne(program.processId(), SIGTERM, count),
        "the program stopped taking exit signals");
    gate.Release();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QVERIFY(!QFile::exists(folder.filePath("login.cfg")));
}

void TestEndToEnd::noDisplayGivesOneLineAndCode1_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("no DISPLAY") << QString();
    QTest::newRow("DISPLAY without a server") << ":4099";
}

void TestEndToEnd::noDisplayGivesOneLineAndCode1()
{
    QFETCH(QString, display);
    QTemporaryDir folder;
    QProcessEnvironment environment = Environment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.setProcessEnvironment(environment);
    program.start(TARVELIN_BINARY, {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no core dump
    QCOMPARE(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(
        error.contains("cannot open a display") && error.contains("xvfb-run"), error.constData());
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
