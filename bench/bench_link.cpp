// The link in real time against the simulated unit, which runs in a child
// process and paces its bytes at 57600 baud: how long programming and
// verifying every block takes next to the time the bytes need on the wire,
// and how much processor time the program spends while it idle-polls.
//
// The program side runs the main loop as its timer does, one tick every
// 55 ms; the unit's process answers between the ticks.
#include "link/live.h"
#include "link/port.h"
#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/transfer_commands.h"
#include "support/lib/sim_unit.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(55);

struct BenchLinkHost : LinkHost {
    LanguageState lang;
    BenchLinkHost()
    {
        LanguageIndex = 0;
        FillMessageSlots(lang);
    }
    QString MessageSlot(int slot) override { return lang.MessageSlots[size_t(slot)]; }
};

struct BenchPortHost : PortHost {
    LinkContext *link = nullptr;
    void DecodeMonitorFrame(const uint8_t *f) override { ::DecodeMonitorFrame(*link, f); }
    void HandleUnitReply(const uint8_t *f) override { ::HandleUnitReply(*link, f); }
};

struct Program {
    LinkState state;
    DeviceImage image;
    int currentPage = 0;
    LiveMembers live;
    UnitIdentState ident;
    int comPort = 9;
    int comPortAuto = 0;
    PortMembers port;
    BenchLinkHost linkHost;
    BenchPortHost portHost;
    MainLoopHost loopHost;
    MainLabels labels;
    int extMonVisible = 0;
    QString statusText;
    int frames = 0;
    PortContext pctx{state, comPort, comPortAuto, port, portHost};
    LinkContext link{state, image, currentPage, live, ident, linkHost, [this](const uint8_t *d, std::size_t n) {
                         const bool ok = PortWriteFrame(port, d, n);
                         frames += ok ? 1 : 0;
                         return ok;
                     }};
    MainLoopContext loop{link, pctx, loopHost, labels, extMonVisible, statusText};
    Program() { portHost.link = &link; }
};

// Runs the unit until it is killed.
[[noreturn]] void RunUnit(testsupport::SimUnit &sim)
{
    sim.SetPacing(true);
    sim.SetSettleMs(1);
    for (;;)
        sim.Pump();
}

// Ticks every 55 ms until `done` or `limit` ticks; returns the ticks run.
template <class Done>
int RunTicks(Program &p, int limit, Done done)
{
    auto next = Clock::now();
    int n = 0;
    while (n < limit && !done()) {
        MainLoopTick(p.loop);
        ++n;
        next += kTick;
        std::this_thread::sleep_until(next);
    }
    return n;
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    QTemporaryDir devRoot;
    testsupport::SimUnit sim;
    if (!data.isValid() || !devRoot.isValid() || !sim.Start() || !sim.LinkAs(data.path(), 9)) {
        std::fprintf(stderr, "cannot set up the simulated unit\n");
        return 1;
    }
    std::fflush(nullptr);
    const pid_t unit = fork();
    if (unit < 0) {
        std::perror("fork");
        return 1;
    }
    if (unit == 0)
        RunUnit(sim);

    Program p;
    p.port.DataFolder = data.path();
    p.port.DevRoot = devRoot.path();
    for (int i = 0; i < DeviceImage::kSize; ++i)
        p.image.Bytes[size_t(i)] = uint8_t(i * 7 + 5);
    ComPortOpen(p.pctx);
    if (!p.port.PortHandle.IsOpen()) {
        std::fprintf(stderr, "cannot open the port: %s\n", qPrintable(p.port.LastOpenError));
        kill(unit, SIGKILL);
        waitpid(unit, nullptr, 0);
        return 1;
    }

    // Let the link come up, then program and verify. The first frame goes
    // at the next step of the 6-tick period; the time is taken from it.
    RunTicks(p, 40, [] { return false; });
    QString fileName;
    TransferCommandContext cmd{p.state, p.image, p.linkHost, fileName, {}};
    ProgramCommand(cmd);
    p.state.FrameTick = 5;
    p.frames = 0;
    const auto t0 = Clock::now();
    const int ticks = RunTicks(p, 2000, [&] { return p.state.TransferMode == kTransferIdle; });
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool ok = p.state.TransferMode == kTransferIdle && p.state.TransferDone == 1
        && p.state.Display.Colour != tc::clRed;

    const double oneWay = 27.0 * 152 * 10 / 57600;
    std::printf("program + verify of 13 blocks: %.3f s in %d ticks, %d frames sent, %s (\"%s\")\n", seconds, ticks,
                p.frames, ok ? "ok" : "FAILED", qPrintable(p.state.Display.Text));
    std::printf("wire time of 27 frames of 152 bytes at 10 bits a byte, 57600 baud: %.4f s each way, %.4f s both ways\n",
                oneWay, 2 * oneWay);

    // Idle polling for 10 s: processor time of this process only (the unit
    // runs in its own).
    const int pollsBefore = p.frames;
    const double cpu0 = CpuSeconds();
    const auto w0 = Clock::now();
    RunTicks(p, int(10000 / 55), [] { return false; });
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    const double cpu = CpuSeconds() - cpu0;
    std::printf("idle polling: %.3f s of processor time in %.2f s (%.3f %%), %d frames sent, link %s\n", cpu, wall,
                100.0 * cpu / wall, p.frames - pollsBefore, p.state.Connected ? "up" : "DOWN");

    ComPortClose(p.pctx);
    kill(unit, SIGKILL);
    waitpid(unit, nullptr, 0);
    return ok ? 0 : 1;
}
