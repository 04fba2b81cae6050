// Drives the main window against the simulated unit one tick at a time: the
// window's frames are counted as they are written, and the unit answers them
// before the next tick.
#pragma once

#include "hlav_test_access.h"
#include "link/port.h"
#include "mainwindow/hlav.h"
#include "support/lib/sim_unit.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

// Stops the window's own timer and counts the frames it writes into `writes`.
inline void CountWindowFrames(TFormHlav &form, int &writes)
{
    HlavTestAccess::Timer1(form)->stop();
    HlavTestAccess::LinkCtx(form).Write = [&form, &writes](const uint8_t *d, std::size_t n) {
        const bool ok = PortWriteFrame(HlavTestAccess::Port(form), d, n);
        writes += ok ? 1 : 0;
        return ok;
    };
}

// One tick of the window; the unit answers what the tick wrote.
inline void TickWindowWithUnit(TFormHlav &form, testsupport::SimUnit &sim, const int &writes)
{
    const int before = writes;
    form.Timer1Timer();
    if (writes > before)
        sim.PumpExpecting(writes - before);
    else
        sim.Pump();
    QCoreApplication::processEvents();
}
