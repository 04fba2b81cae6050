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

// Message 0x8309: WParam the COM number, LParam the code. The hand-over codes
// act only for the port in use; the give-back acts for the port in use and
// for the port that was lent. True when it acted: the loader is told that
// this copy took the message.
bool PortControlMessage(PortContext &port, LentPortState &lent, HandOverHost &host, int32_t wparam,
                        int32_t lparam);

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
