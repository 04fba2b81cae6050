// The COM port of the main form: the port scan, open, close, the hand-over of
// the port to another program (disable / enable) and the receive step of every
// main-timer tick, over the platform's serial port.
//
// The port is chosen by number (ComPort: -2 offline, -1 automatic search with
// ComPortAuto as the port in use, n for COMn); platform/com_ports.h maps the
// number to a device, with the data folder's "ports/COMn" links taking
// precedence.
#pragma once

#include "link/link_state.h"
#include "platform/serial_port.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int kReceiveBufferSize = 15000;

// The port members of the main form.
struct PortMembers {
    platform::SerialPort PortHandle;
    // Bytes 0 to 151 are the frame handed on after each read.
    std::array<uint8_t, kReceiveBufferSize> ReceiveBuffer {};
    // Bytes read by the last receive step (0 when it read nothing).
    uint32_t ReadCount = 0;
    // When set, an open port is watched: this runs from the event loop as
    // soon as a whole frame waits, between the ticks, and is to run
    // ComPortReceive. Unset, replies wait for the next tick.
    std::function<void()> FrameWaiting;
    // Whether the reply to the last frame written is watched for (with
    // FrameWaiting set). While the unit answers, a poll's reply, the live
    // frame, waits for the next tick: live values come three times a second
    // and need no hurry, while a watched line wakes the program for every
    // piece of a frame that comes in or goes out. A poll's reply that is not
    // whole by then is watched for from that tick on, so that it is not a
    // whole tick late. Every other frame's reply is watched, so that a
    // transfer goes at the line's pace, and so is a poll's after a frame
    // that got no reply, so that the link is back as soon as the unit
    // answers again.
    bool WatchReply = true;
    // A reply was handed on since the last frame was written.
    bool ReplyTaken = false;
    // Bytes at the start of ReceiveBuffer that ComPortReceive read but left
    // for the next tick to look at (0: none).
    uint32_t SetAside = 0;
    // Where the "ports/COMn" links are looked for; empty: no links.
    QString DataFolder;
    // Root of the device names of the numbering rule; "/dev" but in tests.
    QString DevRoot = QStringLiteral("/dev");
    // The reason of the last failed open, for diagnostics.
    QString LastOpenError;
    // The last open failed because another program holds the port; cleared
    // by a close and by an open that succeeds.
    bool InUseByOther = false;
    // The COM number whose opening error said that another program holds it
    // (0: none); the status bar does not say it again for that port. Cleared
    // by an open that succeeds.
    int InUseToldFor = 0;
    // The same for a port whose device is the program's own terminal, which
    // is never opened.
    bool OwnTerminal = false;
    int OwnTerminalToldFor = 0;
};

// What the port needs of the window and of the frame logic. Defaults do
// nothing, except that the opening error goes to platform::ShowMessage.
struct PortHost {
    virtual ~PortHost() = default;
    // The text of a message slot in the current language.
    virtual QString MessageSlot(int /*slot*/) { return QString(); }
    // The translation of an English text of dictionary 1.
    virtual QString TranslateDict1(const QString &english) { return english; }
    // A message box with this text (the port-opening error).
    virtual void ShowPortError(const QString &text);
    // LabelCom's caption, e.g. "COM= COM3".
    virtual void SetComLabel(const QString & /*caption*/) {}
    virtual void RefreshComMenu() {}
    // A received frame: first byte 0xB0 to the live decoder, else to the
    // reply handler. Both look at the first 152 bytes only.
    virtual void DecodeMonitorFrame(const uint8_t * /*frame*/) {}
    virtual void HandleUnitReply(const uint8_t * /*frame*/) {}
};

struct PortContext {
    LinkState &State;
    int &ComPort;     // -2 offline, -1 automatic, n = COMn
    int &ComPortAuto; // the port the automatic search uses now
    PortMembers &Port;
    PortHost &Host;
};

// Refreshes State.PortPresent; 1 when any of the 256 flags changed, else 0.
int ComPortsScan(PortContext &ctx);

// Opens the chosen port; nothing when the port is disabled or offline.
void ComPortOpen(PortContext &ctx);

// Marks the link lost and closes the port if it is open.
void ComPortClose(PortContext &ctx);

// While enabled: clears PortEnabled and closes the port (lent to another
// program).
void ComPortDisable(PortContext &ctx);

// While disabled: sets PortEnabled and opens the port (given back).
void ComPortEnable(PortContext &ctx);

// The receive step of a tick: when at least 152 bytes are queued, reads all
// that is queued (at most 15000) and hands on the first 152. Bytes that
// ComPortReceive set aside count as queued, ahead of the rest. Resumes a
// paused watch, unless a poll's reply is awaited; a poll's reply that is not
// whole at this tick is watched for from now on. A port that reports a
// hang-up or an I/O error (an unplugged adaptor, a vanished device) is closed
// and marked PortHungUp.
void ComPortPoll(PortContext &ctx);

// The start of a tick: a port marked PortHungUp is opened again as soon as
// its device is there (without an opening error: it was open before). In
// automatic mode a failed open leaves the search to go on as it does for any
// port that fails to open.
void ComPortReopenHungUp(PortContext &ctx);

// The start of a tick, after ComPortReopenHungUp: a port that was given back
// while another program still held it (LinkState::GivenBackRetry) is tried
// again every kLinkStepTicks ticks, without an opening error, until it opens;
// nothing is tried while the port is lent out, offline or open.
void ComPortRetryGivenBack(PortContext &ctx);

// The same receive step between the ticks, when the port's watch finds a
// whole frame waiting: a reply is taken as soon as it is complete, with the
// same checks. Only a frame whose check byte is right is handed on here;
// anything else (stray bytes ahead of a frame whose rest is still on the
// line) is set aside for the next tick, which reads the rest with it and
// hands on the whole as it always does. Then, and when the port cannot be
// read, the watch pauses until the tick.
void ComPortReceive(PortContext &ctx);

// Writes one frame on the open port; false when the port is closed or the
// write did not complete. The watch is paused for a poll's reply and resumed
// for any other (see WatchReply). Fits the link's frame sink.
bool PortWriteFrame(PortMembers &port, const uint8_t *data, std::size_t size);

// A frame sink over PortWriteFrame, for the link's senders.
std::function<bool(const uint8_t *, std::size_t)> PortFrameSink(PortMembers &port);
