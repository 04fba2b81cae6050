// The one save that every file users keep goes through: a temporary file
// renamed over the target, links saved through, and targets that are no
// regular file refused.
#include "platform/save_file.h"
#include "support/lib/special_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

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
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(platform::SaveFileReplacing(path, "new bytes", &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ReadAll(path), "new bytes");
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("a.vrt")});

    // A file that did not exist is made.
    ASSERT_TRUE(platform::SaveFileReplacing(dir.filePath(QStringLiteral("b.vrt")), "b"));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("b.vrt"))), "b");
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

    QString error;
    ASSERT_TRUE(platform::SaveFileReplacing(link, "through the link", &error)) << error.toStdString();
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(ReadAll(target), "through the link");

    ASSERT_TRUE(platform::SaveFileReplacing(chain, "through two", &error)) << error.toStdString();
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
    EXPECT_FALSE(error.isEmpty());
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

    struct Case {
        QString path;
        const char *reason;
        bool (*kind)(mode_t);
    };
    const Case cases[] = {
        {fifo, "it is a pipe (FIFO), not a regular file", [](mode_t m) { return S_ISFIFO(m); }},
        {socket, "it is a socket, not a regular file", [](mode_t m) { return S_ISSOCK(m); }},
        {folder, "it is a folder", [](mode_t m) { return S_ISDIR(m); }},
        {toFifo, "it is a pipe (FIFO), not a regular file", [](mode_t m) { return S_ISLNK(m); }},
        {device, "it is a device, not a regular file", [](mode_t m) { return S_ISCHR(m); }},
        {toDevice, "it is a device, not a regular file", [](mode_t m) { return S_ISLNK(m); }},
    };
    for (const Case &c : cases) {
        if (!haveDevice && (c.path == device || c.path == toDevice))
            continue;
        QString error;
        EXPECT_FALSE(platform::SaveFileReplacing(c.path, "bytes", &error)) << c.path.toStdString();
        EXPECT_EQ(error.toStdString(), c.reason) << c.path.toStdString();
        EXPECT_TRUE(c.kind(ModeOf(c.path))) << c.path.toStdString();
    }
    EXPECT_EQ(Entries(dir.path()).size(), haveDevice ? 6 : 5);  // nothing left beside them
}

TEST(SaveFile, AMissingFolderIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    EXPECT_FALSE(platform::SaveFileReplacing(dir.filePath(QStringLiteral("no/such/x.vrt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A file this user may not write is refused before anything is written,
// with a reason that leaves naming the file to the caller (who puts the
// path before it). Run as another user where the test runs as root, who may
// write any file.
TEST(SaveFile, AReadOnlyFileIsRefusedWithAReasonWithoutItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("application.ini"));
    WriteAll(path, "[BASIC]\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    auto save = [&] {
        QString error;
        const bool saved = platform::SaveFileReplacing(path, "new", &error);
        return std::pair{saved, error};
    };
    bool saved = true;
    QString error;
    if (::geteuid() != 0) {
        std::tie(saved, error) = save();
    } else {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const auto [ok, why] = save();
            const QByteArray out = QByteArray(ok ? "1" : "0") + why.toUtf8();
            ::_exit(::write(pipeFds[1], out.constData(), size_t(out.size())) == out.size() ? 0 : 3);
        }
        ::close(pipeFds[1]);
        QByteArray out;
        char buf[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            out.append(buf, qsizetype(n));
        ::close(pipeFds[0]);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        saved = out.startsWith('1');
        error = QString::fromUtf8(out.mid(1));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error.toStdString(), "it is read-only for this user");
    EXPECT_EQ(ReadAll(path), "[BASIC]\r\n");
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("application.ini")});
}
