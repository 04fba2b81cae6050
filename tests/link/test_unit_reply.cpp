/*
 * HandleUnitReply is fed one answer frame at a time, built by UnitFrame, EchoOf or IdentReply. The
 * tests check whether the answer was taken, what it did to the image and the LinkState, and what
 * it sent at once. An accepted answer in a running transfer sends the next frame straight away;
 * the start functions only set the state and leave the first sending to TransferStep. A frame is
 * the command byte, 150 data bytes and a check byte at index 151. An answer's first byte is the
 * command XOR 0x80.
 */
#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "link_fixture.h"

namespace {

void Feed(LinkRig &rig, const HostFrame &f) { HandleUnitReply(rig.ctx, f.data()); }

// Starts the Program command's run: all 14 blocks, verify after.
void StartFullProgram(LinkRig &rig)
{
    // All 14 flags are set, index 0 included, so the run starts with command 0, the
    // identification. VerifyAfterProgram chains a verify after the last block.
    rig.state.BlocksToProgram.fill(1);
    rig.state.VerifyAfterProgram = 1;
    StartProgramChanged(rig.state, rig.host);
}

} // namespace

// Only an answer to a block command counts, and only when its first byte is the command XOR 0x80
// and its check byte matches. An accepted answer drops LinkWatchdog from 9 to 0 and, in a verify,
// sends the next frame.
TEST(UnitReply, AcceptanceRules)
{
    struct Case {
        const char *what;
        uint8_t command;
        uint8_t firstByte;
        bool corruptCheck;
        bool accepted;
    } cases[] = {
        {"the answer", 0x43, 0xC3, false, true},
        {"check byte off by one bit", 0x43, 0xC3, true, false},
        {"answer to another block", 0x43, 0xC4, false, false},
        {"the command not XOR 0x80", 0x43, 0x43, false, false},
        {"a poll is not a block command", 0x30, 0xB0, false, false},
    };
    for (const Case &c : cases) {
        LinkRig rig;
        rig.state.TransferMode = kTransferVerify;
        rig.state.CommandByte = c.command;
        rig.state.LinkWatchdog = 9;
        // Offset 300 is block 3's data, so the good answer matches the image and the verify moves
        // on.
        HostFrame f = UnitFrame(c.firstByte, rig.image.Bytes.data() + 300);
        if (c.corruptCheck)
            f[151] ^= 0x04;
        Feed(rig, f);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rig.state.LinkWatchdog, c.accepted ? 0 : 9);
        EXPECT_EQ(rig.sent.size(), c.accepted ? 1u : 0u);
    }
}

