#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>

// A small file system mounted on a temporary folder, in a mount namespace of the test's own, so
// that nothing outside the test sees it. Where the system allows no mounts, Mounted() is false.
// The working folder the test had comes back at the end.
class ScratchFileSystem
{
public:
    ScratchFileSystem()
        : previous(QDir::currentPath())
    {
        static const bool ownNamespace = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        mounted = ownNamespace && ::mount("tmpfs", Path(), "tmpfs", 0, "size=1m") == 0;
    }
    ~ScratchFileSystem()
    {
        QDir::setCurrent(previous);
        if (mounted)
            ::umount2(Path(), MNT_DETACH);
    }

    bool Mounted() const { return mounted; }
    QByteArray Path() const { return QFile::encodeName(folder.path()); }
    QString FilePath(const QString &name) const { return folder.filePath(name); }
    // Makes it the working folder: the mounted file system, not the folder underneath it.
    bool Enter() const { return QDir::setCurrent(folder.path()); }

private:
    QTemporaryDir folder;
    QString previous;
    bool mounted = false;
};

// A working folder that nobody may write in, root included, holding the given files. Where the
// system allows no mounts, ready() is false.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QMap<QString, QByteArray> &files)
    {
        if (!fileSystem.Mounted())
            return;
        for (auto file = files.begin(); file != files.end(); ++file) {
            QFile out(fileSystem.FilePath(file.key()));
            if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size())
                return;
        }
        if (::mount("tmpfs", fileSystem.Path(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") != 0)
            return;
        readOnly = fileSystem.Enter();
    }

    bool ready() const { return readOnly; }

private:
    ScratchFileSystem fileSystem;
    bool readOnly = false;
};
