// The link in real time against the simulated unit, which runs in a child
// process: how long programming and verifying every block takes next to the
// time the bytes need on the wire (27 frames of 152 bytes each way at 10
// bits a byte and 57600 baud: 1.425 s both ways), and how much processor
// time the program spends while it idle-polls.
//
// Two lines: a pseudo-terminal as it is (the unit answers at once), and a
// realistic line, with the unit's answers paced at 57600 baud and the time
// the program's frame takes on the wire modelled as a reply delay of one
// frame's line time. Each with replies taken only by the 55 ms tick, and
// with the port watched so that a reply is taken as soon as it is complete.
//
// The program side runs the main loop from a 55 ms timer in an event loop,
// as the window does.
#include "link/transfer_start.h"
#include "link_bench_program.h"
#include "mainwindow/core/transfer_commands.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

using linkbench::Clock;
using linkbench::Program;
using linkbench::RunTicks;
constexpr double kBitsPerByte = 10;
constexpr double kBaud = 57600;
constexpr double kFrameWire = 152 * kBitsPerByte / kBaud;   // 26.4 ms
constexpr double kFloor = 2 * 27 * kFrameWire;               // 1.425 s

// Runs the unit until it is killed.
[[noreturn]] void RunUnit(testsupport::SimUnit &sim, bool realistic)
{
    sim.SetPacing(realistic);
    if (realistic)
        sim.SetReplyDelay(std::chrono::microseconds(int(kFrameWire * 1e6)));
    sim.SetSettleMs(1);
    sim.SetProgramReadsOnItsOwn(true);
    for (;;)
        sim.Pump();
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Result {
    bool ok = false;
    double seconds = 0;
    int ticks = 0;
    int frames = 0;
    QString text;
    double idleShare = -1;
    int idleFrames = 0;
};

Result RunCase(bool realistic, bool watch, bool idleToo)
{
    Result r;
    linkbench::UnitProcess unit([realistic](testsupport::SimUnit &sim) { RunUnit(sim, realistic); });
    if (!unit.Running())
        return r;

    Program p;
    p.Open(unit.DataFolder(), unit.DevRoot(), watch);
    if (p.port.PortHandle.IsOpen()) {
        // Let the link come up, then program and verify; the time runs from
        // the first frame of the transfer to its end.
        RunTicks(p, 40, [] { return false; });
        QString fileName;
        TransferCommandContext cmd{p.state, p.image, p.linkHost, fileName, {}};
        ProgramCommand(cmd);
        p.state.FrameTick = 5;
        p.frames = 0;
        p.firstFrame.reset();
        std::optional<Clock::time_point> end;
        r.ticks = RunTicks(p, 2000, [&] {
            if (p.state.TransferMode != kTransferIdle)
                return false;
            end = Clock::now();
            return true;
        });
        r.frames = p.frames;
        r.ok = end && p.firstFrame && p.state.TransferDone == 1 && p.state.Display.Colour != tc::clRed;
        r.seconds = end && p.firstFrame ? std::chrono::duration<double>(*end - *p.firstFrame).count() : 0;
        r.text = p.state.Display.Text;

        if (idleToo) {
            // Idle polling for 10 s: processor time of this process only
            // (the unit runs in its own).
            const int before = p.frames;
            const double cpu0 = CpuSeconds();
            const auto w0 = Clock::now();
            RunTicks(p, int(10000 / 55), [] { return false; });
            const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
            r.idleShare = (CpuSeconds() - cpu0) / wall;
            r.idleFrames = p.frames - before;
            r.ok = r.ok && p.state.Connected;
        }
        ComPortClose(p.pctx);
    } else {
        std::fprintf(stderr, "cannot open the port: %s\n", qPrintable(p.port.LastOpenError));
    }
    return r;
}

void Print(const char *line, const char *how, const Result &r)
{
    std::printf("  %-44s %-26s %.3f s = %.2f x the floor (%d ticks, %d frames) %s\n", line, how, r.seconds,
                r.seconds / kFloor, r.ticks, r.frames, r.ok ? "ok" : "FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("program + verify of 13 blocks; wire floor: 27 frames of 152 bytes each way at 10 bits a byte, "
                "57600 baud = %.4f s\n",
                kFloor);
    bool ok = true;
    Result idle;
    for (const bool realistic : {false, true}) {
        const char *line = realistic ? "realistic line (paced, reply delay 26.4 ms):" : "pseudo-terminal (replies at once):";
        const Result tickOnly = RunCase(realistic, false, false);
        Print(line, "replies taken by the tick:", tickOnly);
        const Result watched = RunCase(realistic, true, !realistic);
        Print("", "replies taken at once:", watched);
        if (!realistic)
            idle = watched;
        ok = ok && tickOnly.ok && watched.ok;
    }
    std::printf("idle polling (pseudo-terminal, port watched): %.3f %% of one core, %d frames in 10 s\n",
                100.0 * idle.idleShare, idle.idleFrames);
    return ok ? 0 : 1;
}
