// The main loop with the port watched, as the window runs it: a reply other
// than a poll's is taken between the ticks as soon as it is complete,
// through the same checks, while the tick keeps the rhythm of polls,
// resends, failures and the watchdog and takes the polls' replies.
#include "mainwindow/core/transfer_commands.h"
#include "test_main_loop_rig.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

using testsupport::SimUnit;

namespace {

class WatchedPortRig : public MainLoopRig {
protected:
    void SetUp() override
    {
        MainLoopRig::SetUp();
        ComPortClose(pctx);
        port.FrameWaiting = [this] {
            ComPortReceive(pctx);
            if (port.ReadCount > 0)
                ++takenBetweenTicks;
        };
        ComPortOpen(pctx);
        ASSERT_TRUE(port.PortHandle.Watching());
        state.LinkWatchdog = 18;
    }

    // One tick; then, until the next, the unit answers and the event loop
    // lets the watch take the answers (and whatever they send at once).
    void TickAndWait()
    {
        const int before = writes;
        const int opensBefore = portHost.opens;
        MainLoopTick(loop);
        tickRead = port.ReadCount;
        if (writes > before && portHost.opens == opensBefore)
            sim.PumpExpecting(writes - before);
        else
            sim.Pump();
        for (int round = 0; round < 100; ++round) {
            const int sent = writes;
            const auto turn = [this] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                if (sim.OutputPending() > 0)
                    sim.Pump();  // a paced answer still on its way
            };
            turn();
            EXPECT_TRUE(testsupport::WaitUntil(
                "the watch taking the answers in",
                [this] {
                    return sim.OutputPending() == 0
                           && (port.PortHandle.Queued() < kLinkFrameSize || port.PortHandle.WatchPaused());
                },
                turn));
            QCoreApplication::processEvents();
            if (writes == sent)
                break;
            sim.PumpExpecting(writes - sent);
        }
    }
    void TicksAndWait(int n)
    {
        for (int i = 0; i < n; ++i)
            TickAndWait();
    }

    int takenBetweenTicks = 0;
    uint32_t tickRead = 0;  // what the tick's own receive step read
};

} // namespace

TEST_F(WatchedPortRig, PollRepliesWaitUnwatchedForTheTickInTheIdleRhythm)
{
    // The identification's reply is taken as soon as it is in; while a
    // poll's reply is on its way the line is not watched, and the tick after
    // the poll takes the live frame. The polls keep their rhythm and the
    // watchdog counts from the reply as on the tick.
    std::vector<int> watchdogAfterPoll;
    int tickReads = 0;
    int pollsUnwatched = 0;
    for (int t = 1; t <= 126; ++t) {
        const int before = writes;
        TickAndWait();
        tickReads += tickRead > 0 ? 1 : 0;
        if (writes > before) {
            pollsUnwatched += sim.Commands().back() == 0x30 && port.PortHandle.WatchPaused() ? 1 : 0;
            TickAndWait();
            ++t;
            tickReads += tickRead > 0 ? 1 : 0;
            watchdogAfterPoll.push_back(state.LinkWatchdog);
        }
    }
    std::vector<uint8_t> expected(21, 0x30);  // the identification, then 20 polls
    expected[0] = 0x40;
    EXPECT_EQ(sim.Commands(), expected);
    EXPECT_EQ(watchdogAfterPoll, std::vector<int>(21, 1));
    EXPECT_EQ(takenBetweenTicks, 1);
    EXPECT_EQ(tickReads, 20);
    EXPECT_EQ(pollsUnwatched, 20);
    EXPECT_EQ(ident.UnitIdent[UidProtocol], 90);
    EXPECT_EQ(state.Connected, 1);
}

TEST_F(WatchedPortRig, APollAfterAnUnansweredFrameIsWatchedUntilTheUnitAnswers)
{
    TicksAndWait(20);
    ASSERT_EQ(state.Connected, 1);
    // One poll goes unanswered: the next one's reply is taken as soon as it
    // is in, and the polls after that wait for the tick again.
    sim.SetFault(SimUnit::Fault::NoAnswer, 1);
    takenBetweenTicks = 0;
    sim.ClearCommands();
    std::vector<bool> watched;
    for (int t = 0; t < 24; ++t) {
        const int before = writes;
        TickAndWait();
        if (writes > before)
            watched.push_back(!port.PortHandle.WatchPaused());
    }
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>(4, 0x30));
    EXPECT_EQ(watched, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(takenBetweenTicks, 1);
    EXPECT_EQ(state.Connected, 1);
}