TEST(UnitReply, ProgramWithVerifyRunsEveryBlockInOrder)
{
    LinkRig rig;
    MessageCapture boxes;
    StartFullProgram(rig);
    EXPECT_EQ(rig.state.TransferMode, kTransferProgram);
    EXPECT_EQ(rig.state.CommandByte, 0);
    EXPECT_EQ(rig.state.Display.Text, "Program device:");

    // Version 90 to command 0 counts as block 0: the identification is decoded and the parameters
    // are validated before block 1 goes out.
    Feed(rig, IdentReply(0x00, 90));
    EXPECT_EQ(rig.ident.UnitTypeText, "TRV07");
    EXPECT_TRUE(rig.host.calls.contains("ValidateParams"));
    // After block b-1's echo, frame b is out, progress is b, the echoed block's flag is cleared
    // and RetryCount is 1 for that single sending.
    for (int b = 1; b <= 13; ++b) {
        ASSERT_EQ(rig.sent.size(), size_t(b));
        EXPECT_EQ(rig.sent.back()[0], b);
        EXPECT_EQ(rig.state.Display.Progress, b);
        EXPECT_EQ(rig.state.RetryCount, 1);
        EXPECT_EQ(rig.state.BlocksToProgram[b - 1], 0);
        Feed(rig, EchoOf(uint8_t(b), rig.image));
    }
    // Block 13's echo starts the verify at once, with TransferDone set and the countdown at 200.
    EXPECT_EQ(rig.state.TransferDone, 1);
    EXPECT_EQ(rig.state.TransferMode, kTransferVerify);
    EXPECT_EQ(rig.state.Display.Text, "Verify:");
    EXPECT_EQ(rig.state.Display.Progress, 0);
    EXPECT_EQ(rig.state.MessageCountdown, 200);
    // The verify reads blocks 1 to 13 with commands 0x41 to 0x4D and asks for no identification.
    for (int b = 1; b <= 13; ++b) {
        ASSERT_EQ(rig.sent.back()[0], 0x40 + b);
        Feed(rig, EchoOf(uint8_t(0x40 + b), rig.image));
    }
    // 13 program frames plus 13 verify frames.
    EXPECT_EQ(rig.sent.size(), 13u + 13u);
    EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
    EXPECT_EQ(rig.state.VerifyAfterProgram, 0);
    EXPECT_EQ(rig.state.Display.Text, "Verify: OK");
    EXPECT_EQ(rig.state.Display.Progress, rig.state.Display.Maximum);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(UnitReply, ProgramWithoutVerifyEndsWithOk)
{
    LinkRig rig;
    rig.state.BlocksToProgram[5] = 1;
    StartProgramChanged(rig.state, rig.host);
    // Only block 5 is flagged, so block 5 is the first command.
    EXPECT_EQ(rig.state.CommandByte, 5);  // no identification first
    Feed(rig, EchoOf(5, rig.image));
    // The echo of the last flagged block ends the run with nothing sent and the full gauge of 14.
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
    EXPECT_EQ(rig.state.TransferDone, 1);
    EXPECT_EQ(rig.state.Display.Text, "Program device: OK");
    EXPECT_EQ(rig.state.Display.Progress, 14);
}

TEST(UnitReply, ProgramEchoMismatchKeepsBlockFlagged)
{
    LinkRig rig;
    rig.state.BlocksToProgram[3] = 1;
    rig.state.BlocksToProgram[8] = 1;
    StartProgramChanged(rig.state, rig.host);
    HostFrame wrong = EchoOf(3, rig.image);
    // Byte 20 lies in the data and the check byte is recomputed, so the frame is accepted yet
    // differs from what was sent.
    wrong[20] ^= 0x01;
    wrong[151] = FrameCheckByte(wrong.data());
    Feed(rig, wrong);
    // Flag, command and mode stay and nothing is resent here; resending follows TransferStep's
    // timing.
    EXPECT_EQ(rig.state.BlocksToProgram[3], 1);
    EXPECT_EQ(rig.state.CommandByte, 3);
    EXPECT_EQ(rig.state.TransferMode, kTransferProgram);
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_EQ(rig.state.LinkWatchdog, 0);  // the unit is there all the same

    // The right echo then moves on to block 8.
    Feed(rig, EchoOf(3, rig.image));
    EXPECT_EQ(rig.state.BlocksToProgram[3], 0);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][0], 8);
}

TEST(UnitReply, ProtocolMismatchStopsProgramAndRead)
{
    // Both runs begin with an identification, command 0 for Program and 0x40 for Read, answered
    // here with version 89 against the PC's 90.
    for (uint8_t mode : {kTransferProgram, kTransferRead}) {
        LinkRig rig;
        MessageCapture boxes;
        const DeviceImage before = rig.image;
        if (mode == kTransferProgram) {
            StartFullProgram(rig);
        } else {
            rig.state.TransferMode = kTransferRead;
            rig.state.CommandByte = 0x40;
        }
        // The countdown starts at 150 to show that the mismatch clears it to 0.
        rig.state.MessageCountdown = 150;
        Feed(rig, IdentReply(rig.state.CommandByte, 89));
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
        EXPECT_EQ(rig.state.MessageCountdown, 0);
        EXPECT_TRUE(rig.sent.empty());
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], "Unmatched version of PC and Ignition programs!  PC-90, VRT-89");
        EXPECT_EQ(rig.image, before);
        EXPECT_TRUE(rig.host.calls.contains("ValidateParams"));
        EXPECT_TRUE(rig.host.calls.contains("RefreshPages"));
    }
}

