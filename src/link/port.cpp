#include "link/port.h"

#include "link/host_frame.h"
#include "platform/com_ports.h"
#include "platform/messages.h"
#include "texts/lngkeys.h"
#include "texts/message_slots.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

void PortHost::ShowPortError(const QString &text)
{
    platform::ShowMessage(text, QString());
}

int ComPortsScan(PortContext &ctx)
{
    const auto flags = platform::ScanComPorts(ctx.Port.DataFolder, ctx.Port.DevRoot);
    const bool changed = !std::equal(flags.begin(), flags.end(), ctx.State.PortPresent.begin());
    std::copy(flags.begin(), flags.end(), ctx.State.PortPresent.begin());
    return changed ? 1 : 0;
}

namespace {

// "COM1 (/dev/ttyUSB0)": the port and the device it stands for; a link of
// the data folder's "ports" with where it leads.
QString PortAndDevice(const QString &name, const QString &device)
{
    if (device.isEmpty())
        return name;
    const QFileInfo info(device);
    if (info.isSymLink())
        return QStringLiteral("%1 (%2 → %3)").arg(name, device, info.symLinkTarget());
    return QStringLiteral("%1 (%2)").arg(name, device);
}

} // namespace

void ComPortOpen(PortContext &ctx)
{
    LinkState &s = ctx.State;
    if (s.PortEnabled == 0 || ctx.ComPort == -2)
        return;
    const int number = ctx.ComPort == -1 ? ctx.ComPortAuto : ctx.ComPort;
    const QString name = QStringLiteral("COM%1").arg(number);
    ctx.Host.SetComLabel(QStringLiteral("COM= ") + name.left(10));

    const QString device = platform::ComPortDevice(number, ctx.Port.DataFolder, ctx.Port.DevRoot);
    QString error;
    const bool opened = !device.isEmpty() && ctx.Port.PortHandle.Open(device, &error);
    if (opened) {
        s.PortHungUp = 0;
        ctx.Port.InUseByOther = false;
        ctx.Port.InUseToldFor = 0;
        ctx.Port.OwnTerminal = false;
        ctx.Port.OwnTerminalToldFor = 0;
        // A fresh handle starts with empty queues: drop what the line
        // collected while nobody had it open.
        ctx.Port.PortHandle.Purge();
        ctx.Port.SetAside = 0;
        ctx.Port.LastOpenError.clear();
        ctx.Port.WatchReply = true;
        ctx.Port.ReplyTaken = false;
        if (ctx.Port.FrameWaiting)
            ctx.Port.PortHandle.WatchInput(kLinkFrameSize, ctx.Port.FrameWaiting);
    } else {
        ctx.Port.LastOpenError = device.isEmpty() ? QStringLiteral("no device for ") + name : error;
        ctx.Port.InUseByOther = !device.isEmpty() && ctx.Port.PortHandle.InUseByOther();
        ctx.Port.OwnTerminal = !device.isEmpty() && !ctx.Port.InUseByOther && ctx.Port.PortHandle.OwnTerminal();
        if (s.PortErrorShown == 0 && ctx.ComPort >= 1) {
            QString text = ctx.Host.MessageSlot(msg::ComOpeningError);
            if (text.isEmpty())
                text = QStringLiteral("Com opening error!");
            text += u'\n' + ctx.Host.TranslateDict1(QString::fromUtf8(lng1::kComPortTried)).arg(PortAndDevice(name, device));
            // The cause, when it is known, is said here once.
            if (ctx.Port.InUseByOther) {
                text += u'\n' + ctx.Host.TranslateDict1(QString::fromUtf8(lng1::kPortInUse)).arg(name);
                ctx.Port.InUseToldFor = number;
            } else if (ctx.Port.OwnTerminal) {
                text += u'\n' + ctx.Host.TranslateDict1(QString::fromUtf8(lng1::kPortIsOwnTerminal)).arg(name);
                ctx.Port.OwnTerminalToldFor = number;
            }
            ctx.Host.ShowPortError(text);
        }
        if (ctx.ComPort == -1)
            s.ReopenCount = 200; // the main timer moves on to the next present port at once
    }
    ctx.Host.RefreshComMenu();
}

void ComPortClose(PortContext &ctx)
{
    ctx.State.Connected = 0;
    ctx.State.LinkWatchdog = kLinkLostTicks;
    ctx.Port.SetAside = 0;
    ctx.Port.InUseByOther = false;
    ctx.Port.OwnTerminal = false;
    if (ctx.Port.PortHandle.IsOpen()) {
        ctx.Port.PortHandle.Close();
        ctx.Host.RefreshComMenu();
    }
}

void ComPortDisable(PortContext &ctx)
{
    if (ctx.State.PortEnabled != 0) {
        ctx.State.PortEnabled = 0;
        ComPortClose(ctx);
    }
}

void ComPortEnable(PortContext &ctx)
{
    if (ctx.State.PortEnabled == 0) {
        ctx.State.PortEnabled = 1;
        ComPortOpen(ctx);
    }
}

namespace {

void HandOn(PortContext &ctx, uint32_t count)
{
    PortMembers &p = ctx.Port;
    p.ReadCount = count;
    p.ReplyTaken = true;
    if (p.ReceiveBuffer[0] == 0xB0)
        ctx.Host.DecodeMonitorFrame(p.ReceiveBuffer.data());
    else
        ctx.Host.HandleUnitReply(p.ReceiveBuffer.data());
}

// The device behind the open port has hung up or failed: the handle is of no
// use any more.
void HungUp(PortContext &ctx)
{
    ComPortClose(ctx);
    ctx.State.PortHungUp = 1;
}

} // namespace

