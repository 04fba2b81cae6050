/*
 * Builds the 152-byte frames sent to the unit and writes them through the context's sink. The two
 * builders fill a zeroed HostFrame and end it with the check byte. The senders store the result in
 * LinkState::FrameBuffer, which WriteFrame hands to the sink. SendNextFrame picks the block to
 * read back from the changed-blocks mask, or polls when none is flagged.
 */
#include "link/host_frame.h"

#include "link/link_context.h"
#include "params/device_image.h"

uint8_t FrameCheckByte(const uint8_t *frame)
{
    // Starts from 0xFF and folds in bytes 0 to 150: if byte 0 is 0x30 and bytes 1 to 150 are zero,
    // the check byte is 0xCF.
    uint8_t x = 0xFF;
    for (int i = 0; i < kLinkFrameSize - 1; ++i)
        x ^= frame[i];
    return x;
}

bool FrameCheckOk(const uint8_t *frame)
{
    uint8_t x = 0xFF;
    // The check byte is folded in too, so the result is 0 exactly when byte 151 equals
    // FrameCheckByte of the rest.
    for (int i = 0; i < kLinkFrameSize; ++i)
        x ^= frame[i];
    return x == 0;
}

HostFrame BuildBlockFrame(uint8_t command, uint8_t transferMode, const DeviceImage &image)
{
    HostFrame f{};
    f[0] = command;
    // Only the low six bits name the block, so kCommandRead + 5 (0x45) addresses block 5 just as 5
    // does.
    const int block = command & 63;
    if (block >= 1 && block <= 13 && transferMode != kTransferRead) {
        // Block 5 copies image bytes 600 to 749 into frame bytes 1 to 150; in read mode, and for
        // blocks above 13, the data stay zero.
        const int base = (block - 1) * kLinkBlockSize;
        for (int i = 0; i < kLinkBlockSize; ++i)
            f[1 + i] = image.Bytes[base + i];
    }
    if (block == 0 && transferMode == kTransferHandOver) {
        f[13] = kHandOverMarker0;
        f[14] = kHandOverMarker1;
    }
    f[kLinkFrameSize - 1] = FrameCheckByte(f.data());
    return f;
}

namespace {

// The image bytes a poll frame carries: bytes First to Last of the image go
// to the frame from byte Frame on.
struct PollFrameField {
    int Frame;
    Adrb First;
    Adrb Last;
};
// Each range is inclusive and copied in address order, so its length is the distance between its
// two image addresses plus one.
constexpr PollFrameField kPollFrameFields[] = {
    {2, AdrbTuningMode, AdrbTuningMode},
    {5, AdrbTuningAfrTol, AdrbTuningLambdaChannel},
    {11, AdrbTuningMaxAccel, AdrbTuningMaxAccel},
    {12, AdrbTuningAfrMin, AdrbTuningMaxTemp},
    {18, AdrbTuningSource, AdrbTuningSource},
    {19, AdrbTuningSwitch, AdrbTuningSwitch},
    {104, AdrbTestRpm, AdrbTestRpm},
    {105, AdrbTestServoTime, AdrbTestServoTime},
};

} // namespace

HostFrame BuildPollFrame(const DeviceImage &image, bool tuningOn, int tuningSource,
                         const std::array<uint8_t, 4> &testRequest)
{
    HostFrame f{};
    f[0] = kCommandPoll;
    f[1] = tuningOn ? 1 : 0;
    f[3] = uint8_t(tuningSource & 0xFF);
    f[4] = 0;
    for (const PollFrameField &field : kPollFrameFields)
        for (int a = field.First; a <= field.Last; ++a)
            f[size_t(field.Frame + a - field.First)] = image.Bytes[size_t(a)];
    // The four test requests take frame bytes 100 to 103, just ahead of the test rpm row at 104.
    for (int i = 0; i < 4; ++i)
        f[100 + i] = testRequest[i];
    f[kLinkFrameSize - 1] = FrameCheckByte(f.data());
    return f;
}

namespace {

bool WriteFrame(LinkContext &ctx)
{
    // An empty sink counts as a frame not written: SendBlockFrame then records no idle request and
    // SendPollFrame keeps the test request.
    if (!ctx.Write)
        return false;
    return ctx.Write(ctx.State.FrameBuffer.data(), ctx.State.FrameBuffer.size());
}

bool IsIdleMode(uint8_t mode)
{
    return mode != kTransferProgram && mode != kTransferVerify && mode != kTransferRead
        && mode != kTransferHandOver;
}

} // namespace

void SendBlockFrame(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    if (!s.PortEnabled)
        return;
    s.FrameTick = 0;
    s.BlockIndex = s.CommandByte & 63;
    s.FrameBuffer = BuildBlockFrame(s.CommandByte, s.TransferMode, ctx.Image);
    const bool written = WriteFrame(ctx);
    // While idle only a read request that went out is awaited; a transfer's
    // frames, and anything not written, leave nothing pending for idle.
    const bool idleRead = IsIdleMode(s.TransferMode) && (s.CommandByte & kCommandRead) != 0;
    s.IdleRequestCommand = (written && idleRead) ? s.CommandByte : -1;
}

void SendPollFrame(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    if (!s.PortEnabled)
        return;
    s.FrameBuffer = BuildPollFrame(ctx.Image, ctx.Host.TuningSwitchOn(),
                                   ctx.Host.TuningSourceIndex(), s.TestRequest);
    // A test request goes out exactly once: it is cleared only when the
    // frame carrying it was written.
    if (WriteFrame(ctx))
        s.TestRequest.fill(0);
}

void SendNextFrame(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    if (!s.PortEnabled)
        return;
    const uint16_t mask = s.ChangedBlocks;
    auto has = [mask](int block) { return (mask & (1u << (block - 1))) != 0; };

    int block = 0;
    // The block the page shows comes first: on page 1 block 11, on page 2 the pair of the
    // injection map shown (2 then 3, or 4 then 5). With mask 0x14 (blocks 3 and 5) and the second
    // map shown, block 5 is read; otherwise the scan below picks block 3.
    if (ctx.CurrentPage == 1 && has(11)) {
        block = 11;
    } else if (ctx.CurrentPage == 2) {
        const int shown = ctx.Host.InjectionMapShown();
        if (shown == 1)
            block = has(2) ? 2 : (has(3) ? 3 : 0);
        else if (shown == 2)
            block = has(4) ? 4 : (has(5) ? 5 : 0);
    }
    if (block == 0) {
        // Only bits 0 to 12 are scanned, so bits 13 to 15 never pick a block and a poll goes out
        // instead.
        for (int k = 0; k <= 12; ++k) {
            if (mask & (1u << k)) {
                block = k + 1;
                break;
            }
        }
    }
    if (block == 0) {
        // Nothing to read back: the command is left at "no block" (0) and
        // the unit is polled instead.
        s.CommandByte = 0;
        SendPollFrame(ctx);
        return;
    }
    // The read command of the block, such as 0x4B for block 11; SendBlockFrame marks it as the
    // idle request only if the mode is idle and the write succeeds.
    s.CommandByte = uint8_t(kCommandRead + block);
    s.RetryCount = 1;
    s.FrameTick = 0;
    SendBlockFrame(ctx);
}
