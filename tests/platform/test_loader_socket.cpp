#include <cerrno>
#include "platform/loader_socket.h"
#include "support/lib/child_test_run.h"
#include "support/lib/wait_until.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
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
using testsupport::WaitUntil;

namespace {

struct Got {
    uint32_t msg;
    int32_t wparam;
    int32_t lparam;
    bool operator==(const Got &o) const { return msg == o.msg && wparam == o.wparam && lparam == o.lparam; }
};

// Lets the event loop run for a moment (to show that nothing arrives).
void Settle(int ms = 50)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until)
        testsupport::TurnEventLoop();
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

// Whether the server has closed its end: a read sees end of stream.
testing::AssertionResult ClosedByServer(int fd)
{
    return WaitUntil("the server closing its end", [fd] {
        char c;
        const ssize_t r = ::recv(fd, &c, 1, MSG_DONTWAIT);
        return r == 0 || (r < 0 && errno == ECONNRESET);
    });
}

// Connects without blocking: while the listener's queue is full, the event
// loop runs (the listener may be the one under test) and the connect is
// tried again. -1 when it cannot connect.
int Connect(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un a = Address(path);
    int result = -1;
    WaitUntil("room in the listener's queue", [&] {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
        return result == 0 || errno != EAGAIN;
    });
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::vector<uint8_t> &bytes)
{
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// The answers to count records, read while the event loop runs.
std::vector<int32_t> Answers(int fd, int count)
{
    std::vector<uint8_t> bytes;
    WaitUntil("the answers", [&] {
        uint8_t chunk[64];
        const ssize_t r = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (r > 0)
            bytes.insert(bytes.end(), chunk, chunk + r);
        return r == 0 || bytes.size() >= size_t(count) * 4;
    });
    std::vector<int32_t> out;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        out.push_back(int32_t(uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16)
                              | (uint32_t(bytes[at + 3]) << 24)));
    return out;
}

// A socket file bound at path with a listener that accepts nobody, as a copy
// of the program stopped in its terminal leaves it; queueFull: its queue of
// waiting connections is full too.
struct StuckListener {
    int fd = -1;
    std::vector<int> queued;
    StuckListener(const QString &path, bool queueFull)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = Address(path);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 0) != 0)
            ADD_FAILURE() << "cannot listen at " << path.toStdString();
        while (queueFull) {
            const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(c, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
                ::close(c);
                break;
            }
            queued.push_back(c);
        }
    }
    ~StuckListener()
    {
        for (int c : queued)
            ::close(c);
        if (fd >= 0)
            ::close(fd);
    }
};

// Runs f and tells whether it returned without waiting on the stuck
// listener. A call still blocked after the tests' longest wait is woken by
// closing the listener, so that a fault fails the test instead of hanging it.
bool ReturnsWithoutWaiting(StuckListener &stuck, const std::function<void()> &f)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool woken = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, testsupport::kWaitLimit, [&] { return done; })) {
            woken = true;
            ::shutdown(stuck.fd, SHUT_RDWR);
            ::close(stuck.fd);
            stuck.fd = -1;
        }
    });
    f();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_one();
    watchdog.join();
    return !woken;
}

// One copy of the program as the socket sees it: it takes the port-control
// records for its port and every monitor character, says that busyPort is
// busy, and keeps what it got.
struct Copy {
    explicit Copy(int port, LoaderSocket::Timing timing = {}) : port(port) { socket.SetTiming(timing); }
    bool Listen(const QString &path)
    {
        LoaderSocketError error;
        return socket.Listen(path, [this](uint32_t m, int32_t w, int32_t l) {
            got.push_back({m, w, l});
            if (m == kMsgPortControl && w == busyPort)
                return kLoaderAnswerBusy;
            const bool took = m == kMsgMonitorChar || w == port;
            if (took)
                taken.push_back({m, w, l});
            return int32_t(took);
        }, &error);
    }
    int port;
    int busyPort = -100;
    LoaderSocket socket;
    std::vector<Got> got;
    std::vector<Got> taken;
};

