/*
 * Builds the version texts from the compiler's date stamp. The month is found by its name, and the
 * day and year are scanned at fixed offsets, then all three are joined into the build-date key.
 * The version line embeds that key, and the status text is chosen by the link's status state.
 */
#include "mainwindow/core/version_texts.h"

#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"

#include <cstdio>
#include <string>

QString ProgramBuildDate()
{
    return QString::fromLatin1(__DATE__);
}

QString ProgramBuildTime()
{
    return QString::fromLatin1(__TIME__);
}

int BuildDateMonth(const QString &buildDate)
{
    static const char *const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        // The match is case-sensitive and checks only the start of the text, so "Aug 27 2018"
        // gives 8.
        if (buildDate.startsWith(QLatin1String(months[i])))
            return i + 1;
    }
    return 0;
}

namespace {

// "%i" read from the character at `from` (0-based) on; 0 when the text ends
// before it or holds no number there.
int ScanIntFrom(const std::string &text, std::size_t from)
{
    // Starting past the end would make sscanf read beyond the string.
    if (from >= text.size())
        return 0;
    int value = 0;
    // %i skips leading white space, so the blank that pads a one-digit day is passed over.
    if (std::sscanf(text.c_str() + from, "%i", &value) != 1)
        return 0;
    return value;
}

} // namespace

QString BuildDateKeyText(const QString &buildDate)
{
    const std::string text = buildDate.toLatin1().toStdString();
    const int month = BuildDateMonth(buildDate);
    const int day = ScanIntFrom(text, 4);
    // For "Aug 27 2018" the day 27 comes from offset 4 and the year from offset 7. For "Aug  7
    // 2018" the day 7 is followed by the year at offset 6, where the blank before "2018" is
    // skipped.
    const int year = ScanIntFrom(text, day >= 10 ? 7 : 6);
    // The month and day are padded to two digits, so "Aug  7 2018" gives "2018_08_07".
    return QString::asprintf("%i_%02i_%02i", year, month, day);
}

void MakeBuildDateKey(int &statusState, QString &versionLine, QString &statusText,
                      QString &buildDateKey, const QString &buildDate)
{
    statusState = 0;
    versionLine.clear();
    statusText.clear();
    buildDateKey = BuildDateKeyText(buildDate);
}

int MakeVersionLine(QString &buffer, const QString &buildDateKey)
{
    // Each arg fills the lowest-numbered marker still left, so the three calls fill %1, %2 and %3
    // in turn.
    buffer = QStringLiteral("%1   RSKEY=%2   COMPILE=%3")
                 .arg(QLatin1String(kProgramTitle))
                 .arg(int(kLinkProtocol))
                 .arg(buildDateKey);
    // The length is counted in UTF-16 code units.
    return int(buffer.size());
}

void MakeStatusText(QString &buffer, int statusState, const QString &unitTypeText,
                    const QString &unitDateText, const QString &unitTimeText,
                    const QString &labelVersion)
{
    switch (statusState) {
    case 0:
        buffer = QStringLiteral("not connected");
        break;
    case 1:
        buffer = labelVersion;
        break;
    case 2:
        buffer = unitTypeText + QLatin1String("   ") + unitDateText + QLatin1String("   ")
                 + unitTimeText + QLatin1String("   ") + labelVersion;
        break;
    default:
        break;
    }
}

void MakeStatusText(QString &buffer, const LiveMembers &live, const UnitIdentState &ident)
{
    MakeStatusText(buffer, live.StatusState, ident.UnitTypeText, ident.UnitDateText,
                   ident.UnitTimeText, live.VersionCaption);
}