void ComPortReopenHungUp(PortContext &ctx)
{
    LinkState &s = ctx.State;
    if (!s.PortHungUp)
        return;
    if (s.PortEnabled == 0 || ctx.ComPort == -2 || ctx.Port.PortHandle.IsOpen()) {
        s.PortHungUp = 0;
        return;
    }
    // While the device is away (an unplugged adaptor) there is nothing to
    // open yet; it is looked for again at the next tick.
    const int number = ctx.ComPort == -1 ? ctx.ComPortAuto : ctx.ComPort;
    if (!platform::ComPortPresent(number, ctx.Port.DataFolder, ctx.Port.DevRoot))
        return;
    s.PortErrorShown = 1;
    ComPortOpen(ctx);
    if (ctx.Port.PortHandle.IsOpen()) {
        // The re-open period counts from this open.
        s.ReopenCount = 0;
    } else if (ctx.ComPort == -1) {
        s.PortHungUp = 0;
    }
}

void ComPortRetryGivenBack(PortContext &ctx)
{
    LinkState &s = ctx.State;
    if (s.GivenBackRetry == 0)
        return;
    if (s.PortEnabled == 0 || ctx.ComPort == -2 || ctx.Port.PortHandle.IsOpen()) {
        s.GivenBackRetry = 0;
        return;
    }
    if (--s.GivenBackRetry > 0)
        return;
    s.PortErrorShown = 1;
    ComPortOpen(ctx);
    if (ctx.Port.PortHandle.IsOpen())
        s.ReopenCount = 0; // the re-open period counts from this open
    else
        s.GivenBackRetry = kLinkStepTicks;
}

void ComPortPoll(PortContext &ctx)
{
    PortMembers &p = ctx.Port;
    p.ReadCount = 0;
    if (ctx.State.PortEnabled == 0 || !p.PortHandle.IsOpen()) {
        p.SetAside = 0;
        return;
    }
    // A poll's reply that is not whole at the first tick after the poll is
    // watched for from now on, so that it is taken as soon as it is in
    // rather than a whole tick later.
    const auto watchLateReply = [&p] {
        if (!p.WatchReply && !p.ReplyTaken && p.SetAside == 0 && p.FrameWaiting) {
            p.WatchReply = true;
            p.PortHandle.ResumeWatch();
        }
    };
    // While the watch is armed the line reports itself readable only once a
    // whole frame waits, or on a hang-up: one look tells whether there is
    // anything to take.
    const bool armed = p.PortHandle.Watching() && !p.PortHandle.WatchPaused();
    if (p.WatchReply)
        p.PortHandle.ResumeWatch();
    if (armed && p.SetAside == 0 && !p.PortHandle.Readable())
        return;
    const int queued = p.PortHandle.Queued();
    if (queued < 0) {
        HungUp(ctx);
        return;
    }
    // Bytes set aside count as queued: while they and the queue make less
    // than a frame, they stay set aside, as they would have stayed queued.
    if (int(p.SetAside) + std::max(queued, 0) < kLinkFrameSize) {
        watchLateReply();
        return;
    }
    const uint32_t aside = std::exchange(p.SetAside, 0u);
    long got = long(aside);
    if (queued > 0) {
        const size_t want = size_t(std::min(queued, kReceiveBufferSize - int(aside)));
        const long r = p.PortHandle.Read(p.ReceiveBuffer.data() + aside, want);
        if (r > 0)
            got += r;
        if (r < 0) {
            HungUp(ctx);
            return;
        }
    }
    // Only a read that brought a whole frame is handed on: a short or failed
    // read must not pass on what an earlier tick left in the buffer.
    if (got < kLinkFrameSize) {
        watchLateReply();
        return;
    }
    HandOn(ctx, uint32_t(got));
}

void ComPortReceive(PortContext &ctx)
{
    PortMembers &p = ctx.Port;
    if (ctx.State.PortEnabled == 0 || !p.PortHandle.IsOpen())
        return;
    if (p.SetAside != 0) {
        p.PortHandle.PauseWatch();
        return;
    }
    const int queued = p.PortHandle.Queued();
    if (queued < kLinkFrameSize) {
        p.PortHandle.PauseWatch();
        return;
    }
    const long got = p.PortHandle.Read(p.ReceiveBuffer.data(), size_t(std::min(queued, kReceiveBufferSize)));
    if (got <= 0) {
        p.PortHandle.PauseWatch();
        return;
    }
    if (got < kLinkFrameSize || !FrameCheckOk(p.ReceiveBuffer.data())) {
        p.SetAside = uint32_t(got);
        p.PortHandle.PauseWatch();
        return;
    }
    HandOn(ctx, uint32_t(got));
}

bool PortWriteFrame(PortMembers &port, const uint8_t *data, std::size_t size)
{
    if (!port.PortHandle.IsOpen())
        return false;
    port.WatchReply = size == 0 || data[0] != kCommandPoll || !port.ReplyTaken;
    port.ReplyTaken = false;
    if (port.WatchReply)
        port.PortHandle.ResumeWatch();
    else
        port.PortHandle.PauseWatch();
    return port.PortHandle.Write(data, size);
}

std::function<bool(const uint8_t *, std::size_t)> PortFrameSink(PortMembers &port)
{
    return [&port](const uint8_t *data, std::size_t size) { return PortWriteFrame(port, data, size); };
}
