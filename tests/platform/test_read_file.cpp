// The one read that every file users keep or hand to the program goes
// through: only a regular file within the size of its kind is read, and
// anything else is refused with the reason, without waiting.
#include "platform/read_file.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        QString error = QStringLiteral("stale");
        EXPECT_EQ(platform::ReadUserFile(c.path, 16, &bytes, &error), platform::ReadResult::Read)
            << c.path.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_TRUE(error.isEmpty());
    }
    // Not a byte more than the limit.
    QByteArray bytes;
    QString error;
    EXPECT_EQ(platform::ReadUserFile(path, 15, &bytes, &error), platform::ReadResult::Refused);
    EXPECT_EQ(error, QStringLiteral("it is too large (more than 15 bytes)"));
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

    struct Case {
        QString path;
        platform::ReadResult result;
        const char *reason;
    };
    const Case cases[] = {
        {fifo, platform::ReadResult::Refused, "it is a pipe (FIFO), not a regular file"},
        {toFifo, platform::ReadResult::Refused, "it is a pipe (FIFO), not a regular file"},
        {socket, platform::ReadResult::Refused, "it is a socket, not a regular file"},
        {folder, platform::ReadResult::Refused, "it is a folder"},
        {loop, platform::ReadResult::Refused, "too many levels of symbolic links"},
        {device, platform::ReadResult::Refused, "it is a device, not a regular file"},
        {dir.filePath(QStringLiteral("none.vrt")), platform::ReadResult::Missing, "there is no such file"},
        {dangling, platform::ReadResult::Missing, "there is no such file"},
    };
    for (const Case &c : cases) {
        if (!haveDevice && c.path == device)
            continue;
        testsupport::FifoWatch watch(fifo);
        QByteArray bytes = "stale";
        QString error;
        EXPECT_EQ(platform::ReadUserFile(c.path, 1024, &bytes, &error), c.result) << c.path.toStdString();
        EXPECT_FALSE(watch.Stop()) << c.path.toStdString() << ": the read waited for a writer";
        EXPECT_EQ(error.toStdString(), c.reason) << c.path.toStdString();
        EXPECT_TRUE(bytes.isEmpty()) << c.path.toStdString();
    }
}

TEST(ReadFile, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A path through a regular file as if it were a folder.
    const QString file = dir.filePath(QStringLiteral("plain"));
    WriteAll(file, "x");
    QByteArray bytes;
    QString error;
    EXPECT_EQ(platform::ReadUserFile(file + QStringLiteral("/inner.vrt"), 1024, &bytes, &error),
              platform::ReadResult::Refused);
    EXPECT_EQ(error, QStringLiteral("Not a directory"));
}
