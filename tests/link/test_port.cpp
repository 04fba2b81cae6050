#include "link/port.h"
#include "support/lib/child_process.h"
#include "support/lib/pty_pair.h"
#include "support/lib/sim_unit.h"
#include "texts/message_slots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::SimUnit;

namespace {

struct RecordingHost : PortHost {
    QString slotText; // what MessageSlot answers
    std::vector<QString> errors;
    std::vector<QString> labels;
    int menuRefreshes = 0;
    std::vector<std::vector<uint8_t>> monitorFrames;
    std::vector<std::vector<uint8_t>> replies;

    QString MessageSlot(int slot) override { return slot == msg::ComOpeningError ? slotText : QString(); }
    void ShowPortError(const QString &text) override { errors.push_back(text); }
    void SetComLabel(const QString &caption) override { labels.push_back(caption); }
    void RefreshComMenu() override { ++menuRefreshes; }
    void DecodeMonitorFrame(const uint8_t *frame) override { monitorFrames.emplace_back(frame, frame + 152); }
    void HandleUnitReply(const uint8_t *frame) override { replies.emplace_back(frame, frame + 152); }
};

// A frame as the program sends it: command, data, check byte.
std::vector<uint8_t> Frame(uint8_t command, uint8_t fill = 0)
{
    std::vector<uint8_t> f(152, fill);
    f[0] = command;
    uint8_t x = 0xFF;
    for (int i = 0; i < 151; ++i)
        x ^= f[size_t(i)];
    f[151] = x;
    return f;
}

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(devRoot.isValid());
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.LinkAs(data.path(), 3));
        port.DataFolder = data.path();
        port.DevRoot = devRoot.path(); // no real devices in the way
    }

    PortContext Ctx() { return PortContext {state, comPort, comPortAuto, port, host}; }

    // The far end's bytes arrive asynchronously; Pump waits until they are
    // visible, so one pump is enough before a poll.
    void FromUnit(const QByteArray &bytes)
    {
        sim.SendRaw(bytes);
        sim.Pump();
    }

    QTemporaryDir data;
    QTemporaryDir devRoot;
    SimUnit sim;
    LinkState state;
    int comPort = 3;
    int comPortAuto = 0;
    PortMembers port;
    RecordingHost host;
};

} // namespace

TEST_F(PortTest, OpensTheChosenPortAndClosesItMarkingTheLinkLost)
{
    auto ctx = Ctx();
    state.Connected = 1;
    state.LinkWatchdog = 3;
    ComPortOpen(ctx);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_EQ(host.labels, std::vector<QString> {QStringLiteral("COM= COM3")});
    EXPECT_EQ(host.menuRefreshes, 1);
    EXPECT_TRUE(host.errors.empty());

    ComPortClose(ctx);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.Connected, 0);
    EXPECT_EQ(state.LinkWatchdog, kLinkLostTicks);
    EXPECT_EQ(host.menuRefreshes, 2);

    // Closing a closed port marks the link lost but touches no menu.
    state.LinkWatchdog = 0;
    ComPortClose(ctx);
    EXPECT_EQ(state.LinkWatchdog, kLinkLostTicks);
    EXPECT_EQ(host.menuRefreshes, 2);

    // Automatic mode opens the port the search uses now.
    comPort = -1;
    comPortAuto = 3;
    ComPortOpen(ctx);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_EQ(host.labels.back(), QStringLiteral("COM= COM3"));
}

TEST_F(PortTest, OpensNothingWhileOfflineOrLentOut)
{
    auto ctx = Ctx();
    comPort = -2;
    ComPortOpen(ctx);
    comPort = 3;
    state.PortEnabled = 0;
    ComPortOpen(ctx);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_TRUE(host.labels.empty());
    EXPECT_EQ(host.menuRefreshes, 0);
    EXPECT_TRUE(host.errors.empty());
}

// A ports/COMn link to the terminal the program was started from is not
// opened, and the box says why.
TEST_F(PortTest, APortThatIsTheProgramsOwnTerminalIsRefusedWithTheReason)
{
    testsupport::PtyPair terminal;
    ASSERT_TRUE(terminal.Open());
    ASSERT_TRUE(testsupport::LinkComPort(data.path(), 1, terminal.SlavePath()));
    const auto seen = testsupport::RunWithControllingTerminal(terminal.SlavePath(), [&] {
        comPort = 1;
        auto ctx = Ctx();
        ComPortOpen(ctx);
        QByteArray out = port.PortHandle.IsOpen() ? "open" : "closed";
        for (const QString &e : host.errors)
            out += '|' + e.toUtf8();
        return out;
    });
    ASSERT_TRUE(seen.has_value());
    const QList<QByteArray> lines = seen->split('\n');
    ASSERT_EQ(lines.size(), 3) << seen->constData();
    EXPECT_EQ(lines[0], "closed|Com opening error!");
    EXPECT_TRUE(lines[1].startsWith("Port tried: COM1 (")) << lines[1].constData();
    EXPECT_EQ(lines[2], "COM1 is the terminal this program was started from, not a port of the ignition: it is not "
                        "opened.");
}

