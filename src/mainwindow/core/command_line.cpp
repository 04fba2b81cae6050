#include "mainwindow/core/command_line.h"

std::optional<int> LanguageFromArguments(const QStringList &args)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString &w = args.front();
    if (w == QLatin1String("ENGLISH"))
        return 0;
    if (w == QLatin1String("FRENCH"))
        return 2;
    if (w == QLatin1String("DEUTSCH"))
        return 1;
    if (w == QLatin1String("CESKY"))
        return 3;
    return std::nullopt;
}
