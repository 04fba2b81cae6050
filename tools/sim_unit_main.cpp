// A simulated unit for trying the program by hand.
//
//   sim_unit <data folder> [COM number] [--pace]
//   sim_unit --help
//
// Opens a pseudo-terminal, links <data folder>/ports/COMn to it (COM1, the
// port the program opens on its first start, unless told otherwise) and
// answers the program's frames until it is stopped with Ctrl+C. SIGUSR1 pulls
// the plug (the device hangs up and goes away), SIGUSR2 plugs it back (a fresh
// pseudo-terminal under the same link). The live values move slowly so that
// the pages and the maps show something changing. The data folder to give is
// the program's: <XDG_DATA_HOME or ~/.local/share>/Marvolen/Torvik/90. The
// unit starts with the program's default set for bike 0, as the program
// programs it, so that a Read of a fresh unit verifies.
#include "params/defaults.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "platform/datafolder.h"
#include "support/lib/sim_unit.h"
#include "support/lib/sim_unit_args.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t unplugRequested = 0;
volatile std::sig_atomic_t plugRequested = 0;
void OnSignal(int) { stopRequested = 1; }
void OnUnplug(int) { unplugRequested = 1; }
void OnPlug(int) { plugRequested = 1; }

// The memory of a unit that the program has programmed with its defaults:
// the whole default set of bike 0 with the program marker, clamped.
void ProgramDefaults(testsupport::SimUnit &sim)
{
    static_assert(DeviceImage::kSize == testsupport::SimUnit::kMemorySize);
    ParamSet set;
    set.Image.SetByte(AdrbBikeCode, 0);
    NewParams(set, -1);
    set.Image.SetByte(kProgramMarkerByte, kProgramMarkerValue);
    ValidateParams(set);
    sim.Memory() = set.Image.Bytes;
}
} // namespace

int main(int argc, char **argv)
{
    const testsupport::SimUnitArgs args = testsupport::ParseSimUnitArgs(argc, argv);
    const QString usage = testsupport::SimUnitUsage(QString::fromLocal8Bit(argc > 0 ? argv[0] : "sim_unit"));
    if (args.What == testsupport::SimUnitArgs::Outcome::Help) {
        std::fputs(qPrintable(usage), stdout);
        return 0;
    }
    if (args.What != testsupport::SimUnitArgs::Outcome::Run) {
        if (!args.Error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(args.Error));
        std::fputs(qPrintable(usage), stderr);
        return 2;
    }
    const QString folder = args.Folder;
    const int com = args.Com;
    const bool pace = args.Pace;
    // Every level it makes is private, as the program makes its own.
    if (!platform::MakePrivateFolders(folder + "/ports")) {
        std::fprintf(stderr, "cannot make %s/ports\n", qPrintable(folder));
        return 1;
    }

    testsupport::SimUnit sim;
    ProgramDefaults(sim);
    if (!sim.Start() || !sim.LinkAs(folder, com)) {
        std::fprintf(stderr, "cannot open a pseudo-terminal or link it as COM%d\n", com);
        return 1;
    }
    sim.SetPacing(pace);
    sim.SetSettleMs(5);
    sim.SetProgramReadsOnItsOwn(true);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGUSR1, OnUnplug);
    std::signal(SIGUSR2, OnPlug);
    std::printf("unit on %s as COM%d\n", qPrintable(sim.SlavePath()), com);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    while (!stopRequested) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (unplugRequested) {
            unplugRequested = 0;
            sim.Disconnect();
            std::printf("unplugged\n");
            std::fflush(stdout);
        }
        if (plugRequested) {
            plugRequested = 0;
            if (!sim.Connected() && sim.Reconnect())
                std::printf("plugged back on %s\n", qPrintable(sim.SlavePath()));
            std::fflush(stdout);
        }
        testsupport::MoveLiveValues(sim, t);
        sim.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
