// Drives the main window against the simulated unit one tick at a time: the
// unit answers every frame a tick wrote before the next tick.
#pragma once

#include "mainwindow/core/main_state.h"
#include "mainwindow/hlav.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"
#include "window_parts.h"

#include <QCoreApplication>

// The frames the window has written whole to its port so far.
inline int FramesWritten(const TFormHlav &form)
{
    return form.State().Comms.FramesWritten;
}

// One tick of the window; the unit answers what the tick wrote.
inline void TickWindowWithUnit(TFormHlav &form, testsupport::SimUnit &sim)
{
    const int before = FramesWritten(form);
    form.Timer1Timer();
    const int written = FramesWritten(form) - before;
    if (written > 0)
        sim.PumpExpecting(written);
    else
        sim.Pump();
    QCoreApplication::processEvents();
}

// The link is up and the unit's live frames come in.
inline bool LinkUpWithLiveFrames(const TFormHlav &form)
{
    return form.State().Comms.Link.Connected && form.State().Comms.Live.StatusState == 2;
}

// Ticks the window with the unit until the link is up with live frames.
inline testing::AssertionResult TickUntilLiveFrames(TFormHlav &form, testsupport::SimUnit &sim)
{
    return testsupport::WaitUntil("the link up with live frames", [&form] { return LinkUpWithLiveFrames(form); },
                                  [&] { TickWindowWithUnit(form, sim); });
}
