#include "link/transfer_start.h"

#include "link/link_host.h"
#include "link/host_frame.h"
#include "link/link_state.h"
#include "texts/message_slots.h"

#include <chrono>

namespace {

// A firmware loader has been told that the port goes to it: no command takes
// the hand-over's place. The command fails at once, as it would a moment
// later with the port lent out.
bool RefusedDuringHandOver(LinkState &s, LinkHost &host, int failureSlot)
{
    if (s.TransferMode != kTransferHandOver)
        return false;
    s.Display.Colour = tc::clRed;
    s.Display.Text = host.MessageSlot(failureSlot);
    s.MessageCountdown = kLinkMessageTicks;
    s.Display.LabelVisible = true;
    return true;
}

} // namespace

void LeaveProgramming(LinkState &s)
{
    // The blocks still flagged are not in the unit, as after a failed run.
    if (s.TransferMode == kTransferProgram)
        s.ProgramUnfinished = 1;
}

void StartProgramChanged(LinkState &s, LinkHost &host)
{
    int first = -1;
    for (int b = 0; b < kLinkBlockCount; ++b) {
        if (s.BlocksToProgram[b]) {
            first = b;
            break;
        }
    }
    if (first < 0)
        return;
    if (RefusedDuringHandOver(s, host, msg::ProgramError)) {
        // The flagged blocks are not in the unit: said, and sent once the
        // link is back when "Programming after change" is ticked.
        s.ProgramUnfinished = 1;
        return;
    }
    s.CommandByte = uint8_t(first);
    s.RetryCount = 0;
    s.Display.Progress = first;
    s.TransferMode = kTransferProgram;
    s.Display.Colour = tc::clBtnFace;
    s.Display.Text = host.MessageSlot(msg::ProgramDevice);
    s.MessageCountdown = kLinkMessageTicks;
    s.Display.LabelVisible = true;
    s.Display.GaugeVisible = true;
    s.TransferDone = 0;
}

void StartProgramWaiting(LinkState &s, LinkHost &host)
{
    switch (s.TransferMode) {
    case kTransferProgram:
    case kTransferVerify:
    case kTransferRead:
    case kTransferHandOver: return;
    default: StartProgramChanged(s, host);
    }
}

void StartVerify(LinkState &s, LinkHost &host)
{
    if (RefusedDuringHandOver(s, host, msg::VerifyError))
        return;
    LeaveProgramming(s);
    s.TransferMode = kTransferVerify;
    s.CommandByte = uint8_t(kCommandRead + 1);
    s.RetryCount = 0;
    s.Display.Colour = tc::clBtnFace;
    s.Display.Text = host.MessageSlot(msg::Verify);
    s.MessageCountdown = kLinkMessageTicks;
    s.Display.LabelVisible = true;
    s.TransferDone = 0;
    s.Display.Progress = 0;
    s.Display.GaugeVisible = true;
}

void StartRead(LinkState &s, LinkHost &host)
{
    if (RefusedDuringHandOver(s, host, msg::ReadError))
        return;
    LeaveProgramming(s);
    s.TransferMode = kTransferRead;
    s.CommandByte = kCommandRead;
    s.RetryCount = 0;
    s.Display.Colour = tc::clBtnFace;
    s.Display.Text = host.MessageSlot(msg::Read);
    s.MessageCountdown = kLinkMessageTicks;
    s.Display.LabelVisible = true;
    s.Display.Progress = 0;
    s.Display.GaugeVisible = true;
    s.TransferDone = 0;
}

void EnterResetState(LinkState &s)
{
    s.RetryCount = 0;
    s.FrameTick = kLinkStepTicks;
    s.CommandByte = 0;
}

int64_t LinkClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartHandOver(LinkState &s)
{
    LeaveProgramming(s);
    s.TransferMode = kTransferHandOver;
    s.HandOverSinceMs = LinkClockMs();
}

bool WithdrawOverdueHandOver(LinkState &s)
{
    if (s.TransferMode != kTransferHandOver || s.HandOverSinceMs == 0
        || LinkClockMs() - s.HandOverSinceMs <= kHandOverMaxMs)
        return false;
    s.TransferMode = kTransferIdle;
    return true;
}