TEST_F(PortTest, AFailedOpenWarnsOnlyForAFixedPortAndOnlyUntilTheFirstReopen)
{
    const struct {
        int comPort;
        int comPortAuto;
        uint8_t errorShown;
        bool message;
        uint8_t reopenCount;
    } cases[] = {
        {5, 0, 0, true, 0},    // fixed port at start: one box
        {5, 0, 1, false, 0},   // after the first automatic re-open: silent
        {-1, 5, 0, false, 200}, // automatic: no box, straight on to the next port
        {-1, 0, 0, false, 200}, // automatic with no port chosen yet
        {0, 0, 0, false, 0},   // COM0 is no fixed port
    };
    for (const auto &c : cases) {
        RecordingHost h;
        LinkState s;
        int cp = c.comPort, cpa = c.comPortAuto;
        PortMembers p;
        p.DataFolder = data.path();
        p.DevRoot = devRoot.path();
        s.PortErrorShown = c.errorShown;
        PortContext ctx {s, cp, cpa, p, h};
        ComPortOpen(ctx);
        SCOPED_TRACE(c.comPort);
        EXPECT_FALSE(p.PortHandle.IsOpen());
        EXPECT_EQ(h.errors.size(), c.message ? 1u : 0u);
        if (c.message) {
            // The second line names the port and its device.
            EXPECT_EQ(h.errors[0], QStringLiteral("Com opening error!\nPort tried: COM%1 (%2/ttyUSB%3)")
                                       .arg(c.comPort)
                                       .arg(devRoot.path())
                                       .arg(c.comPort - 1));
        }
        EXPECT_EQ(s.ReopenCount, c.reopenCount);
        EXPECT_EQ(s.PortErrorShown, c.errorShown); // the open itself never sets it
        EXPECT_EQ(h.menuRefreshes, 1);             // also after a failure
        EXPECT_FALSE(p.LastOpenError.isEmpty());
    }

    // The message is the slot's text in the current language when it has one.
    host.slotText = QStringLiteral("Fehler beim Öffnen des COM-Ports!");
    comPort = 7;
    auto ctx = Ctx();
    ComPortOpen(ctx);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].section(u'\n', 0, 0), host.slotText);
}

TEST_F(PortTest, APortInUseElsewhereCannotBeOpened)
{
    auto ctx = Ctx();
    ComPortOpen(ctx);
    ASSERT_TRUE(port.PortHandle.IsOpen());
    RecordingHost other;
    LinkState s;
    int cp = 3, cpa = 0;
    PortMembers p;
    p.DataFolder = data.path();
    p.DevRoot = devRoot.path();
    PortContext second {s, cp, cpa, p, other};
    ComPortOpen(second);
    EXPECT_FALSE(p.PortHandle.IsOpen());
    EXPECT_EQ(other.errors.size(), 1u);
}

TEST_F(PortTest, PollHandsOnTheFirstFrameOnlyOnceAWholeFrameIsQueued)
{
    auto ctx = Ctx();
    ComPortOpen(ctx);
    ASSERT_TRUE(port.PortHandle.IsOpen());

    // 151 bytes: nothing is read; they wait for the next tick.
    auto reply = Frame(0xC5, 0x11);
    FromUnit(QByteArray(reinterpret_cast<const char *>(reply.data()), 151));
    ComPortPoll(ctx);
    EXPECT_TRUE(host.replies.empty());
    EXPECT_EQ(port.ReadCount, 0u);
    EXPECT_EQ(port.PortHandle.Queued(), 151);

    // The last byte completes it: the frame goes to the reply handler.
    FromUnit(QByteArray(1, char(reply[151])));
    ComPortPoll(ctx);
    ASSERT_EQ(host.replies.size(), 1u);
    EXPECT_EQ(host.replies[0], reply);
    EXPECT_TRUE(host.monitorFrames.empty());
    EXPECT_EQ(port.ReadCount, 152u);

    // 300 bytes: all are read, only the first 152 are looked at.
    auto live = Frame(0xB0, 0x22);
    QByteArray pile(reinterpret_cast<const char *>(live.data()), 152);
    pile.append(QByteArray(148, '\x33'));
    FromUnit(pile);
    ComPortPoll(ctx);
    ASSERT_EQ(host.monitorFrames.size(), 1u);
    EXPECT_EQ(host.monitorFrames[0], live);
    EXPECT_EQ(port.ReadCount, 300u);
    EXPECT_EQ(port.PortHandle.Queued(), 0);
    EXPECT_EQ(host.replies.size(), 1u);

    // An empty tick hands on nothing, not even the old buffer.
    ComPortPoll(ctx);
    EXPECT_EQ(host.monitorFrames.size(), 1u);
    EXPECT_EQ(host.replies.size(), 1u);
    EXPECT_EQ(port.ReadCount, 0u);
}

