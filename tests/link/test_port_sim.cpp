// The simulated unit, spoken to through the real port layer.
#include "link/port.h"
#include "support/lib/pty_pair.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

using testsupport::SimUnit;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Frame(uint8_t command, const Bytes &data = {})
{
    Bytes f(152, 0);
    f[0] = command;
    for (size_t i = 0; i < data.size() && i < 150; ++i)
        f[1 + i] = data[i];
    uint8_t x = 0xFF;
    for (int i = 0; i < 151; ++i)
        x ^= f[size_t(i)];
    f[151] = x;
    return f;
}

bool CheckOk(const Bytes &f)
{
    uint8_t x = 0;
    for (uint8_t b : f)
        x ^= b;
    return f.size() == 152 && x == 0xFF;
}

Bytes Block(uint8_t seed)
{
    Bytes b(150);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(seed + 3 * i);
    return b;
}

struct Catcher : PortHost {
    std::vector<Bytes> frames; // both kinds, in order
    void DecodeMonitorFrame(const uint8_t *f) override { frames.emplace_back(f, f + 152); }
    void HandleUnitReply(const uint8_t *f) override { frames.emplace_back(f, f + 152); }
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid() && devRoot.isValid());
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.LinkAs(data.path(), 9));
        port.DataFolder = data.path();
        port.DevRoot = devRoot.path();
        auto ctx = Ctx();
        ComPortOpen(ctx);
        ASSERT_TRUE(port.PortHandle.IsOpen());
    }
    PortContext Ctx() { return PortContext {state, comPort, comPortAuto, port, host}; }

    // Sends a frame, lets the unit answer and takes the answer in, as one
    // tick of the program would. Returns what came back (empty: nothing).
    Bytes Exchange(const Bytes &frame)
    {
        EXPECT_TRUE(PortWriteFrame(port, frame.data(), frame.size()));
        sim.PumpExpecting(1);
        const size_t before = host.frames.size();
        auto ctx = Ctx();
        ComPortPoll(ctx);
        return host.frames.size() > before ? host.frames.back() : Bytes {};
    }

    QTemporaryDir data;
    QTemporaryDir devRoot;
    SimUnit sim;
    LinkState state;
    int comPort = 9;
    int comPortAuto = 0;
    PortMembers port;
    Catcher host;
};

} // namespace

TEST_F(SimTest, AnswersIdentificationWritesReadsAndPolls)
{
    // Identification, asked by a read or by a write of block 0.
    for (uint8_t command : {uint8_t(0x40), uint8_t(0x00)}) {
        const Bytes id = Exchange(Frame(command));
        ASSERT_EQ(id.size(), 152u);
        EXPECT_EQ(id[0], command ^ 0x80);
        EXPECT_TRUE(CheckOk(id));
        EXPECT_EQ(id[1 + 10], 90); // protocol number
        EXPECT_EQ(Bytes(id.begin() + 1, id.begin() + 4), (Bytes {'S', 'I', 'M'}));
    }

    // A written block comes back as an echo and stays in the memory.
    const Bytes b5 = Block(7);
    const Bytes echo = Exchange(Frame(0x05, b5));
    ASSERT_EQ(echo.size(), 152u);
    EXPECT_EQ(echo[0], 0x85);
    EXPECT_TRUE(CheckOk(echo));
    EXPECT_EQ(Bytes(echo.begin() + 1, echo.end() - 1), b5);
    EXPECT_TRUE(std::equal(b5.begin(), b5.end(), sim.Memory().begin() + 4 * 150));

    const Bytes back = Exchange(Frame(0x45));
    ASSERT_EQ(back.size(), 152u);
    EXPECT_EQ(back[0], 0xC5);
    EXPECT_EQ(Bytes(back.begin() + 1, back.end() - 1), b5);

    // Block 13, the last one, lands at the end of the memory.
    const Bytes b13 = Block(99);
    Exchange(Frame(0x0D, b13));
    EXPECT_TRUE(std::equal(b13.begin(), b13.end(), sim.Memory().begin() + 12 * 150));

    // A poll gets a live frame: kind 0xB0, the mask, bytes left, protocol.
    sim.SetChangedBlocks(0x0401);
    sim.SetBytesLeftToSave(1234);
    sim.SetLiveWord(1, 6000);
    const Bytes live = Exchange(Frame(0x30));
    ASSERT_EQ(live.size(), 152u);
    EXPECT_EQ(live[0], 0xB0);
    EXPECT_TRUE(CheckOk(live));
    EXPECT_EQ(live[2] | (live[3] << 8), 6000);
    EXPECT_EQ(live[82] | (live[83] << 8), 0x0401);
    EXPECT_EQ(live[86] | (live[87] << 8), 1234);
    EXPECT_EQ(live[150], 90);

    // Reading a changed block clears its bit.
    Exchange(Frame(0x4B));
    EXPECT_EQ(sim.ChangedBlocks(), 0x0001);

    EXPECT_EQ(sim.Commands(), (Bytes {0x40, 0x00, 0x05, 0x45, 0x0D, 0x30, 0x4B}));
}

TEST_F(SimTest, IgnoresFramesItCannotTake)
{
    Bytes bad = Frame(0x41);
    bad[151] ^= 1;
    EXPECT_TRUE(Exchange(bad).empty());
    EXPECT_EQ(sim.BadFrames(), 1);
    EXPECT_TRUE(Exchange(Frame(0x0E)).empty()); // block 14 does not exist
    EXPECT_TRUE(Exchange(Frame(0x8F)).empty());
    EXPECT_FALSE(Exchange(Frame(0x41)).empty()); // and it goes on answering
}

