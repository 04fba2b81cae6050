/*
 * Exercises platform::SerialPort against a pseudo-terminal pair. Each fixture test opens a fresh
 * pair, hands its slave path to the port, and plays the device from the master side by writing
 * there and polling reads there. The tests check the line settings Open applies and later
 * restores, non-blocking reads and queue counts, complete and timed-out writes, exclusive opening,
 * purge, hang-up, refusal of non-terminals and of the program's own terminal, moves, and the
 * event-loop watch that calls once enough bytes are queued. Bytes cross the pair asynchronously,
 * so tests wait through WaitQueued or WaitUntil before they check counts.
 */
#include "platform/serial_port.h"
#include "support/lib/child_process.h"
#include "support/lib/pty_pair.h"
#include "support/lib/wait_until.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::SerialPort;
using testsupport::PtyPair;
using testsupport::WaitQueued;
using testsupport::WaitUntil;

namespace {

void WriteMaster(const PtyPair &pty, const std::vector<uint8_t> &bytes)
{
    // A short write fails the assertion and returns from this helper only; the calling test goes
    // on unless it checks for a fatal failure itself.
    ASSERT_EQ(::write(pty.MasterFd(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

std::vector<uint8_t> ReadMaster(const PtyPair &pty, size_t count)
{
    std::vector<uint8_t> got;
    // Between checks of the condition, each step polls the master for up to 10 ms and appends
    // whatever one read returns, so data that arrives in pieces accumulates until count is
    // reached. On a timeout the failure is non-fatal and the bytes gathered so far are returned,
    // which may be more than count if the far end sent more.
    EXPECT_TRUE(testsupport::WaitUntil(
        std::to_string(count) + " bytes at the far end", [&] { return got.size() >= count; }, [&] {
            pollfd p {pty.MasterFd(), POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                uint8_t buf[4096];
                const ssize_t n = ::read(pty.MasterFd(), buf, sizeof buf);
                if (n > 0)
                    got.insert(got.end(), buf, buf + n);
            }
        }));
    return got;
}

std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(seed + i * 7);
    return v;
}

class SerialPortTest : public ::testing::Test {
protected:
    // A pty that cannot be opened is a fatal failure here, so the test body never runs.
    void SetUp() override { ASSERT_TRUE(pty.Open()); }
    PtyPair pty;
};

} // namespace

TEST_F(SerialPortTest, OpensRaw57600EightNOneAndRestoresTheLineOnClose)
{
    termios before {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &before), 0);
    // Make the line look cooked, so that restoring it is visible.
    termios cooked = before;
    // The cooked copy starts from the current attributes, so it differs from them only by these
    // flags and the 9600 baud.
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_cflag |= PARENB;
    ::cfsetospeed(&cooked, B9600);
    ::cfsetispeed(&cooked, B9600);
    ASSERT_EQ(::tcsetattr(pty.SlaveFd(), TCSANOW, &cooked), 0);

    SerialPort port;
    QString error;
    ASSERT_TRUE(port.Open(pty.SlavePath(), &error)) << error.toStdString();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), pty.SlavePath());

    termios t {};
    ASSERT_EQ(::tcgetattr(port.Fd(), &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B57600));
    EXPECT_EQ(::cfgetispeed(&t), speed_t(B57600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    // This means no parity, one stop bit and no hardware flow control, which is the 8N1 in the
    // test's name.
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_NE(t.c_cflag & CLOCAL, tcflag_t(0));
    EXPECT_NE(t.c_cflag & CREAD, tcflag_t(0));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));
    // Read relies on this flag when it returns 0 at once on an empty queue in the next test.
    EXPECT_NE(::fcntl(port.Fd(), F_GETFL) & O_NONBLOCK, 0);

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    // A closed port reports -1, the same value a hung-up device gives further down.
    EXPECT_EQ(port.Queued(), -1);
    termios after {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &after), 0);
    // The check goes through the fixture's own slave descriptor, so it shows that Close put back
    // the 9600-baud cooked settings instead of leaving its raw ones.
    EXPECT_EQ(::cfgetospeed(&after), speed_t(B9600));
    EXPECT_NE(after.c_lflag & ICANON, tcflag_t(0));
    EXPECT_NE(after.c_lflag & ECHO, tcflag_t(0));
    port.Close(); // a second close is harmless
}