// A copy of the program in a thread of its own, with its own event loop, so
// that it goes on while the test holds up the main thread (a holder that is
// stopped), and can itself be stopped and let run again (Ctrl+Z, fg).
class CopyThread {
public:
    CopyThread(const QString &path, int port, LoaderSocket::Timing timing = {})
    {
        thread_.reset(QThread::create([this, path, port, timing] {
            LoaderSocket socket;
            socket.SetTiming(timing);
            QObject context;
            QEventLoop loop;
            socket.Listen(path, [this, port](uint32_t m, int32_t w, int32_t l) {
                const bool took = m == kMsgMonitorChar || w == port;
                std::lock_guard<std::mutex> lock(m_);
                got_.push_back({m, w, l});
                return took;
            });
            {
                std::lock_guard<std::mutex> lock(m_);
                context_ = &context;
                loop_ = &loop;
                ownPath_ = socket.OwnPath();
            }
            cv_.notify_all();
            loop.exec();
            socket.Close();
        }));
        thread_->start();
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return loop_ != nullptr; });
    }
    ~CopyThread()
    {
        Resume();
        QMetaObject::invokeMethod(context_, [this] { loop_->quit(); }, Qt::QueuedConnection);
        thread_->wait();
    }
    // Holds the copy's thread until Resume, as SIGSTOP holds a process;
    // returns once it is held.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = true;
            held_ = false;
        }
        QMetaObject::invokeMethod(context_, [this] {
            std::unique_lock<std::mutex> lock(m_);
            held_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return !stopped_; });
        }, Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return held_; });
    }
    void Resume()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = false;
        }
        cv_.notify_all();
    }
    std::vector<Got> Records() const
    {
        std::lock_guard<std::mutex> lock(m_);
        return got_;
    }
    QString OwnPath() const
    {
        std::lock_guard<std::mutex> lock(m_);
        return ownPath_;
    }

private:
    std::unique_ptr<QThread> thread_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    QObject *context_ = nullptr;
    QEventLoop *loop_ = nullptr;
    QString ownPath_;
    bool stopped_ = false;
    bool held_ = false;
    std::vector<Got> got_;
};

class LoaderSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("loader.sock"));
    }
    bool Listen()
    {
        LoaderSocketError error;
        const bool ok = socket.Listen(path, [this](uint32_t m, int32_t w, int32_t l) {
            got.push_back({m, w, l});
            return true;
        }, &error);
        EXPECT_TRUE(ok) << int(error.kind) << " " << error.path.toStdString() << " " << std::strerror(error.error);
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
    ASSERT_TRUE(WaitUntil("the three records", [&] { return got.size() == 3; }));
    EXPECT_EQ(got[0], (Got {0x8309, 4, 0x7FFFFFA2}));
    EXPECT_EQ(got[1], (Got {0x405, 'W', 0}));
    EXPECT_EQ(got[2], (Got {0x8309, -1, int32_t(0x80000001u)}));
    EXPECT_TRUE(WaitUntil("the client gone", [&] { return socket.ClientCount() == 0; }));

    // A record written in pieces is put together.
    const int fd = ConnectRaw(path);
    ASSERT_GE(fd, 0);
    const auto r = Record(kMsgPortControl, 20, 0x7FFFFFA4);
    ASSERT_EQ(::send(fd, r.data(), 5, 0), 5);
    Settle(20);
    ASSERT_EQ(::send(fd, r.data() + 5, 7, 0), 7);
    ASSERT_TRUE(WaitUntil("the record sent in pieces", [&] { return got.size() == 4; }));
    EXPECT_EQ(got[3], (Got {0x8309, 20, 0x7FFFFFA4}));
    ::close(fd);
}