TEST(UnitReply, VerifyMismatchMakesNoProgress)
{
    LinkRig rig;
    rig.state.TransferMode = kTransferVerify;
    rig.state.CommandByte = 0x46;
    DeviceImage unit = rig.image;
    // Byte 5*150+10 lies in block 6, the data of command 0x46.
    unit.Bytes[5 * 150 + 10] ^= 0xFF;
    Feed(rig, EchoOf(0x46, unit));
    // A mismatch keeps the command and sends nothing. The matching echo then moves on to 0x47 with
    // progress 7.
    EXPECT_EQ(rig.state.CommandByte, 0x46);
    EXPECT_TRUE(rig.sent.empty());
    Feed(rig, EchoOf(0x46, rig.image));
    EXPECT_EQ(rig.state.CommandByte, 0x47);
    EXPECT_EQ(rig.state.Display.Progress, 7);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][0], 0x47);
}

TEST(UnitReply, ReadReplacesImageOnlyWhenAllBlocksArrived)
{
    LinkRig rig;
    DeviceImage unit;
    // The pattern 255 - i % 200 differs from the rig's image, so a replaced image shows.
    for (int i = 0; i < DeviceImage::kSize; ++i)
        unit.Bytes[i] = uint8_t(255 - i % 200);
    const DeviceImage before = rig.image;
    rig.state.TransferMode = kTransferRead;
    rig.state.CommandByte = 0x40;

    Feed(rig, IdentReply(0x40, 90));
    for (int b = 1; b <= 13; ++b) {
        ASSERT_EQ(rig.sent.size(), size_t(b));
        const HostFrame &req = rig.sent.back();
        // A read request carries the command and 150 zero bytes, and the image stays as it was
        // while blocks arrive.
        EXPECT_EQ(req[0], 0x40 + b);
        EXPECT_TRUE(std::all_of(req.begin() + 1, req.begin() + 151, [](uint8_t x) { return x == 0; }));
        EXPECT_EQ(rig.image, before) << "block " << b;
        Feed(rig, EchoOf(uint8_t(0x40 + b), unit));
    }
    // After block 13 the whole image is replaced at once, with a single RecordToPagesAll call.
    EXPECT_EQ(rig.image, unit);
    EXPECT_EQ(rig.host.calls.filter("RecordToPagesAll").size(), 1);
    // The verify follows at once and reads the new image's block 1.
    EXPECT_EQ(rig.state.TransferMode, kTransferVerify);
    EXPECT_EQ(rig.sent.back()[0], 0x41);
    // The first verify frame is built from the new image.
    EXPECT_EQ(rig.sent.back(), BuildBlockFrame(0x41, kTransferVerify, unit));
    EXPECT_EQ(rig.state.Display.Text, "Verify:");
}

TEST(UnitReply, ReadFailingMidwayLeavesImage)
{
    LinkRig rig;
    DeviceImage unit;
    const DeviceImage before = rig.image;
    rig.state.TransferMode = kTransferRead;
    rig.state.CommandByte = 0x40;
    Feed(rig, IdentReply(0x40, 90));
    for (int b = 1; b <= 6; ++b)
        Feed(rig, EchoOf(uint8_t(0x40 + b), unit));
    EXPECT_EQ(rig.state.CommandByte, 0x47);
    // The main loop gives up (Read error!); the image is as it was.
    rig.state.TransferMode = kTransferIdle;
    EXPECT_EQ(rig.image, before);
    // A late answer to the read of block 7 is no idle read-back.
    Feed(rig, EchoOf(0x47, unit));
    EXPECT_EQ(rig.image, before);
}

