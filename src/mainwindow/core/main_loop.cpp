#include "mainwindow/core/main_loop.h"

#include "link/transfer_start.h"
#include "link/transfer_step.h"
#include "texts/lngkeys.h"

#include <utility>

namespace {

constexpr uint8_t kReopenTicks = 30;

void MessageCountdownStep(LinkState &s)
{
    if (s.MessageCountdown == 0)
        return;
    if (--s.MessageCountdown == 0) {
        s.Display.LabelVisible = false;
        s.Display.GaugeVisible = false;
        s.TransferDone = 0;
    }
}

// The parameter blocks (1 to 13) flagged, as runs: "2, 4–13"; `count` is
// the number of blocks named.
QString FlaggedBlocksText(const std::array<uint8_t, kLinkBlockCount> &flags, int &count)
{
    QString text;
    count = 0;
    for (int b = 1; b < kLinkBlockCount; ++b) {
        if (!flags[size_t(b)])
            continue;
        int last = b;
        while (last + 1 < kLinkBlockCount && flags[size_t(last + 1)])
            ++last;
        count += last - b + 1;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += last == b ? QString::number(b) : QStringLiteral("%1–%2").arg(b).arg(last);
        b = last;
    }
    return text;
}

// What the status bar says instead of the unit's text while the user must
// know something of the link: another program holds the port, the port is
// the program's own terminal, or a failed programming left blocks that are
// not in the unit.
QString LinkNote(MainLoopContext &ctx)
{
    const LinkState &s = ctx.Link.State;
    const int number = ctx.Port.ComPort == -1 ? ctx.Port.ComPortAuto : ctx.Port.ComPort;
    // What the opening error said already is not said again.
    if (ctx.Port.Port.InUseByOther && s.PortEnabled && ctx.Port.Port.InUseToldFor != number)
        return ctx.Link.Host.TranslateDict1(QString::fromUtf8(lng1::kPortInUse)).arg(QStringLiteral("COM%1").arg(number));
    if (ctx.Port.Port.OwnTerminal && s.PortEnabled && ctx.Port.Port.OwnTerminalToldFor != number)
        return ctx.Link.Host.TranslateDict1(QString::fromUtf8(lng1::kPortIsOwnTerminal))
            .arg(QStringLiteral("COM%1").arg(number));
    return UnprogrammedBlocksNote(s, ctx.Link.Host);
}

} // namespace

QString UnprogrammedBlocksNote(const LinkState &s, LinkHost &host)
{
    if (!s.ProgramUnfinished)
        return QString();
    int count = 0;
    const QString blocks = FlaggedBlocksText(s.BlocksToProgram, count);
    if (count == 0)
        return QString();
    return host.TranslateDict1(QString::fromUtf8(count == 1 ? lng1::kBlockNotProgrammed : lng1::kBlocksNotProgrammed))
        .arg(blocks);
}

int NextPresentPort(const LinkState &state, int from)
{
    for (int n = from + 1; n <= 255; ++n) {
        if (n >= 0 && state.PortPresent[size_t(n)])
            return n;
    }
    for (int n = 1; n < from && n <= 255; ++n) {
        if (state.PortPresent[size_t(n)])
            return n;
    }
    return from;
}

void LinkWatchdogStep(MainLoopContext &ctx)
{
    LinkState &s = ctx.Link.State;
    PortHost &portHost = ctx.Port.Host;
    if (s.LinkWatchdog < kLinkLostTicks) {
        if (s.PortEnabled)
            ++s.LinkWatchdog;
        if (s.Connected == 0) {
            s.Connected = 1;
            portHost.RefreshComMenu();
            // The unit answers again. With "Programming after change" ticked
            // the user means the unit to hold what the window shows: what a
            // programming run could not write while it was away goes now.
            if (s.ProgramUnfinished && ctx.Host.ProgramAfterChange())
                StartProgramWaiting(s, ctx.Link.Host);
        }
        ctx.Labels.LabelSpojeniVisible = false;
        return;
    }

    if (s.Connected) {
        s.Connected = 0;
        portHost.RefreshComMenu();
    }
    ctx.Labels.LabelSpojeniVisible = !ctx.Host.PrintMode() && s.PortEnabled != 0;
    ctx.Link.Live.EditionBits[0] = 0;

    // A failed automatic open leaves the count far above the period, so the
    // search moves on at the next tick.
    if (s.ReopenCount < kReopenTicks)
        ++s.ReopenCount;
    if (s.ReopenCount < kReopenTicks)
        return;
    // A loader has been told that this port goes: it is neither closed and
    // opened again nor left for the next one of the automatic search until
    // the hand-over is over (a moment).
    if (s.TransferMode == kTransferHandOver)
        return;
    s.ReopenCount = 0;
    if (!s.PortEnabled)
        return;
    ComPortClose(ctx.Port);
    s.PortErrorShown = 1;
    if (ctx.Port.ComPort == -1)
        ctx.Port.ComPortAuto = NextPresentPort(s, ctx.Port.ComPortAuto);
    ComPortOpen(ctx.Port);
}

void MainLoopTick(MainLoopContext &ctx)
{
    LinkState &s = ctx.Link.State;

    ++s.TickCount;
    if (ctx.ExtMonVisible != 0) {
        ctx.ExtMonVisible = 0;
        ctx.Host.OpenExternalMonitor();
    }
    if (s.TickCount == 1)
        ctx.Host.SetInjectionMapLook();
    // The receive step comes before the map editors take the live values:
    // a live frame that waited for this tick reaches them in this tick.
    ComPortReopenHungUp(ctx.Port);
    ComPortRetryGivenBack(ctx.Port);
    ComPortPoll(ctx.Port);
    ctx.Host.PushLiveValues();
    ctx.Host.PollDeferredEdit();
    if (s.TickCount % 8 == 0 && ComPortsScan(ctx.Port) != 0)
        ctx.Port.Host.RefreshComMenu();
    TransferStep(ctx.Link);
    MessageCountdownStep(s);
    LinkWatchdogStep(ctx);
    ctx.Labels.LabelVersionVisible = s.Connected != 0 || s.PortEnabled == 0;
    ctx.Labels.StatusPanel4 = LinkNote(ctx);
    if (ctx.Labels.StatusPanel4.isEmpty())
        ctx.Labels.StatusPanel4 = ctx.StatusText;
    ctx.Host.ShowLivePage();
}

DeferredMessages::DeferredMessages()
{
    previous_ = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
        // A question needs its answer now; only plain notices wait.
        if (r.buttons != platform::MsgButtons::Ok)
            return previous_ ? previous_(r) : platform::MsgResult::Cancel;
        held_.push_back(r);
        return platform::MsgResult::Ok;
    });
}

DeferredMessages::~DeferredMessages()
{
    if (!restored_)
        platform::SetMessageHandler(std::move(previous_));
}

std::vector<platform::MessageRequest> DeferredMessages::Take()
{
    if (!restored_) {
        restored_ = true;
        platform::SetMessageHandler(std::move(previous_));
    }
    return std::exchange(held_, {});
}

void ShowMessages(const std::vector<platform::MessageRequest> &requests)
{
    for (const platform::MessageRequest &r : requests)
        platform::ShowMessage(r.text, r.caption, r.icon, r.buttons, r.defaultButton);
}
