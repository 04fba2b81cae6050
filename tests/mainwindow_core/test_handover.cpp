// The firmware loader's messages: the port control with its codes, the
// remembered lent port, and the monitor-character lines.
#include "mainwindow/core/port_handover.h"
#include "platform/loader_socket.h"
#include "support/lib/wait_until.h"
#include "test_main_loop_rig.h"

#include <functional>

namespace {

struct CaptionHost : HandOverHost {
    int applied = 0;
    void ApplyLanguageCaptions() override { ++applied; }
};

} // namespace

TEST_F(MainLoopRig, HandOverCodesActOnlyForThePortInUse)
{
    struct Case {
        int comPort;
        int comPortAuto;
        int wparam;
        int32_t code;
        uint8_t mode;
    };
    const Case cases[] = {
        {-1, 4, 4, platform::kPortHandOverFresh, kTransferHandOver},
        {-1, 4, 3, platform::kPortHandOverFresh, kTransferIdle},
        {20, 4, 20, platform::kPortHandOverFresh, kTransferHandOver},
        {20, 4, 4, platform::kPortHandOverFresh, kTransferIdle},
        {20, 4, 20, platform::kPortHandOverGoOn, kTransferHandOver},
        {-2, 4, 4, platform::kPortHandOverGoOn, kTransferIdle},
        {-2, 4, -2, platform::kPortHandOverFresh, kTransferIdle},
        {20, 4, 20, 0x7FFFFFA3, kTransferIdle},
        {20, 4, 20, 0, kTransferIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.comPort << " " << c.wparam << " " << std::hex << c.code);
        // The unit is on the port in use, which is open.
        ComPortClose(pctx);
        comPort = c.comPort;
        comPortAuto = c.comPortAuto;
        ASSERT_TRUE(sim.LinkAs(data.path(), c.comPort == -1 ? c.comPortAuto : 20));
        ComPortOpen(pctx);
        ASSERT_EQ(port.PortHandle.IsOpen(), c.comPort != -2);
        state.TransferMode = kTransferIdle;
        state.CommandByte = 0x45;
        state.RetryCount = 2;
        state.FrameTick = 3;
        LentPortState lent;
        CaptionHost host;
        // Taken (as the loader is told) exactly when it starts a hand-over.
        EXPECT_EQ(PortControlMessage(pctx, lent, host, c.wparam, c.code), c.mode == kTransferHandOver ? 1 : 0);
        EXPECT_EQ(state.TransferMode, c.mode);
        const bool fresh = c.mode == kTransferHandOver && c.code == platform::kPortHandOverFresh;
        // A fresh request starts over with a block-0 frame on the next tick;
        // going on keeps the present command.
        EXPECT_EQ(state.CommandByte, fresh ? 0 : 0x45);
        EXPECT_EQ(state.RetryCount, fresh ? 0 : 2);
        EXPECT_EQ(state.FrameTick, fresh ? 6 : 3);
        EXPECT_EQ(host.applied, 0);
    }
}

// The answer to a hand-over request tells the loader whether it gets the
// port: 1 only when this copy holds the port and nobody else is getting it;
// busy while it is lent out or being handed over to another loader (then
// nothing changes); 0 when this copy does not hold it (nothing lets it go).
TEST_F(MainLoopRig, TheAnswerToAHandOverSaysWhetherThisLoaderGetsThePort)
{
    struct Case {
        const char *name;
        std::function<void()> before;
        int32_t answer;
    };
    LentPortState lent;
    CaptionHost captions;
    const Case cases[] = {
        {"the port is held", [] {}, 1},
        {"a hand-over is under way",
         [&] { ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1); },
         platform::kLoaderAnswerBusy},
        {"the port is lent out",
         [&] {
             ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
             RunTransfer();
             ASSERT_EQ(state.PortEnabled, 0);
         },
         platform::kLoaderAnswerBusy},
        {"the port could not be opened",
         [&] {
             ComPortClose(pctx);
             sim.Disconnect();
             ComPortOpen(pctx);
             ASSERT_FALSE(port.PortHandle.IsOpen());
         },
         0},
    };
    for (const Case &c : cases) {
        for (const int32_t code : {platform::kPortHandOverFresh, platform::kPortHandOverGoOn}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << code);
            c.before();
            const LinkState was = state;
            const bool wasOpen = port.PortHandle.IsOpen();
            EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, code), c.answer);
            if (c.answer != 1) {
                // Nothing changes for a request that is not taken.
                EXPECT_EQ(state.TransferMode, was.TransferMode);
                EXPECT_EQ(state.CommandByte, was.CommandByte);
                EXPECT_EQ(state.RetryCount, was.RetryCount);
                EXPECT_EQ(state.PortEnabled, was.PortEnabled);
                EXPECT_EQ(port.PortHandle.IsOpen(), wasOpen);
            } else {
                EXPECT_EQ(state.TransferMode, kTransferHandOver);
            }
            // Back as at the start: the port held, nothing under way.
            state.TransferMode = kTransferIdle;
            if (!sim.Connected()) {
                ASSERT_TRUE(sim.Reconnect());
            }
            if (!state.PortEnabled) {
                ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
            }
            ComPortClose(pctx);
            ComPortOpen(pctx);
            ASSERT_TRUE(port.PortHandle.IsOpen());
        }
    }
    EXPECT_TRUE(portHost.errors.isEmpty());
}

