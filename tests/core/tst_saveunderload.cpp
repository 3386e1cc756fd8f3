#include "Failures.h"
#include "SampleTables.h"
#include "ScratchFolder.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>
#include <sys/file.h>

namespace {

QString SaveLoop()
{
    return QCoreApplication::applicationDirPath() + "/save_loop";
}

// Who wrote the table login.ini holds now, when it is one whole generated table.
std::optional<std::pair<int, int>> LoadedTableOrigin()
{
    ServerTable table;
    LoadServerTable(table);
    return GeneratedBy(table);
}

QStringList TemporaryFiles(const ScratchFolder &folder)
{
    QStringList temporaries;
    for (const std::string &name : folder.entries()) {
        if (name.starts_with(".login.ini.tarvelin-"))
            temporaries += QString::fromStdString(name);
    }
    return temporaries;
}

} // namespace

class TestSaveUnderLoad : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveAWholeTable();
    void concurrentSavesNeverMix();
};

void TestSaveUnderLoad::killedSavesLeaveAWholeTable()
{
    ScratchFolder folder;
    WriteBytes("notes.txt", "the user's own file");
    WriteBytes(".login.ini.backup", "the user's own copy");
    SaveServerTable(GeneratedTable(0, 0));
    // The fixed seed repeats the same delays from run to run; where a kill lands within a save
    // still depends on the machine.
    QRandomGenerator random(4242);
    const int kills = 300;
    int killedMidSave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(SaveLoop(), { QString::number(kill + 1), "0" });
        // Waiting for output and not just for the start keeps the kill from coming before the
        // program has run.
        QVERIFY(saver.waitForReadyRead());
        QThread::usleep(random.bounded(0, 5000));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        QVERIFY(LoadedTableOrigin());
        const QStringList temporaries = TemporaryFiles(folder);
        // More than one would mean that leftovers of earlier rounds pile up.
        QVERIFY2(temporaries.size() <= 1, qPrintable(temporaries.join(' ')));
        killedMidSave += temporaries.size();
    }
    qInfo("%d of %d kills struck a save before its rename", killedMidSave, kills);
    // If no kill had left a temporary file, the loop would have shown nothing about interrupted
    // saves.
    QVERIFY(killedMidSave > 0);
    SaveServerTable(GeneratedTable(0, 1));
    QCOMPARE(LoadedTableOrigin(), std::make_pair(0, 1));
    QVERIFY(folder.entries()
        == (std::vector<std::string> { ".login.ini.backup", "login.ini", "notes.txt" }));
    QCOMPARE(ReadBytes("notes.txt"), std::string("the user's own file"));
}

void TestSaveUnderLoad::concurrentSavesNeverMix()
{
    ScratchFolder folder;
    SaveServerTable(GeneratedTable(0, 0));
    const int writers = 4, saves = 150;
    std::vector<std::unique_ptr<QProcess>> savers;
    for (int writer = 1; writer <= writers; ++writer) {
        savers.push_back(std::make_unique<QProcess>());
        savers.back()->start(SaveLoop(), { QString::number(writer), QString::number(saves) });
        QVERIFY(savers.back()->waitForStarted());
    }
    int loads = 0;
    while (std::ranges::any_of(
        savers, [](const auto &saver) { return saver->state() != QProcess::NotRunning; })) {
        QVERIFY(LoadedTableOrigin());
        ++loads;
        // No event loop runs here, so state() changes only inside a wait call; a zero timeout
        // polls without blocking, and without it the loop would not end.
        for (auto &saver : savers)
            saver->waitForFinished(0);
    }
    for (auto &saver : savers) {
        QCOMPARE(saver->exitStatus(), QProcess::NormalExit);
        QVERIFY2(saver->exitCode() == 0, saver->readAllStandardError().constData());
    }
    const auto origin = LoadedTableOrigin();
    QVERIFY(origin);
    const auto [writer, generation] = *origin;
    // The last save of all is also the last of its writer, so the generation is 150 whichever
    // writer came last.
    QCOMPARE(generation, saves);
    QVERIFY(writer >= 1 && writer <= writers);
    QVERIFY(folder.entries() == std::vector<std::string> { "login.ini" });
    qInfo("%d loads during %d concurrent saves", loads, writers * saves);
}

QTEST_GUILESS_MAIN(TestSaveUnderLoad)
#include "tst_saveunderload.moc"
