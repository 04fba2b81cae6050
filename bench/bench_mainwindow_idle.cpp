// The whole program at rest: the real forms under the offscreen platform,
// the main window shown, talking to the simulated unit (in a child process,
// its live values moving) while nobody touches anything. Prints the
// processor time the program takes over wall time: on the start page, on
// the Advance page (a map whose live cursor follows the rpm), and with the
// unit silent (no unit on the line), next to what an empty event loop with
// the same timer costs on the machine. Each figure comes with the context
// switches of the program's threads per second: each is a wait for an
// event or for a helper thread, which a busy or virtual machine charges
// dearly. Also the time from the process's start to the first paint of the
// main window and the resident memory after the start and after a minute
// connected.
//
//   bench_mainwindow_idle [seconds per figure, 20 unless given]
//
// Run under callgrind, each figure's stretch is written as a dump of its
// own ("idle-start-page", "idle-advance-page", "idle-no-unit", "idle-floor"),
// so that the instruction counts of one figure can be read apart from the
// start and from the others:
//
//   valgrind --tool=callgrind build/bench/bench_mainwindow_idle 10
#include "mainwindow/core/main_state.h"
#include "mainwindow/app.h"
#include "mainwindow/hlav.h"
#include "platform/messages.h"
#include "support/lib/sim_unit.h"
#include "window_bench_unit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MARV_BENCH_CALLGRIND 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident set size in MB, from /proc/self/status.
double ResidentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Seconds since this process was started (10 ms resolution).
double SinceProcessStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Field 22 (start time in clock ticks since boot) counts from after the
    // command name, which ends with the last ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Context switches of all the process's threads so far: every time one of
// them waited (the event loop for its next event, the painting for its
// helper threads) or was put aside.
long ContextSwitches()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

struct Figure {
    double Share = 0;    // processor time over wall time
    double Wall = 0;     // seconds
    double Switches = 0; // context switches per second
};

// What the event loop costs while it runs for `ms`; under callgrind the
// stretch is dumped as `what`.
Figure Measure(int ms, const char *what)
{
#ifdef MARV_BENCH_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
    const double cpu0 = CpuSeconds();
    const long switches0 = ContextSwitches();
    QElapsedTimer wall;
    wall.start();
    RunEvents(ms);
    Figure f;
    f.Wall = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds() - cpu0;
    const long switches = ContextSwitches() - switches0;
#ifdef MARV_BENCH_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(what);
#else
    (void)what;
#endif
    if (f.Wall > 0) {
        f.Share = cpu / f.Wall;
        f.Switches = double(switches) / f.Wall;
    }
    return f;
}

