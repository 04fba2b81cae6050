// The firmware loader's messages: the port control with its codes, the
// remembered lent port, and the monitor-character lines.
#include "mainwindow/core/port_handover.h"
#include "platform/loader_socket.h"
#include "test_main_loop_rig.h"

namespace {

struct CaptionHost : HandOverHost {
    int applied = 0;
    void ApplyLanguageCaptions() override { ++applied; }
};

} // namespace

TEST(PortControl, HandOverCodesActOnlyForThePortInUse)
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
        {20, 4, 20, 0x7FFFFFA3, kTransferIdle},
        {20, 4, 20, 0, kTransferIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.comPort << " " << c.wparam << " " << std::hex << c.code);
        LinkState s;
        s.CommandByte = 0x45;
        s.RetryCount = 2;
        s.FrameTick = 3;
        int comPort = c.comPort, comPortAuto = c.comPortAuto;
        PortMembers port;
        PortHost portHost;
        PortContext ctx{s, comPort, comPortAuto, port, portHost};
        LentPortState lent;
        CaptionHost host;
        // Taken (as the loader is told) exactly when it starts a hand-over.
        EXPECT_EQ(PortControlMessage(ctx, lent, host, c.wparam, c.code), c.mode == kTransferHandOver);
        EXPECT_EQ(s.TransferMode, c.mode);
        const bool fresh = c.mode == kTransferHandOver && c.code == platform::kPortHandOverFresh;
        // A fresh request starts over with a block-0 frame on the next tick;
        // going on keeps the present command.
        EXPECT_EQ(s.CommandByte, fresh ? 0 : 0x45);
        EXPECT_EQ(s.RetryCount, fresh ? 0 : 2);
        EXPECT_EQ(s.FrameTick, fresh ? 6 : 3);
        EXPECT_EQ(host.applied, 0);
    }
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
    EXPECT_TRUE(PortControlMessage(pctx, lent, captions, kSimPort, platform::kPortGivenBack));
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
