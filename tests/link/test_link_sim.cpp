// The link against the simulated unit on a pseudo-terminal, through the real
// port layer: whole transfers driven tick by tick as the main loop drives
// them (receive step, then transfer step).
#include "link/live.h"
#include "link/live_values.h"
#include "link/port.h"
#include "link/transfer_start.h"
#include "link/transfer_step.h"
#include "link/unit_reply.h"
#include "link_fixture.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"

#include <QTemporaryDir>

using testsupport::SimUnit;

namespace {

// Hands what the port received to the link's decoders.
struct Dispatch : PortHost {
    LinkContext *link = nullptr;
    void DecodeMonitorFrame(const uint8_t *f) override { ::DecodeMonitorFrame(*link, f); }
    void HandleUnitReply(const uint8_t *f) override { ::HandleUnitReply(*link, f); }
};

class LinkSimTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLiveValueTable();
        ASSERT_TRUE(data.isValid() && devRoot.isValid());
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.LinkAs(data.path(), 9));
        port.DataFolder = data.path();
        port.DevRoot = devRoot.path();
        dispatch.link = &link;
        ComPortOpen(pctx);
        ASSERT_TRUE(port.PortHandle.IsOpen());
        for (int i = 0; i < DeviceImage::kSize; ++i)
            image.Bytes[i] = uint8_t(i * 13 + 1);
    }
    void TearDown() override
    {
        ComPortClose(pctx);
        ResetLiveValueTable();
    }

    void Tick()
    {
        ComPortPoll(pctx);
        TransferStep(link);
        sim.Pump();
    }
    // Ticks until the transfer is over.
    void RunTransfer()
    {
        EXPECT_TRUE(testsupport::WaitUntil("the transfer over", [this] { return state.TransferMode == kTransferIdle; },
                                           [this] { Tick(); }));
    }

    QTemporaryDir data;
    QTemporaryDir devRoot;
    SimUnit sim;
    LinkState state;
    DeviceImage image;
    int currentPage = 0;
    LiveMembers live;
    UnitIdentState ident;
    RecordingHost host;
    int comPort = 9;
    int comPortAuto = 0;
    PortMembers port;
    Dispatch dispatch;
    PortContext pctx{state, comPort, comPortAuto, port, dispatch};
    LinkContext link{state, image, currentPage, live, ident, host, PortFrameSink(port)};
};

} // namespace

TEST_F(LinkSimTest, ProgramThenVerify)
{
    MessageCapture boxes;
    state.BlocksToProgram.fill(1);
    state.VerifyAfterProgram = 1;
    StartProgramChanged(state, host);
    RunTransfer();
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    // The verify's result gives way to the programming result on the same
    // tick's idle step: the run as a whole is what the label reports.
    EXPECT_EQ(state.Display.Text, "Program device: OK");
    EXPECT_EQ(state.TransferDone, 1);
    EXPECT_EQ(state.VerifyAfterProgram, 0);
    EXPECT_TRUE(std::equal(image.Bytes.begin(), image.Bytes.end(), sim.Memory().begin()));
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Block 0, the 13 writes, the 13 reads of the verify.
    std::vector<uint8_t> expected{0x00};
    for (int b = 1; b <= 13; ++b)
        expected.push_back(uint8_t(b));
    for (int b = 1; b <= 13; ++b)
        expected.push_back(uint8_t(0x40 + b));
    EXPECT_EQ(sim.Commands(), expected);
}

TEST_F(LinkSimTest, ReadTakesUnitsSetThenVerifies)
{
    for (int i = 0; i < SimUnit::kMemorySize; ++i)
        sim.Memory()[i] = uint8_t(200 - i % 100);
    state.TransferMode = kTransferRead;
    state.CommandByte = 0x40;
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Verify: OK");
    EXPECT_TRUE(std::equal(image.Bytes.begin(), image.Bytes.end(), sim.Memory().begin()));
    EXPECT_FALSE(ident.UnitTypeText.isEmpty());
}

TEST_F(LinkSimTest, VerifyAfterReadFailsInClampedBlock)
{
    for (int i = 0; i < SimUnit::kMemorySize; ++i)
        sim.Memory()[i] = uint8_t(i % 250);
    sim.Memory()[700] = 251;  // block 5; the clamps bring it down
    host.onValidate = [this] {
        if (image.Bytes[700] > 250)
            image.Bytes[700] = 250;
    };
    StartRead(state, host);
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Verify error!");
    EXPECT_EQ(image.Bytes[700], 250);
    const auto &cmds = sim.Commands();
    ASSERT_GE(cmds.size(), 5u);
    EXPECT_TRUE(std::all_of(cmds.end() - 5, cmds.end(), [](uint8_t c) { return c == 0x45; }));
}

TEST_F(LinkSimTest, WrongProtocolStopsBeforeAnyWrite)
{
    MessageCapture boxes;
    sim.SetProtocol(89);
    const auto before = sim.Memory();
    state.BlocksToProgram.fill(1);
    state.VerifyAfterProgram = 1;
    StartProgramChanged(state, host);
    RunTransfer();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith("  PC-90, VRT-89"));
    EXPECT_EQ(sim.Memory(), before);
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
}

TEST_F(LinkSimTest, UnitThatChangesDataEndsInProgramError)
{
    sim.SetFault(SimUnit::Fault::WrongData);
    state.BlocksToProgram[2] = 1;
    StartProgramChanged(state, host);
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Program error!");
    EXPECT_EQ(state.BlocksToProgram[2], 1);
    EXPECT_EQ(sim.Commands().size(), 5u);
}

TEST_F(LinkSimTest, ReadFailingMidwayKeepsImage)
{
    const DeviceImage before = image;
    state.TransferMode = kTransferRead;
    state.CommandByte = 0x40;
    // Answer the identification and six blocks, then go silent.
    ASSERT_TRUE(testsupport::WaitUntil("the read at block 7", [this] { return state.CommandByte == 0x47; },
                                       [this] { Tick(); }));
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Read error!");
    EXPECT_EQ(image, before);
}

TEST_F(LinkSimTest, IdlePollsLiveValuesAndReadsBackChangedBlock)
{
    sim.SetLiveWord(1, 4321);
    sim.SetLiveByte(129, 4);
    sim.SetChangedBlocks(1 << 11);  // block 12
    for (int i = 1650; i < 1800; ++i)
        sim.Memory()[i] = 110;
    // Ident request first (tick 6), then a poll that brings the mask, then
    // the read-back and the poll sent right after it.
    ASSERT_TRUE(testsupport::WaitUntil(
        "block 12 read back", [this] { return host.calls.contains("LoadInjectionMapsFromImage(12)"); },
        [this] { Tick(); }));
    EXPECT_EQ(live.LiveRpm, 4321);
    EXPECT_EQ(live.LiveGear, 4);
    EXPECT_EQ(GetDef(1010)->Value, 4321);
    EXPECT_EQ(image.Bytes[1700], 110);
    EXPECT_TRUE(host.calls.contains("UndoRecord"));
    EXPECT_TRUE(host.calls.contains("LoadInjectionMapsFromImage(12)"));
    EXPECT_EQ(sim.ChangedBlocks(), 0);
    EXPECT_EQ(state.LinkWatchdog, 0);
}
