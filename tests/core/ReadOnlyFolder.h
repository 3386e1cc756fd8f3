#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

// A working folder that nobody may write in, root included: a small file system mounted
// read-only, holding the given files. Mounts happen in a mount namespace of the test's own, so
// nothing outside the test sees them. Where the system allows no mounts, ready() is false.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QMap<QString, QByteArray> &files)
        : previous(QDir::currentPath())
    {
        static const bool ownNamespace = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray path = QFile::encodeName(folder.path());
        if (!ownNamespace || ::mount("tmpfs", path, "tmpfs", 0, "size=1m") != 0)
            return;
        mounted = true;
        for (auto file = files.begin(); file != files.end(); ++file) {
            QFile out(folder.filePath(file.key()));
            if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size())
                return;
        }
        if (::mount("tmpfs", path, "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") != 0)
            return;
        // Enter the mounted file system, not the folder underneath it.
        readOnly = QDir::setCurrent(folder.path());
    }
    ~ReadOnlyFolder()
    {
        QDir::setCurrent(previous);
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()), MNT_DETACH);
    }

    bool ready() const { return readOnly; }

private:
    QTemporaryDir folder;
    QString previous;
    bool mounted = false;
    bool readOnly = false;
};
