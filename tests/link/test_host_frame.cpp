/*
 * These tests cover the host-side frame builders and senders. The builders are checked for how
 * they lay out block and poll frames and compute the check byte. The senders are driven through
 * LinkRig's sink, and each test checks the frames recorded there alongside the LinkState fields
 * each send updates. The NextFrame cases trace which changed block the current page and shown
 * injection map pick for read-back. PendingChangedBlocks is shown to drop mask bits 13..15, which
 * name no block.
 */
#include "link_fixture.h"

namespace {

HostFrame ZeroData(uint8_t command)
{
    HostFrame f{};
    f[0] = command;
    return f;
}

} // namespace

TEST(HostFrame, CheckByteMakesXorOfFrameFF)
{
    HostFrame f = ZeroData(0x30);
    f[1] = 0x01;
    f[150] = 0x80;
    f[151] = FrameCheckByte(f.data());
    // The check byte makes the XOR of all 152 bytes equal 0xFF, so with only three nonzero bytes
    // it is 0xFF^0x30^0x01^0x80. The loop that follows shows that flipping any single bit of it
    // fails the check.
    EXPECT_EQ(f[151], 0xFF ^ 0x30 ^ 0x01 ^ 0x80);
    EXPECT_TRUE(FrameCheckOk(f.data()));
    for (int bit = 0; bit < 8; ++bit) {
        HostFrame bad = f;
        bad[151] ^= uint8_t(1 << bit);
        EXPECT_FALSE(FrameCheckOk(bad.data())) << bit;
    }
}

TEST(HostFrame, BlockFramesByCommandAndMode)
{
    LinkRig rig;
    // Image block 5 is bytes 600..749; the rig fills byte i with i*7+3.
    struct Case {
        uint8_t command;
        uint8_t mode;
        bool imageData;
        uint8_t check;
    } cases[] = {
        {0x00, kTransferProgram, false, 0xFF},  // block 0: zeros
        {0x40, kTransferIdle, false, 0xBF},     // identification request
        {0x40, kTransferRead, false, 0xBF},
        {0x05, kTransferProgram, true, 0x53},   // write block 5
        {0x45, kTransferVerify, true, 0x13},    // verify reads carry the block
        {0x45, kTransferIdle, true, 0x13},      // idle read-back too
        {0x45, kTransferRead, false, 0xFF ^ 0x45}, // reading sends zeros
    };
    for (const Case &c : cases) {
        const HostFrame f = BuildBlockFrame(c.command, c.mode, rig.image);
        SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " mode " << int(c.mode));
        EXPECT_EQ(f[0], c.command);
        if (c.imageData) {
            EXPECT_EQ(f[1], 0x6B);
            EXPECT_EQ(f[150], 0x7E);
            EXPECT_TRUE(std::equal(f.begin() + 1, f.begin() + 151, rig.image.Bytes.begin() + 600));
        } else {
            EXPECT_TRUE(std::all_of(f.begin() + 1, f.begin() + 151, [](uint8_t b) { return b == 0; }));
        }
        EXPECT_EQ(f[151], c.check);
        EXPECT_TRUE(FrameCheckOk(f.data()));
    }
}

TEST(HostFrame, HandOverFrameCarriesMarkerInBlockZeroOnly)
{
    LinkRig rig;
    const HostFrame f = BuildBlockFrame(0x00, kTransferHandOver, rig.image);
    // The markers sit at frame bytes 13 and 14, which are data bytes 12 and 13.
    EXPECT_EQ(f[13], kHandOverMarker0);
    EXPECT_EQ(f[14], kHandOverMarker1);
    for (int i = 1; i <= 150; ++i) {
        if (i != 13 && i != 14) {
            EXPECT_EQ(f[i], 0) << i;
        }
    }
    EXPECT_EQ(f[151], 0xFF ^ kHandOverMarker0 ^ kHandOverMarker1);
    // The identification request in the hand-over carries it as well.
    EXPECT_EQ(BuildBlockFrame(0x40, kTransferHandOver, rig.image)[13], kHandOverMarker0);
    // A parameter block in the hand-over mode is an ordinary block frame.
    EXPECT_EQ(BuildBlockFrame(0x03, kTransferHandOver, rig.image)[13], rig.image.Bytes[300 + 12]);
}

