// How soon the link is back after the unit was unplugged, on a
// pseudo-terminal: the simulated unit runs in a child process, which on a
// signal pulls the plug (the device hangs up and goes away), waits the outage
// and plugs it back (a fresh pseudo-terminal under the same ports/COM9 link).
// The figure is the time from the unit being back to the first good frame the
// program takes, as a ratio to the poll period (6 ticks of 55 ms, 0.33 s),
// for outages of 0.5 s and 5 s while idle, and of 0.5 s during a Program
// (which either completes or fails with "Program error!").
//
// The program side runs the main loop from a 55 ms timer with the port
// watched, as the window does.
#include "link_bench_program.h"
#include "mainwindow/core/transfer_commands.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using linkbench::Clock;
using linkbench::Program;
using linkbench::RunTicks;
constexpr double kPollPeriod = 6 * 0.055;

volatile std::sig_atomic_t unplug = 0;
void OnUnplug(int) { unplug = 1; }

// The unit: answers until killed; on SIGUSR1 it is away for `outage` and
// then writes the moment it is back into `backPipe`.
[[noreturn]] void RunUnit(testsupport::SimUnit &sim, double outage, int backPipe)
{
    std::signal(SIGUSR1, OnUnplug);
    sim.SetSettleMs(1);
    sim.SetProgramReadsOnItsOwn(true);
    for (;;) {
        if (unplug) {
            unplug = 0;
            sim.Disconnect();
            std::this_thread::sleep_for(std::chrono::duration<double>(outage));
            sim.Reconnect();
            const auto back = Clock::now().time_since_epoch().count();
            if (write(backPipe, &back, sizeof back) != ssize_t(sizeof back))
                _exit(1);
        }
        sim.Pump();
    }
}

struct Result {
    bool ok = false;
    double back = 0;   // seconds from the unit back to the first good frame
    QString text;      // the transfer's last text (during a Program)
};

Result RunCase(double outage, bool duringProgram)
{
    Result r;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::fprintf(stderr, "cannot set up the simulated unit\n");
        return r;
    }
    linkbench::UnitProcess unit([outage, &pipeFds](testsupport::SimUnit &sim) {
        close(pipeFds[0]);
        RunUnit(sim, outage, pipeFds[1]);
    });
    close(pipeFds[1]);
    if (!unit.Running()) {
        close(pipeFds[0]);
        return r;
    }
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    // The unit's side of the line belongs to the child alone, so that its
    // unplugging is what the program sees.
    unit.Sim().Disconnect();

    Program p;
    // Every good frame's time (one that resets the watchdog).
    std::vector<Clock::time_point> goodFrames;
    p.portHost.AfterFrame = [&] {
        if (p.state.LinkWatchdog == 0)
            goodFrames.push_back(Clock::now());
    };
    p.state.LinkWatchdog = 18;
    p.Open(unit.DataFolder(), unit.DevRoot(), true);
    if (!p.port.PortHandle.IsOpen()) {
        std::fprintf(stderr, "cannot open the port: %s\n", qPrintable(p.port.LastOpenError));
    } else {
        RunTicks(p, 40, [] { return false; });
        if (duringProgram) {
            QString fileName;
            TransferCommandContext cmd{p.state, p.image, p.linkHost, fileName, {}};
            ProgramCommand(cmd);
            RunTicks(p, 3, [] { return false; });
        }
        kill(unit.Pid(), SIGUSR1);
        std::optional<Clock::time_point> back;
        auto readBack = [&] {
            Clock::rep t = 0;
            if (!back && read(pipeFds[0], &t, sizeof t) == ssize_t(sizeof t))
                back = Clock::time_point(Clock::duration(t));
        };
        auto firstAfterBack = [&]() -> std::optional<Clock::time_point> {
            if (!back)
                return {};
            for (const auto &f : goodFrames)
                if (f > *back)
                    return f;
            return {};
        };
        const int limit = int((outage + 8.0) / 0.055);
        RunTicks(p, limit, [&] {
            readBack();
            return firstAfterBack() && (!duringProgram || p.state.TransferMode == kTransferIdle);
        });
        readBack();
        if (const auto first = firstAfterBack()) {
            r.back = std::chrono::duration<double>(*first - *back).count();
            r.ok = true;
        }
        r.text = p.state.Display.Text;
        ComPortClose(p.pctx);
    }
    close(pipeFds[0]);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("link back after an outage (unit unplugged, pseudo-terminal): time from the unit back to the first "
                "good frame, in poll periods of %.2f s; %d runs each\n",
                kPollPeriod, runs);
    struct Case {
        const char *name;
        double outage;
        bool duringProgram;
    };
    bool ok = true;
    for (const Case &c : {Case{"idle, 0.5 s outage", 0.5, false}, Case{"idle, 5 s outage", 5.0, false},
                          Case{"during Program, 0.5 s outage", 0.5, true}}) {
        std::printf("  %-30s", c.name);
        for (int i = 0; i < runs; ++i) {
            const Result r = RunCase(c.outage, c.duringProgram);
            ok = ok && r.ok;
            if (!r.ok)
                std::printf("  not back");
            else
                std::printf("  %.2f x (%.3f s)", r.back / kPollPeriod, r.back);
            if (c.duringProgram)
                std::printf(" \"%s\"", qPrintable(r.text));
        }
        std::printf("\n");
    }
    return ok ? 0 : 1;
}
