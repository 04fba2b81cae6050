// The set-up the window benchmarks share: a private data folder (and
// runtime folder) whose settings choose COM3, with the simulated unit linked
// there, so that the real forms come up linked to it.
#pragma once

#include "support/lib/sim_unit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// False, with the reason on stderr, when something cannot be set up.
inline bool LinkUnitInPrivateFolders(const QTemporaryDir &home, const QTemporaryDir &runtime,
                                     testsupport::SimUnit &sim)
{
    if (!home.isValid() || !runtime.isValid()) {
        std::fprintf(stderr, "cannot make temporary folders\n");
        return false;
    }
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString data = home.path() + QStringLiteral("/Marvolen/Torvik/90");
    QDir().mkpath(data);
    QFile ini(data + QStringLiteral("/application.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[BASIC]\r\nComPort=3\r\n") < 0) {
        std::fprintf(stderr, "cannot write the settings\n");
        return false;
    }
    ini.close();
    if (!sim.Start() || !sim.LinkAs(data, 3)) {
        std::fprintf(stderr, "cannot set up the simulated unit\n");
        return false;
    }
    return true;
}
