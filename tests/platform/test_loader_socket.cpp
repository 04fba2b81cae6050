#include <cerrno>
#include "platform/loader_socket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

struct Got {
    uint32_t msg;
    int32_t wparam;
    int32_t lparam;
    bool operator==(const Got &o) const { return msg == o.msg && wparam == o.wparam && lparam == o.lparam; }
};

template <class Pred>
bool SpinUntil(Pred pred, int ms = 2000)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets the event loop run for a moment (to show that nothing arrives).
void Settle(int ms = 50)
{
    SpinUntil([] { return false; }, ms);
}

sockaddr_un Address(const QString &path)
{
    sockaddr_un a {};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    return a;
}

int ConnectRaw(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = Address(path);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<uint8_t> Record(uint32_t msg, int32_t w, int32_t l)
{
    std::vector<uint8_t> r(12);
    const uint32_t v[3] = {msg, uint32_t(w), uint32_t(l)};
    for (int f = 0; f < 3; ++f)
        for (int b = 0; b < 4; ++b)
            r[size_t(f * 4 + b)] = uint8_t(v[f] >> (8 * b));
    return r;
}

// True when the server has closed its end: a read sees end of stream.
bool ClosedByServer(int fd)
{
    return SpinUntil([fd] {
        char c;
        const ssize_t r = ::recv(fd, &c, 1, MSG_DONTWAIT);
        return r == 0 || (r < 0 && errno == ECONNRESET);
    });
}

class LoaderSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("loader.sock"));
    }
    bool Listen()
    {
        QString error;
        const bool ok = socket.Listen(path, [this](uint32_t m, int32_t w, int32_t l) { got.push_back({m, w, l}); }, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
    QTemporaryDir dir;
    QString path;
    LoaderSocket socket;
    std::vector<Got> got;
};

} // namespace

TEST_F(LoaderSocketTest, RecordsFromTheSameUserArriveInOrder)
{
    ASSERT_TRUE(Listen());
    EXPECT_TRUE(socket.IsListening());
    const LoaderRecord records[] = {
        {kMsgPortControl, 4, 0x7FFFFFA2},
        {kMsgMonitorChar, 'W', 0},
        {kMsgPortControl, -1, int32_t(0x80000001u)},
    };
    ASSERT_TRUE(SendLoaderRecords(path, records, 3));
    ASSERT_TRUE(SpinUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(got[0], (Got {0x8309, 4, 0x7FFFFFA2}));
    EXPECT_EQ(got[1], (Got {0x405, 'W', 0}));
    EXPECT_EQ(got[2], (Got {0x8309, -1, int32_t(0x80000001u)}));
    EXPECT_TRUE(SpinUntil([&] { return socket.ClientCount() == 0; }));

    // A record written in pieces is put together.
    const int fd = ConnectRaw(path);
    ASSERT_GE(fd, 0);
    const auto r = Record(kMsgPortControl, 20, 0x7FFFFFA4);
    ASSERT_EQ(::send(fd, r.data(), 5, 0), 5);
    Settle(20);
    ASSERT_EQ(::send(fd, r.data() + 5, 7, 0), 7);
    ASSERT_TRUE(SpinUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got[3], (Got {0x8309, 20, 0x7FFFFFA4}));
    ::close(fd);
}

TEST_F(LoaderSocketTest, TheSocketFileIsForItsOwnerOnlyAndGoesOnClose)
{
    ASSERT_TRUE(Listen());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
    EXPECT_EQ(st.st_uid, ::geteuid());
    socket.Close();
    EXPECT_FALSE(socket.IsListening());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LoaderSocketTest, GarbageEndsTheConnection)
{
    ASSERT_TRUE(Listen());
    // An unknown message number: the connection closes and the valid record
    // behind it is not delivered.
    {
        const int fd = ConnectRaw(path);
        ASSERT_GE(fd, 0);
        auto bytes = Record(0x1234, 1, 2);
        const auto good = Record(kMsgPortControl, 3, 0x7FFFFFA1);
        bytes.insert(bytes.end(), good.begin(), good.end());
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        EXPECT_TRUE(ClosedByServer(fd));
        ::close(fd);
    }
    // A record cut short by the client's close: the whole ones before it
    // arrive, the piece is dropped.
    {
        const int fd = ConnectRaw(path);
        ASSERT_GE(fd, 0);
        auto bytes = Record(kMsgMonitorChar, '\n', 0);
        bytes.insert(bytes.end(), {0x09, 0x83, 0x00, 0x00, 0x07});
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
        ::close(fd);
    }
    EXPECT_TRUE(SpinUntil([&] { return socket.ClientCount() == 0 && got.size() == 1; }));
    Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Got {0x405, '\n', 0}));
    // The socket itself goes on listening.
    const LoaderRecord r {kMsgPortControl, 7, 0x7FFFFFA4};
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(SpinUntil([&] { return got.size() == 2; }));
}