// The unit: answers until killed; a byte on `control` switches it between
// answering ('a') and silent ('s').
[[noreturn]] void RunUnit(testsupport::SimUnit &sim, int control)
{
    fcntl(control, F_SETFL, O_NONBLOCK);
    sim.SetPacing(true);
    sim.SetSettleMs(2);
    sim.SetProgramReadsOnItsOwn(true);
    const auto start = Clock::now();
    for (;;) {
        char c = 0;
        if (read(control, &c, 1) == 1)
            sim.SetFault(c == 's' ? testsupport::SimUnit::Fault::NoAnswer : testsupport::SimUnit::Fault::None);
        testsupport::MoveLiveValues(sim, std::chrono::duration<double>(Clock::now() - start).count());
        sim.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Notes when the main window paints for the first time.
class FirstPaint : public QObject {
public:
    double At = -1;
    double Cpu = -1;
    const QObject *Window = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (At < 0 && event->type() == QEvent::Paint && Window && watched == Window) {
            At = SinceProcessStart();
            Cpu = CpuSeconds();
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A private data folder whose settings choose COM3, the simulated unit.
    QTemporaryDir home;
    QTemporaryDir runtime;
    testsupport::SimUnit sim;
    int control[2];
    if (!LinkUnitInPrivateFolders(home, runtime, sim))
        return 1;
    if (pipe(control) != 0) {
        std::perror("pipe");
        return 1;
    }
    std::fflush(nullptr);
    const pid_t unit = fork();
    if (unit < 0) {
        std::perror("fork");
        return 1;
    }
    if (unit == 0) {
        close(control[1]);
        RunUnit(sim, control[0]);
    }
    close(control[0]);
    const auto tell = [&](char c) { return write(control[1], &c, 1) == 1; };

    int result = 0;
    {
        TApplication app(argc, argv);
        // No box may wait for a click here: print it instead.
        platform::SetMessageHandler([](const platform::MessageRequest &r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return platform::MsgResult::Ok;
        });
        FirstPaint first;
        app.installEventFilter(&first);
        AppForms forms = CreateForms();
        first.Window = forms.FormHlav;
        forms.FormHlav->show();
        while (first.At < 0)
            RunEvents(5);
        app.removeEventFilter(&first);
        RunEvents(1000);
        const double rssStart = ResidentMb();
        const auto connectedFrom = Clock::now();

        RunEvents(2000);
        const bool linked = forms.FormHlav->State().Comms.Link.Connected != 0;
        const Figure startPage = Measure(seconds * 1000, "idle-start-page");
        const int startIndex = forms.FormHlav->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex();

        forms.FormHlav->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        RunEvents(2000);
        const Figure advancePage = Measure(seconds * 1000, "idle-advance-page");
        forms.FormHlav->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(startIndex);

        // The rest of a minute connected, then the memory again.
        const auto minute = connectedFrom + std::chrono::seconds(60);
        while (Clock::now() < minute)
            RunEvents(200);
        const bool stillLinked = forms.FormHlav->State().Comms.Link.Connected != 0;
        const double rssMinute = ResidentMb();

        tell('s');
        RunEvents(3000);
        const Figure silent = Measure(seconds * 1000, "idle-no-unit");
        const bool lost = forms.FormHlav->State().Comms.Link.Connected == 0;

        std::printf("start to first paint of the main window: %.2f s (from the process's start, 10 ms steps), "
                    "%.2f s of processor time\n",
                    first.At, first.Cpu);
        std::printf("resident memory: %.1f MB after the start, %.1f MB after a minute connected%s\n", rssStart,
                    rssMinute, stillLinked ? "" : " (LINK DOWN)");
        std::printf("idle, unit connected, start page:     %.3f %% of one core (%.2f s wall, %.1f context "
                    "switches/s)%s\n",
                    100.0 * startPage.Share, startPage.Wall, startPage.Switches, linked ? "" : " (LINK DOWN)");
        std::printf("idle, unit connected, Advance page:   %.3f %% of one core (%.2f s wall, %.1f context "
                    "switches/s)\n",
                    100.0 * advancePage.Share, advancePage.Wall, advancePage.Switches);
        std::printf("idle, no unit answering, start page:  %.3f %% of one core (%.2f s wall, %.1f context "
                    "switches/s)%s\n",
                    100.0 * silent.Share, silent.Wall, silent.Switches, lost ? "" : " (LINK STILL UP)");
        if (!linked || !stillLinked || !lost)
            result = 1;

        forms.FormHlav->close();
        DestroyForms(forms);

        // What an event loop with a 55 ms timer and nothing else costs on
        // this machine, with the unit gone: the floor under the figures.
        kill(unit, SIGKILL);
        waitpid(unit, nullptr, 0);
        Figure floor;
        {
            QTimer empty;
            empty.setTimerType(Qt::PreciseTimer);
            empty.setInterval(55);
            QObject::connect(&empty, &QTimer::timeout, [] {});
            empty.start();
            floor = Measure(seconds * 1000, "idle-floor");
        }

        std::printf("an empty event loop with a 55 ms timer: %.3f %% of one core (%.1f context switches/s; the "
                    "floor under these)\n",
                    100.0 * floor.Share, floor.Switches);
        std::printf("above the floor: start page %.3f %%, Advance page %.3f %%, no unit %.3f %% of one core\n",
                    100.0 * (startPage.Share - floor.Share), 100.0 * (advancePage.Share - floor.Share),
                    100.0 * (silent.Share - floor.Share));
    }
    return result;
}