TEST(UnitReply, HandOver)
{
    {
        LinkRig rig;
        rig.state.TransferMode = kTransferHandOver;
        rig.state.CommandByte = 0x03;  // a parameter block: nothing
        // During a hand-over, the echo of a parameter block changes nothing; only the answer to
        // command 0 ends it.
        Feed(rig, EchoOf(0x03, rig.image));
        EXPECT_EQ(rig.state.TransferMode, kTransferHandOver);
        rig.state.CommandByte = 0;
        // Version 90 ends the hand-over: the port is disabled, the caption names the bootloader
        // and the identification is left undecoded.
        Feed(rig, IdentReply(0x00, 90));
        EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
        EXPECT_TRUE(rig.host.calls.contains("ComPortDisable"));
        EXPECT_EQ(rig.host.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
        EXPECT_TRUE(rig.ident.UnitTypeText.isEmpty());  // not decoded
    }
    {
        LinkRig rig;
        MessageCapture boxes;
        rig.state.TransferMode = kTransferHandOver;
        rig.state.CommandByte = 0;
        // Version 91 ends it the same way and also shows the version box.
        Feed(rig, IdentReply(0x00, 91));
        EXPECT_EQ(rig.state.TransferMode, kTransferIdle);
        // The loader was told that the port goes: it goes, and the other
        // protocol is said.
        EXPECT_TRUE(rig.host.calls.contains("ComPortDisable"));
        EXPECT_EQ(rig.host.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].endsWith("PC-90, VRT-91"));
    }
}

TEST(UnitReply, IdleReadBackTakesPendingBlock)
{
    LinkRig rig;
    DeviceImage unit = rig.image;
    // Bytes 1650..1799 are block 12's data, starting at (12-1)*150.
    for (int i = 1650; i < 1800; ++i)
        unit.Bytes[i] = 100;
    // Bit 11 names block 12, which is read back with 0x4C.
    rig.state.ChangedBlocks = 1 << 11;  // block 12
    SendNextFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][0], 0x4C);

    Feed(rig, EchoOf(0x4C, unit));
    EXPECT_EQ(rig.image, unit);
    // An undo step is recorded, then the block is copied in and its maps are reloaded, in that
    // order, and a poll goes out at once.
    EXPECT_EQ(rig.host.calls, QStringList({"UndoRecord", "LoadInjectionMapsFromImage(12)"}));
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[1][0], kCommandPoll);

    // The same answer once more is nothing awaited.
    DeviceImage again = unit;
    again.Bytes[1700] = 7;
    // The pending read-back was already taken, so a repeat with other data changes nothing and
    // sends nothing.
    Feed(rig, EchoOf(0x4C, again));
    EXPECT_EQ(rig.image, unit);
    EXPECT_EQ(rig.sent.size(), 2u);
}

TEST(UnitReply, LateEchoAfterProgramNeverReachesImage)
{
    LinkRig rig;
    rig.state.BlocksToProgram[13] = 1;
    StartProgramChanged(rig.state, rig.host);
    // Two sendings of block 13 mean that two echoes can arrive.
    SendBlockFrame(rig.ctx);  // the main loop's first sending
    SendBlockFrame(rig.ctx);  // and a resend
    const DeviceImage programmed = rig.image;
    // The first echo ends the run, since block 13 is the only flagged block.
    Feed(rig, EchoOf(13, rig.image));
    EXPECT_EQ(rig.state.TransferMode, kTransferIdle);

    // The echo of the resend arrives late, with other data.
    DeviceImage garbled = rig.image;
    garbled.Bytes[1900] ^= 0x55;
    // The second echo, with other data, arrives while idle and is dropped.
    Feed(rig, EchoOf(13, garbled));
    EXPECT_EQ(rig.image, programmed);
    EXPECT_FALSE(rig.host.calls.contains("UndoRecord"));

    // A program run that failed leaves its command byte; its echo is dropped.
    rig.state.TransferMode = kTransferProgram;
    rig.state.CommandByte = 4;
    SendBlockFrame(rig.ctx);
    rig.state.TransferMode = kTransferIdle;  // "Program error!"
    Feed(rig, EchoOf(4, garbled));
    EXPECT_EQ(rig.image, programmed);

    // A read-back is out when a Verify command takes over and fails before
    // anything was sent: an answer to the verify's command is no read-back.
    rig.state.ChangedBlocks = 1 << 2;
    SendNextFrame(rig.ctx);
    ASSERT_EQ(rig.state.IdleRequestCommand, 0x43);
    // StartVerify replaces the command with 0x41 before the read-back's answer has come.
    StartVerify(rig.state, rig.host);
    rig.state.TransferMode = kTransferIdle;  // "Verify error!"
    Feed(rig, EchoOf(0x41, garbled));
    EXPECT_EQ(rig.image, programmed);
    EXPECT_FALSE(rig.host.calls.contains("UndoRecord"));
}

