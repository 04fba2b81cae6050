// Starting transfers. The commands only set up the link state and the
// progress display; the main loop sends the first frame at its next step.
// Each replaces whatever transfer is running, except a port hand-over (a
// firmware loader has been told that the port goes): then the command fails
// at once with its error text, and a programming leaves its blocks flagged
// as a failed run does.
#pragma once

#include <cstdint>

struct LinkState;
struct LinkHost;

// Programming of the first flagged block (0 to 13) starts; the main loop
// sends it at its next step. Nothing happens when no block is flagged.
// Shared by the Program command, undo and redo and "Programming after change".
void StartProgramChanged(LinkState &state, LinkHost &host);

// "Programming after change" ticked: the flagged blocks (those a failed
// programming left, or changes made while it was off) go out, unless a
// transfer is running.
void StartProgramWaiting(LinkState &state, LinkHost &host);

// The link part of the Verify command (the caller first takes the active
// page into the image and clamps it): blocks 1 to 13 are read and compared.
void StartVerify(LinkState &state, LinkHost &host);

// The link part of the Read command: block 0 (the identification), then
// blocks 1 to 13. Emptying the file name and the caption is the caller's.
void StartRead(LinkState &state, LinkHost &host);

// Another transfer takes the place of a programming run that is going on:
// the blocks it has not written are left as a failed run leaves them (not
// in the unit, said in the status bar).
void LeaveProgramming(LinkState &state);

// A fresh port hand-over request: the next main-loop tick sends a block-0
// frame (which carries the hand-over marker in the hand-over mode). The
// caller sets the hand-over mode afterwards.
void EnterResetState(LinkState &state);

// The steady clock in milliseconds, for the hand-over's time.
int64_t LinkClockMs();

// The hand-over mode, asked for now (the caller has set up the command).
void StartHandOver(LinkState &state);

// Just before a hand-over lets the port go: one that has taken longer than
// kHandOverMaxMs (the program was stopped meanwhile) is withdrawn instead,
// the mode back to idle, and true is returned; the port stays.
bool WithdrawOverdueHandOver(LinkState &state);
