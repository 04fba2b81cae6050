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

bool PortControlMessage(PortContext &port, LentPortState &lent, HandOverHost &host, int32_t wparam,
                        int32_t lparam)
{
    LinkState &s = port.State;
    const bool inUse = wparam == PortInUse(port);
    switch (lparam) {
    case platform::kPortHandOverFresh:
        if (!inUse)
            return false;
        EnterResetState(s);
        LeaveProgramming(s);
        s.TransferMode = kTransferHandOver;
        break;
    case platform::kPortHandOverGoOn:
        if (!inUse)
            return false;
        LeaveProgramming(s);
        s.TransferMode = kTransferHandOver;
        break;
    case platform::kPortGivenBack:
        if (!inUse && !(lent.LentPort != 0 && wparam == lent.LentPort))
            return false;
        lent.LentPort = 0;
        ComPortEnable(port);
        host.ApplyLanguageCaptions();
        break;
    default: return false;
    }
    return true;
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