TEST_F(SerialPortTest, CountsQueuedBytesAndReadsThemWithoutWaiting)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    EXPECT_EQ(port.Queued(), 0);
    uint8_t buf[15000];
    // An empty queue gives 0, which is distinct from the -1 of an error.
    EXPECT_EQ(port.Read(buf, sizeof buf), 0); // nothing there: no wait, no error

    const auto first = Pattern(151, 1);
    WriteMaster(pty, first);
    // The master's write can return before the slave side counts the bytes, so the test waits
    // first.
    ASSERT_TRUE(WaitQueued(port, 151));
    EXPECT_EQ(port.Queued(), 151);

    const auto second = Pattern(149, 9);
    WriteMaster(pty, second);
    ASSERT_TRUE(WaitQueued(port, 300));
    EXPECT_EQ(port.Queued(), 300);

    // A limit below the queue reads only that much; the rest stays.
    EXPECT_EQ(port.Read(buf, 100), 100);
    EXPECT_EQ(port.Queued(), 200);
    // The remaining 200 bytes are the last 51 of first and all 149 of second, within the room of
    // 14900 left in buf.
    EXPECT_EQ(port.Read(buf + 100, sizeof buf - 100), 200);
    EXPECT_EQ(port.Queued(), 0);
    // The two reads put both patterns back to back: first from offset 0 and second from offset
    // 151.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), buf));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), buf + 151));
}

TEST_F(SerialPortTest, WritesWholeFramesAndLargeBlocksCompletely)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    const auto frame = Pattern(152, 3);
    ASSERT_TRUE(port.Write(frame.data(), frame.size()));
    EXPECT_EQ(ReadMaster(pty, 152), frame);

    // More than the line's buffers hold: the write waits for room while the
    // far end reads, and everything arrives in order.
    const auto big = Pattern(200000, 5);
    std::vector<uint8_t> got;
    // The reader has to run at the same time, because the 200000 bytes are more than the pair
    // buffers, so Write can only finish while the master is being drained.
    std::thread reader([&] { got = ReadMaster(pty, big.size()); });
    const bool ok = port.Write(big.data(), big.size(), 5000);
    reader.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, big);
}

TEST_F(SerialPortTest, WriteGivesUpAfterItsTimeoutWhenNobodyReads)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    const std::vector<uint8_t> huge(1 << 20, 0x55);
    // Nothing drains the master, so a mebibyte cannot fit and Write returns false once its limit
    // of 50 passes.
    EXPECT_FALSE(port.Write(huge.data(), huge.size(), 50));
    port.Close();
    EXPECT_FALSE(port.Write(huge.data(), 1)); // closed: nothing written
}

