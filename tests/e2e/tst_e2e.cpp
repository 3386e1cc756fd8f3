// The real program, started as a process in a scratch folder: how it ends and what it leaves.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Whether the process has a handler of its own for signal (the SigCgt mask of /proc).
bool Catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (signal - 1));
    }
    return false;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void exitSignalsEndNormally_data();
    void exitSignalsEndNormally();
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
    if (withServerList) {
        QFile list(folder.filePath("login.ini"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n");
    }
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