// Loader 1 has the port; loader 2 asks for it as well and gives back what it
// never got. Neither leaves the program lent out with nobody to give it
// back, and the link runs again once loader 1 is done.
TEST_F(MainLoopRig, ASecondLoaderNeverLeavesThePortLentOutWithNobodyToGiveItBack)
{
    LentPortState lent;
    CaptionHost captions;
    linkHost.lent = &lent;
    ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
    // Loader 2 at the same moment: told that the port is busy.
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh),
              platform::kLoaderAnswerBusy);
    RunTransfer();
    ASSERT_EQ(state.PortEnabled, 0);
    ASSERT_EQ(lent.LentPort, kSimPort);
    platform::SerialPort loader1;
    ASSERT_TRUE(loader1.Open(sim.SlavePath()));

    // Loader 2 asks again while loader 1 works: busy, and nothing runs out.
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh),
              platform::kLoaderAnswerBusy);
    Ticks(40);
    EXPECT_EQ(state.PortEnabled, 0);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    EXPECT_NE(state.Display.Text, "Reset error");

    // Loader 1 is done and gives back; loader 2 gives back what it never got.
    loader1.Close();
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 0);
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_TRUE(testsupport::WaitUntil("the link back", [&] { return state.Connected == 1; }, [&] { Tick(); }));
    Ticks(40);
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_EQ(state.Connected, 1);
    EXPECT_TRUE(portHost.errors.isEmpty());
}