TEST_F(LoaderSocketTest, TheSocketFilesAreForTheirOwnerOnlyAndGoOnClose)
{
    ASSERT_TRUE(Listen());
    EXPECT_TRUE(socket.HoldsCommonSocket());
    // The common socket and the one of this copy, beside it.
    const QString own = socket.OwnPath();
    EXPECT_EQ(QFileInfo(own).path(), dir.path());
    EXPECT_TRUE(QFileInfo(own).fileName().startsWith(QStringLiteral("loader-")));
    EXPECT_TRUE(own.endsWith(QStringLiteral(".sock")));
    for (const QString &p : {path, own}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &st), 0) << p.toStdString();
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
    // A loader reaches the copy at its own socket as well.
    const LoaderRecord r {kMsgMonitorChar, 'o', 0};
    ASSERT_TRUE(SendLoaderRecords(own, &r, 1));
    EXPECT_TRUE(WaitUntil("the record", [&] { return got.size() == 1; }));
    socket.Close();
    EXPECT_FALSE(socket.IsListening());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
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
    EXPECT_TRUE(WaitUntil("both clients gone, one record taken", [&] { return socket.ClientCount() == 0 && got.size() == 1; }));
    Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Got {0x405, '\n', 0}));
    // The socket itself goes on listening.
    const LoaderRecord r {kMsgPortControl, 7, 0x7FFFFFA4};
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(WaitUntil("the second record", [&] { return got.size() == 2; }));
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
    EXPECT_TRUE(WaitUntil("the record", [&] { return got.size() == 1; }));

    // A second copy finds the first one answering and leaves the common
    // socket to it: it listens at its own.
    Copy second(2, {.checkMs = 20});
    EXPECT_TRUE(second.Listen(path));
    Settle(100);
    EXPECT_FALSE(second.socket.HoldsCommonSocket());
    EXPECT_TRUE(socket.HoldsCommonSocket());
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(WaitUntil("the second record", [&] { return got.size() == 2; }));
    EXPECT_TRUE(second.got.empty());
}

// A copy stopped in its terminal (Ctrl+Z) keeps its socket but accepts
// nobody; once loaders or later starts have queued on it, its queue is full.
// Either way the start goes on at once, and the new copy takes the common
// socket over, so that loaders reach a copy that runs.
TEST_F(LoaderSocketTest, AHolderThatAcceptsNobodyHoldsUpNoStartAndLosesTheSocket)
{
    for (const bool queueFull : {true, false}) {
        SCOPED_TRACE(queueFull ? "queue full" : "room in the queue");
        StuckListener stuck(path, queueFull);
        Copy copy(1, {.answerMs = 50});
        bool listened = false;
        EXPECT_TRUE(ReturnsWithoutWaiting(stuck, [&] { listened = copy.Listen(path); }));
        EXPECT_TRUE(listened);
        ASSERT_TRUE(WaitUntil("the copy holding the common socket", [&] { return copy.socket.HoldsCommonSocket(); }));
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, Record(kMsgPortControl, 1, kPortHandOverFresh)));
        EXPECT_EQ(Answers(fd, 1), std::vector<int32_t> {1});
        ::close(fd);
        EXPECT_EQ(copy.taken.size(), 1u);
        copy.socket.Close();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(LoaderSocketTest, EveryRecordIsAnsweredWithTheCopiesThatTookIt)
{
    Copy copy(4);
    ASSERT_TRUE(copy.Listen(path));
    const int fd = Connect(path);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> bytes;
    for (const auto &r : {Record(kMsgPortControl, 4, kPortHandOverFresh), Record(kMsgPortControl, 3, kPortHandOverFresh),
                          Record(kMsgMonitorChar, 'x', 0), Record(kMsgPortControl, 4, kPortGivenBack)})
        bytes.insert(bytes.end(), r.begin(), r.end());
    ASSERT_TRUE(SendAll(fd, bytes));
    EXPECT_EQ(Answers(fd, 4), (std::vector<int32_t> {1, 0, 1, 1}));
    ::close(fd);
}

