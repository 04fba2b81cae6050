/*
 * Turns the simulated unit's command line into a SimUnitArgs and builds its usage text.
 * ParseSimUnitArgs looks at the first word alone, for help or the data folder, then reads the
 * remaining words in any order, so the COM number and --pace may come either way round.
 */
#include "sim_unit_args.h"

#include "platform/com_ports.h"

#include <cstring>

namespace testsupport {

QString SimUnitUsage(const QString &program)
{
    // %1 is filled with the program's name at both places it appears, and %2 with the highest COM
    // number the port layer accepts.
    return QStringLiteral(
               "usage: %1 <data folder> [COM number] [--pace]\n"
               "       %1 --help\n"
               "Runs a simulated unit on a pseudo-terminal linked as <data folder>/ports/COMn\n"
               "(COM1 unless a number from 1 to %2 is given) until Ctrl+C. --pace sends its\n"
               "answers at the line's 57600 baud. SIGUSR1 unplugs it, SIGUSR2 plugs it back.\n"
               "The folder to give is the program's data folder,\n"
               "<XDG_DATA_HOME or ~/.local/share>/Marvolen/Torvik/90, with the XDG_DATA_HOME\n"
               "the program is started with.\n")
        .arg(program)
        .arg(platform::kComPortMax);
}

SimUnitArgs ParseSimUnitArgs(int argc, const char *const *argv)
{
    SimUnitArgs a;
    // Marks the outcome as Wrong and hands back a copy of the result, so each failing check can
    // end the parse in one return.
    auto wrong = [&](const QString &why) {
        a.What = SimUnitArgs::Outcome::Wrong;
        a.Error = why;
        return a;
    };
    // With no words at all, Error stays empty, which tells the caller to print the usage alone.
    if (argc < 2)
        return wrong({});
    const char *first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        a.What = SimUnitArgs::Outcome::Help;
        return a;
    }
    // Any dashed first word other than --help or -h is refused here, before it could be taken as a
    // folder name.
    if (first[0] == '-')
        return wrong(QStringLiteral("the first word is the data folder, not an option: %1")
                         .arg(QString::fromLocal8Bit(first)));
    if (first[0] == '\0')
        return wrong(QStringLiteral("the data folder is empty"));
    a.Folder = QString::fromLocal8Bit(first);
    bool haveCom = false;
    for (int i = 2; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word == QLatin1String("--pace")) {
            a.Pace = true;
            continue;
        }
        bool number = false;
        const int com = word.toInt(&number);
        // A second number is refused as unknown, so "3 4" fails on the 4.
        if (!number || haveCom)
            return wrong(QStringLiteral("unknown word: %1").arg(word));
        if (com < 1 || com > platform::kComPortMax)
            return wrong(QStringLiteral("COM number out of range: %1").arg(word));
        a.Com = com;
        haveCom = true;
    }
    a.What = SimUnitArgs::Outcome::Run;
    return a;
}

} // namespace testsupport
