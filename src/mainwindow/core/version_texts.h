// The texts that tell which program build runs and which unit is connected:
// the build-date key, the version line of status panel 2, the connection
// text of status panel 4.
#pragma once

#include <QString>

struct LiveMembers;
struct UnitIdentState;

// The program's title as the version texts and the About window show it.
inline constexpr const char *kProgramTitle = "Torvik";

// The compiler's stamps of this program: the date as "Aug 27 2018" (the day
// padded with a blank) and the time as "10:29:26".
QString ProgramBuildDate();
QString ProgramBuildTime();

// The month (1 to 12) whose three-letter English name the date text begins
// with; 0 when it begins with none of them.
int BuildDateMonth(const QString &buildDate);

// "%i_%02i_%02i" of year, month and day of a build-date text ("Aug 27 2018"
// gives "2018_08_27"). The day is read with "%i" from the fifth character,
// the year from the seventh, or from the eighth when the day is 10 or more.
// A part that cannot be read (a text too short, no digits) counts as 0.
QString BuildDateKeyText(const QString &buildDate);

// The start of the version texts: statusState = 0 (not connected), both
// status texts emptied, buildDateKey made from buildDate.
void MakeBuildDateKey(int &statusState, QString &versionLine, QString &statusText,
                      QString &buildDateKey, const QString &buildDate = ProgramBuildDate());

// Writes "<title>   RSKEY=90   COMPILE=<key>" into buffer; returns its length.
int MakeVersionLine(QString &buffer, const QString &buildDateKey);

// The connection text of status panel 4 by statusState: 0 "not connected";
// 1 the version label's text (the protocol mismatch); 2 the unit's type,
// firmware date, firmware time and the version label's text, three blanks
// apart. Any other state leaves buffer as it is.
void MakeStatusText(QString &buffer, int statusState, const QString &unitTypeText,
                    const QString &unitDateText, const QString &unitTimeText,
                    const QString &labelVersion);
// The same from the link's members: StatusState and the version label's
// caption of the live members, the three texts of the identification.
void MakeStatusText(QString &buffer, const LiveMembers &live, const UnitIdentState &ident);