// Two copies on two ports: the common socket is the first one's, and a
// port-control record for the second one's port reaches it through the
// first; a record for a port neither holds is answered 0.
TEST_F(LoaderSocketTest, AHandOverReachesTheCopyThatHoldsItsPort)
{
    const LoaderSocket::Timing quick {.checkMs = 20};
    Copy first(1, quick);
    Copy second(2, quick);
    ASSERT_TRUE(first.Listen(path));
    ASSERT_TRUE(second.Listen(path));
    Settle(100);
    ASSERT_TRUE(first.socket.HoldsCommonSocket());
    ASSERT_FALSE(second.socket.HoldsCommonSocket());
    EXPECT_NE(first.socket.OwnPath(), second.socket.OwnPath());

    // The socket files of two copies that are gone: one left by a crash
    // (nobody listens), one of a copy stopped with its queue full. Neither
    // keeps a loader from its answer.
    const QString crashed = dir.filePath(QStringLiteral("loader-999998.sock"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = Address(crashed);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a), 0);
        ::close(fd);
    }
    StuckListener stopped(dir.filePath(QStringLiteral("loader-999999.sock")), true);

    struct Case {
        int port;
        int32_t code;
        int32_t answer;
        bool toFirst;
        bool toSecond;
    };
    // A copy that says its port is busy: the loader is told so, by whichever
    // copy it is.
    first.busyPort = 5;
    second.busyPort = 6;
    const Case cases[] = {
        {2, kPortHandOverFresh, 1, false, true},
        {1, kPortHandOverGoOn, 1, true, false},
        {2, kPortGivenBack, 1, false, true},
        {3, kPortHandOverFresh, 0, false, false},
        {5, kPortHandOverFresh, kLoaderAnswerBusy, false, false},
        {6, kPortHandOverGoOn, kLoaderAnswerBusy, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "COM" << c.port << " " << std::hex << c.code);
        first.taken.clear();
        second.taken.clear();
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, Record(kMsgPortControl, c.port, c.code)));
        EXPECT_EQ(Answers(fd, 1), std::vector<int32_t> {c.answer});
        ::close(fd);
        EXPECT_EQ(first.taken.size(), c.toFirst ? 1u : 0u);
        EXPECT_EQ(second.taken.size(), c.toSecond ? 1u : 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(crashed));

    // Monitor characters stay with the holder of the common socket.
    second.got.clear();
    const LoaderRecord ch {kMsgMonitorChar, 'm', 0};
    ASSERT_TRUE(SendLoaderRecords(path, &ch, 1));
    EXPECT_TRUE(WaitUntil("the monitor character at the first copy", [&] { return first.taken.size() == 1; }));
    Settle();
    EXPECT_TRUE(second.got.empty());

    // When the first copy goes, the second takes the common socket.
    first.socket.Close();
    EXPECT_TRUE(WaitUntil("the second copy holding the common socket", [&] { return second.socket.HoldsCommonSocket(); }));
    const LoaderRecord r {kMsgPortControl, 2, kPortHandOverFresh};
    ASSERT_TRUE(SendLoaderRecords(path, &r, 1));
    EXPECT_TRUE(WaitUntil("the record at the second copy", [&] { return second.taken.size() == 1; }));
}

// The holder of the common socket is stopped while a record it sent on waits
// for the other copy's answer; the other copy answers in time. When the
// holder runs again, its waiting time is long over, and its timer may come
// before it looks at the answer: the answer counts all the same. (Which
// comes first is the event loop's choice: the test runs once more in a child
// with Qt's own event loop, which takes timers first.)
TEST_F(LoaderSocketTest, AnAnswerThatCameInTimeCountsThoughTheHolderWasStopped)
{
    static constexpr char kChild[] = "MARV_LOADER_PLAIN_EVENT_LOOP";
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcessEnvironment env = testsupport::ChildTestEnvironment();
        env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
        EXPECT_TRUE(testsupport::RunThisTestInAChild(env, kChild));
    }
    // The other copy has two seconds to answer, plenty on a busy machine.
    Copy holder(1, {.answerMs = 2000});
    ASSERT_TRUE(holder.Listen(path));
    ASSERT_TRUE(holder.socket.HoldsCommonSocket());
    CopyThread other(path, 2);
    const int fd = Connect(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, Record(kMsgPortControl, 2, kPortHandOverFresh)));
    ::shutdown(fd, SHUT_WR);
    ASSERT_TRUE(WaitUntil("the record at the holder", [&] { return holder.got.size() == 1; }));
    // The other copy takes it and answers, while the holder stands still
    // for longer than it waits for answers.
    const auto standStillUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    ASSERT_TRUE(WaitUntil(
        "the record at the other copy, the holder standing still past its wait",
        [&] { return std::chrono::steady_clock::now() >= standStillUntil && !other.Records().empty(); },
        [] { std::this_thread::yield(); }));
    // The holder runs again: its timers first, then everything else.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    EXPECT_EQ(Answers(fd, 1), std::vector<int32_t> {1});
    ::close(fd);
}