// A frame cut short (its rest lost while the unit was stopped) is dropped
// after a pause, so the next frame is read whole again.
TEST_F(SimTest, FindsTheFramesAgainAfterAFrameCutShort)
{
    const Bytes poll = Frame(0x30);
    ASSERT_TRUE(PortWriteFrame(port, poll.data(), 100));
    ASSERT_TRUE(testsupport::WaitUntil("the piece of a frame at the unit", [this] { return sim.InputPending() == 100; },
                                       [this] { sim.Pump(); }));
    // The line stays quiet for longer than the unit waits for a frame's rest.
    QThread::msleep(300);
    EXPECT_FALSE(Exchange(Frame(0x40)).empty());
    EXPECT_EQ(sim.Commands(), Bytes{0x40});
}

TEST_F(SimTest, FaultsOnDemand)
{
    const struct {
        SimUnit::Fault fault;
        const char *name;
    } cases[] = {
        {SimUnit::Fault::NoAnswer, "no answer"},
        {SimUnit::Fault::BadCheck, "bad check"},
        {SimUnit::Fault::WrongEcho, "wrong echo"},
        {SimUnit::Fault::WrongData, "wrong data"},
        {SimUnit::Fault::Garbage, "garbage"},
    };
    const Bytes b2 = Block(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetFault(c.fault, 1);
        const Bytes got = Exchange(Frame(0x02, b2));
        switch (c.fault) {
        case SimUnit::Fault::NoAnswer:
            EXPECT_TRUE(got.empty());
            break;
        case SimUnit::Fault::BadCheck:
            ASSERT_EQ(got.size(), 152u);
            EXPECT_FALSE(CheckOk(got));
            EXPECT_EQ(got[0], 0x82);
            break;
        case SimUnit::Fault::WrongEcho:
            ASSERT_EQ(got.size(), 152u);
            EXPECT_TRUE(CheckOk(got));
            EXPECT_NE(got[0], 0x82);
            break;
        case SimUnit::Fault::WrongData:
            ASSERT_EQ(got.size(), 152u);
            EXPECT_TRUE(CheckOk(got));
            EXPECT_EQ(got[0], 0x82);
            EXPECT_NE(Bytes(got.begin() + 1, got.end() - 1), b2);
            break;
        default: // stray bytes first: the frame the program sees is shifted
            ASSERT_EQ(got.size(), 152u);
            EXPECT_EQ(got[0], 0x11);
            EXPECT_FALSE(CheckOk(got));
            break;
        }
        // One faulty answer only; the next is sound.
        const Bytes next = Exchange(Frame(0x02, b2));
        ASSERT_EQ(next.size(), 152u);
        EXPECT_TRUE(CheckOk(next));
        EXPECT_EQ(Bytes(next.begin() + 1, next.end() - 1), b2);
    }

    // A unit of another protocol says so in its identification and live frames.
    sim.SetProtocol(89);
    EXPECT_EQ(Exchange(Frame(0x40))[1 + 10], 89);
    EXPECT_EQ(Exchange(Frame(0x30))[150], 89);
}

TEST_F(SimTest, SplitAnswersArriveOverSeveralPumps)
{
    sim.SetSplit(50);
    auto ctx = Ctx();
    const Bytes ask = Frame(0x40);
    ASSERT_TRUE(PortWriteFrame(port, ask.data(), ask.size()));
    // The pseudo-terminal hands what the unit wrote over a moment later.
    for (int expect : {50, 100, 150}) {
        if (expect == 50)
            sim.PumpExpecting(1);
        else
            sim.Pump();
        ASSERT_TRUE(testsupport::WaitQueued(port.PortHandle, expect));
        EXPECT_EQ(port.PortHandle.Queued(), expect);
        ComPortPoll(ctx);
        EXPECT_TRUE(host.frames.empty());
    }
    sim.Pump();
    ASSERT_TRUE(testsupport::WaitQueued(port.PortHandle, 152));
    EXPECT_EQ(port.PortHandle.Queued(), 152);
    ComPortPoll(ctx);
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.frames[0][0], 0xC0);
    EXPECT_TRUE(CheckOk(host.frames[0]));
}

TEST_F(SimTest, RecordsTheHandOverMarkerAndCanBeUnplugged)
{
    Bytes data(150, 0);
    data[12] = 0xA5;  // frame bytes 13 and 14
    data[13] = 0x5A;
    EXPECT_FALSE(Exchange(Frame(0x00, data)).empty());
    EXPECT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2> {0xA5, 0x5A}));

    sim.Disconnect();
    EXPECT_FALSE(sim.Connected());
    EXPECT_EQ(sim.Pump(), 0);
    EXPECT_EQ(port.PortHandle.Queued(), -1);
    auto ctx = Ctx();
    ComPortPoll(ctx);
    EXPECT_EQ(port.ReadCount, 0u);
}

TEST_F(SimTest, PacedOutputTakesTheLineTime)
{
    sim.SetPacing(true);
    const Bytes ask = Frame(0x30);
    ASSERT_TRUE(PortWriteFrame(port, ask.data(), ask.size()));
    // At 5760 bytes a second a frame takes about 26 ms; keep pumping until
    // it is through, then it must be whole and sound.
    sim.PumpExpecting(1);
    int pumps = 1;
    ASSERT_TRUE(testsupport::WaitUntil("the paced answer whole at the port", [&] { return port.PortHandle.Queued() >= 152; },
                                       [&] {
                                           sim.Pump();
                                           ++pumps;
                                       }));
    EXPECT_GT(pumps, 1);
    auto ctx = Ctx();
    ComPortPoll(ctx);
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_TRUE(CheckOk(host.frames[0]));
}