TEST_F(WatchedPortRig, APollsReplyNotWholeAtTheNextTickIsTakenAsSoonAsItIsIn)
{
    TicksAndWait(20);
    ASSERT_EQ(state.Connected, 1);
    // The unit's answers come in two halves: the tick after a poll finds
    // half its reply in.
    sim.SetSplit(76);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int ticks = 0;
        for (int before = writes; writes == before && ticks < 12; ++ticks)
            MainLoopTick(loop);
        sim.PumpExpecting(1);
        ASSERT_EQ(sim.Commands().back(), 0x30);
        ASSERT_GT(sim.OutputPending(), 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(port.PortHandle.WatchPaused()) << "the line is not watched up to the next tick";
        takenBetweenTicks = 0;
        MainLoopTick(loop);
        EXPECT_EQ(port.ReadCount, 0u);
        // The rest comes in, and the reply is taken before the next tick.
        sim.Pump();
        EXPECT_TRUE(testsupport::WaitUntil("the reply taken between the ticks", [this] { return takenBetweenTicks > 0; }));
        EXPECT_EQ(takenBetweenTicks, 1);
        EXPECT_EQ(state.LinkWatchdog, 0);
        EXPECT_EQ(port.ReceiveBuffer[0], 0xB0);
    }
    // Whole answers by the next tick: the polls' replies wait for it again.
    sim.SetSplit(0);
    takenBetweenTicks = 0;
    TicksAndWait(24);
    EXPECT_EQ(takenBetweenTicks, 0);
    EXPECT_EQ(state.Connected, 1);
}

TEST_F(WatchedPortRig, ProgramAndVerifySendEachBlockAsSoonAsItsReplyIsIn)
{
    BoxCapture boxes;
    for (auto &b : sim.Memory())
        b = 0;
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ProgramCommand(cmd);
    int ticks = 0;
    EXPECT_TRUE(testsupport::WaitUntil("the transfer over", [this] { return state.TransferMode == kTransferIdle; },
                                       [&] {
                                           TickAndWait();
                                           ++ticks;
                                       }));
    // The first frame goes at the 6-tick step; every other frame follows
    // its predecessor's reply before the next tick.
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(sim.Commands().size(), 27u);
    EXPECT_EQ(takenBetweenTicks, 27);
    EXPECT_EQ(sim.Memory(), image.Bytes);
    EXPECT_EQ(state.Display.Text, "Verify: OK");
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The next idle tick shows the programming result, as after a tick.
    TickAndWait();
    EXPECT_EQ(state.Display.Text, "Program device: OK");
    EXPECT_EQ(state.Display.Progress, 14);
}