// A copy that is stopped when a hand-over is sent on to it is counted out of
// the answer; when it runs again it must not act on that record, or the port
// would go although the loader was told that nobody lets it go. A give-back
// it gets late is taken: it can only bring a port lent out back.
TEST_F(LoaderSocketTest, ACopyCountedOutOfAnAnswerNeverActsOnAHandOver)
{
    Copy holder(1, {.answerMs = 200});
    ASSERT_TRUE(holder.Listen(path));
    CopyThread other(path, 2);
    other.Stop();
    for (const int32_t code : {kPortHandOverFresh, kPortHandOverGoOn, kPortGivenBack}) {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, Record(kMsgPortControl, 2, code)));
        ::shutdown(fd, SHUT_WR);
        EXPECT_EQ(Answers(fd, 1), std::vector<int32_t> {0});
        ::close(fd);
    }
    Settle(300);  // well past the time the holder gave it
    other.Resume();
    // A record sent straight to the copy afterwards arrives after the one
    // sent on, which it has then dealt with.
    const LoaderRecord marker {kMsgMonitorChar, 'z', 0};
    ASSERT_TRUE(SendLoaderRecords(other.OwnPath(), &marker, 1));
    ASSERT_TRUE(WaitUntil("the copy that ran again taking the marker",
                          [&] { return !other.Records().empty() && other.Records().back().msg == kMsgMonitorChar; }));
    EXPECT_EQ(other.Records(), (std::vector<Got> {{kMsgPortControl, 2, kPortGivenBack}, {kMsgMonitorChar, 'z', 0}}));
}

// A copy stopped while it held the common socket loses it to a copy that
// starts meanwhile. When it runs again, the loaders that queued on it and
// gave up waiting are not served late (nobody would know that the port
// goes); one still waiting for its answer is served.
TEST_F(LoaderSocketTest, AStoppedHolderServesOnlyTheLoadersStillWaitingWhenItRunsAgain)
{
    auto stopped = std::make_unique<CopyThread>(path, 1, LoaderSocket::Timing {.checkMs = 50});
    stopped->Stop();
    const int gaveUp = Connect(path);
    const int waiting = Connect(path);
    ASSERT_TRUE(gaveUp >= 0 && waiting >= 0);
    ASSERT_TRUE(SendAll(gaveUp, Record(kMsgPortControl, 1, kPortHandOverFresh)));
    ::close(gaveUp);
    ASSERT_TRUE(SendAll(waiting, Record(kMsgPortControl, 1, kPortGivenBack)));
    ::shutdown(waiting, SHUT_WR);
    Copy starting(2, {.answerMs = 100});
    ASSERT_TRUE(starting.Listen(path));
    ASSERT_TRUE(WaitUntil("the starting copy holding the common socket", [&] { return starting.socket.HoldsCommonSocket(); }));
    stopped->Resume();
    EXPECT_EQ(Answers(waiting, 1), std::vector<int32_t> {1});
    ::close(waiting);
    EXPECT_EQ(stopped->Records(), (std::vector<Got> {{kMsgPortControl, 1, kPortGivenBack}}));
}