TEST(UnitReply, IdleIdentification)
{
    LinkRig rig;
    rig.state.CommandByte = 0x40;
    SendBlockFrame(rig.ctx);
    Feed(rig, IdentReply(0x40, 90));
    EXPECT_EQ(rig.ident.UnitTypeText, "TRV07");
    // UpdateBikeControls is the only host call, and the answer sends nothing further.
    EXPECT_EQ(rig.host.calls, QStringList({"UpdateBikeControls"}));
    EXPECT_EQ(rig.sent.size(), 1u);
}

TEST(TransferStart, VerifyReadAndHandOverSetUp)
{
    RecordingHost host;
    LinkState s;
    s.TransferDone = 1;
    s.RetryCount = 3;
    // StartVerify starts at block 1 (0x41), clears RetryCount and TransferDone left from earlier
    // runs, and shows the label.
    StartVerify(s, host);
    EXPECT_EQ(s.TransferMode, kTransferVerify);
    EXPECT_EQ(s.CommandByte, 0x41);
    EXPECT_EQ(s.RetryCount, 0);
    EXPECT_EQ(s.TransferDone, 0);
    EXPECT_EQ(s.Display.Text, "Verify:");
    EXPECT_EQ(s.Display.Progress, 0);
    EXPECT_TRUE(s.Display.LabelVisible);

    // StartRead starts with the identification, 0x40, and shows "slot10".
    StartRead(s, host);
    EXPECT_EQ(s.TransferMode, kTransferRead);
    EXPECT_EQ(s.CommandByte, 0x40);
    EXPECT_EQ(s.Display.Text, "slot10");

    s.FrameTick = 2;
    s.RetryCount = 4;
    s.CommandByte = 0x47;
    // EnterResetState sets FrameTick to 6, the value the hand-over test uses so that the next tick
    // sends at once, and clears the retries and the command.
    EnterResetState(s);
    EXPECT_EQ(s.FrameTick, 6);
    EXPECT_EQ(s.RetryCount, 0);
    EXPECT_EQ(s.CommandByte, 0);
}

TEST(TransferStart, FirstFlaggedBlockOrNothing)
{
    RecordingHost host;
    LinkState s;
    s.TransferMode = kTransferIdle;
    // With no block flagged the call changes nothing: the mode stays idle and the label stays
    // hidden.
    StartProgramChanged(s, host);
    EXPECT_EQ(s.TransferMode, kTransferIdle);
    EXPECT_FALSE(s.Display.LabelVisible);

    // Flags 11 and 3 are set; the lowest index, 3, becomes both the command and the progress.
    s.BlocksToProgram[11] = 1;
    s.BlocksToProgram[3] = 1;
    s.TransferDone = 1;
    s.RetryCount = 4;
    StartProgramChanged(s, host);
    EXPECT_EQ(s.TransferMode, kTransferProgram);
    EXPECT_EQ(s.CommandByte, 3);
    EXPECT_EQ(s.RetryCount, 0);
    EXPECT_EQ(s.TransferDone, 0);
    EXPECT_EQ(s.Display.Progress, 3);
    EXPECT_EQ(s.MessageCountdown, 200);
    EXPECT_TRUE(s.Display.LabelVisible);
    EXPECT_TRUE(s.Display.GaugeVisible);
    // The colour goes back to clBtnFace, so an earlier red error does not carry over.
    EXPECT_EQ(s.Display.Colour, tc::clBtnFace);
}
