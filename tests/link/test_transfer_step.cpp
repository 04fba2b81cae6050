/*
 * TransferStep is called once per tick on a LinkRig, and the tests then read the frames it sent
 * (rig.sent), the LinkState fields it changed and the host's recorded calls. Sending keeps a fixed
 * step: an idle rig sends its first frame on the sixth call and then one every six. A transfer
 * with no answer gives up six ticks after its last allowed sending. Where a test needs a frame
 * out, or an answer in, outside that rhythm, it calls SendNextFrame or HandleUnitReply directly.
 */
#include "link/transfer_start.h"
#include "link/transfer_step.h"
#include "link/unit_reply.h"
#include "link_fixture.h"

namespace {

// Tally of sent frames, sorted by their command byte.
struct Counts {
    int polls = 0;
    int idents = 0;
    int other = 0;
};

// Byte 0 of each frame is its command. 0x40 counts as the identification request and kCommandPoll
// as a poll. Anything else, such as a block read-back, counts as other, so a test can prove that
// none went out.
Counts Count(const std::vector<HostFrame> &frames)
{
    Counts c;
    for (const HostFrame &f : frames) {
        if (f[0] == kCommandPoll)
            ++c.polls;
        else if (f[0] == 0x40)
            ++c.idents;
        else
            ++c.other;
    }
    return c;
}

// Each TransferStep call stands for one tick.
void Ticks(LinkRig &rig, int n)
{
    for (int i = 0; i < n; ++i)
        TransferStep(rig.ctx);
}

} // namespace

TEST(TransferStep, IdlePollsAndAsksIdentificationEveryTwentyPolls)
{
    // Mask 0 and a mask with only bits 13..15 set must behave alike, so the same checks run for
    // both.
    for (uint16_t mask : {uint16_t(0), uint16_t(0xE000)}) {
        LinkRig rig;
        rig.state.ChangedBlocks = mask;  // bits 13..15 name no block
        // Five calls send nothing: the first frame waits for the sixth tick.
        Ticks(rig, 5);
        EXPECT_TRUE(rig.sent.empty());
        Ticks(rig, 1);
        ASSERT_EQ(rig.sent.size(), 1u);
        EXPECT_EQ(rig.sent[0][0], 0x40) << "the first idle step asks for the identification";
        // 126 ticks in all give frames on ticks 6, 12, ... 126, which is 21 frames: the
        // identification first and then 20 polls, with no second identification yet.
        Ticks(rig, 120);
        const Counts c = Count(rig.sent);
        EXPECT_EQ(c.polls, 20) << mask;
        EXPECT_EQ(c.idents, 1) << mask;
        EXPECT_EQ(c.other, 0) << mask;
    }
}

TEST(TransferStep, IdleReadsBackChangedBlocks)
{
    LinkRig rig;
    // Bit n-1 names block n, and the read-back command is 0x40 plus the block number, here 0x47.
    rig.state.ChangedBlocks = 1 << 6;  // block 7
    Ticks(rig, 6);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][0], 0x47);
}

TEST(TransferStep, NoAnswerFailsAfterFiveSendings)
{
    // Each case starts a transfer that is already under way but has sent nothing yet, and gives
    // the failure text it must show.
    struct Case {
        uint8_t mode;
        uint8_t command;
        const char *text;
    } cases[] = {
        {kTransferProgram, 0x00, "Program error!"},
        {kTransferVerify, 0x41, "Verify error!"},
        {kTransferRead, 0x40, "Read error!"},
    };
    for (const Case &c : cases) {
        LinkRig rig;
        rig.state.TransferMode = c.mode;
        rig.state.CommandByte = c.command;
        rig.state.RetryCount = 0;
        // TransferDone starts at 1 so that the check below can see whether a failed Verify or Read
        // clears it.
        rig.state.TransferDone = 1;
        int sentAt[5] = {};
        int n = 0;
        int tick = 0;
        // Nothing ever answers, so the loop runs until the mode leaves c.mode. The cap of 100
        // ticks only stops a run that would never end.
        while (rig.state.TransferMode == c.mode && tick < 100) {
            ++tick;
            const size_t before = rig.sent.size();
            TransferStep(rig.ctx);
            if (rig.sent.size() > before && n < 5)
                sentAt[n++] = tick;
        }
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rig.sent.size(), 5u);
        // Sendings fall on ticks 6, 12, 18, 24 and 30. There is no sixth sending, and tick 36, six
        // ticks after the last one, ends the transfer.
        EXPECT_EQ(sentAt[0], 6);
        EXPECT_EQ(sentAt[4], 30);
        EXPECT_EQ(tick, 36);
        EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
        EXPECT_EQ(rig.state.Display.Text, c.text);
        EXPECT_EQ(rig.state.Display.Colour, tc::clRed);
        EXPECT_EQ(rig.state.MessageCountdown, 200);
        if (c.mode != kTransferProgram) {
            EXPECT_EQ(rig.state.TransferDone, 0);
        }
    }
}