// A holder that ends gives the common socket to another copy at once, so
// that a loader's connect fails for no more than a moment.
TEST_F(LoaderSocketTest, AHolderThatEndsLeavesTheCommonSocketToAnotherCopyAtOnce)
{
    auto holder = std::make_unique<Copy>(1);
    ASSERT_TRUE(holder->Listen(path));
    Copy other(2, {.checkMs = 600000});  // its own look at the socket comes far too late
    ASSERT_TRUE(other.Listen(path));
    Settle(100);
    ASSERT_FALSE(other.socket.HoldsCommonSocket());
    holder.reset();
    EXPECT_TRUE(WaitUntil("the other copy holding the common socket", [&] { return other.socket.HoldsCommonSocket(); }));
    const int fd = Connect(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, Record(kMsgPortControl, 2, kPortGivenBack)));
    ::shutdown(fd, SHUT_WR);
    EXPECT_EQ(Answers(fd, 1), std::vector<int32_t> {1});
    ::close(fd);
}

// A loader whose record is in before the silent connections that follow it
// are taken is served, however many of them come: making room never closes
// a connection that has sent a whole record.
TEST_F(LoaderSocketTest, AConnectionThatHasSentAWholeRecordIsServedHoweverManySilentOnesFollow)
{
    socket.SetTiming({.clientMs = 60000});  // the silent ones outstay the test
    ASSERT_TRUE(Listen());
    std::vector<int> silent;
    for (int i = 0; i + 1 < LoaderSocket::kMaxClients; ++i)
        silent.push_back(Connect(path));
    const int loader = Connect(path);
    ASSERT_GE(loader, 0);
    ASSERT_TRUE(WaitUntil("every connection taken", [&] { return socket.ClientCount() == LoaderSocket::kMaxClients; }));
    // The loader writes its record; before the program has looked at it, a
    // storm of silent connections comes in.
    ASSERT_TRUE(SendAll(loader, Record(kMsgPortControl, 3, kPortGivenBack)));
    ::shutdown(loader, SHUT_WR);
    for (int i = 0; i < 2 * LoaderSocket::kMaxClients; ++i)
        silent.push_back(Connect(path));
    EXPECT_EQ(Answers(loader, 1), std::vector<int32_t> {1});
    EXPECT_EQ(got, (std::vector<Got> {{kMsgPortControl, 3, kPortGivenBack}}));
    ::close(loader);
    for (int fd : silent)
        if (fd >= 0)
            ::close(fd);
}

// Clients that connect and send nothing, or half a record, keep no loader
// out: each new connection is served, a silent one makes room for it.
TEST_F(LoaderSocketTest, SilentAndHalfSentClientsNeverShutALoaderOut)
{
    socket.SetTiming({.clientMs = 60000});  // the silent ones outstay the test
    ASSERT_TRUE(Listen());
    std::vector<int> silent;
    for (int i = 0; i < LoaderSocket::kMaxClients; ++i) {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        if (i % 2) {
            ASSERT_TRUE(SendAll(fd, {0x09, 0x83, 0x00}));
        }
        silent.push_back(fd);
    }
    ASSERT_TRUE(WaitUntil("every silent client connected", [&] { return socket.ClientCount() == LoaderSocket::kMaxClients; }));

    // Twenty loaders at once, each writing its record and closing.
    for (int i = 0; i < 20; ++i) {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0) << i;
        ASSERT_TRUE(SendAll(fd, Record(kMsgMonitorChar, 'a' + i, 0)));
        ::close(fd);
    }
    ASSERT_TRUE(WaitUntil("the twenty loaders' records", [&] { return got.size() == 20; })) << got.size();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(got[size_t(i)], (Got {kMsgMonitorChar, 'a' + i, 0}));
    EXPECT_LE(socket.ClientCount(), LoaderSocket::kMaxClients);
    for (int fd : silent)
        ::close(fd);
}

