// How soon a change of the unit's live values is on the screen: the real
// forms under the offscreen platform, the main window shown on the Advance
// page (a map whose live cursor follows the rpm), the simulated unit in a
// child process on a line paced at 57600 baud both ways (each frame takes
// its wire time to arrive, and each answer its wire time to go out). After
// every third poll the unit's rpm jumps between two values some columns of
// the map apart, and the unit notes when it begins to answer with the new
// value. The program notes every paint of the rpm label and of the map. The
// figures: from the unit's first answer with the new value to the first
// paint of the label that shows it, and to the first paint of the map with
// its live cursor in the new column (the map moves its cursor on two ticks
// of every four), as median, mean and range over the changes; and what the
// program's process spent meanwhile (processor time over wall time, context
// switches a second), the price of taking the frames sooner.
//
//   bench_mainwindow_live [changes, 40 unless given]
#include "mainwindow/app.h"
#include "mainwindow/core/main_state.h"
#include "mainwindow/hlav.h"
#include "mapdata/sheet.h"
#include "mapeditor/tab.h"
#include "platform/messages.h"
#include "support/lib/sim_unit.h"
#include "window_bench_unit.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The wire time of one 152-byte frame at 57600 baud, 10 bits a byte.
constexpr double kFrameWire = 152 * 10 / 57600.0;
constexpr uint16_t kRpm[2] = {1500, 7500};
constexpr int kPollsPerChange = 3;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Processor seconds and context switches of this process so far.
std::pair<double, long> Usage()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
            u.ru_nvcsw + u.ru_nivcsw};
}

void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// When the unit began to answer with a new rpm.
struct Change {
    int64_t At = 0;
    uint16_t Rpm = 0;
};

// The unit: answers until killed. After every kPollsPerChange polls its rpm
// changes; the poll answered next carries the new value, and its time goes
// to `out`.
[[noreturn]] void RunUnit(testsupport::SimUnit &sim, int out)
{
    sim.SetPacing(true);
    sim.SetReplyDelay(std::chrono::microseconds(int(kFrameWire * 1e6)));
    sim.SetSettleMs(1);
    sim.SetProgramReadsOnItsOwn(true);
    sim.SetLiveWord(1, kRpm[0]);
    int polls = 0;
    int which = 0;
    bool changed = false;
    for (;;) {
        const size_t before = sim.Commands().size();
        sim.Pump();
        const int64_t at = Now();
        const auto &commands = sim.Commands();
        for (size_t i = before; i < commands.size(); ++i) {
            if (commands[i] != 0x30)
                continue;
            if (changed) {
                changed = false;
                const Change c{at, kRpm[which]};
                if (write(out, &c, sizeof c) != ssize_t(sizeof c))
                    _exit(1);
            }
            if (++polls % kPollsPerChange == 0) {
                which ^= 1;
                sim.SetLiveWord(1, kRpm[which]);
                changed = true;
            }
        }
        if (commands.size() > 10000)
            sim.ClearCommands();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Notes the time of every paint of the watched widgets, with what each
// showed then.
class Paints : public QObject {
public:
    QLabel *Label = nullptr;
    TTab *Map = nullptr;
    std::vector<std::pair<int64_t, QString>> LabelPaints;
    std::vector<std::pair<int64_t, int>> MapPaints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == Label)
            LabelPaints.emplace_back(Now(), Label->text());
        else if (watched == Map && Map->Current())
            MapPaints.emplace_back(Now(), Map->Current()->LiveColumn());
        return false;
    }
};

struct Summary {
    double Median = 0, Mean = 0, Low = 0, High = 0;
    int Count = 0;
};

