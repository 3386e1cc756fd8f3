#include "ClientLogin.h"
#include "Failures.h"
#include "ReadOnlyFolder.h"
#include "ScratchFolder.h"
#include "ServerTable.h"

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// What a save must not do when the folder, the file or the links around it belong to someone
// else. The tests run as root, so they set owners explicitly and make folders refuse new files
// with mounts rather than modes, which root ignores.

namespace {

// Plain numbers are enough for chown and setfacl, so no account with this id has to exist.
constexpr uid_t OtherUser = 12345;
constexpr gid_t OtherGroup = 12345;

enum class Operation { Load, Save, WriteLogin };

const ServerEntry LoginEntry { "n", "a", "p" };
// What WriteClientLogin makes of LoginEntry: the name n goes into the first line, a and p into the
// second, 42 bytes in all.
const QByteArray LoginContent(";Nastaveni pro server:n\r\nLoginServer=a,p\r\n");

ServerTable SavedTable()
{
    ServerTable table;
    for (int line = 1; line <= ServerTable::LineCount; ++line)
        table.Line(line) = "saved " + std::to_string(line);
    return table;
}

QString FileOf(Operation operation)
{
    return operation == Operation::WriteLogin ? "login.cfg" : "login.ini";
}

// The code the operation failed with, 0 when it succeeded; a load fills loaded.
int FailureCode(Operation operation, ServerTable &loaded)
{
    try {
        switch (operation) {
        case Operation::Load:
            LoadServerTable(loaded);
            break;
        case Operation::Save:
            SaveServerTable(SavedTable());
            break;
        case Operation::WriteLogin:
            WriteClientLogin(LoginEntry);
            break;
        }
    } catch (const EInOutError &failure) {
        return failure.ErrorCode;
    }
    return 0;
}

int WriteLoginFailureCode()
{
    ServerTable unused;
    return FailureCode(Operation::WriteLogin, unused);
}

struct Link
{
    QByteArray path;
    QByteArray target;
    bool foreign; // owned by another user
};
using Links = QList<Link>;

QByteArray LinkTarget(const QByteArray &link)
{
    QByteArray target(4096, '\0');
    // readlink adds no terminator, so its return value sets the length. A path that is not a link
    // gives an empty result, which matches no target here; a link replaced by a regular file is
    // noticed that way.
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    return length < 0 ? QByteArray() : target.left(length);
}

// Every extended attribute of the file, its ACL included, by name.
QMap<QByteArray, QByteArray> AttributesOf(const QByteArray &path)
{
    QByteArray names(65536, '\0');
    const ssize_t length = ::llistxattr(path.constData(), names.data(), size_t(names.size()));
    QMap<QByteArray, QByteArray> attributes;
    // The list is a run of names that each end in a zero byte: user.a and user.b split into those
    // two and an empty piece, which is skipped. A failed call returns -1, taken as length 0, and
    // gives an empty map.
    for (const QByteArray &name : names.left(qMax<ssize_t>(length, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t size
            = ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        attributes.insert(name, size < 0 ? "<unreadable>" : value.left(size));
    }
    return attributes;
}

struct stat StatusOf(const char *path)
{
    struct stat st = {};
    ::lstat(path, &st);
    return st;
}

// A working folder in which nobody may make a file, root included, holding one file that may
// still be written (content null: none): a small file system mounted read-only, with the file
// mounted over itself writable. When full, the file system has no space left. Where the system
// allows no mounts, ready() is false.
class FolderRefusingNewFiles
{
public:
    // The order matters: the file is written and bound over itself, and the space filled, while
    // the mount still takes writes; only then is the mount made read-only. Each early return
    // leaves ready_ false. A null content makes no file, while QByteArray("") is not null and
    // makes an empty one.
    FolderRefusingNewFiles(const QString &name, const QByteArray &content, bool full)
    {
        if (!fileSystem.Mounted())
            return;
        if (!content.isNull()) {
            filePath = QFile::encodeName(fileSystem.FilePath(name));
            if (!Write(filePath, content)
                || ::mount(filePath, filePath, nullptr, MS_BIND, nullptr) != 0) {
                // Cleared so that the destructor does not unmount a file that was never mounted.
                filePath.clear();
                return;
            }
        }
        if (full)
            Fill(QFile::encodeName(fileSystem.FilePath("filler")));
        // Read-only for this mount alone: the file's own mount stays writable.
        if (::mount(nullptr, fileSystem.Path(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
            != 0)
            return;
        ready_ = fileSystem.Enter();
    }
    // The body runs before the members are destroyed, so the file's mount is detached while
    // fileSystem still exists. This also covers a constructor that gave up after the bind mount.
    ~FolderRefusingNewFiles()
    {
        if (!filePath.isEmpty())
            ::umount2(filePath, MNT_DETACH);
    }

    bool ready() const { return ready_; }

private:
    static bool Write(const QByteArray &path, const QByteArray &content)
    {
        QFile file(QFile::decodeName(path));
        // The file is closed on return, so no descriptor open for writing hinders the read-only
        // remount.
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    static void Fill(const QByteArray &path)
    {
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        // Unbuffered, each write goes to the file system at once; the first short or failed one
        // ends the loop, which therefore needs a file system of limited size.
        while (file.write(block) == block.size()) { }
    }

    ScratchFileSystem fileSystem;
    QByteArray filePath;
    bool ready_ = false;
};

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Links)

class TestReplaceSafety : public QObject
{
    Q_OBJECT

private slots:
    void linksAreFollowedOnlyWhenTrusted_data();
    void linksAreFollowedOnlyWhenTrusted();
    void saveKeepsTheWholeModeAndTheOwner_data();
    void saveKeepsTheWholeModeAndTheOwner();
    void saveKeepsTheAclAndTheAttributes_data();
    void saveKeepsTheAclAndTheAttributes();
    void folderRefusingNewFilesGetsTheFileWrittenInPlace_data();
    void folderRefusingNewFilesGetsTheFileWrittenInPlace();
    void fullDiskKeepsTheFileWrittenInPlace();
    void cleanUpRemovesOnlyTemporariesASaveLeft_data();
    void cleanUpRemovesOnlyTemporariesASaveLeft();
};

void TestReplaceSafety::linksAreFollowedOnlyWhenTrusted_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Links>("links");
    QTest::addColumn<int>("code");
    // The three shapes all end at victim/real. direct is one link; chain passes through hop, and
    // only its second link may be foreign; throughFolder has a link among the path's folders, with
    // login.ini leading to outside/real and outside to victim.
    const auto direct = [](const QByteArray &name, bool foreign) {
        return Links { { name, "victim/real", foreign } };
    };
    const auto chain = [](const QByteArray &name, bool foreign) {
        return Links { { name, "hop", false }, { "hop", "victim/real", foreign } };
    };
    const auto throughFolder = [](const QByteArray &name, bool foreign) {
        return Links { { name, "outside/real", false }, { "outside", "victim", foreign } };
    };
    QTest::newRow("write through a foreign link")
        << Operation::WriteLogin << direct("login.cfg", true) << 5;
    QTest::newRow("save through a foreign link")
        << Operation::Save << direct("login.ini", true) << 5;
    QTest::newRow("load through a foreign link")
        << Operation::Load << direct("login.ini", true) << 5;
    QTest::newRow("save through an own link to a foreign one")
        << Operation::Save << chain("login.ini", true) << 5;
    QTest::newRow("write through a foreign link to a folder")
        << Operation::WriteLogin << throughFolder("login.cfg", true) << 5;
    QTest::newRow("load through a foreign link to a folder")
        << Operation::Load << throughFolder("login.ini", true) << 5;
    QTest::newRow("write through own links")
        << Operation::WriteLogin << chain("login.cfg", false) << 0;
    QTest::newRow("save through an own link to a folder")
        << Operation::Save << throughFolder("login.ini", false) << 0;
    QTest::newRow("load through own links") << Operation::Load << chain("login.ini", false) << 0;
}

void TestReplaceSafety::linksAreFollowedOnlyWhenTrusted()
{
    QFETCH(Operation, operation);
    QFETCH(Links, links);
    QFETCH(int, code);
    ScratchFolder folder;
    const std::string victim("victim 1\r\nvictim 2\r\n");
    QVERIFY(QDir().mkdir("victim"));
    WriteBytes("victim/real", victim);
    for (const Link &link : links) {
        // symlink does not look at its target, so login.ini may point to hop before hop exists.
        QCOMPARE(::symlink(link.target.constData(), link.path.constData()), 0);
        // lchown changes the link itself; chown would follow it and change the owner of
        // victim/real.
        if (link.foreign)
            QCOMPARE(::lchown(link.path.constData(), OtherUser, OtherGroup), 0);
    }
    const std::vector<std::string> entries = folder.entries();

    ServerTable loaded;
    QCOMPARE(FailureCode(operation, loaded), code);
    // No temporary file may remain, neither beside the links nor beside the real file, and the
    // links must still be links.
    QCOMPARE(folder.entries(), entries);
    QCOMPARE(QDir("victim").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "real" });
    for (const Link &link : links)
        QCOMPARE(LinkTarget(link.path), link.target);
    if (code != 0 || operation == Operation::Load)
        QCOMPARE(ReadBytes("victim/real"), victim);
    if (operation == Operation::Load)
        QCOMPARE(loaded.Entry(1).name, std::string(code == 0 ? "victim 1" : ""));
    else if (code == 0)
        QCOMPARE(ReadBytes(FileOf(operation).toStdString()), ReadBytes("victim/real"));
}

void TestReplaceSafety::saveKeepsTheWholeModeAndTheOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    // Every mode here has a special bit: 04000 setuid, 02000 setgid or 01000 sticky. Linux clears
    // the first two on an executable file when its owner changes, so a new file given its mode
    // before its owner would end up with 0755 instead of 06755.
    QTest::newRow("setuid and setgid, another owner") << 06755 << int(OtherUser) << int(OtherGroup);
    QTest::newRow("setuid, another owner") << 04711 << int(OtherUser) << 0;
    QTest::newRow("setgid, another group") << 02770 << 0 << int(OtherGroup);
    QTest::newRow("sticky, another owner") << 01640 << int(OtherUser) << int(OtherGroup);
    QTest::newRow("setuid and setgid, own file") << 06750 << 0 << 0;
}

void TestReplaceSafety::saveKeepsTheWholeModeAndTheOwner()
{
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(int, group);
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    // Owner before mode: a later chown would strip the setuid and setgid bits just set.
    QCOMPARE(::chown("login.ini", uid_t(owner), gid_t(group)), 0);
    QCOMPARE(::chmod("login.ini", mode_t(mode)), 0);

    SaveServerTable(SavedTable());
    const struct stat st = StatusOf("login.ini");
    QCOMPARE(st.st_mode & 07777, mode_t(mode));
    QCOMPARE(st.st_uid, uid_t(owner));
    QCOMPARE(st.st_gid, gid_t(group));
    ServerTable loaded;
    LoadServerTable(loaded);
    QCOMPARE(loaded, SavedTable());
}

void TestReplaceSafety::saveKeepsTheAclAndTheAttributes_data()
{
    QTest::addColumn<QList<QStringList>>("setfacl");
    QTest::addColumn<QStringList>("userAttributes");
    const QString user = QString::number(OtherUser);
    // Its mask keeps the mode at 0660 while the owning group may only read.
    QTest::newRow("ACL with a named user and a group that may only read")
        << QList<QStringList> { { "-m", "u:" + user + ":rw,g::r", "login.ini" } } << QStringList();
    // The empty value and the one with a zero byte inside would be lost or cut short by a copy
    // that skips zero sizes or treats values as C strings.
    QTest::newRow("user attributes, one empty, one binary")
        << QList<QStringList>() << QStringList { "origin", "empty", "binary" };
    // A file made in the folder inherits the default ACL, but login.ini was there before it was
    // set. The saved file must not come out with the entry for user 12345.
    QTest::newRow("the folder's default ACL, which the file never had")
        << QList<QStringList> { { "-d", "-m", "u:" + user + ":rwx", "." } } << QStringList();
    QTest::newRow("ACL and attributes together")
        << QList<QStringList> { { "-m", "u:" + user + ":r,g:" + user + ":rw", "login.ini" } }
        << QStringList { "origin" };
}

void TestReplaceSafety::saveKeepsTheAclAndTheAttributes()
{
    QFETCH(QList<QStringList>, setfacl);
    QFETCH(QStringList, userAttributes);
    if (QStandardPaths::findExecutable("setfacl").isEmpty())
        QFAIL("setfacl is missing (Debian package acl)");
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    QCOMPARE(::chmod("login.ini", 0660), 0);
    // Sets a probe attribute and removes it again, so that the later comparison sees only the
    // row's own. ENOTSUP alone skips; after another error the removal below fails the test.
    if (::setxattr("login.ini", "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
        QSKIP("this file system keeps no extended attributes");
    QCOMPARE(::removexattr("login.ini", "user.probe"), 0);
    if (QProcess::execute("setfacl", { "-m", "u:0:r", "login.ini" }) != 0)
        QSKIP("this file system keeps no ACLs");
    QCOMPARE(QProcess::execute("setfacl", { "-b", "login.ini" }), 0);
    for (const QStringList &arguments : setfacl)
        QCOMPARE(QProcess::execute("setfacl", arguments), 0);
    for (const QString &name : userAttributes) {
        const QByteArray value = name == "empty" ? QByteArray()
            : name == "binary"                   ? QByteArray("a\0\xFF\r\n", 5)
                                                 : name.toLatin1() + " value";
        QCOMPARE(::setxattr("login.ini", "user." + name.toLatin1(), value.constData(),
                     size_t(value.size()), 0),
            0);
    }
    const auto attributes = AttributesOf("login.ini");
    const mode_t mode = StatusOf("login.ini").st_mode & 07777;

    SaveServerTable(SavedTable());
    QCOMPARE(AttributesOf("login.ini"), attributes);
    QCOMPARE(StatusOf("login.ini").st_mode & 07777, mode);
    ServerTable loaded;
    LoadServerTable(loaded);
    QCOMPARE(loaded, SavedTable());
}

void TestReplaceSafety::folderRefusingNewFilesGetsTheFileWrittenInPlace_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("code");
    // The new content is 42 bytes, so 5000 old bytes need cutting off, while 1 or 0 need
    // extending.
    QTest::newRow("file longer than the new content") << QByteArray(5000, 'o') << 0;
    QTest::newRow("file shorter than the new content") << QByteArray("o") << 0;
    QTest::newRow("empty file") << QByteArray("") << 0;
    // A null array makes no file. There is then nothing to write into and no new file can be made,
    // so code 5 is expected.
    QTest::newRow("no file") << QByteArray() << 5;
}

void TestReplaceSafety::folderRefusingNewFilesGetsTheFileWrittenInPlace()
{
    QFETCH(QByteArray, old);
    QFETCH(int, code);
    FolderRefusingNewFiles folder("login.cfg", old, false);
    if (!folder.ready())
        QSKIP("this system allows no mounts");
    const ino_t inode = StatusOf("login.cfg").st_ino;

    QCOMPARE(WriteLoginFailureCode(), code);
    const QStringList entries
        = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (old.isNull()) {
        QCOMPARE(entries, QStringList());
        return;
    }
    QCOMPARE(entries, QStringList { "login.cfg" });
    QCOMPARE(ReadBytes("login.cfg"), LoginContent.toStdString());
    // The same inode shows that the file itself was rewritten; one renamed into its place would
    // have another.
    QCOMPARE(StatusOf("login.cfg").st_ino, inode);
}

void TestReplaceSafety::fullDiskKeepsTheFileWrittenInPlace()
{
    const QByteArray old("LoginServer=old,1\r\n");
    FolderRefusingNewFiles folder("login.cfg", old, true);
    if (!folder.ready())
        QSKIP("this system allows no mounts");
    try {
        // 20000 digits need room beyond the 19 bytes of the old content, which the filled file
        // system no longer has.
        WriteClientLogin(std::string(20000, '1'), "2593");
        QFAIL("a full disk took the new content");
    } catch (const EInOutError &failure) {
        QCOMPARE(failure.ErrorCode, 101);
        QCOMPARE(failure.Message, std::string("Disk full"));
    }
    // The old bytes have to be whole: neither cut to nothing nor partly overwritten before the
    // space ran out.
    QCOMPARE(ReadBytes("login.cfg"), old.toStdString());
}

void TestReplaceSafety::cleanUpRemovesOnlyTemporariesASaveLeft_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<char>("kind"); // f file, p FIFO, d folder, l symbolic link, h second name
    QTest::addColumn<bool>("removed");
    // The removed name has the prefix plus eight letters and digits. notes.txt has nine
    // characters, abc1234 seven, and abc_1234 an underscore; the rows after them have a fitting
    // name but are not a regular file, or are one with a second name.
    QTest::newRow("abandoned temporary")
        << QByteArray(".login.ini.tarvelin-abandon1") << 'f' << true;
    QTest::newRow("longer name") << QByteArray(".login.ini.tarvelin-notes.txt") << 'f' << false;
    QTest::newRow("shorter name") << QByteArray(".login.ini.tarvelin-abc1234") << 'f' << false;
    QTest::newRow("letter outside the names' alphabet")
        << QByteArray(".login.ini.tarvelin-abc_1234") << 'f' << false;
    QTest::newRow("FIFO") << QByteArray(".login.ini.tarvelin-fifo0001") << 'p' << false;
    QTest::newRow("folder") << QByteArray(".login.ini.tarvelin-folder01") << 'd' << false;
    QTest::newRow("symbolic link") << QByteArray(".login.ini.tarvelin-symlink1") << 'l' << false;
    QTest::newRow("second name of a file")
        << QByteArray(".login.ini.tarvelin-hardlnk1") << 'h' << false;
}

void TestReplaceSafety::cleanUpRemovesOnlyTemporariesASaveLeft()
{
    QFETCH(QByteArray, name);
    QFETCH(char, kind);
    QFETCH(bool, removed);
    ScratchFolder folder;
    WriteBytes("login.ini", "old\r\n");
    WriteBytes("notes.txt", "the user's own");
    switch (kind) {
    case 'f':
        WriteBytes(name.toStdString(), "left behind");
        break;
    case 'p':
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        break;
    case 'd':
        QCOMPARE(::mkdir(name.constData(), 0755), 0);
        break;
    case 'l':
        QCOMPARE(::symlink("notes.txt", name.constData()), 0);
        break;
    case 'h':
        // A hard link to notes.txt is a regular file by its type; the link count of 2 sets it
        // apart from an abandoned temporary.
        QCOMPARE(::link("notes.txt", name.constData()), 0);
        break;
    }

    SaveServerTable(SavedTable());
    // A folder holds a name at most once, so the count is 0 or 1: for abandon1 it must be 0, for
    // the other rows 1.
    QCOMPARE(std::ranges::count(folder.entries(), name.toStdString()) == 1, !removed);
    QCOMPARE(ReadBytes("notes.txt"), std::string("the user's own"));
}

QTEST_GUILESS_MAIN(TestReplaceSafety)
#include "tst_replacesafety.moc"
