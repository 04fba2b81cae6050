// A simulated unit for trying the program by hand.
//
//   sim_unit <data folder> [COM number] [--pace]
//
// Opens a pseudo-terminal, links <data folder>/ports/COMn to it (COM3 unless
// told otherwise) and answers the program's frames until it is stopped with
// Ctrl+C. The live values move slowly so that the pages and the maps show
// something changing. Start the program with XDG_DATA_HOME set so that its
// data folder is the one given here (<XDG_DATA_HOME>/Marvolen/Torvik/90).
#include "platform/com_ports.h"
#include "support/lib/sim_unit.h"

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data folder> [COM number] [--pace]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    int com = 3;
    bool pace = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pace") == 0)
            pace = true;
        else
            com = std::atoi(argv[i]);
    }
    if (com < 1 || com > platform::kComPortMax) {
        std::fprintf(stderr, "COM number out of range: %d\n", com);
        return 2;
    }
    QDir().mkpath(folder + "/ports");

    testsupport::SimUnit sim;
    if (!sim.Start() || !sim.LinkAs(folder, com)) {
        std::fprintf(stderr, "cannot open a pseudo-terminal or link it as COM%d\n", com);
        return 1;
    }
    sim.SetPacing(pace);
    sim.SetSettleMs(5);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("unit on %s as COM%d\n", qPrintable(sim.SlavePath()), com);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    while (!stopRequested) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double wave = 0.5 + 0.5 * std::sin(t / 3.0);
        sim.SetLiveWord(1, uint16_t(1200 + 8000 * wave));   // rpm
        sim.SetLiveWord(2, uint16_t(500 + 3500 * wave));    // throttle sensor mV
        sim.SetLiveWord(3, uint16_t(1000 * wave));          // throttle 0.1 %
        sim.SetLiveWord(6, uint16_t(400 + 600 * wave));     // pressure 0.1 kPa
        sim.SetLiveWord(7, uint16_t(200 + 600 * wave));     // lambda mV
        sim.SetLiveWord(9, 1800);                           // coolant sensor mV
        sim.SetLiveWord(10, 2500);                          // air sensor mV
        sim.SetLiveWord(11, 13800);                         // battery mV
        sim.SetLiveWord(17, uint16_t(t));                   // seconds since start
        sim.SetLiveWord(28, uint16_t(120 * wave));          // speed
        sim.SetLiveByte(121, uint8_t(20 + 40 * wave));      // advance 1
        sim.SetLiveByte(122, uint8_t(20 + 40 * wave));      // advance 2
        sim.SetLiveByte(123, uint8_t(20 + 60 * wave));      // injection 1
        sim.SetLiveByte(124, uint8_t(20 + 60 * wave));      // injection 2
        sim.SetLiveByte(127, 190);                          // coolant, 100 + degrees C
        sim.SetLiveByte(128, 125);                          // inlet air, 100 + degrees C
        sim.SetLiveByte(129, uint8_t(1 + int(5 * wave)));   // gear
        sim.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
