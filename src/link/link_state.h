// The state of the link to the unit, as the main form keeps it: the transfer
// mode, the current command, the per-block flags, the counters of the 55 ms
// loop and the COM-port choice with its presence table. The port layer, the
// frame senders, the reply handler, the transfer commands and the main loop
// all work on one LinkState that they take by reference.
#pragma once

#include "platform/tcolor.h"

#include <QString>
#include <array>
#include <cstdint>

// Transfer modes; any value not named here behaves as idle.
enum TransferModes : uint8_t {
    kTransferIdle = 0,
    kTransferProgram = 1,
    kTransferVerify = 2,
    kTransferRead = 3,
    kTransferHandOver = 9,
};

constexpr int kLinkBlockCount = 14;        // blocks 0 (identification) to 13
constexpr int kLinkBlockSize = 150;        // data bytes of one block
constexpr int kLinkFrameSize = 152;        // command, 150 data bytes, check byte
constexpr int kLinkImageSize = 1950;       // 13 parameter blocks of 150 bytes
constexpr int kLinkBytesToSaveTotal = 3956; // what the unit saves after a write
constexpr uint8_t kLinkProtocol = 90; // the unit's protocol this program speaks
constexpr uint16_t kLinkLostTicks = 24;
constexpr uint16_t kLinkMessageTicks = 200;
constexpr uint16_t kLinkPollsPerIdent = 20;
constexpr uint16_t kLinkStepTicks = 6;
// A hand-over lets the port go within about 0.7 s; one that could not in
// this long (the program was stopped meanwhile) is withdrawn: the loader has
// given up waiting by then, and would not give the port back.
constexpr int64_t kHandOverMaxMs = 2000;

// Bits of the changed-blocks mask that name a parameter block: bit k is
// block k + 1, for blocks 1 to 13.
constexpr uint16_t kChangedBlocksMask = 0x1FFF;

// What the transfer shows: the status label LabelHlaseni (text, colour,
// shown) and the progress gauge CGaugeProgram (progress in blocks, maximum,
// shown). The logic writes it; the window copies it into its controls.
struct TransferDisplay {
    QString Text;
    TColor Colour = tc::clBtnFace;
    bool LabelVisible = false;
    int Progress = 0;
    int Maximum = 14;
    bool GaugeVisible = false;
};

struct LinkState {
    int TickCount = 0;
    uint8_t TransferMode = kTransferIdle;
    uint8_t CommandByte = 0;
    uint8_t BlockIndex = 0;
    std::array<uint8_t, kLinkBlockCount> BlocksToProgram{};
    uint8_t VerifyAfterProgram = 0;
    uint8_t TransferDone = 0;
    // A programming run failed: the blocks still flagged are not in the unit.
    // Cleared when a programming run completes or a Read takes the unit's
    // set.
    uint8_t ProgramUnfinished = 0;
    uint16_t FrameTick = 0;
    uint16_t RetryCount = 0;
    uint16_t PollCountdown = 0;
    uint16_t MessageCountdown = 0;
    uint16_t LinkWatchdog = 0;
    int Connected = 0;
    uint8_t ReopenCount = 0;
    uint8_t PortErrorShown = 0;
    // The COM-port choice (ComPort, ComPortAuto) and the page shown
    // (CurrentPage) are members of ParamSet: the clamps keep them in range
    // together with the parameters.
    int PortEnabled = 1;  // cleared while another program borrows the port
    // The port reported a hang-up or an I/O error and was closed: it is
    // opened again at the next tick, and at every tick after while it cannot
    // be opened (cleared by an open that succeeds).
    uint8_t PortHungUp = 0;
    // The port was given back but could not be opened (the loader, or
    // another program, still held it): ticks until it is tried again, every
    // kLinkStepTicks without a box (0: nothing waits).
    uint8_t GivenBackRetry = 0;
    // When the hand-over under way was asked for (LinkClockMs; 0: unknown,
    // never overdue).
    int64_t HandOverSinceMs = 0;
    std::array<uint8_t, 256> PortPresent{};
    uint16_t ChangedBlocks = 0;    // from the live frame, bit k = block k + 1
    uint16_t BytesLeftToSave = 0;  // from the live frame, of 3956

    TransferDisplay Display;

    // Output-test requests of the Test page; they go out with the next poll
    // frame that is actually written, and are cleared then.
    std::array<uint8_t, 4> TestRequest{};

    // The last frame built by a sender.
    std::array<uint8_t, kLinkFrameSize> FrameBuffer{};

    // The command of a block request written while the link was idle (a
    // read-back of a changed block or the identification request) and not
    // yet answered; -1 when none is out. While idle only the answer to that
    // request is taken, so a late or repeated echo of an earlier transfer
    // never reaches the image.
    int IdleRequestCommand = -1;

    // The blocks of a Read collect here; they replace the image only once
    // block 13 has arrived, so a Read that fails midway changes nothing.
    std::array<uint8_t, kLinkImageSize> ReadScratch{};
};

// The changed-blocks mask restricted to the bits that name a block. The idle
// step tests this, not the raw mask, so that bits 13 to 15 (no block) do not
// hold off the periodic identification request.
inline uint16_t PendingChangedBlocks(const LinkState &s)
{
    return uint16_t(s.ChangedBlocks & kChangedBlocksMask);
}
