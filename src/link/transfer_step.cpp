#include "link/transfer_step.h"

#include "link/host_frame.h"
#include "link/link_context.h"
#include "link/transfer_start.h"
#include "texts/lngkeys.h"
#include "texts/message_slots.h"

namespace {

constexpr int kTransferTries = 6;  // the frame has then gone out 5 times
constexpr int kHandOverTries = 3;  // the hand-over frame goes out twice

void FailWith(LinkState &s, const QString &text)
{
    s.Display.Colour = tc::clRed;
    s.Display.Text = text;
    s.MessageCountdown = kLinkMessageTicks;
    // Shown whatever hid the line meanwhile: its time runs from the start
    // of the transfer, which may have taken longer (a slow unit, retries).
    s.Display.LabelVisible = true;
}

void BlockTransferStep(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    const uint8_t mode = s.TransferMode;
    if (mode == kTransferRead)
        s.TransferDone = 0;
    if (++s.FrameTick < kLinkStepTicks)
        return;
    s.FrameTick = 0;
    ++s.RetryCount;
    if (s.RetryCount < kTransferTries) {
        SendBlockFrame(ctx);
        return;
    }
    const int slot = mode == kTransferProgram ? msg::ProgramError
                     : mode == kTransferVerify  ? msg::VerifyError
                                                : msg::ReadError;
    FailWith(s, ctx.Host.MessageSlot(slot));
    s.TransferMode = kTransferIdle;
    if (mode == kTransferVerify)
        s.TransferDone = 0;
    if (mode == kTransferProgram)
        s.ProgramUnfinished = 1;
}

void HandOverStep(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    if (++s.FrameTick < kLinkStepTicks)
        return;
    s.FrameTick = 0;
    ++s.RetryCount;
    if (WithdrawOverdueHandOver(s))
        return;
    if (s.RetryCount < kHandOverTries) {
        SendBlockFrame(ctx);
        return;
    }
    FailWith(s, ctx.Host.TranslateDict1(QString::fromUtf8(lng1::kResetError)));
    ctx.Host.ComPortDisable();
    ctx.Host.SetMainCaption(ctx.Host.MessageSlot(msg::Title) + QStringLiteral("       ")
                            + ctx.Host.MessageSlot(msg::FileName) + QStringLiteral("   ")
                            + ctx.Host.MessageSlot(msg::BootloaderNote));
    s.TransferMode = kTransferIdle;
}

void IdleStep(LinkContext &ctx)
{
    LinkState &s = ctx.State;
    if (++s.FrameTick >= kLinkStepTicks) {
        s.FrameTick = 0;
        if (PendingChangedBlocks(s) != 0) {
            SendNextFrame(ctx);
        } else if (s.PollCountdown > 0) {
            --s.PollCountdown;
            SendPollFrame(ctx);
        } else {
            s.CommandByte = kCommandRead;  // block 0: the identification
            SendBlockFrame(ctx);
            s.PollCountdown = kLinkPollsPerIdent;
        }
    }

    // The unit's saving count is news only while the link is up: a count
    // left from the last frame before the link went down must not keep the
    // message alive.
    if (s.BytesLeftToSave != 0 && s.LinkWatchdog < kLinkLostTicks) {
        s.Display.Colour = tc::clBtnFace;
        s.Display.Text = ctx.Host.MessageSlot(msg::Saving);
        s.MessageCountdown = kLinkMessageTicks;
        s.Display.Progress = (kLinkBytesToSaveTotal - int(s.BytesLeftToSave)) * s.Display.Maximum
            / kLinkBytesToSaveTotal;
    } else if (s.TransferDone) {
        s.Display.Text = ctx.Host.MessageSlot(msg::ProgramDevice) + QStringLiteral(" OK");
        s.Display.Progress = s.Display.Maximum;
    }
}

} // namespace

void TransferStep(LinkContext &ctx)
{
    switch (ctx.State.TransferMode) {
    case kTransferProgram:
    case kTransferVerify:
    case kTransferRead: BlockTransferStep(ctx); break;
    case kTransferHandOver: HandOverStep(ctx); break;
    default: IdleStep(ctx); break;
    }
}
