// The command line of the simulated unit for trying the program by hand
// (tools/sim_unit_main.cpp):
//
//   sim_unit <data folder> [COM number] [--pace]
//   sim_unit --help
#pragma once

#include <QString>

namespace testsupport {

struct SimUnitArgs {
    enum class Outcome {
        Run,    // the words name what to run
        Help,   // --help or -h: the usage on stdout, and end well
        Wrong,  // the usage (and Error) on stderr, and end with 2
    };
    Outcome What = Outcome::Wrong;
    QString Error;  // what is wrong, for Wrong (empty when no words were given)
    QString Folder;
    int Com = 1;  // the port the program opens on its first start
    bool Pace = false;
};

// The usage text, program being the name the tool was started as.
QString SimUnitUsage(const QString &program);

// Reads the words after the program's name. A first word that starts with
// '-' names no folder (it is --help, -h or wrong), a COM number is 1 to 20,
// and any other word is wrong.
SimUnitArgs ParseSimUnitArgs(int argc, const char *const *argv);

} // namespace testsupport
