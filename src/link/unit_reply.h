// The unit's answers to block frames: acceptance, and the step each transfer
// mode takes on an accepted answer (program, verify, read, port hand-over,
// idle read-back and identification).
#pragma once

#include <cstdint>

struct LinkContext;

// Takes one reply frame (152 bytes, first byte not 0xB0). A frame that fails
// its check, answers another command or arrives while nothing awaits it
// changes nothing.
void HandleUnitReply(LinkContext &ctx, const uint8_t *frame);

// Starts the verify that follows a programming run or a read: block 1 is
// requested at once.
void StartVerifyAfterTransfer(LinkContext &ctx);

// The message box of a unit with another protocol number.
void ShowProtocolMismatch(LinkContext &ctx, int unitProtocol);