// A give-back while the port is still locked (the loader gives back before
// it closes, or another program took it meanwhile): answered at once without
// a box; the main loop takes the port as soon as it is free.
TEST_F(MainLoopRig, AGiveBackThatFindsThePortLockedOpensNoBoxAndTheLoopTakesThePortWhenItIsFree)
{
    BoxCapture boxes;
    LentPortState lent;
    CaptionHost captions;
    ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
    RunTransfer();
    ASSERT_EQ(state.PortEnabled, 0);
    platform::SerialPort loader;
    ASSERT_TRUE(loader.Open(sim.SlavePath()));

    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
    EXPECT_TRUE(portHost.errors.isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(captions.applied, 1);  // the caption loses the note at once
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    Ticks(20);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    // The status bar says who has it.
    EXPECT_EQ(labels.StatusPanel4, "COM9 is in use by another program");

    loader.Close();
    int ticks = 0;
    EXPECT_TRUE(testsupport::WaitUntil("the port taken", [&] { return port.PortHandle.IsOpen(); }, [&] {
        Tick();
        ++ticks;
    }));
    EXPECT_LE(ticks, 7) << "the port was taken only at the link's next re-open";
    EXPECT_TRUE(testsupport::WaitUntil("the link back", [&] { return state.Connected == 1; }, [&] { Tick(); }));
    EXPECT_TRUE(portHost.errors.isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A loader that gives back before the port went (it gave up, or asked by
// mistake) withdraws its request: the port stays, nobody has to give it back.
TEST_F(MainLoopRig, AGiveBackBeforeThePortWentWithdrawsTheHandOver)
{
    LentPortState lent;
    CaptionHost captions;
    ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    EXPECT_EQ(captions.applied, 1);
    Ticks(40);
    EXPECT_FALSE(linkHost.calls.contains("ComPortDisable"));
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_EQ(state.Connected, 1);
}

// Once a loader is told that the port goes, it goes: a unit of another
// protocol, a command of the user, the automatic search moving on or a new
// choice of port do not keep it.
TEST_F(MainLoopRig, APortPromisedToALoaderGoesWhateverHappensMeanwhile)
{
    struct Case {
        const char *name;
        std::function<void()> meanwhile;
        const char *display;  // what the status label says after, or nullptr
    };
    testsupport::SimUnit next;
    ASSERT_TRUE(next.Start());
    const Case cases[] = {
        {"an answering unit", [] {}, nullptr},
        {"a unit of another protocol", [&] { sim.SetProtocol(89); }, nullptr},
        {"Program", [&] {
             state.BlocksToProgram.fill(1);
             StartProgramChanged(state, linkHost);
         }, "Program error!"},
        {"Verify", [&] { StartVerify(state, linkHost); }, "Verify error!"},
        {"Read", [&] { StartRead(state, linkHost); }, "Read error!"},
        {"the automatic search due to move on", [&] {
             // A silent unit on COM9, the search's next port COM3 one that
             // opens.
             comPort = -1;
             comPortAuto = kSimPort;
             ASSERT_TRUE(next.LinkAs(data.path(), 3));
             state.PortPresent[3] = 1;
             state.LinkWatchdog = kLinkLostTicks;
             state.ReopenCount = 29;
             sim.SetFault(testsupport::SimUnit::Fault::NoAnswer);
         }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LentPortState lent;
        CaptionHost captions;
        linkHost.lent = &lent;
        ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
        c.meanwhile();
        EXPECT_EQ(state.TransferMode, kTransferHandOver);
        RunTransfer();
        EXPECT_EQ(state.PortEnabled, 0);
        EXPECT_EQ(lent.LentPort, kSimPort);
        EXPECT_EQ(PortInUse(pctx), kSimPort);
        if (c.display) {
            EXPECT_EQ(state.Display.Text, c.display);
        }
        // Given back: as it was.
        ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
        sim.SetFault(testsupport::SimUnit::Fault::None);
        sim.SetProtocol(90);
        comPort = kSimPort;
        state.PortPresent[3] = 0;
        ASSERT_TRUE(port.PortHandle.IsOpen());
        state.Display.Text.clear();
    }
}

// The program was stopped (Ctrl+Z) while it handed the port over, for longer
// than a loader waits for the port: when it runs on, the loader has given up
// (and sent a give-back that this copy was counted out of), so the port is
// not let go to nobody; the hand-over is withdrawn, whatever the unit does.
TEST_F(MainLoopRig, AHandOverThatCouldNotLetThePortGoInTimeIsWithdrawn)
{
    for (const bool answering : {true, false}) {
        SCOPED_TRACE(answering ? "answering unit" : "silent unit");
        LentPortState lent;
        CaptionHost captions;
        linkHost.lent = &lent;
        linkHost.calls.clear();
        sim.SetFault(answering ? testsupport::SimUnit::Fault::None : testsupport::SimUnit::Fault::NoAnswer);
        ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
        Tick();  // the request goes out (and an answering unit answers it)
        ASSERT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2>{0xA5, 0x5A}));
        state.HandOverSinceMs -= kHandOverMaxMs + 1000;  // stopped meanwhile
        RunTransfer();
        EXPECT_FALSE(linkHost.calls.contains("ComPortDisable"));
        EXPECT_EQ(state.PortEnabled, 1);
        EXPECT_TRUE(port.PortHandle.IsOpen());
        EXPECT_TRUE(linkHost.caption.isEmpty());
        // A fresh request gets the port as usual.
        sim.SetFault(testsupport::SimUnit::Fault::None);
        ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
        RunTransfer();
        EXPECT_EQ(state.PortEnabled, 0);
        ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 1);
        linkHost.caption.clear();
        ASSERT_TRUE(testsupport::WaitUntil("the link back after the give-back", [&] { return state.Connected == 1; },
                                           [&] { Tick(); }));
    }
}

// The user chooses another port while a hand-over is under way: the port
// asked for is closed, so the loader has it; the new one is not let go.
TEST_F(MainLoopRig, ANewChoiceOfPortEndsAHandOverUnderWay)
{
    LentPortState lent;
    CaptionHost captions;
    ASSERT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh), 1);
    comPort = 3;
    ComPortClose(pctx);
    PortChoiceChanged(state);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    Ticks(40);
    EXPECT_EQ(state.PortEnabled, 1);
    EXPECT_FALSE(linkHost.calls.contains("ComPortDisable"));
}

TEST_F(MainLoopRig, HandOverReleasesThePortWhenTheUnitAnswers)
{
    LentPortState lent;
    CaptionHost captions;
    linkHost.port = nullptr;  // the lending goes through LendPort here
    struct LendingHost : LoopLinkHost {};
    PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortHandOverFresh);
    Tick();  // the marked block-0 frame goes out at once
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
    EXPECT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2>{0xA5, 0x5A}));
    Tick();  // the identification comes back
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    EXPECT_TRUE(linkHost.calls.contains("ComPortDisable"));
    EXPECT_EQ(linkHost.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
}

