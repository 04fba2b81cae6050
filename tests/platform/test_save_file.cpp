// The one save that every file users keep goes through: a temporary file
// renamed over the target, links saved through, and targets that are no
// regular file refused.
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

#include <sys/stat.h>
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