TEST(HostFrame, PollFrameLayout)
{
    DeviceImage image;
    image.Bytes[1087] = 0x11;
    image.Bytes[1088] = 0x22;
    image.Bytes[1089] = 0x33;
    for (int i = 0; i < 6; ++i)
        image.Bytes[1092 + i] = uint8_t(1 + i);
    image.Bytes[1098] = 0x99;  // not sent
    image.Bytes[1099] = 0x44;
    for (int i = 0; i < 6; ++i)
        image.Bytes[1324 + i] = uint8_t(0x10 + i);
    image.Bytes[1126] = 0x55;
    image.Bytes[1127] = 0x66;

    const HostFrame f = BuildPollFrame(image, true, 2, {1, 2, 4, 8});
    HostFrame expected{};
    const uint8_t head[] = {0x30, 1, 0x11, 2, 0, 1, 2, 3, 4, 5, 6, 0x44,
                            0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x33, 0x22};
    std::copy(std::begin(head), std::end(head), expected.begin());
    const uint8_t tests[] = {1, 2, 4, 8, 0x55, 0x66};
    std::copy(std::begin(tests), std::end(tests), expected.begin() + 100);
    expected[151] = 0xB2;  // 0xFF XOR every byte above
    EXPECT_EQ(f, expected);

    const HostFrame off = BuildPollFrame(DeviceImage{}, false, 0x102, {});
    EXPECT_EQ(off[1], 0);
    // Byte 4 stays 0 even for index 0x102, so only the low byte of the index is sent. With tuning
    // off, byte 1 is 0 and the image does not touch the data.
    EXPECT_EQ(off[3], 0x02);  // low byte of the ItemIndex
    EXPECT_EQ(off[151], 0xFF ^ 0x30 ^ 0x02);
}

TEST(HostSenders, SendBlockFrameWritesCurrentCommand)
{
    LinkRig rig;
    rig.state.CommandByte = 0x47;
    rig.state.FrameTick = 4;
    rig.state.TransferMode = kTransferVerify;
    SendBlockFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0], BuildBlockFrame(0x47, kTransferVerify, rig.image));
    // BlockIndex is CommandByte & 63, so 0x47 gives 7. Sending restarts FrameTick and keeps a copy
    // of the frame in FrameBuffer.
    EXPECT_EQ(rig.state.BlockIndex, 7);
    EXPECT_EQ(rig.state.FrameTick, 0);
    EXPECT_EQ(rig.state.FrameBuffer, rig.sent[0]);
}

TEST(HostSenders, NothingWrittenWhilePortDisabled)
{
    LinkRig rig;
    rig.state.PortEnabled = 0;
    rig.state.FrameTick = 4;
    rig.state.ChangedBlocks = 0x0004;
    rig.state.TestRequest = {1, 0, 0, 0};
    SendBlockFrame(rig.ctx);
    SendPollFrame(rig.ctx);
    SendNextFrame(rig.ctx);
    EXPECT_TRUE(rig.sent.empty());
    // With PortEnabled 0, none of the three senders changes the tick or consumes the pending test
    // request.
    EXPECT_EQ(rig.state.FrameTick, 4);
    EXPECT_EQ(rig.state.TestRequest[0], 1);
}

TEST(HostSenders, TestRequestGoesOutInExactlyOneWrittenPoll)
{
    LinkRig rig;
    rig.state.TestRequest = {0x01, 0x00, 0x80, 0x00};

    // A poll that the port did not take keeps the request.
    rig.portWrites = false;
    SendPollFrame(rig.ctx);
    // The request is cleared only once a poll that carries it has been written. A write the sink
    // refused leaves it in place for the next poll.
    EXPECT_EQ(rig.state.TestRequest[0], 0x01);
    EXPECT_EQ(rig.state.TestRequest[2], 0x80);

    rig.portWrites = true;
    SendPollFrame(rig.ctx);
    SendPollFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0][100], 0x01);
    EXPECT_EQ(rig.sent[0][102], 0x80);
    EXPECT_EQ(rig.sent[1][100], 0x00);
    EXPECT_EQ(rig.sent[1][102], 0x00);
}

