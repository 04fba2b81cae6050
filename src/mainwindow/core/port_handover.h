// The window messages of a firmware loader: the port control (hand the COM
// port over to the loader, and take it back) and the monitor characters.
#pragma once

#include "link/port.h"
#include "platform/loader_socket.h"

#include <QByteArray>
#include <cstdint>

// What the hand-over needs of the window.
struct HandOverHost {
    virtual ~HandOverHost() = default;
    // The captions of the window in the current language (the window caption
    // loses the hand-over note).
    virtual void ApplyLanguageCaptions() {}
};

// The port that was given up to the loader, so that its give-back is taken
// even when the user chose another port meanwhile. 0: none is lent.
struct LentPortState {
    int LentPort = 0;
};

// The number of the port in use: ComPortAuto in automatic mode, else ComPort.
int PortInUse(const PortContext &port);

// Gives the port up to another program and remembers which one it was.
void LendPort(PortContext &port, LentPortState &lent);

// Message 0x8309: WParam the COM number, LParam the code; the answer the
// loader gets from this copy.
//
// A hand-over code for the port in use: 1 when this copy holds the port open
// and starts the hand-over (the port goes, whatever the unit answers);
// platform::kLoaderAnswerBusy, changing nothing, while the port is lent out
// or a hand-over is under way (another loader has it or gets it); 0 when the
// port is not open here (nothing lets it go) or offline.
//
// The give-back, for the port in use or the port that was lent: 1 when the
// port was lent out (it is opened again, without a box; while another
// program still holds it, the main loop tries again, ComPortRetryGivenBack)
// or a hand-over was under way (it is withdrawn: the port stays); else 0,
// with the captions re-applied for the port in use. Never waits for the user.
int32_t PortControlMessage(PortContext &port, LentPortState &lent, HandOverHost &host, int32_t wparam,
                           int32_t lparam);

// The user chose another port: a hand-over under way ends, as the port it
// was for is closed now (the loader has it) and the new one is not lent.
void PortChoiceChanged(LinkState &state);

// Tells (in a box) that firmware loaders cannot reach this program, with the
// socket and the reason.
void ReportLoaderSocketProblem(const platform::LoaderSocketError &error, const QString &caption);

// The lines of message 0x405, one character a message.
constexpr int kMonitorLineMax = 254;

struct MonitorLineState {
    QByteArray MonitorLineBuffer; // at most kMonitorLineMax characters
    int MonitorFlag = 0;          // 1 after "WMMON=ON", 0 after "WMMON=OFF"
};

// Message 0x405: the low 16 bits of WParam are one character, kept as one
// byte; a newline ends the line.
void MonitorCharMessage(MonitorLineState &state, int32_t wparam);