TEST(TransferStep, ProgramEchoAlwaysWrongEndsInError)
{
    LinkRig rig;
    rig.state.BlocksToProgram[4] = 1;
    StartProgramChanged(rig.state, rig.host);
    DeviceImage unit = rig.image;
    // Block b's bytes start at offset (b-1)*150, so byte 3*150+1 lies in block 4 and every echo
    // differs from what was sent.
    unit.Bytes[3 * 150 + 1] ^= 0x10;  // the unit changes one byte of block 4
    // Each frame sent gets the same wrong echo at once. A wrong echo leaves the command unchanged,
    // so block 4 is resent until the five sendings are spent.
    for (int tick = 0; tick < 60 && rig.state.TransferMode == kTransferProgram; ++tick) {
        const size_t before = rig.sent.size();
        TransferStep(rig.ctx);
        if (rig.sent.size() > before) {
            const HostFrame echo = EchoOf(4, unit);
            HandleUnitReply(rig.ctx, echo.data());
        }
    }
    EXPECT_EQ(rig.sent.size(), 5u);
    EXPECT_EQ(rig.state.Display.Text, "Program error!");
    // The block is still to be written by the next programming run.
    EXPECT_EQ(rig.state.BlocksToProgram[4], 1);
}

TEST(TransferStep, HandOverTriesTwiceThenGivesUpPort)
{
    LinkRig rig;
    // A fresh hand-over request: the next tick sends at once.
    rig.state.RetryCount = 0;
    rig.state.FrameTick = 6;
    rig.state.CommandByte = 0;
    rig.state.TransferMode = kTransferHandOver;
    Ticks(rig, 1);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][13], kHandOverMarker0);
    // Six more ticks give the second sending, on tick 7.
    Ticks(rig, 6);
    EXPECT_EQ(rig.sent.size(), 2u);
    // At tick 12 the transfer still waits. Tick 13 ends it with no third sending, so a hand-over
    // gets two sendings where the other transfers get five.
    Ticks(rig, 5);
    EXPECT_EQ(rig.state.TransferMode, kTransferHandOver);
    Ticks(rig, 1);
    EXPECT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
    EXPECT_EQ(rig.state.Display.Text, "Reset error");
    EXPECT_EQ(rig.state.Display.Colour, tc::clRed);
    // Giving up disables the port and sets the same bootloader caption as an answered hand-over.
    EXPECT_TRUE(rig.host.calls.contains("ComPortDisable"));
    EXPECT_EQ(rig.host.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
}

TEST(TransferStep, IdleStatusShowsSavingThenResult)
{
    LinkRig rig;
    rig.state.TransferDone = 1;
    // Progress is (3956 - BytesLeftToSave) * 14 / 3956, which here is 1978 * 14 / 3956 = 7.
    rig.state.BytesLeftToSave = 1978;  // half of 3956
    // The countdown starts at 3 to show that a saving step sets it back to 200.
    rig.state.MessageCountdown = 3;
    TransferStep(rig.ctx);
    EXPECT_EQ(rig.state.Display.Text, "Saving:");
    EXPECT_EQ(rig.state.Display.Progress, 7);
    EXPECT_EQ(rig.state.MessageCountdown, 200);
    EXPECT_FALSE(rig.state.Display.LabelVisible);  // visibility is left alone

    rig.state.BytesLeftToSave = 3955;
    TransferStep(rig.ctx);
    EXPECT_EQ(rig.state.Display.Progress, 0);  // 1 * 14 / 3956, truncated

    // With nothing left to save, the OK text and the full gauge of 14 come back. Colour and
    // countdown are not touched.
    rig.state.BytesLeftToSave = 0;
    rig.state.Display.Colour = tc::clRed;
    rig.state.MessageCountdown = 50;
    TransferStep(rig.ctx);
    EXPECT_EQ(rig.state.Display.Text, "Program device: OK");
    EXPECT_EQ(rig.state.Display.Progress, 14);
    EXPECT_EQ(rig.state.Display.Colour, tc::clRed);
    EXPECT_EQ(rig.state.MessageCountdown, 50);
}

// The unit's changed-blocks mask names no block.
TEST(TransferStep, IdleMaskWithoutBlockPollsAndLeavesNoBlockCommand)
{
    LinkRig rig;
    // A read-back of block 5 is out and not yet answered.
    rig.state.ChangedBlocks = 1 << 4;
    // Bit 4 names block 5, so this sends read-back 0x45 and keeps it as the command.
    SendNextFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 1u);
    ASSERT_EQ(rig.state.CommandByte, 0x45);

    // The unit now reports only a bit that names no block: a poll goes out
    // and the command is "no block" again.
    rig.state.ChangedBlocks = 0x8000;
    SendNextFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[1][0], kCommandPoll);
    EXPECT_EQ(rig.state.CommandByte, 0);

    // The late answer to the earlier read-back no longer reaches the image.
    const DeviceImage before = rig.image;
    uint8_t other[150];
    for (int i = 0; i < 150; ++i)
        other[i] = uint8_t(0xA0 ^ i);
    // 0xC5 is 0x45 XOR 0x80, the form of an answer to 0x45, and it carries data unlike the image.
    const HostFrame late = UnitFrame(0xC5, other);
    HandleUnitReply(rig.ctx, late.data());
    EXPECT_EQ(rig.image.Bytes, before.Bytes);
    EXPECT_FALSE(rig.host.calls.contains("UndoRecord"));

    // A hand-over that goes on from the present command sends block 0 with
    // the hand-over marker.
    rig.state.TransferMode = kTransferHandOver;
    // FrameTick one short of kLinkStepTicks makes the next call send.
    rig.state.FrameTick = kLinkStepTicks - 1;
    TransferStep(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 3u);
    // CommandByte is still 0 after the poll, so the hand-over frame is block 0, marked in bytes 13
    // and 14.
    EXPECT_EQ(rig.sent[2][0], 0x00);
    EXPECT_EQ(rig.sent[2][13], kHandOverMarker0);
    EXPECT_EQ(rig.sent[2][14], kHandOverMarker1);
}
