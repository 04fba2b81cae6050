// One step of the transfer state machine, run by the main loop on every
// tick: resends and the retry limit of program, verify and read, the port
// hand-over's two tries, and, while idle, the read-back of changed blocks,
// the live poll and the periodic identification request, with the saving
// progress and the end-of-transfer text.
#pragma once

struct LinkContext;

void TransferStep(LinkContext &ctx);
