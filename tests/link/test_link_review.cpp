// Idle read-back when the unit's changed-blocks mask names no block.

#include "link_fixture.h"

#include "link/transfer_step.h"
#include "link/unit_reply.h"

TEST(IdleReadBack, MaskWithoutBlockPollsAndLeavesNoBlockCommand)
{
    LinkRig rig;
    // A read-back of block 5 is out and not yet answered.
    rig.state.ChangedBlocks = 1 << 4;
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
    const HostFrame late = UnitFrame(0xC5, other);
    HandleUnitReply(rig.ctx, late.data());
    EXPECT_EQ(rig.image.Bytes, before.Bytes);
    EXPECT_FALSE(rig.host.calls.contains("UndoRecord"));

    // A hand-over that goes on from the present command sends block 0 with
    // the hand-over marker.
    rig.state.TransferMode = kTransferHandOver;
    rig.state.FrameTick = kLinkStepTicks - 1;
    TransferStep(rig.ctx);
    ASSERT_EQ(rig.sent.size(), 3u);
    EXPECT_EQ(rig.sent[2][0], 0x00);
    EXPECT_EQ(rig.sent[2][13], kHandOverMarker0);
    EXPECT_EQ(rig.sent[2][14], kHandOverMarker1);
}
