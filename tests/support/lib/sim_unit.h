// A simulated unit on the far end of a pseudo-terminal.
//
// The program opens the slave path as its COM port (tests link it as
// ports/COMn in a temporary data folder) and talks to it through the real
// port layer. The unit has no thread: the test calls Pump() between the
// program's ticks, and Pump reads what the program wrote, answers every whole
// 152-byte frame as a unit would, and writes the answers out.
//
// Frames (both ways 152 bytes; the XOR of all 152 bytes is 0xFF):
//   command 0x00-0x0D  write block n: blocks 1-13 go into the unit's memory
//                      and come back as an echo; block 0 answers with the
//                      identification.
//   command 0x40-0x4D  read block n: the memory block (or the identification
//                      for block 0). Reading block n clears bit n-1 of the
//                      changed-blocks mask.
//   command 0x30       poll: answered by a live frame (first byte 0xB0) with
//                      the chosen live values, the changed-blocks mask in word
//                      41, the bytes left to save in word 43 and the protocol
//                      number in byte 150.
// Every answer carries the command XOR 0x80 in byte 0. Frames with a bad check
// byte or an unknown command get no answer.
#pragma once

#include "pty_pair.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace testsupport {

class SimUnit {
public:
    static constexpr int kFrameSize = 152;
    static constexpr int kBlockSize = 150;
    static constexpr int kMemorySize = 1950;

    enum class Fault {
        None,
        NoAnswer,   // frames are read and not answered
        BadCheck,   // the check byte of the answer is off by one bit
        WrongEcho,  // byte 0 of the answer is not the command XOR 0x80
        WrongData,  // one data byte of the answer differs from the memory
        Garbage,    // a few stray bytes go out before the answer
    };

    SimUnit();

    // Opens the pseudo-terminal. False when that fails.
    bool Start();
    const QString &SlavePath() const { return pty_.SlavePath(); }
    // Links dataFolder/ports/COMn to the slave.
    bool LinkAs(const QString &dataFolder, int n) const;

    // One step: read what arrived, answer every whole frame, send the
    // answers (whole, or one piece per call when split, or paced). After a
    // write it waits, briefly and bounded, until the bytes are readable on
    // the program's side, so that the next tick's poll sees them. Returns the
    // number of frames answered in this call.
    int Pump();
    // The same, but first waits (at most timeoutMs) until `frames` whole
    // frames from the program have arrived. Pump alone waits only a few
    // milliseconds for input (SetSettleMs): on a heavily loaded machine a
    // frame can arrive later and is then answered at the next Pump, like a
    // slow unit. Tests that must not see that use this form.
    int PumpExpecting(int frames, int timeoutMs = 2000);

    // The unit's parameter memory and identification block.
    std::array<uint8_t, kMemorySize> &Memory() { return memory_; }
    std::array<uint8_t, kBlockSize> &Ident() { return ident_; }

    // Protocol number, in the identification (byte 10) and in live frames.
    void SetProtocol(uint8_t protocol);
    // Live values: word i is bytes 2i and 2i+1, little-endian.
    void SetLiveWord(int i, uint16_t value);
    void SetLiveByte(int i, uint8_t value);
    void SetChangedBlocks(uint16_t mask) { changedBlocks_ = mask; }
    uint16_t ChangedBlocks() const { return changedBlocks_; }
    void SetBytesLeftToSave(uint16_t n) { bytesLeft_ = n; }

    // Faults on the next `count` answers (-1: until changed).
    void SetFault(Fault fault, int count = -1);
    // Send answers in pieces of this many bytes, one piece per Pump (0: whole).
    void SetSplit(int pieceSize) { split_ = pieceSize; }
    // Pace the output at 57600 baud (10 bits a byte) instead of at once: an
    // answer takes the line time from when it is ready.
    void SetPacing(bool on);
    // Answer each frame only this long after it has arrived whole (the time
    // the frame itself would have taken on a real line).
    void SetReplyDelay(std::chrono::microseconds delay) { replyDelay_ = delay; }
    // Writes raw bytes at the next Pump, ahead of any answer.
    void SendRaw(const QByteArray &bytes);
    // Pulls the plug: the master side closes, and the device the program
    // has open hangs up and goes away.
    void Disconnect();
    // Plugs it back: a fresh pseudo-terminal, linked where LinkAs linked the
    // last one. The unit keeps its memory, faults and settings. False when
    // the pseudo-terminal or the link cannot be made.
    bool Reconnect();
    bool Connected() const { return pty_.MasterFd() >= 0; }

    // What the unit saw: the command byte of every good frame, the number of
    // frames with a bad check byte, the last hand-over marker (data bytes 13
    // and 14 of a block-0 frame; zeros when none was sent).
    const std::vector<uint8_t> &Commands() const { return commands_; }
    void ClearCommands() { commands_.clear(); }
    int BadFrames() const { return badFrames_; }
    std::array<uint8_t, 2> LastHandOverMarker() const { return marker_; }
    // Bytes still queued in the unit's output.
    int OutputPending() const { return int(out_.size()); }
    // Bytes read from the program and not yet taken as a frame.
    int InputPending() const { return int(in_.size()); }

    // Wait, at most this long, for input at the start of each Pump.
    void SetSettleMs(int ms) { settleMs_ = ms; }
    // The program runs in another process and reads whenever bytes come (a
    // benchmark, the tool for trying the program): a Pump that wrote does not
    // wait for its bytes to reach the program's side, which that program may
    // have read already. Tests run the program between Pumps and leave this
    // off.
    void SetProgramReadsOnItsOwn(bool on) { readsOnItsOwn_ = on; }

private:
    int Step(int wantFrames, int timeoutMs);
    void ReadInput(int wantFrames, int timeoutMs);
    void Answer(const uint8_t *frame);
    void Queue(std::array<uint8_t, kFrameSize> reply);
    void Flush();

    PtyPair pty_;
    // Where LinkAs linked the slave (empty: nowhere).
    mutable QString linkFolder_;
    mutable int linkPort_ = 0;
    std::array<uint8_t, kMemorySize> memory_ {};
    std::array<uint8_t, kBlockSize> ident_ {};
    std::array<uint8_t, kFrameSize> live_ {};
    uint8_t protocol_ = 90;
    uint16_t changedBlocks_ = 0;
    uint16_t bytesLeft_ = 0;

    Fault fault_ = Fault::None;
    int faultCount_ = 0;
    int split_ = 0;
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceFrom_ {};
    double paceCredit_ = 0;
    int settleMs_ = 3;
    bool readsOnItsOwn_ = false;

    std::chrono::microseconds replyDelay_ {0};
    // When each whole frame waiting in in_ arrived, oldest first.
    std::vector<std::chrono::steady_clock::time_point> arrivals_;

    // How long the unit waits for the rest of a frame begun.
    static constexpr std::chrono::milliseconds kFrameTimeout {250};
    // When the last bytes from the program came in.
    std::chrono::steady_clock::time_point lastInput_ {};
    QByteArray in_;
    QByteArray out_;
    std::vector<uint8_t> commands_;
    int badFrames_ = 0;
    std::array<uint8_t, 2> marker_ {};
};

// Live values of an engine revving slowly up and down (a period of about 19
// s), as they are t seconds after the start: rpm, throttle, pressure, lambda,
// speed, gear, advance and injection move; temperatures and battery stay.
void MoveLiveValues(SimUnit &sim, double t);

} // namespace testsupport
