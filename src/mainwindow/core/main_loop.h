// The main loop of the program: one tick of the 55 ms timer, without a
// window. The tick drives the receive step, the live values into the map
// editors (those of a frame the receive step has just taken among them), the
// deferred edit commit, the port scan, one step of the transfer state
// machine, the transfer message countdown, the link watchdog with the
// automatic re-open and port search, the window's labels and the live values
// of the active page.
//
// The window calls MainLoopTick from its timer; tests call it directly, tick
// by tick, with the same contexts.
#pragma once

#include "link/link_context.h"
#include "link/port.h"
#include "platform/messages.h"

#include <QString>
#include <vector>

// What the tick needs of the window beyond the link (the COM-port menu is
// refreshed through the port's host). Each hook stands for a
// step of a part of the window that may not exist yet; all do nothing by
// default.
struct MainLoopHost {
    virtual ~MainLoopHost() = default;
    // Opens the external monitor window with its last layout (and clears
    // the flag that asked).
    virtual void OpenExternalMonitor() {}
    // The Injection page's map look, set once on the first tick.
    virtual void SetInjectionMapLook() {}
    // Live values and host lines into every map editor, and their ticks.
    virtual void PushLiveValues() {}
    // Commits an up-down edit whose delay has run out.
    virtual void PollDeferredEdit() {}
    // Live values of the active page.
    virtual void ShowLivePage() {}
    // A printout is being made (the link-lost label stays hidden then).
    virtual bool PrintMode() { return false; }
    // "Programming after change" is ticked.
    virtual bool ProgramAfterChange() { return false; }
};

// The window's controls that the tick writes; the window copies them into
// its real controls (LabelHlaseni and CGaugeProgram are the link state's
// TransferDisplay).
struct MainLabels {
    bool LabelSpojeniVisible = false; // the red "No Connection" label
    bool LabelVersionVisible = false;
    QString StatusPanel4;             // StatusBar1 panel 4
};

struct MainLoopContext {
    LinkContext &Link;
    PortContext &Port;
    MainLoopHost &Host;
    MainLabels &Labels;
    int &ExtMonVisible;       // the external monitor is to be shown
    const QString &StatusText;
};

// One tick of the main loop, in its fixed order.
void MainLoopTick(MainLoopContext &ctx);

// What the status bar says while a failed programming left parameter
// blocks that are not in the unit ("Not yet in the ignition: blocks 2,
// 4–13"); empty while none are left.
QString UnprogrammedBlocksNote(const LinkState &state, LinkHost &host);

// The link watchdog of a tick (part of MainLoopTick).
void LinkWatchdogStep(MainLoopContext &ctx);

// The port the automatic search moves to from `from`: the first present
// port above it (up to 255), else the first present one from 1 below it,
// else `from` itself.
int NextPresentPort(const LinkState &state, int from);

// Holds back the message boxes that code asks for while it lives (the tick
// must not open a modal box: its nested event loop would run timers and
// socket messages in the middle of the transfer state machine). Notices
// (an Ok button only) are collected, answered with Ok, and handed out by
// Take() to be shown once the tick has returned; a question goes through to
// the handler that was installed before, since its answer is needed now.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages &) = delete;
    DeferredMessages &operator=(const DeferredMessages &) = delete;

    std::vector<platform::MessageRequest> Take();

private:
    std::vector<platform::MessageRequest> held_;
    platform::MessageHandler previous_;
    bool restored_ = false;
};

// Shows held-back message boxes one after the other through the installed
// handler.
void ShowMessages(const std::vector<platform::MessageRequest> &requests);