TEST_F(LoaderSocketTest, AStaleSocketFileIsReplacedAndALiveOneIsNot)
{
    // Left over by a run that ended without cleaning up.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = Address(path);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(Listen());
    const LoaderRecord r {kMsgMonitorChar, 'X', 0};
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(SpinUntil([&] { return got.size() == 1; }));

    // A second instance finds the first one listening and leaves it alone.
    LoaderSocket second;
    QString error;
    EXPECT_FALSE(second.Listen(path, [](uint32_t, int32_t, int32_t) {}, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(SpinUntil([&] { return got.size() == 2; }));
}

TEST_F(LoaderSocketTest, RefusesPathsItMustNotTouch)
{
    // A plain file in the way stays as it is.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    QString error;
    EXPECT_FALSE(socket.Listen(path, {}, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));

    // Longer than a socket address holds.
    const QString tooLong = dir.filePath(QString(120, QLatin1Char('x')));
    EXPECT_FALSE(socket.Listen(tooLong, {}, &error));
    EXPECT_FALSE(socket.IsListening());
    EXPECT_FALSE(SendLoaderRecords(tooLong, nullptr, 0));
}

TEST_F(LoaderSocketTest, AClientOfAnotherUserIsClosedUnread)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to connect as another user";
    ASSERT_TRUE(Listen());
    // Open the way on purpose, so that only the peer check stands between.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ConnectRaw(path);
        if (fd < 0)
            ::_exit(3);
        const auto r = Record(kMsgPortControl, 1, 0x7FFFFFA2);
        // The server may close on us before the record is written: that is
        // the refusal too (no SIGPIPE, which would kill the child).
        const ssize_t sent = ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EPIPE || errno == ECONNRESET))
            ::_exit(0);
        if (sent != 12)
            ::_exit(4);
        // Wait for the server to close on us.
        char c;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        ::_exit(n <= 0 ? 0 : 5);
    }
    int status = -1;
    ASSERT_TRUE(SpinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Settle();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(socket.ClientCount(), 0);
}

TEST_F(LoaderSocketTest, TheHandlerMayCloseTheSocket)
{
    QString error;
    ASSERT_TRUE(socket.Listen(path, [this](uint32_t m, int32_t w, int32_t l) {
        got.push_back({m, w, l});
        socket.Close();
    }, &error));
    const LoaderRecord records[] = {{kMsgMonitorChar, 'A', 0}, {kMsgMonitorChar, 'B', 0}};
    ASSERT_TRUE(SendLoaderRecords(path, records, 2));
    ASSERT_TRUE(SpinUntil([&] { return !got.empty(); }));
    Settle();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(socket.IsListening());
}

TEST(LoaderSocketPath, UsesAPrivateRuntimeFolderElseTheDataFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir data;
    ASSERT_TRUE(runtime.isValid() && data.isValid());
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool hadSaved = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");

    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(LoaderSocketPath(data.path()), runtime.path() + QStringLiteral("/marvolen-torvik-90-loader.sock"));

    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    EXPECT_EQ(LoaderSocketPath(data.path()), data.path() + QStringLiteral("/loader.sock"));

    qputenv("XDG_RUNTIME_DIR", "relative/dir");
    EXPECT_EQ(LoaderSocketPath(data.path() + QLatin1Char('/')), data.path() + QStringLiteral("/loader.sock"));

    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LoaderSocketPath(data.path()), data.path() + QStringLiteral("/loader.sock"));

    if (hadSaved)
        qputenv("XDG_RUNTIME_DIR", saved);
}

// The record stream of a client, without a socket: pieces of any size give
// the same records, and an unknown message number ends the stream there.
TEST(LoaderRecordStream, PiecesOfAnySizeGiveTheSameRecords)
{
    auto le = [](QByteArray &out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray bytes;
    const platform::LoaderRecord sent[] = {
        {platform::kMsgMonitorChar, 'W', 0},
        {platform::kMsgPortControl, 4, platform::kPortHandOverFresh},
        {platform::kMsgMonitorChar, -1, -2147483647 - 1},
    };
    for (const auto &r : sent) {
        le(bytes, r.msg);
        le(bytes, uint32_t(r.wparam));
        le(bytes, uint32_t(r.lparam));
    }
    le(bytes, 0x406);  // unknown: the stream breaks here
    bytes.append(QByteArray(20, '\0'));
    for (int piece = 1; piece <= 13; ++piece) {
        platform::LoaderRecordStream stream;
        std::vector<platform::LoaderRecord> got;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            stream.Append(bytes.constData() + at, std::min<qsizetype>(piece, bytes.size() - at));
            platform::LoaderRecord r {};
            while (stream.Next(r))
                got.push_back(r);
        }
        ASSERT_EQ(got.size(), 3u) << piece;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].msg, sent[i].msg);
            EXPECT_EQ(got[i].wparam, sent[i].wparam);
            EXPECT_EQ(got[i].lparam, sent[i].lparam);
        }
        EXPECT_TRUE(stream.Broken()) << piece;
        EXPECT_EQ(stream.Pending(), 0);
    }

    // A record cut short stays pending.
    platform::LoaderRecordStream cut;
    cut.Append(bytes.constData(), 17);
    platform::LoaderRecord r {};
    EXPECT_TRUE(cut.Next(r));
    EXPECT_FALSE(cut.Next(r));
    EXPECT_FALSE(cut.Broken());
    EXPECT_EQ(cut.Pending(), 5);
}
