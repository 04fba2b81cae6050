// The unit's frames on any bytes, in every transfer mode: replies to block
// commands (program, verify, read, port hand-over, idle read-back and
// identification) and live frames. A frame that fails its check changes
// nothing; the transfer only moves along the modes' own paths; a programming
// run, a verify and a hand-over never change the image; a live frame never
// changes it either, and the live members stay in their ranges.
//
// Input: byte 0 the transfer mode, byte 1 the command byte, byte 2 the
// blocks flagged for programming (bit k for block k + 1 ... as a seed for
// all 14 flags), byte 3 the request awaited while idle (0xFF none, 0xFE the
// command byte); then records of one
// control byte and a 152-byte frame. Control bit 0: make the check byte
// right; bit 1: make byte 0 the echo of the command now awaited; bit 2: put
// the protocol number 90 where the frame carries it.
#include "fuzz_support.h"

#include "link/host_frame.h"
#include "link/link_context.h"
#include "link/live.h"
#include "link/live_values.h"
#include "link/unit_reply.h"
#include "link/link_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

struct Snapshot {
    LinkState state;
    DeviceImage image;
    std::array<uint8_t, 150> ident{};
    uint16_t lambdaCount = 0;
    size_t sent = 0;
};

bool SameLink(const LinkState &a, const LinkState &b)
{
    return a.TransferMode == b.TransferMode && a.CommandByte == b.CommandByte &&
           a.BlocksToProgram == b.BlocksToProgram && a.VerifyAfterProgram == b.VerifyAfterProgram &&
           a.TransferDone == b.TransferDone && a.RetryCount == b.RetryCount &&
           a.LinkWatchdog == b.LinkWatchdog && a.ChangedBlocks == b.ChangedBlocks &&
           a.BytesLeftToSave == b.BytesLeftToSave && a.IdleRequestCommand == b.IdleRequestCommand &&
           a.ReadScratch == b.ReadScratch;
}

bool ModeMayFollow(uint8_t from, uint8_t to)
{
    if (from == to || to == kTransferIdle)
        return true;
    switch (from) {
    case kTransferProgram: return to == kTransferVerify;
    case kTransferRead: return to == kTransferVerify;
    default: return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::InitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr size_t kHead = 4;
    constexpr size_t kRecord = 1 + kLinkFrameSize;
    if (size < kHead || size > kHead + 64 * kRecord)
        return 0;
    LinkRig rig;
    ResetLiveValueTable();
    LinkState &s = rig.state;
    s.TransferMode = data[0];
    s.CommandByte = data[1];
    for (int k = 0; k < kLinkBlockCount; ++k)
        s.BlocksToProgram[size_t(k)] = uint8_t((data[2] >> (k % 8)) & 1);
    s.VerifyAfterProgram = data[2] >> 7;
    s.IdleRequestCommand = data[3] == 0xFF ? -1 : data[3] == 0xFE ? int(s.CommandByte) : int(data[3]);
    s.RetryCount = 1;

    for (size_t at = kHead; at + kRecord <= size; at += kRecord) {
        const uint8_t control = data[at];
        std::array<uint8_t, kLinkFrameSize> frame;
        std::memcpy(frame.data(), data + at + 1, kLinkFrameSize);
        const bool live = frame[0] == 0xB0;
        if (control & 2 && !live)
            frame[0] = uint8_t(s.CommandByte ^ 0x80);
        if (control & 4)
            frame[live ? 150 : 11] = kLinkProtocol;
        if (control & 1)
            frame[151] = FrameCheckByte(frame.data());

        Snapshot before{s, rig.image, rig.ident.UnitIdent, rig.live.LambdaCount, rig.sent.size()};
        if (live)
            DecodeMonitorFrame(rig.ctx, frame.data());
        else
            HandleUnitReply(rig.ctx, frame.data());

        if (!FrameCheckOk(frame.data())) {
            FUZZ_CHECK(SameLink(s, before.state));
            FUZZ_CHECK(rig.image == before.image);
            FUZZ_CHECK(rig.ident.UnitIdent == before.ident);
            FUZZ_CHECK(rig.live.LambdaCount == before.lambdaCount);
            FUZZ_CHECK(rig.sent.size() == before.sent);
            continue;
        }
        FUZZ_CHECK(ModeMayFollow(before.state.TransferMode, s.TransferMode));
        FUZZ_CHECK(rig.sent.size() <= before.sent + 1);
        if (live || before.state.TransferMode == kTransferProgram ||
            before.state.TransferMode == kTransferVerify || before.state.TransferMode == kTransferHandOver)
            FUZZ_CHECK(rig.image == before.image);
        if (rig.image != before.image) {
            // A Read replaces the image once block 13 has come; an idle
            // read-back only the block it answers.
            const int block = before.state.CommandByte & 63;
            if (before.state.TransferMode == kTransferRead) {
                FUZZ_CHECK(block == 13);
            } else {
                FUZZ_CHECK(block >= 1 && block <= 13);
                for (int i = 0; i < DeviceImage::kSize; ++i)
                    if (i / kLinkBlockSize != block - 1)
                        FUZZ_CHECK(rig.image.Bytes[size_t(i)] == before.image.Bytes[size_t(i)]);
            }
        }
        FUZZ_CHECK(rig.live.LambdaCount <= 2);
        FUZZ_CHECK(rig.ident.UnitTypeText.size() <= 30);
    }
    return 0;
}