TEST_F(SerialPortTest, SecondOpenOfTheSameDeviceFailsUntilTheFirstCloses)
{
    SerialPort first;
    ASSERT_TRUE(first.Open(pty.SlavePath()));
    SerialPort second;
    QString error;
    EXPECT_FALSE(second.Open(pty.SlavePath(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(second.IsOpen());
    // InUseByOther sets this failure apart from a missing device, which leaves it false, as the
    // next test checks.
    EXPECT_TRUE(second.InUseByOther());
    // Linux lets a privileged process open a tty in exclusive mode anyway, so the check runs only
    // for other users.
    if (::geteuid() != 0) {
        // The tty's exclusive mode keeps every other opener out as well.
        EXPECT_LT(::open(pty.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK), 0);
    }
    first.Close();
    // The same object opens successfully once the first one has let go of the device, and its
    // InUseByOther is cleared.
    EXPECT_TRUE(second.Open(pty.SlavePath(), &error)) << error.toStdString();
    EXPECT_FALSE(second.InUseByOther());
}

TEST_F(SerialPortTest, PurgeDropsWhatIsQueued)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    WriteMaster(pty, Pattern(500, 2));
    ASSERT_TRUE(WaitQueued(port, 500));
    port.Purge();
    EXPECT_EQ(port.Queued(), 0);
}

TEST_F(SerialPortTest, AVanishedDeviceReportsErrorsAfterItsLastBytes)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    WriteMaster(pty, Pattern(10, 4));
    ASSERT_TRUE(WaitQueued(port, 10));
    // Closing the master hangs up the slave side under the open port.
    pty.CloseMaster();
    uint8_t buf[64];
    // What arrived before the hang-up can still be read; then only errors.
    const int queued = port.Queued();
    // Queued may already be -1 here, so the leftover read is only checked when it reports bytes.
    if (queued > 0) {
        EXPECT_EQ(port.Read(buf, sizeof buf), queued);
    }
    EXPECT_EQ(port.Queued(), -1);
    EXPECT_EQ(port.Read(buf, sizeof buf), -1);
    EXPECT_FALSE(port.Write(buf, 152, 50));
    port.Close();
}

TEST(SerialPortOpen, RefusesMissingDevicesAndFilesThatAreNoTerminal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The four refusals are a path that does not exist, a regular file, a character device that is
    // not a terminal, and the empty path. Each must leave an error text and a port that is neither
    // open nor marked as in use by another.
    const QString cases[] = {dir.filePath(QStringLiteral("missing")), plain, QStringLiteral("/dev/null"), QString()};
    for (const QString &path : cases) {
        SerialPort port;
        QString error;
        EXPECT_FALSE(port.Open(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.InUseByOther());
        EXPECT_EQ(port.Queued(), -1);
    }
}

// The terminal the program runs in is never taken for a port: neither its
// controlling terminal (by its own name, as /dev/tty or through a link) nor
// a terminal its standard input is. Nothing is changed on it; any other
// terminal still opens.
TEST_F(SerialPortTest, TheProgramsOwnTerminalIsRefusedAndLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("COM1"));
    ASSERT_TRUE(QFile::link(pty.SlavePath(), link));
    PtyPair other;
    ASSERT_TRUE(other.Open());
    termios before {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &before), 0);
    // The attempts run in a child whose controlling terminal is the fixture's slave, so this
    // process's own terminal is left alone and the results come back as text.
    const auto seen = testsupport::RunWithControllingTerminal(pty.SlavePath(), [&] {
        QByteArray out;
        auto attempt = [&out](const QString &path) {
            SerialPort port;
            QString error;
            const bool opened = port.Open(path, &error);
            // Each attempt adds one word: open, own when the port recognized the program's
            // terminal, or refused for any other failure.
            out += (opened ? "open" : port.OwnTerminal() ? "own" : "refused") + QByteArray(" ");
        };
        // In order this yields "own own own open": the slave by its name, /dev/tty, the COM1 link
        // and a different pty.
        for (const QString &path : {pty.SlavePath(), QStringLiteral("/dev/tty"), link, other.SlavePath()})
            attempt(path);
        // Without a controlling terminal, but started with that terminal
        // as standard input.
        ::signal(SIGHUP, SIG_IGN);
        const int tty = ::open("/dev/tty", O_RDWR);
        if (tty < 0 || ::ioctl(tty, TIOCNOTTY) != 0)
            return out + "no TIOCNOTTY";
        ::close(tty);
        // Standard input becomes the slave, so the port has to recognize that terminal through
        // stdin alone.
        if (::dup2(pty.SlaveFd(), STDIN_FILENO) < 0)
            return out + "no dup2";
        attempt(pty.SlavePath());
        // With no controlling terminal, /dev/tty cannot be opened, so this attempt counts as
        // refused, not own.
        attempt(QStringLiteral("/dev/tty"));
        return out;
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, "own own own open own refused ");
    termios after {};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &after), 0);
    // The attributes are unchanged, which proves that no refused open touched the line.
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    // The exclusive mode was never set: another opener still gets in.
    const int again = ::open(QFile::encodeName(pty.SlavePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(again, 0);
    if (again >= 0)
        ::close(again);
}

TEST_F(SerialPortTest, MovingAPortMovesTheOpenDevice)
{
    SerialPort a;
    ASSERT_TRUE(a.Open(pty.SlavePath()));
    // The moved-from object must report closed, or its destructor or a Close call could release
    // the device that b now owns.
    SerialPort b(std::move(a));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    SerialPort c;
    c = std::move(b);
    EXPECT_TRUE(c.IsOpen());
    c.Close();
    // The lock went with the last owner: a new open succeeds.
    SerialPort d;
    // This succeeds only if c's Close released the exclusive hold that came to it through both
    // moves.
    EXPECT_TRUE(d.Open(pty.SlavePath()));
}

namespace {

// Runs the event loop for a moment (to show that nothing comes).
void RunEventsFor(int ms)
{
    // processEvents gets a 5 ms budget per round until the deadline, so any watch callback that is
    // due gets its chance to run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST_F(SerialPortTest, AWatchCallsOnceAWholeFrameWaitsAndReadsStayWhole)
{
    SerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    int calls = 0;
    std::vector<uint8_t> got;
    // The first argument is the number of queued bytes the watch waits for before it calls.
    ASSERT_TRUE(port.WatchInput(152, [&] {
        ++calls;
        uint8_t buf[15000];
        const long n = port.Read(buf, sizeof buf);
        if (n > 0)
            got.insert(got.end(), buf, buf + n);
    }));
    EXPECT_TRUE(port.Watching());

    // 151 bytes wake nobody; the 152nd does, and the read takes all there is
    // (the line discipline hands it over in pieces).
    const auto frame = Pattern(152, 3);
    WriteMaster(pty, std::vector<uint8_t>(frame.begin(), frame.end() - 1));
    ASSERT_TRUE(WaitQueued(port, 151));
    // With 151 bytes queued, 50 ms of events must pass without a call; a call here would mean the
    // threshold is not kept.
    RunEventsFor(50);
    EXPECT_EQ(calls, 0);
    WriteMaster(pty, {frame.back()});
    ASSERT_TRUE(WaitUntil("the watch called", [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    // The byte sequence equals the frame, so the one read drained all 152 bytes even though they
    // arrived in two writes.
    EXPECT_EQ(got, frame);

    // Paused, it does not call; resumed, it does.
    port.PauseWatch();
    EXPECT_TRUE(port.WatchPaused());
    WriteMaster(pty, frame);
    ASSERT_TRUE(WaitQueued(port, 152));
    RunEventsFor(50);
    EXPECT_EQ(calls, 1);
    // The 152 bytes that were queued while paused are enough to trigger the call on resume, with
    // no new input.
    port.ResumeWatch();
    ASSERT_TRUE(WaitUntil("the watch called again", [&] { return calls > 1; }));
    EXPECT_EQ(calls, 2);

    // A callback may close the port under its own watch.
    ASSERT_TRUE(port.WatchInput(1, [&] {
        ++calls;
        // Closing from inside the callback must end the watch as well, so that Watching turns
        // false.
        port.Close();
    }));
    WriteMaster(pty, {0x55});
    ASSERT_TRUE(WaitUntil("the port closed by its watch", [&] { return !port.IsOpen(); }));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Watching());
    EXPECT_EQ(calls, 3);
    // A closed port refuses a new watch.
    EXPECT_FALSE(port.WatchInput(152, [] {}));  // closed
}
