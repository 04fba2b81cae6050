#include "link/unit_reply.h"

#include "link/host_frame.h"
#include "link/link_context.h"
#include "link/live.h"
#include "link/transfer_start.h"
#include "platform/messages.h"
#include "texts/message_slots.h"

#include <algorithm>
#include <cstring>

namespace {

const uint8_t *ReplyData(const uint8_t *frame) { return frame + 1; }

bool DataEqualsImageBlock(const uint8_t *frame, const DeviceImage &image, int block)
{
    const int base = (block - 1) * kLinkBlockSize;
    return std::memcmp(ReplyData(frame), image.Bytes.data() + base, kLinkBlockSize) == 0;
}

void TakeIdent(LinkContext &ctx, const uint8_t *frame)
{
    std::copy_n(ReplyData(frame), kLinkBlockSize, ctx.Ident.UnitIdent.begin());
}

void ShowResult(LinkState &s, const QString &text)
{
    s.Display.Colour = tc::clBtnFace;
    s.Display.Text = text;
    s.MessageCountdown = kLinkMessageTicks;
}

// The next block of a verify or a read, after block.
void RequestNextBlock(LinkContext &ctx, int block)
{
    LinkState &s = ctx.State;
    s.CommandByte = uint8_t(s.CommandByte + 1);
    s.Display.Progress = block + 1;
    s.RetryCount = 1;
    SendBlockFrame(ctx);
}

// The transfer is done: the gauge full, the text of the operation's slot
// with " OK", the link idle.
void CompleteTransfer(LinkContext &ctx, int slot)
{
    LinkState &s = ctx.State;
    s.Display.Progress = s.Display.Maximum;
    ShowResult(s, ctx.Host.MessageSlot(slot) + QStringLiteral(" OK"));
    s.TransferMode = kTransferIdle;
}

void HandleProgram(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    const int block = s.BlockIndex;
    if (block == 0) {
        TakeIdent(ctx, frame);
        DecodeUnitIdent(ctx.Ident);
        ctx.Host.ValidateParams();
        ctx.Host.RefreshPages();
        if (UnitProtocol(ctx.Ident) != kLinkProtocol) {
            s.TransferMode = kTransferIdle;
            s.MessageCountdown = 0;
            ShowProtocolMismatch(ctx, UnitProtocol(ctx.Ident));
            return;
        }
    } else if (!DataEqualsImageBlock(frame, ctx.Image, block)) {
        // The block stays flagged; the main loop sends it again.
        return;
    }
    s.BlocksToProgram[block] = 0;

    for (int b = 0; b < kLinkBlockCount; ++b) {
        if (s.BlocksToProgram[b]) {
            s.CommandByte = uint8_t(b);
            s.RetryCount = 1;
            s.Display.Progress = b;
            SendBlockFrame(ctx);
            return;
        }
    }

    s.TransferDone = 1;
    s.ProgramUnfinished = 0;
    if (s.VerifyAfterProgram) {
        StartVerifyAfterTransfer(ctx);
    } else {
        CompleteTransfer(ctx, msg::ProgramDevice);
    }
}

void HandleVerify(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    const int block = s.BlockIndex;
    // Only parameter blocks are verified.
    if (block < 1 || !DataEqualsImageBlock(frame, ctx.Image, block))
        return;
    if (block < 13) {
        RequestNextBlock(ctx, block);
        return;
    }
    s.VerifyAfterProgram = 0;
    CompleteTransfer(ctx, msg::Verify);
}

void HandleRead(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    const int block = s.BlockIndex;
    if (block >= 1) {
        // Collected aside: the image changes only when the whole set is in.
        std::copy_n(ReplyData(frame), kLinkBlockSize,
                    s.ReadScratch.begin() + (block - 1) * kLinkBlockSize);
    } else {
        TakeIdent(ctx, frame);
        DecodeUnitIdent(ctx.Ident);
        if (UnitProtocol(ctx.Ident) != kLinkProtocol) {
            s.TransferMode = kTransferIdle;
            ctx.Host.ValidateParams();
            ctx.Host.RefreshPages();
            s.MessageCountdown = 0;
            ShowProtocolMismatch(ctx, UnitProtocol(ctx.Ident));
            return;
        }
    }
    if (block < 13) {
        RequestNextBlock(ctx, block);
        return;
    }
    std::copy(s.ReadScratch.begin(), s.ReadScratch.end(), ctx.Image.Bytes.begin());
    // The window holds the unit's set now: nothing of a failed programming
    // waits any more, and no file's name stands for it (one saved while the
    // Read ran named the set before it).
    s.ProgramUnfinished = 0;
    ctx.Host.ForgetFileName();
    ctx.Host.ValidateParams();
    ctx.Host.RefreshPages();
    ctx.Host.RecordToPagesAll();
    StartVerifyAfterTransfer(ctx);
}

void HandleHandOver(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    if (s.BlockIndex != 0)
        return;
    TakeIdent(ctx, frame);
    if (WithdrawOverdueHandOver(s))
        return;
    // The loader has been told that the port goes: it goes, also from a unit
    // of another protocol (which the loader may be about to bring up to
    // date); that one is said as well.
    ctx.Host.ComPortDisable();
    ctx.Host.SetMainCaption(ctx.Host.MessageSlot(msg::Title) + QStringLiteral("       ")
                            + ctx.Host.MessageSlot(msg::FileName) + QStringLiteral("   ")
                            + ctx.Host.MessageSlot(msg::BootloaderNote));
    s.TransferMode = kTransferIdle;
    if (UnitProtocol(ctx.Ident) == kLinkProtocol)
        return;
    ctx.Host.ValidateParams();
    ctx.Host.RefreshPages();
    s.MessageCountdown = 0;
    ShowProtocolMismatch(ctx, UnitProtocol(ctx.Ident));
}

void HandleIdle(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    const int block = s.BlockIndex;
    if (block >= 1) {
        // What the user is changing on a map is recorded before the unit's
        // block replaces it.
        ctx.Host.EndPendingMapChanges();
        std::copy_n(ReplyData(frame), kLinkBlockSize,
                    ctx.Image.Bytes.begin() + (block - 1) * kLinkBlockSize);
        ctx.Host.UndoRecord();
        ctx.Host.LoadInjectionMapsFromImage(block);
        SendPollFrame(ctx);
    } else {
        TakeIdent(ctx, frame);
        DecodeUnitIdent(ctx.Ident);
        ctx.Host.UpdateBikeControls();
    }
}

} // namespace

