// The one save that every file users keep goes through: a temporary file
// renamed over the target, links saved through, and targets that are no
// regular file refused.
#include "platform/read_file.h"
#include "platform/save_file.h"
#include "support/lib/child_process.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
}

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

TEST(SaveFile, ReplacesARegularFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.vrt"));
    WriteAll(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    platform::FileError error{platform::FileFault::DiskFull, ENOSPC, 0};
    ASSERT_TRUE(platform::SaveFileReplacing(path, "new bytes", &error));
    EXPECT_FALSE(error.IsError());
    EXPECT_EQ(ReadAll(path), "new bytes");
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("a.vrt")});
    // The file keeps the access rights it had.
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);

    // A file that did not exist is made, with the rights a new file gets.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(platform::SaveFileReplacing(dir.filePath(QStringLiteral("b.vrt")), "b"));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("b.vrt"))), "b");
    EXPECT_EQ(ModeOf(dir.filePath(QStringLiteral("b.vrt"))) & 07777, 0666u & ~mask);
}

TEST(SaveFile, SymbolicLinksAreSavedThroughToTheirTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    const QString target = dir.filePath(QStringLiteral("real/set.vrt"));
    WriteAll(target, "old");
    const QString link = dir.filePath(QStringLiteral("link.vrt"));
    const QString chain = dir.filePath(QStringLiteral("chain.vrt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/set.vrt"), link));  // relative
    ASSERT_TRUE(QFile::link(link, chain));

    platform::FileError error;
    ASSERT_TRUE(platform::SaveFileReplacing(link, "through the link", &error)) << int(error.fault);
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(ReadAll(target), "through the link");

    ASSERT_TRUE(platform::SaveFileReplacing(chain, "through two", &error)) << int(error.fault);
    EXPECT_TRUE(S_ISLNK(ModeOf(chain)));
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(ReadAll(target), "through two");
    EXPECT_EQ(Entries(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("set.vrt")});

    // A loop of links is refused.
    const QString a = dir.filePath(QStringLiteral("loop1"));
    const QString b = dir.filePath(QStringLiteral("loop2"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    EXPECT_FALSE(platform::SaveFileReplacing(a, "x", &error));
    EXPECT_EQ(error.fault, platform::FileFault::LinkLoop);
    EXPECT_TRUE(S_ISLNK(ModeOf(a)));
}

TEST(SaveFile, TargetsThatAreNoRegularFileAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.vrt"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const QString socket = dir.filePath(QStringLiteral("socket.vrt"));
    testsupport::SocketFile bound(socket);
    ASSERT_TRUE(bound.Ok());
    const QString folder = dir.filePath(QStringLiteral("folder.vrt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString toFifo = dir.filePath(QStringLiteral("tofifo.vrt"));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    // A device node, where this process may make one (as root, where the
    // fault once replaced /dev/null).
    const QString device = dir.filePath(QStringLiteral("null"));
    const bool haveDevice = testsupport::MakeNullDevice(device);
    const QString toDevice = dir.filePath(QStringLiteral("null.vrt"));
    ASSERT_TRUE(QFile::link(device, toDevice));

    using platform::FileFault;
    struct Case {
        QString path;
        FileFault fault;
        bool (*kind)(mode_t);
    };
    const Case cases[] = {
        {fifo, FileFault::Fifo, [](mode_t m) { return S_ISFIFO(m); }},
        {socket, FileFault::Socket, [](mode_t m) { return S_ISSOCK(m); }},
        {folder, FileFault::Folder, [](mode_t m) { return S_ISDIR(m); }},
        {toFifo, FileFault::Fifo, [](mode_t m) { return S_ISLNK(m); }},
        {device, FileFault::Device, [](mode_t m) { return S_ISCHR(m); }},
        {toDevice, FileFault::Device, [](mode_t m) { return S_ISLNK(m); }},
    };
    for (const Case &c : cases) {
        if (!haveDevice && (c.path == device || c.path == toDevice))
            continue;
        platform::FileError error;
        EXPECT_FALSE(platform::SaveFileReplacing(c.path, "bytes", &error)) << c.path.toStdString();
        EXPECT_EQ(error.fault, c.fault) << c.path.toStdString();
        EXPECT_TRUE(c.kind(ModeOf(c.path))) << c.path.toStdString();
    }
    EXPECT_EQ(Entries(dir.path()).size(), haveDevice ? 6 : 5);  // nothing left beside them
}

TEST(SaveFile, AMissingFolderIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::FileError error;
    EXPECT_FALSE(platform::SaveFileReplacing(dir.filePath(QStringLiteral("no/such/x.vrt")), "x", &error));
    EXPECT_EQ(error.fault, platform::FileFault::FolderMissing);
    // A level of the path that is a file.
    WriteAll(dir.filePath(QStringLiteral("plain")), "x");
    EXPECT_FALSE(platform::SaveFileReplacing(dir.filePath(QStringLiteral("plain/x.vrt")), "x", &error));
    EXPECT_EQ(error.fault, platform::FileFault::NotAFolder);
    // A folder that stands and makes no new file (the kernel's /proc, even
    // for root) is no missing folder.
    if (QFileInfo(QStringLiteral("/proc/self")).exists()) {
        EXPECT_FALSE(platform::SaveFileReplacing(QStringLiteral("/proc/torvik-print.pdf"), "x", &error));
        EXPECT_EQ(error.fault, platform::FileFault::FolderNotWritable);
    }
}

// What an ordinary user may not write is refused before anything is written
// (root may write any file, so the saves run as another user): a file that is
// read-only for the user, and a file in a folder in which the user may not
// write, whether the file is there already or not.
TEST(SaveFile, WhatThisUserMayNotWriteIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString readOnly = dir.filePath(QStringLiteral("application.ini"));
    WriteAll(readOnly, "[BASIC]\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString inLocked = locked + QStringLiteral("/default.ini");
    WriteAll(inLocked, "1 2 3");
    ASSERT_EQ(::chmod(QFile::encodeName(inLocked).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);

    using platform::FileFault;
    const struct {
        QString path;
        FileFault fault;
    } cases[] = {
        {readOnly, FileFault::ReadOnly},
        {inLocked, FileFault::FolderNotWritable},
        {locked + QStringLiteral("/new.vrt"), FileFault::FolderNotWritable},
    };
    for (const auto &c : cases) {
        const auto fault = testsupport::RunAsOrdinaryUser([&] {
            platform::FileError why;
            const bool saved = platform::SaveFileReplacing(c.path, "new", &why);
            return QByteArray::number(saved) + ' ' + QByteArray::number(int(why.fault));
        });
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(*fault, "0 " + QByteArray::number(int(c.fault))) << c.path.toStdString();
    }
    EXPECT_EQ(ReadAll(readOnly), "[BASIC]\r\n");
    EXPECT_EQ(ReadAll(inLocked), "1 2 3");
    EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("application.ini"), QStringLiteral("locked")}));
    EXPECT_EQ(Entries(locked), QStringList{QStringLiteral("default.ini")});
}

// On a file system mounted read-only a save of a file that is there and of a
// new one is refused as such, before anything is tried.
TEST(SaveFile, AReadOnlyFileSystemIsToldAsSuch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString there = folder + QStringLiteral("/application.ini");
    const auto faults = testsupport::RunOnReadOnlyMount(
        folder, [&] { WriteAll(there, "[BASIC]\r\n"); },
        [&] {
            QByteArray out;
            for (const QString &path : {there, folder + QStringLiteral("/new.vrt")}) {
                platform::FileError why;
                const bool saved = platform::SaveFileReplacing(path, "new", &why);
                out += QByteArray::number(saved) + ' ' + QByteArray::number(int(why.fault)) + ' '
                       + ReadAll(there) + ' ' + QByteArray::number(Entries(folder).size()) + ';';
            }
            return out;
        });
    if (!faults)
        GTEST_SKIP() << "this system lets no test mount a file system";
    const QByteArray refused = "0 " + QByteArray::number(int(platform::FileFault::ReadOnlyFileSystem))
                               + " [BASIC]\r\n 1;";
    EXPECT_EQ(*faults, refused + refused);
}

namespace {

constexpr uid_t kOtherUser = 4242;

bool GiveAway(const QString &path, uid_t uid = kOtherUser)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

} // namespace

// In a folder that every user may write in and that has the sticky bit (as
// /tmp has), a link is followed only when it is the user's or the folder
// owner's, as the system follows such links: another user's link there
// neither replaces nor makes the file it leads to.
TEST(SaveFile, AnotherUsersLinkInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString notes = home + QStringLiteral("/notes.txt");
    WriteAll(notes, "the victim's notes");
    struct Case {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        const char *target;  // in home
        bool followed;
    };
    const Case cases[] = {
        {"another user's link to a file", 01777, 0, kOtherUser, "notes.txt", false},
        {"another user's dangling link", 01777, 0, kOtherUser, "new.vrt", false},
        {"the user's own link", 01777, 0, 0, "notes.txt", true},
        {"the folder owner's link", 01777, kOtherUser, kOtherUser, "notes.txt", true},
        {"a link in a folder without the sticky bit", 0777, 0, kOtherUser, "notes.txt", true},
        {"a link in a sticky folder only its owner may write in", 01755, 0, kOtherUser, "notes.txt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(notes, "the victim's notes");
        QFile::remove(home + QStringLiteral("/new.vrt"));
        const QString shared = dir.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir(shared).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.folderMode), 0);
        ASSERT_TRUE(GiveAway(shared, c.folderOwner));
        const QString link = shared + QStringLiteral("/tune3.vrt");
        const QString target = home + QLatin1Char('/') + QLatin1String(c.target);
        ASSERT_TRUE(QFile::link(target, link));
        ASSERT_TRUE(GiveAway(link, c.linkOwner));

        platform::FileError why;
        EXPECT_EQ(platform::CheckSaveTarget(link, &why), c.followed);
        EXPECT_EQ(platform::SaveFileReplacing(link, "saved", &why), c.followed) << int(why.fault);
        EXPECT_TRUE(S_ISLNK(ModeOf(link)));
        if (c.followed) {
            EXPECT_EQ(ReadAll(target), "saved");
        } else {
            EXPECT_EQ(why.fault, platform::FileFault::SharedFolderLink);
            EXPECT_EQ(ReadAll(notes), "the victim's notes");
            EXPECT_EQ(Entries(home), QStringList{QStringLiteral("notes.txt")});
            EXPECT_EQ(Entries(shared), QStringList{QStringLiteral("tune3.vrt")});
        }
    }
}

// A file kept for the user alone is neither read nor written through another
// user's link nor over another user's file; what it writes only the user
// may change, whatever the umask.
TEST(SaveFile, AFileKeptForTheUserAloneIsTheUsersOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t mask = ::umask(0);
    const QString fresh = dir.filePath(QStringLiteral("default.ini"));
    EXPECT_TRUE(platform::SaveOwnFileReplacing(fresh, "new"));
    const QString open = dir.filePath(QStringLiteral("application.ini"));
    WriteAll(open, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0666), 0);
    EXPECT_TRUE(platform::SaveOwnFileReplacing(open, "new"));
    ::umask(mask);
    EXPECT_EQ(ModeOf(fresh) & 07777, 0600u);
    EXPECT_EQ(ModeOf(open) & 07777, 0644u);

    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root";
    const QString victim = dir.filePath(QStringLiteral("notes.txt"));
    WriteAll(victim, "notes");
    const QString theirLink = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(victim, theirLink));
    ASSERT_TRUE(GiveAway(theirLink));
    const QString theirFile = dir.filePath(QStringLiteral("theirs.ini"));
    WriteAll(theirFile, "theirs");
    ASSERT_TRUE(GiveAway(theirFile));
    const std::pair<QString, platform::FileFault> cases[] = {
        {theirLink, platform::FileFault::OtherUsersLink},
        {theirFile, platform::FileFault::OtherUsers},
    };
    for (const auto &[path, fault] : cases) {
        SCOPED_TRACE(path.toStdString());
        platform::FileError why;
        EXPECT_FALSE(platform::SaveOwnFileReplacing(path, "written", &why));
        EXPECT_EQ(why.fault, fault);
        QByteArray bytes;
        EXPECT_EQ(platform::ReadOwnFile(path, 100, &bytes, &why), platform::ReadResult::Refused);
        EXPECT_EQ(why.fault, fault);
        // Read as any file is, they are there.
        EXPECT_EQ(platform::ReadUserFile(path, 100, &bytes), platform::ReadResult::Read);
    }
    EXPECT_EQ(ReadAll(victim), "notes");
    EXPECT_EQ(ReadAll(theirFile), "theirs");
    EXPECT_TRUE(S_ISLNK(ModeOf(theirLink)));
}

// A copy of the program killed during a save leaves its temporary file
// behind; the lock it held goes with it, so the next start removes the file,
// while one a running copy holds stays.
TEST(SaveFile, TheTemporaryOfAKilledSaveIsRemovedAndOneInUseIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray temporary = QFile::encodeName(dir.filePath(QStringLiteral(".default.ini.q7x")));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        // A save half done: the temporary made and locked, part written.
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "half", 4) != 4)
            ::_exit(1);
        (void)::write(ready[1], "r", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the saver did not start";
    ::close(ready[0]);
    const QStringList names{QStringLiteral("default.ini")};
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.path(), names), 0);
    EXPECT_EQ(::access(temporary.constData(), F_OK), 0);

    ASSERT_EQ(::kill(saver, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(dir.path(), names), 1);
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}
