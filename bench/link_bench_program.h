// The program's side of the link benchmarks, wired as the window wires it:
// the link state and image, the port and the main loop, run from a 55 ms
// timer in an event loop. The simulated unit runs in a child process of the
// benchmark, on a pseudo-terminal linked as COM9 in a data folder of its own.
#pragma once

#include "link/live.h"
#include "link/port.h"
#include "link/unit_reply.h"
#include "mainwindow/core/main_loop.h"
#include "support/lib/sim_unit.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace linkbench {

using Clock = std::chrono::steady_clock;

struct BenchLinkHost : LinkHost {
    LanguageState lang;
    BenchLinkHost()
    {
        LanguageIndex = LangEnglish;
        FillMessageSlots(lang);
    }
    QString MessageSlot(int slot) override { return lang.MessageSlots[size_t(slot)]; }
};

// Hands each frame taken to the live decoder or the reply handler; then
// AfterFrame, when set.
struct BenchPortHost : PortHost {
    LinkContext *link = nullptr;
    std::function<void()> AfterFrame;
    void DecodeMonitorFrame(const uint8_t *f) override
    {
        ::DecodeMonitorFrame(*link, f);
        if (AfterFrame)
            AfterFrame();
    }
    void HandleUnitReply(const uint8_t *f) override
    {
        ::HandleUnitReply(*link, f);
        if (AfterFrame)
            AfterFrame();
    }
};

// The frames written whole are counted, and the time of the first one since
// firstFrame was last reset is kept.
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
    std::optional<Clock::time_point> firstFrame;
    PortContext pctx{state, comPort, comPortAuto, port, portHost};
    LinkContext link{state, image, currentPage, live, ident, linkHost, [this](const uint8_t *d, std::size_t n) {
                         const bool ok = PortWriteFrame(port, d, n);
                         frames += ok ? 1 : 0;
                         if (ok && !firstFrame)
                             firstFrame = Clock::now();
                         return ok;
                     }};
    MainLoopContext loop{link, pctx, loopHost, labels, extMonVisible, statusText};
    Program() { portHost.link = &link; }

    // Fills the image and opens COM9 of the data folder (devRoot: the root
    // the port's device names are looked up under). With watched, replies
    // are taken as soon as they are complete (see RunTicks), else only by
    // the tick.
    void Open(const QString &data, const QString &devRoot, bool watched)
    {
        port.DataFolder = data;
        port.DevRoot = devRoot;
        if (watched)
            port.FrameWaiting = [] {};  // replaced by RunTicks
        for (int i = 0; i < DeviceImage::kSize; ++i)
            image.Bytes[size_t(i)] = uint8_t(i * 7 + 5);
        ComPortOpen(pctx);
    }
};

// Runs the event loop with the 55 ms tick until `done` holds after a tick or
// a receive step, or `limit` ticks ran. Returns the ticks run.
template <class Done>
int RunTicks(Program &p, int limit, Done done)
{
    QEventLoop events;
    int ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(55);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        MainLoopTick(p.loop);
        if (++ticks >= limit || done())
            events.quit();
    });
    if (p.port.FrameWaiting) {
        p.port.FrameWaiting = [&] {
            ComPortReceive(p.pctx);
            if (done())
                events.quit();
        };
        if (p.port.PortHandle.IsOpen())
            p.port.PortHandle.WatchInput(kLinkFrameSize, p.port.FrameWaiting);
    }
    timer.start();
    events.exec();
    return ticks;
}

// The simulated unit in a child process, which runs `unit` until it is
// killed; its ports/COM9 link in a data folder of its own.
class UnitProcess {
public:
    template <class Unit>
    explicit UnitProcess(Unit unit)
    {
        if (!data_.isValid() || !devRoot_.isValid() || !sim_.Start() || !sim_.LinkAs(data_.path(), 9)) {
            std::fprintf(stderr, "cannot set up the simulated unit\n");
            return;
        }
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ < 0)
            std::perror("fork");
        else if (pid_ == 0) {
            unit(sim_);
            _exit(0);
        }
    }
    ~UnitProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    UnitProcess(const UnitProcess &) = delete;
    UnitProcess &operator=(const UnitProcess &) = delete;

    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    testsupport::SimUnit &Sim() { return sim_; }
    QString DataFolder() const { return data_.path(); }
    QString DevRoot() const { return devRoot_.path(); }

private:
    QTemporaryDir data_;
    QTemporaryDir devRoot_;
    testsupport::SimUnit sim_;
    pid_t pid_ = -1;
};

} // namespace linkbench