void StartVerifyAfterTransfer(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    s.TransferMode = kTransferVerify;
    s.CommandByte = uint8_t(kCommandRead + 1);
    s.RetryCount = 1;
    SendBlockFrame(ctx);
    s.Display.Colour = tc::clBtnFace;
    s.Display.Text = ctx.Host.MessageSlot(msg::Verify);
    s.MessageCountdown = kLinkMessageTicks;
    s.Display.LabelVisible = true;
    s.Display.Progress = 0;
}

void ShowProtocolMismatch(LinkContext &ctx, int unitProtocol)
{
    const QString text = ctx.Host.MessageSlot(msg::UnitVersionMismatch) + ProtocolMismatchText(unitProtocol);
    platform::ShowMessage(text, ctx.Host.MessageSlot(msg::Title).trimmed());
}

void HandleUnitReply(LinkContext &ctx, const uint8_t *frame)
{
    LinkState &s = ctx.State;
    if (!FrameCheckOk(frame))
        return;
    s.BlockIndex = s.CommandByte & 63;
    if (s.BlockIndex > 13)
        return;
    if (frame[0] != uint8_t(s.CommandByte ^ kReplyBit))
        return;

    const uint8_t mode = s.TransferMode;
    const bool idle = mode != kTransferProgram && mode != kTransferVerify
        && mode != kTransferRead && mode != kTransferHandOver;
    if (idle) {
        // While idle only the answer to the request that is out counts.
        if (s.IdleRequestCommand != s.CommandByte)
            return;
        s.IdleRequestCommand = -1;
    }
    s.LinkWatchdog = 0;

    switch (mode) {
    case kTransferProgram: HandleProgram(ctx, frame); break;
    case kTransferVerify: HandleVerify(ctx, frame); break;
    case kTransferRead: HandleRead(ctx, frame); break;
    case kTransferHandOver: HandleHandOver(ctx, frame); break;
    default: HandleIdle(ctx, frame); break;
    }
}