TEST(HostSenders, PollTakesTuningControlsFromHost)
{
    LinkRig rig;
    rig.host.tuningOn = true;
    rig.host.tuningSource = 1;
    rig.state.FrameTick = 3;
    SendPollFrame(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(rig.sent[0][1], 1);
    // The host's tuning source index ends up in byte 3, the slot that BuildPollFrame fills from
    // its index argument.
    EXPECT_EQ(rig.sent[0][3], 1);
    EXPECT_EQ(rig.state.FrameTick, 3);  // a poll does not restart the step
}

TEST(HostSenders, NextFramePrefersTheMapShown)
{
    struct Case {
        int page;
        int mapShown;
        uint16_t mask;
        int expectedBlock;  // 0: a poll
    } cases[] = {
        {1, 0, (1 << 2) | (1 << 10), 11},  // Advance page, blocks 3 and 11
        {0, 0, (1 << 2) | (1 << 10), 3},   // Bike page: the lowest
        {2, 2, (1 << 1) | (1 << 4), 5},    // second injection map shown: 4, else 5
        {2, 2, (1 << 3) | (1 << 4), 4},
        {2, 1, (1 << 2) | (1 << 4), 3},    // first map: 2, else 3
        {2, 1, (1 << 4) | (1 << 9), 5},    // neither of its blocks: the lowest
        {1, 0, 1 << 12, 13},
        {0, 0, 0xE000, 0},                 // bits 13..15 name no block: poll
        {0, 0, 0, 0},
    };
    // Bit n-1 of the mask marks block n. Page 1 prefers the highest set block. Page 2 prefers the
    // blocks of the shown map, in order: map 1 tries 2 then 3, and map 2 tries 4 then 5. Otherwise
    // the lowest set block is chosen. For example, page 2 with map 2 and bits 1 and 4 (blocks 2
    // and 5) finds no block 4, so it takes 5 and sends 0x45.
    for (const Case &c : cases) {
        LinkRig rig;
        rig.currentPage = c.page;
        rig.host.injectionShown = c.mapShown;
        rig.state.ChangedBlocks = c.mask;
        rig.state.FrameTick = 5;
        SendNextFrame(rig.ctx);
        SCOPED_TRACE(testing::Message() << "page " << c.page << " mask " << c.mask);
        ASSERT_EQ(rig.sent.size(), 1u);
        if (c.expectedBlock == 0) {
            EXPECT_EQ(rig.sent[0][0], kCommandPoll);
        } else {
            EXPECT_EQ(rig.sent[0][0], 0x40 + c.expectedBlock);
            EXPECT_EQ(rig.state.CommandByte, 0x40 + c.expectedBlock);
            // A read-back starts with RetryCount 1 and a fresh tick, and remembers its command in
            // IdleRequestCommand.
            EXPECT_EQ(rig.state.RetryCount, 1);
            EXPECT_EQ(rig.state.FrameTick, 0);
            EXPECT_EQ(rig.state.IdleRequestCommand, 0x40 + c.expectedBlock);
        }
    }
}

TEST(LinkState, PendingChangedBlocksIgnoresBitsWithoutBlock)
{
    LinkState s;
    s.ChangedBlocks = 0xE000;
    EXPECT_EQ(PendingChangedBlocks(s), 0);
    s.ChangedBlocks = 0xF001;
    // Only the low 13 bits, for blocks 1..13, are kept: 0xF001 keeps bit 12 (block 13) and bit 0
    // (block 1).
    EXPECT_EQ(PendingChangedBlocks(s), 0x1001);
}
