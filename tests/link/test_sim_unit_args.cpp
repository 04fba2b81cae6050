// The command line of the simulated unit that the README's trials start:
// help and wrong words end with the usage instead of running on a folder
// named after them.
#include "support/lib/sim_unit_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ParseSimUnitArgs;
using testsupport::SimUnitArgs;

// Each case gives the words after the program's name, the outcome and the error text. Folder, COM
// number and pace flag are checked only when the outcome is Run.
TEST(SimUnitArgs, HelpAndWrongWordsEndWithTheUsage)
{
    struct Case {
        std::vector<const char *> words;  // after the program's name
        SimUnitArgs::Outcome what;
        const char *error;
        int com;
        bool pace;
    };
    // A help word counts only as the first word, so "/data --help" is an unknown word. The COM
    // number is accepted from 1 to 20, either bare or after --pace, and "--pace 20" sets both. No
    // words at all give Wrong with an empty error.
    const Case cases[] = {
        {{"/data"}, SimUnitArgs::Outcome::Run, "", 1, false},
        {{"/data", "3"}, SimUnitArgs::Outcome::Run, "", 3, false},
        {{"/data", "--pace", "20"}, SimUnitArgs::Outcome::Run, "", 20, true},
        {{"--help"}, SimUnitArgs::Outcome::Help, "", 1, false},
        {{"-h", "/data"}, SimUnitArgs::Outcome::Help, "", 1, false},
        {{}, SimUnitArgs::Outcome::Wrong, "", 1, false},
        {{"--pace", "/data"}, SimUnitArgs::Outcome::Wrong, "the first word is the data folder, not an option: --pace", 1, false},
        {{"-x"}, SimUnitArgs::Outcome::Wrong, "the first word is the data folder, not an option: -x", 1, false},
        {{""}, SimUnitArgs::Outcome::Wrong, "the data folder is empty", 1, false},
        {{"/data", "21"}, SimUnitArgs::Outcome::Wrong, "COM number out of range: 21", 1, false},
        {{"/data", "0"}, SimUnitArgs::Outcome::Wrong, "COM number out of range: 0", 1, false},
        {{"/data", "COM3"}, SimUnitArgs::Outcome::Wrong, "unknown word: COM3", 1, false},
        {{"/data", "1", "2"}, SimUnitArgs::Outcome::Wrong, "unknown word: 2", 1, false},
        {{"/data", "--help"}, SimUnitArgs::Outcome::Wrong, "unknown word: --help", 1, false},
    };
    for (const Case &c : cases) {
        // Index 0 holds the program's name, as argv does in main.
        std::vector<const char *> argv{"sim_unit"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        // The case's words, joined by spaces, name the failing case in the test output.
        std::string trace;
        for (const char *w : c.words)
            trace += std::string(w) + " ";
        SCOPED_TRACE(trace);
        const SimUnitArgs a = ParseSimUnitArgs(int(argv.size()), argv.data());
        EXPECT_EQ(a.What, c.what);
        EXPECT_EQ(a.Error.toStdString(), c.error);
        if (c.what == SimUnitArgs::Outcome::Run) {
            EXPECT_EQ(a.Folder.toStdString(), "/data");
            EXPECT_EQ(a.Com, c.com);
            EXPECT_EQ(a.Pace, c.pace);
        }
    }
    // The usage names the program as it was given and starts with the one-line synopsis.
    const QString usage = testsupport::SimUnitUsage(QStringLiteral("sim_unit"));
    EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: sim_unit <data folder> [COM number] [--pace]\n")));
    // The folder to give is the program's data folder, down to its own levels.
    EXPECT_TRUE(usage.contains(QStringLiteral("/Marvolen/Torvik/90"))) << usage.toStdString();
    // The usage says the port is COM1 unless a number is given, which matches a Com of 1 in the
    // "/data" case.
    EXPECT_TRUE(usage.contains(QStringLiteral("COM1 unless"))) << usage.toStdString();
}