Summary Summarise(std::vector<double> ms)
{
    Summary s;
    s.Count = int(ms.size());
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.Median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    double sum = 0;
    for (double v : ms)
        sum += v;
    s.Mean = sum / double(ms.size());
    s.Low = ms.front();
    s.High = ms.back();
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // A private data folder whose settings choose COM3, the simulated unit.
    QTemporaryDir home;
    QTemporaryDir runtime;
    testsupport::SimUnit sim;
    int times[2];
    if (!LinkUnitInPrivateFolders(home, runtime, sim))
        return 1;
    if (pipe(times) != 0) {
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
        close(times[0]);
        RunUnit(sim, times[1]);
    }
    close(times[1]);
    fcntl(times[0], F_SETFL, O_NONBLOCK);

    int result = 0;
    {
        TApplication app(argc, argv);
        platform::SetMessageHandler([](const platform::MessageRequest &r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return platform::MsgResult::Ok;
        });
        AppForms forms = CreateForms();
        TFormHlav *form = forms.FormHlav;
        form->show();
        form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        RunEvents(3000);
        Paints paints;
        paints.Label = form->findChild<QLabel *>(QStringLiteral("LabelRpm"));
        paints.Map = form->TabAdvance();
        if (!paints.Label || !paints.Map || form->State().Comms.Link.Connected == 0) {
            std::fprintf(stderr, "no rpm label, no Advance map or no link\n");
            result = 1;
        } else {
            // Changes noted from here on count.
            Change drop;
            while (read(times[0], &drop, sizeof drop) == ssize_t(sizeof drop)) {
            }
            paints.Label->installEventFilter(&paints);
            paints.Map->installEventFilter(&paints);
            std::vector<Change> noted;
            const auto from = Clock::now();
            const auto used0 = Usage();
            const auto until = from + std::chrono::seconds(10 + changes * 2);
            while (int(noted.size()) < changes + 1 && Clock::now() < until) {
                RunEvents(100);
                Change c;
                while (read(times[0], &c, sizeof c) == ssize_t(sizeof c))
                    noted.push_back(c);
            }
            const double wall = std::chrono::duration<double>(Clock::now() - from).count();
            const auto used1 = Usage();
            RunEvents(1000);
            const bool linked = form->State().Comms.Link.Connected != 0;

            std::vector<double> label, map;
            int labelMissed = 0, mapMissed = 0;
            // The first change may have come before the paints were noted.
            if (!noted.empty())
                noted.erase(noted.begin());
            for (const Change &c : noted) {
                const QString text = QStringLiteral("RPM = %1 ").arg(c.Rpm);
                const auto shown = std::find_if(paints.LabelPaints.begin(), paints.LabelPaints.end(),
                                                [&](const auto &p) { return p.first >= c.At && p.second == text; });
                if (shown != paints.LabelPaints.end())
                    label.push_back(double(shown->first - c.At) / 1e6);
                else
                    ++labelMissed;
                // The column the map showed before the change, then the
                // first paint in another one.
                int before = -3;
                for (const auto &p : paints.MapPaints)
                    if (p.first < c.At)
                        before = p.second;
                const auto moved = std::find_if(paints.MapPaints.begin(), paints.MapPaints.end(),
                                                [&](const auto &p) { return p.first >= c.At && p.second != before; });
                if (before != -3 && moved != paints.MapPaints.end())
                    map.push_back(double(moved->first - c.At) / 1e6);
                else
                    ++mapMissed;
            }
            const Summary l = Summarise(label);
            const Summary m = Summarise(map);
            std::printf("from the unit's answer with a new rpm to the screen, %d changes, a frame's wire time %.1f "
                        "ms%s:\n",
                        int(noted.size()), kFrameWire * 1e3, linked ? "" : " (LINK DOWN)");
            std::printf("  rpm label:               median %5.1f ms, mean %5.1f ms (%.1f-%.1f)%s\n", l.Median,
                        l.Mean, l.Low, l.High,
                        labelMissed ? qPrintable(QStringLiteral(", %1 never shown").arg(labelMissed)) : "");
            std::printf("  Advance map live cursor: median %5.1f ms, mean %5.1f ms (%.1f-%.1f)%s\n", m.Median,
                        m.Mean, m.Low, m.High,
                        mapMissed ? qPrintable(QStringLiteral(", %1 never moved").arg(mapMissed)) : "");
            std::printf("  meanwhile: %.3f %% of one core, %.1f context switches/s (%.1f s)\n",
                        100.0 * (used1.first - used0.first) / wall, double(used1.second - used0.second) / wall, wall);
            if (!linked || label.empty() || map.empty())
                result = 1;
        }
        form->close();
        DestroyForms(forms);
    }
    kill(unit, SIGKILL);
    waitpid(unit, nullptr, 0);
    return result;
}