TEST_F(MainLoopRig, TheLentPortIsGivenBackEvenAfterTheChoiceChanged)
{
    struct Case {
        const char *name;
        int choiceMeanwhile;  // 0: unchanged
        int giveBackFor;
        bool reopened;
    };
    const Case cases[] = {
        {"same port", 0, kSimPort, true},
        {"choice changed", 5, kSimPort, true},
        {"another port", 0, 6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        comPort = kSimPort;
        if (!state.PortEnabled)
            ComPortEnable(pctx);
        ASSERT_TRUE(port.PortHandle.IsOpen());
        LentPortState lent;
        CaptionHost captions;
        LendPort(pctx, lent);
        EXPECT_EQ(lent.LentPort, kSimPort);
        EXPECT_EQ(state.PortEnabled, 0);
        EXPECT_FALSE(port.PortHandle.IsOpen());
        EXPECT_EQ(state.LinkWatchdog, 24);
        if (c.choiceMeanwhile) {
            // The COM menu while the port is lent: the open does nothing.
            comPort = c.choiceMeanwhile;
            ComPortClose(pctx);
            ComPortOpen(pctx);
            ASSERT_TRUE(sim.LinkAs(data.path(), c.choiceMeanwhile));
        }
        EXPECT_EQ(PortControlMessage(pctx, lent, captions, c.giveBackFor, platform::kPortGivenBack), c.reopened);
        EXPECT_EQ(state.PortEnabled, c.reopened ? 1 : 0);
        EXPECT_EQ(port.PortHandle.IsOpen(), c.reopened);
        EXPECT_EQ(captions.applied, c.reopened ? 1 : 0);
        EXPECT_EQ(lent.LentPort, c.reopened ? 0 : kSimPort);
        if (c.reopened) {
            // The link resumes from the link-lost state.
            Ticks(20);
            EXPECT_EQ(state.Connected, 1);
        }
    }
}

TEST_F(MainLoopRig, GiveBackOfAPortNeverLentOnlyReappliesTheCaptions)
{
    LentPortState lent;
    CaptionHost captions;
    portHost.comLabel.clear();
    // No copy takes a port back that it had not lent: the loader is told 0.
    EXPECT_EQ(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack), 0);
    EXPECT_EQ(captions.applied, 1);
    EXPECT_TRUE(portHost.comLabel.isEmpty());  // not opened again
    EXPECT_TRUE(port.PortHandle.IsOpen());
}

TEST(MonitorCharMessage, LinesSetAndClearTheFlag)
{
    struct Case {
        QByteArray line;
        int flagBefore;
        int flagAfter;
    };
    const Case cases[] = {
        {"WMMON=ON", 0, 1},
        {"WMMON=OFF", 1, 0},
        {"WMMON=ON ", 0, 0},
        {"wmmon=on", 0, 0},
        {"WMMON=OF", 1, 1},
        {"", 1, 1},
    };
    for (const Case &c : cases) {
        MonitorLineState s;
        s.MonitorFlag = c.flagBefore;
        for (char ch : c.line)
            MonitorCharMessage(s, int32_t(uint8_t(ch)));
        MonitorCharMessage(s, '\n');
        EXPECT_EQ(s.MonitorFlag, c.flagAfter) << c.line.constData();
        EXPECT_TRUE(s.MonitorLineBuffer.isEmpty());
    }
}

TEST(MonitorCharMessage, LongLinesKeepTheirStartAndHighBitsAreDropped)
{
    MonitorLineState s;
    for (int i = 0; i < 300; ++i)
        MonitorCharMessage(s, 'a' + i % 26);
    EXPECT_EQ(s.MonitorLineBuffer.size(), kMonitorLineMax);
    EXPECT_EQ(s.MonitorLineBuffer.left(3), "abc");
    MonitorCharMessage(s, '\n');
    EXPECT_TRUE(s.MonitorLineBuffer.isEmpty());

    // A long line whose start is the command still does not count.
    for (char ch : QByteArray("WMMON=ON") + QByteArray(300, 'x'))
        MonitorCharMessage(s, ch);
    MonitorCharMessage(s, '\n');
    EXPECT_EQ(s.MonitorFlag, 0);

    // Only the low byte of the character is kept.
    for (char ch : QByteArray("WMMON=ON"))
        MonitorCharMessage(s, int32_t(0x12340000u | uint8_t(ch)));
    MonitorCharMessage(s, 0x0000000A);
    EXPECT_EQ(s.MonitorFlag, 1);
}
