#include "mainwindow/core/port_handover.h"

#include "link/transfer_start.h"
#include "platform/messages.h"
#include "texts/lngstr.h"
#include "texts/reasons.h"

#include <cstring>

int PortInUse(const PortContext &port)
{
    return port.ComPort == -1 ? port.ComPortAuto : port.ComPort;
}

void LendPort(PortContext &port, LentPortState &lent)
{
    if (port.State.PortEnabled)
        lent.LentPort = PortInUse(port);
    ComPortDisable(port);
}

int32_t PortControlMessage(PortContext &port, LentPortState &lent, HandOverHost &host, int32_t wparam,
                           int32_t lparam)
{
    LinkState &s = port.State;
    const bool inUse = wparam == PortInUse(port) && port.ComPort != -2;
    switch (lparam) {
    case platform::kPortHandOverFresh:
    case platform::kPortHandOverGoOn:
        if (!inUse)
            return 0;
        // Promised to another loader already: it keeps its promise.
        if (!s.PortEnabled || s.TransferMode == kTransferHandOver)
            return platform::kLoaderAnswerBusy;
        // Not open here (gone, or held by another program): nothing to let go.
        if (!port.Port.PortHandle.IsOpen())
            return 0;
        if (lparam == platform::kPortHandOverFresh)
            EnterResetState(s);
        StartHandOver(s);
        return 1;
    case platform::kPortGivenBack:
        if (!s.PortEnabled && (inUse || (lent.LentPort != 0 && wparam == lent.LentPort))) {
            lent.LentPort = 0;
            // Opened again as after a hang-up: a port still held by the
            // loader (or taken by another program meanwhile) opens no box
            // here, where the loader waits for its answer; the main loop
            // tries again.
            s.PortErrorShown = 1;
            ComPortEnable(port);
            if (s.PortEnabled && !port.Port.PortHandle.IsOpen())
                s.GivenBackRetry = kLinkStepTicks;
            host.ApplyLanguageCaptions();
            return 1;
        }
        if (!inUse)
            return 0;
        host.ApplyLanguageCaptions();
        if (s.TransferMode == kTransferHandOver) {
            // Given back before it went: the request is withdrawn.
            s.TransferMode = kTransferIdle;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

void PortChoiceChanged(LinkState &s)
{
    if (s.TransferMode == kTransferHandOver)
        s.TransferMode = kTransferIdle;
}

void ReportLoaderSocketProblem(const platform::LoaderSocketError &error, const QString &caption)
{
    using Kind = platform::LoaderSocketError::Kind;
    if (error.kind == Kind::None)
        return;
    const QString reason = error.kind == Kind::NotASocket ? TranslateText(1, lng1::kLoaderSocketNameTaken, LanguageIndex)
                         : error.kind == Kind::PathTooLong
                             ? TranslateText(1, lng1::kLoaderSocketPathTooLong, LanguageIndex)
                             : FileErrorText(platform::FileErrorOf(error.error, platform::FileStep::WriteFolder));
    platform::ShowMessage(TranslateText(1, lng1::kLoaderSocketUnavailable, LanguageIndex).arg(error.path, reason),
                          caption, platform::MsgIcon::Warning, platform::MsgButtons::Ok);
}

void MonitorCharMessage(MonitorLineState &state, int32_t wparam)
{
    const char c = char(uint8_t(uint32_t(wparam) & 0xFFFF));
    if (c != '\n') {
        if (state.MonitorLineBuffer.size() < kMonitorLineMax)
            state.MonitorLineBuffer.append(c);
        return;
    }
    if (state.MonitorLineBuffer == "WMMON=ON")
        state.MonitorFlag = 1;
    else if (state.MonitorLineBuffer == "WMMON=OFF")
        state.MonitorFlag = 0;
    state.MonitorLineBuffer.clear();
}
