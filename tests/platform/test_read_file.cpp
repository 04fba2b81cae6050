// The one read that every file users keep or hand to the program goes
// through: only a regular file within the size of its kind is read, and
// anything else is refused with the reason, without waiting.
#include "platform/read_file.h"
#include "support/lib/child_process.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST(ReadFile, ARegularFileWithinItsSizeIsReadWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.vrt"));
    WriteAll(path, "0123456789abcdef");
    const QString link = dir.filePath(QStringLiteral("link.vrt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.vrt"), link));
    const QString empty = dir.filePath(QStringLiteral("empty.vrt"));
    WriteAll(empty, {});

    struct Case {
        QString path;
        QByteArray bytes;
    };
    for (const Case &c : {Case{path, "0123456789abcdef"}, Case{link, "0123456789abcdef"}, Case{empty, ""}}) {
        QByteArray bytes = "stale";
        platform::FileError error{platform::FileFault::Fifo, 0, 0};
        EXPECT_EQ(platform::ReadUserFile(c.path, 16, &bytes, &error), platform::ReadResult::Read)
            << c.path.toStdString();
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_FALSE(error.IsError());
    }
    // Not a byte more than the limit, which the fault carries.
    QByteArray bytes;
    platform::FileError error;
    EXPECT_EQ(platform::ReadUserFile(path, 15, &bytes, &error), platform::ReadResult::Refused);
    EXPECT_EQ(error, (platform::FileError{platform::FileFault::TooLarge, 0, 15}));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(ReadFile, WhatIsNoRegularFileIsRefusedWithTheReasonWithoutWaiting)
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
    const QString loop = dir.filePath(QStringLiteral("loop1"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop2")), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath(QStringLiteral("loop2"))));
    const QString dangling = dir.filePath(QStringLiteral("dangling.vrt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dangling));
    // A device node, where this process may make one.
    const QString device = dir.filePath(QStringLiteral("null"));
    const bool haveDevice = testsupport::MakeNullDevice(device);

    using platform::FileFault;
    struct Case {
        QString path;
        platform::ReadResult result;
        FileFault fault;
    };
    const Case cases[] = {
        {fifo, platform::ReadResult::Refused, FileFault::Fifo},
        {toFifo, platform::ReadResult::Refused, FileFault::Fifo},
        {socket, platform::ReadResult::Refused, FileFault::Socket},
        {folder, platform::ReadResult::Refused, FileFault::Folder},
        {loop, platform::ReadResult::Refused, FileFault::LinkLoop},
        {device, platform::ReadResult::Refused, FileFault::Device},
        {dir.filePath(QStringLiteral("none.vrt")), platform::ReadResult::Missing, FileFault::Missing},
        {dangling, platform::ReadResult::Missing, FileFault::Missing},
    };
    for (const Case &c : cases) {
        if (!haveDevice && c.path == device)
            continue;
        testsupport::FifoWatch watch(fifo);
        QByteArray bytes = "stale";
        platform::FileError error;
        EXPECT_EQ(platform::ReadUserFile(c.path, 1024, &bytes, &error), c.result) << c.path.toStdString();
        EXPECT_FALSE(watch.Stop()) << c.path.toStdString() << ": the read waited for a writer";
        EXPECT_EQ(error.fault, c.fault) << c.path.toStdString();
        EXPECT_TRUE(bytes.isEmpty()) << c.path.toStdString();
    }
}

// What the system says of a path that cannot be opened is kept as what it
// tells, with the system's error behind it.
TEST(ReadFile, AFileThatCannotBeOpenedGivesTheSystemsCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A path through a regular file as if it were a folder.
    const QString file = dir.filePath(QStringLiteral("plain"));
    WriteAll(file, "x");
    QByteArray bytes;
    platform::FileError error;
    EXPECT_EQ(platform::ReadUserFile(file + QStringLiteral("/inner.vrt"), 1024, &bytes, &error),
              platform::ReadResult::Refused);
    EXPECT_EQ(error, (platform::FileError{platform::FileFault::NotAFolder, ENOTDIR, 0}));

    // A file this user may not read (as an ordinary user: root reads all).
    const QString locked = dir.filePath(QStringLiteral("locked.vrt"));
    WriteAll(locked, "secret");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0200), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const auto fault = testsupport::RunAsOrdinaryUser([&] {
        platform::FileError why;
        const bool read = platform::ReadUserFile(locked, 1024, nullptr, &why) == platform::ReadResult::Read;
        return QByteArray::number(read) + ' ' + QByteArray::number(int(why.fault));
    });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(*fault, "0 " + QByteArray::number(int(platform::FileFault::NotReadable)));
}
