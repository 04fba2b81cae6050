/*
 * Picks the interface language from the first argument, or leaves it unset.
 */
#include "mainwindow/core/command_line.h"

#include "platform/language.h"

std::optional<int> LanguageFromArguments(const QStringList &args)
{
    // Checked first, because front() on an empty list is not allowed.
    if (args.isEmpty())
        return std::nullopt;
    const QString &w = args.front();
    if (w == QLatin1String("ENGLISH"))
        return LangEnglish;
    if (w == QLatin1String("FRENCH"))
        return LangFrench;
    if (w == QLatin1String("DEUTSCH"))
        return LangGerman;
    if (w == QLatin1String("CESKY"))
        return LangCzech;
    return std::nullopt;
}
