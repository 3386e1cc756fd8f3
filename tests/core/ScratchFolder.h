#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A fresh temporary folder made the working folder for one test, as the game client's folder is
// for the program. The previous working folder is restored afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
        : previous(QDir::currentPath())
    {
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    ~ScratchFolder() { QDir::setCurrent(previous); }

    QString path() const { return folder.path(); }

    // Every entry of the folder, hidden ones included, sorted.
    QStringList entries() const
    {
        return QDir(folder.path())
            .entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir folder;
    QString previous;
};

inline void WriteBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}