TEST_F(PortTest, NothingIsReadWhileThePortIsLentOutOrTheDeviceHasGone)
{
    auto ctx = Ctx();
    ComPortOpen(ctx);
    auto live = Frame(0xB0);
    FromUnit(QByteArray(reinterpret_cast<const char *>(live.data()), 152));
    state.PortEnabled = 0; // as if lent out, with the port still open
    ComPortPoll(ctx);
    EXPECT_TRUE(host.monitorFrames.empty());
    state.PortEnabled = 1;
    sim.Disconnect();
    // What arrived before the plug was pulled may still be read; after that
    // every tick reads nothing and hands on nothing.
    ComPortPoll(ctx);
    const size_t handed = host.monitorFrames.size();
    EXPECT_LE(handed, 1u);
    ComPortPoll(ctx);
    EXPECT_EQ(host.monitorFrames.size(), handed);
    EXPECT_EQ(port.ReadCount, 0u);
    // The hang-up closes the port at once, for the next tick to open again.
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.PortHungUp, 1);
}

TEST_F(PortTest, DisableClosesAndEnableReopensOnlyOnAChange)
{
    auto ctx = Ctx();
    ComPortOpen(ctx);
    ASSERT_TRUE(port.PortHandle.IsOpen());
    state.LinkWatchdog = 0;
    state.Connected = 1;

    ComPortDisable(ctx);
    EXPECT_EQ(state.PortEnabled, 0);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.LinkWatchdog, kLinkLostTicks);
    EXPECT_EQ(state.Connected, 0);
    const int refreshes = host.menuRefreshes;
    ComPortDisable(ctx); // already disabled: nothing
    EXPECT_EQ(host.menuRefreshes, refreshes);

    ComPortEnable(ctx);
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    const size_t labels = host.labels.size();
    ComPortEnable(ctx); // already enabled: no re-open
    EXPECT_EQ(host.labels.size(), labels);
    EXPECT_TRUE(port.PortHandle.IsOpen());
}

TEST_F(PortTest, OpeningDropsWhatTheLineCollectedWhileClosed)
{
    auto ctx = Ctx();
    FromUnit(QByteArray(200, '\x55'));
    ComPortOpen(ctx);
    ASSERT_TRUE(port.PortHandle.IsOpen());
    EXPECT_EQ(port.PortHandle.Queued(), 0);
}

TEST_F(PortTest, ScanReportsChangesOfThePresenceTable)
{
    auto ctx = Ctx();
    EXPECT_EQ(ComPortsScan(ctx), 1);
    EXPECT_EQ(state.PortPresent[3], 1);
    int present = 0;
    for (uint8_t f : state.PortPresent)
        present += f;
    EXPECT_EQ(present, 1);
    EXPECT_EQ(ComPortsScan(ctx), 0);

    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(devRoot.filePath(QStringLiteral("ttyUSB1"))).constData()), 0);
    EXPECT_EQ(ComPortsScan(ctx), 1);
    EXPECT_EQ(state.PortPresent[2], 1);

    ASSERT_TRUE(QFile::remove(data.filePath(QStringLiteral("ports/COM3"))));
    EXPECT_EQ(ComPortsScan(ctx), 1);
    EXPECT_EQ(state.PortPresent[3], 0);
    EXPECT_EQ(state.PortPresent[2], 1);
}

TEST_F(PortTest, FramesGoOutWholeOnlyOnAnOpenPort)
{
    const auto poll = Frame(0x30);
    EXPECT_FALSE(PortWriteFrame(port, poll.data(), poll.size()));
    auto ctx = Ctx();
    ComPortOpen(ctx);
    auto sink = PortFrameSink(port);
    EXPECT_TRUE(sink(poll.data(), poll.size()));
    sim.PumpExpecting(1);
    ASSERT_EQ(sim.Commands().size(), 1u);
    EXPECT_EQ(sim.Commands()[0], 0x30);
    ComPortClose(ctx);
    EXPECT_FALSE(sink(poll.data(), poll.size()));
}