TEST_F(LoaderSocketTest, AConnectionThatGivesNoWholeRecordIsClosedAfterAShortTime)
{
    socket.SetTiming({.clientMs = 100});
    ASSERT_TRUE(Listen());
    const int silent = Connect(path);
    const int half = Connect(path);
    const int idle = Connect(path);  // a whole record, then nothing
    ASSERT_TRUE(silent >= 0 && half >= 0 && idle >= 0);
    ASSERT_TRUE(SendAll(half, {0x05, 0x04, 0x00, 0x00, 'h'}));
    ASSERT_TRUE(SendAll(idle, Record(kMsgMonitorChar, 'i', 0)));
    for (int fd : {silent, half, idle}) {
        EXPECT_TRUE(ClosedByServer(fd));
        ::close(fd);
    }
    EXPECT_EQ(socket.ClientCount(), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Got {kMsgMonitorChar, 'i', 0}));
}

TEST_F(LoaderSocketTest, RefusesPathsItMustNotTouch)
{
    // A plain file in the way stays as it is.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    socket.SetTiming({.checkMs = 10});
    LoaderSocketError error;
    EXPECT_FALSE(socket.Listen(path, {}, &error));
    EXPECT_EQ(error.kind, LoaderSocketError::Kind::NotASocket);
    EXPECT_EQ(error.path, path);
    EXPECT_FALSE(socket.HoldsCommonSocket());
    Settle(100);  // the later looks at the common socket leave it too
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    socket.Close();

    // Longer than a socket address holds.
    const QString tooLong = dir.filePath(QString(120, QLatin1Char('x')));
    EXPECT_FALSE(socket.Listen(tooLong, {}, &error));
    EXPECT_EQ(error.kind, LoaderSocketError::Kind::PathTooLong);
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
    ASSERT_TRUE(WaitUntil("the child connecting as another user to end", [&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Settle();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(socket.ClientCount(), 0);
}

TEST_F(LoaderSocketTest, TheHandlerMayCloseTheSocket)
{
    ASSERT_TRUE(socket.Listen(path, [this](uint32_t m, int32_t w, int32_t l) {
        got.push_back({m, w, l});
        socket.Close();
        return true;
    }));
    const LoaderRecord records[] = {{kMsgMonitorChar, 'A', 0}, {kMsgMonitorChar, 'B', 0}};
    ASSERT_TRUE(SendLoaderRecords(path, records, 2));
    ASSERT_TRUE(WaitUntil("the first record", [&] { return !got.empty(); }));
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

    // Records another copy relays come out as what they carry, with the time
    // they are to be acted on by; from a loader they break the stream.
    QByteArray relayed;
    le(relayed, platform::kMsgRelayed);
    le(relayed, 0x89ABCDEFu);
    le(relayed, 0x12u);
    le(relayed, platform::kMsgPortControl);
    le(relayed, 2);
    le(relayed, uint32_t(platform::kPortGivenBack));
    le(relayed, platform::kMsgMonitorChar);
    le(relayed, 'x');
    le(relayed, 0);
    for (const bool fromCopies : {true, false}) {
        SCOPED_TRACE(fromCopies ? "from a copy" : "from a loader");
        platform::LoaderRecordStream stream(fromCopies);
        std::vector<std::pair<platform::LoaderRecord, int64_t>> got;
        for (qsizetype at = 0; at < relayed.size(); at += 5) {
            stream.Append(relayed.constData() + at, std::min<qsizetype>(5, relayed.size() - at));
            platform::LoaderRecord r {};
            while (stream.Next(r))
                got.emplace_back(r, stream.Deadline());
        }
        if (!fromCopies) {
            EXPECT_TRUE(got.empty());
            EXPECT_TRUE(stream.Broken());
            continue;
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].first.msg, platform::kMsgPortControl);
        EXPECT_EQ(got[0].first.wparam, 2);
        EXPECT_EQ(got[0].first.lparam, platform::kPortGivenBack);
        EXPECT_EQ(got[0].second, int64_t(0x1289ABCDEF));
        EXPECT_EQ(got[1].first.msg, platform::kMsgMonitorChar);
        EXPECT_EQ(got[1].second, 0);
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