TEST_F(WatchedPortRig, FaultyRepliesFailTheTransferAsOnTheTick)
{
    struct Case {
        SimUnit::Fault fault;
        const char *name;
        bool linkStaysUp;  // the reply was good as a frame
    };
    const Case cases[] = {
        {SimUnit::Fault::BadCheck, "check byte", false},
        {SimUnit::Fault::WrongEcho, "echo", false},
        {SimUnit::Fault::WrongData, "data", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetFault(c.fault);
        state.FrameTick = 0;
        state.LinkWatchdog = 0;
        state.ReopenCount = 0;
        sim.ClearCommands();
        state.BlocksToProgram[5] = 1;
        StartProgramChanged(state, linkHost);
        std::vector<int> sentAt;
        int failedAt = -1;
        int connectedAtEnd = -1;
        for (int t = 1; t <= 60 && failedAt < 0; ++t) {
            const int before = writes;
            TickAndWait();
            if (writes > before)
                sentAt.push_back(t);
            if (state.TransferMode == kTransferIdle)
                failedAt = t;
            connectedAtEnd = state.Connected;
        }
        EXPECT_EQ(sentAt, (std::vector<int>{6, 12, 18, 24, 30}));
        EXPECT_EQ(failedAt, 36);
        EXPECT_EQ(sim.Commands(), std::vector<uint8_t>(5, 0x05));
        EXPECT_EQ(state.Display.Text, "Program error!");
        EXPECT_EQ(state.Display.Colour, tc::clRed);
        EXPECT_EQ(connectedAtEnd, c.linkStaysUp ? 1 : 0);
        // A good unit again: the link comes back and polling goes on.
        sim.SetFault(SimUnit::Fault::None);
        EXPECT_TRUE(testsupport::WaitUntil("the link back", [this] { return state.Connected == 1; },
                                           [this] { TickAndWait(); }));
    }
}

TEST_F(WatchedPortRig, StrayBytesAheadOfAReplyCostThatReplyAlone)
{
    // Answers come in two halves of 76 bytes, as a line hands them over in
    // pieces: the watch wakes when 152 bytes are in, before the whole
    // answer is.
    sim.SetSplit(76);
    TicksAndWait(20);
    ASSERT_EQ(state.Connected, 1);
    // A read of the unit's set, with five stray bytes ahead of one answer:
    // its first 152 bytes fail their check and wait for the tick, which
    // reads the rest with them; the block is asked for again and the
    // answers after it are whole frames, taken as soon as they are in.
    for (int i = 0; i < SimUnit::kMemorySize; ++i)
        sim.Memory()[size_t(i)] = uint8_t(7 + i % 200);
    sim.SetFault(SimUnit::Fault::Garbage, 1);
    sim.ClearCommands();
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ReadCommand(cmd);
    int highest = 0;
    const int takenBefore = takenBetweenTicks;
    EXPECT_TRUE(testsupport::WaitUntil("the read over", [this] { return state.TransferMode == kTransferIdle; },
                                       [&] {
                                           TickAndWait();
                                           highest = std::max(highest, int(state.LinkWatchdog));
                                       }));
    EXPECT_LE(highest, 12);  // one resend period lost, no more
    EXPECT_EQ(state.Connected, 1);
    EXPECT_EQ(image.Bytes, sim.Memory());
    EXPECT_EQ(state.Display.Text, "Verify: OK");
    EXPECT_GE(takenBetweenTicks - takenBefore, 25);
    EXPECT_EQ(port.SetAside, 0u);
    // The first request's answer was the one behind the stray bytes.
    std::vector<uint8_t> expected{0x40, 0x40};
    for (int pass = 0; pass < 2; ++pass)
        for (uint8_t b = 1; b <= 13; ++b)
            expected.push_back(uint8_t(0x40 + b));
    EXPECT_EQ(sim.Commands(), expected);
}

TEST_F(WatchedPortRig, ReadAndIdleReadBackGoOnBetweenTheTicks)
{
    // A read of the unit's set, block after block as the replies come in.
    BoxCapture boxes;
    for (int i = 0; i < SimUnit::kMemorySize; ++i)
        sim.Memory()[size_t(i)] = uint8_t(200 - i % 100);
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ReadCommand(cmd);
    EXPECT_TRUE(testsupport::WaitUntil("the read over", [this] { return state.TransferMode == kTransferIdle; },
                                       [this] { TickAndWait(); }));
    std::vector<uint8_t> expected{0x40};
    for (int pass = 0; pass < 2; ++pass)
        for (uint8_t b = 1; b <= 13; ++b)
            expected.push_back(uint8_t(0x40 + b));
    EXPECT_EQ(sim.Commands(), expected);
    EXPECT_EQ(takenBetweenTicks, 27);
    EXPECT_EQ(image.Bytes, sim.Memory());
    EXPECT_EQ(state.Display.Text, "Verify: OK");
    EXPECT_TRUE(linkHost.calls.contains("ValidateParams"));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // A block the unit reports changed: its read-back is taken into the
    // image and recorded, and the poll after it goes out at once, before
    // the next tick.
    history.Reset(undo);
    state.BlocksToProgram.fill(0);
    for (int i = 300; i < 450; ++i)
        sim.Memory()[size_t(i)] = uint8_t(i * 5);
    sim.SetChangedBlocks(1 << 2);
    std::vector<std::vector<uint8_t>> sentPerTick;
    for (int t = 0; t < 30; ++t) {
        sim.ClearCommands();
        TickAndWait();
        if (!sim.Commands().empty())
            sentPerTick.push_back(sim.Commands());
    }
    EXPECT_NE(std::find(sentPerTick.begin(), sentPerTick.end(), std::vector<uint8_t>{0x43, 0x30}),
              sentPerTick.end());
    EXPECT_EQ(image.Bytes, sim.Memory());
    EXPECT_EQ(sim.ChangedBlocks(), 0);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_EQ(state.BlocksToProgram[3], 1);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
}

TEST_F(WatchedPortRig, AHandOverAnsweredBetweenTicksGivesThePortUpAndItIsWatchedAgainWhenBack)
{
    TicksAndWait(20);
    ASSERT_EQ(state.Connected, 1);
    takenBetweenTicks = 0;
    sim.ClearCommands();
    state.TransferMode = kTransferHandOver;
    state.CommandByte = 0;
    state.RetryCount = 0;
    state.FrameTick = 5;
    // The unit's identification releases the port from inside the watch
    // that took it.
    TickAndWait();
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
    EXPECT_EQ(takenBetweenTicks, 1);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    EXPECT_TRUE(linkHost.calls.contains("ComPortDisable"));
    EXPECT_EQ(linkHost.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_FALSE(port.PortHandle.Watching());
    TicksAndWait(10);
    EXPECT_EQ(sim.Commands().size(), 1u);

    // Given back, the port is opened and watched again.
    ComPortEnable(pctx);
    ASSERT_TRUE(port.PortHandle.IsOpen());
    EXPECT_TRUE(port.PortHandle.Watching());
    EXPECT_TRUE(testsupport::WaitUntil("the link back", [this] { return state.Connected == 1; },
                                       [this] { TickAndWait(); }));
    // A read's replies are taken between ticks again.
    takenBetweenTicks = 0;
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ReadCommand(cmd);
    EXPECT_TRUE(testsupport::WaitUntil("the read over", [this] { return state.TransferMode == kTransferIdle; },
                                       [this] { TickAndWait(); }));
    EXPECT_EQ(takenBetweenTicks, 27);
}

TEST_F(WatchedPortRig, AWatchedPortThatHangsUpIsClosedAndOpenedAgainWhenBack)
{
    TicksAndWait(20);
    ASSERT_EQ(state.Connected, 1);
    sim.Disconnect();
    TicksAndWait(2);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.PortHungUp, 1);
    EXPECT_EQ(state.Connected, 0);
    ASSERT_TRUE(sim.Reconnect());
    EXPECT_TRUE(testsupport::WaitUntil("the link back", [this] { return state.Connected == 1; },
                                       [this] { TickAndWait(); }));
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_TRUE(port.PortHandle.Watching());
}
