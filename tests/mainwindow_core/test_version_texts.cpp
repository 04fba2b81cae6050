/*
 * Tests the build-date key built from compiler-style date text "Mmm dd yyyy": the result is year,
 * two-digit month and two-digit day joined by underscores. It also tests the version line built
 * around that key and the status text chosen by connection state from the unit's decoded
 * identification. The key is made first, then the version line and then the status text, with
 * MakeBuildDateKey also resetting the state and both texts.
 */
#include "link/live.h"
#include "link/unit_ident.h"
#include "mainwindow/core/version_texts.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct DateKeyCase {
    const char *date;
    const char *key;
};

TEST(BuildDateKey, KeyFromCompilerDateTexts)
{
    // For example, "Jan  5 2021" reads the day from " 5" and the year from "2021", giving
    // 2021_01_05.
    const DateKeyCase cases[] = {
        {"Aug 27 2018", "2018_08_27"},
        {"Jan  5 2021", "2021_01_05"}, // day padded with a blank
        {"Oct 10 2030", "2030_10_10"}, // first two-digit day
        {"Sep  9 2024", "2024_09_09"},
        {"Dec 31 1999", "1999_12_31"},
        {"Feb  1 2000", "2000_02_01"},
        // An unpadded one-digit day: the year is read from the seventh
        // character, not the eighth (which would read "021" as octal).
        {"Jan 5 2021", "2021_01_05"},
        // No month name: month 0.
        {"Xyz 12 2020", "2020_00_12"},
        {"aug 27 2018", "2018_00_27"}, // the month names are case-sensitive
        // Texts too short to hold a day or a year read those as 0.
        {"", "0_00_00"},
        {"Aug", "0_08_00"},
        {"Aug 27", "0_08_27"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildDateKeyText(QString::fromLatin1(c.date)), QString::fromLatin1(c.key)) << c.date;
}

TEST(BuildDateKey, EveryMonthName)
{
    const char *names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Month numbers run from 1, and BuildDateKeyText pads them to two digits.
    for (int m = 0; m < 12; ++m) {
        const QString date = QString::fromLatin1(names[m]) + QStringLiteral(" 14 2022");
        EXPECT_EQ(BuildDateMonth(date), m + 1) << names[m];
        EXPECT_EQ(BuildDateKeyText(date), QString::asprintf("2022_%02d_14", m + 1));
    }
}

TEST(BuildDateKey, ProgramStampIsAReadableCompilerDate)
{
    // The stamp is 11 characters; simplified collapses the blank that pads a one-digit day, so
    // "MMM d yyyy" can parse it and the key can be checked against the parsed date.
    const QString date = ProgramBuildDate();
    ASSERT_EQ(date.size(), 11) << date.toStdString();
    const QDate parsed = QLocale::c().toDate(date.simplified(), QStringLiteral("MMM d yyyy"));
    ASSERT_TRUE(parsed.isValid()) << date.toStdString();
    EXPECT_EQ(BuildDateKeyText(date), QString::asprintf("%i_%02i_%02i", parsed.year(),
                                                        parsed.month(), parsed.day()));
    EXPECT_EQ(ProgramBuildTime().size(), 8);
}

TEST(BuildDateKey, StartsNotConnectedWithEmptyTexts)
{
    // A connected state and filled texts are given, so the reset to state 0 and empty texts can be
    // seen.
    int state = 2;
    QString versionLine = QStringLiteral("old line");
    QString statusText = QStringLiteral("old status");
    QString key;
    MakeBuildDateKey(state, versionLine, statusText, key, QStringLiteral("Aug 27 2018"));
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(versionLine.isEmpty());
    EXPECT_TRUE(statusText.isEmpty());
    EXPECT_EQ(key, QStringLiteral("2018_08_27"));

    // The start-up order: key, version line, status text.
    EXPECT_EQ(MakeVersionLine(versionLine, key), 38);
    EXPECT_EQ(versionLine, QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    MakeStatusText(statusText, state, QString(), QString(), QString(), QString());
    EXPECT_EQ(statusText, QStringLiteral("not connected"));
}

TEST(VersionLine, LengthIsTheTextsLength)
{
    QString line = QStringLiteral("a much longer text that was in the buffer before");
    // The old, longer text is replaced as a whole, and the returned length is the new text's size,
    // 28 with an empty key.
    int length = MakeVersionLine(line, QString());
    EXPECT_EQ(line, QStringLiteral("Torvik   RSKEY=90   COMPILE="));
    EXPECT_EQ(length, int(line.size()));
    length = MakeVersionLine(line, QStringLiteral("2021_01_05"));
    EXPECT_EQ(line, QStringLiteral("Torvik   RSKEY=90   COMPILE=2021_01_05"));
    EXPECT_EQ(length, int(line.size()));
}

// A unit's identification block as it arrives: type letters and number,
// firmware date and time, protocol.
UnitIdentState Ident(const char *type, uint8_t number, uint8_t day, uint8_t monthCode,
                     uint8_t year, uint8_t hour, uint8_t minute)
{
    // Fills the type letters, type number, date, time and protocol 90, then decodes them into the
    // unit's texts.
    UnitIdentState ident;
    for (int i = 0; i < 3; ++i)
        ident.UnitIdent[size_t(UidType + i)] = uint8_t(type[i]);
    ident.UnitIdent[UidTypeNumber] = number;
    ident.UnitIdent[UidDay] = day;
    ident.UnitIdent[UidMonthCode] = monthCode;
    ident.UnitIdent[UidYear] = year;
    ident.UnitIdent[UidHour] = hour;
    ident.UnitIdent[UidMinute] = minute;
    ident.UnitIdent[UidProtocol] = 90;
    DecodeUnitIdent(ident);
    return ident;
}

TEST(StatusText, ByConnectionState)
{
    // 3 March 2018, 09:05, type MRV 7.
    const UnitIdentState ident = Ident("MRV", 7, 3, 32, 18, 9, 5);
    LiveMembers live;
    QString text = QStringLiteral("untouched");

    live.StatusState = 0;
    MakeStatusText(text, live, ident);
    EXPECT_EQ(text, QStringLiteral("not connected"));

    live.StatusState = 1;
    live.VersionCaption = QStringLiteral("Unmatched version of PC and Ignition programs!  PC-90, VRT-89");
    MakeStatusText(text, live, ident);
    EXPECT_EQ(text, live.VersionCaption);

    live.StatusState = 2;
    live.VersionCaption = QStringLiteral("Edition A");
    MakeStatusText(text, live, ident);
    // State 2 joins the type and a two-digit number, the date with day and month padded to two
    // places by a blank, the time and the version caption.
    EXPECT_EQ(text, QStringLiteral("MRV07    3. 3.2018   09:05   Edition A"));

    // Any other state leaves the text as it was.
    for (int state : {3, -1, 9}) {
        live.StatusState = state;
        text = QStringLiteral("kept");
        MakeStatusText(text, live, ident);
        EXPECT_EQ(text, QStringLiteral("kept")) << state;
    }
}

TEST(StatusText, NamedUnitAndEmptyVersionLabel)
{
    UnitIdentState ident = Ident("MRV", 12, 21, 40, 24, 23, 59);
    const char name[] = "Race bike";
    // sizeof includes the terminating zero, so the name is copied with its end marker.
    for (size_t i = 0; i < sizeof name; ++i)
        ident.UnitIdent[UidName + i] = uint8_t(name[i]);
    // Decoded again, because Ident decoded the block before the name was written.
    DecodeUnitIdent(ident);
    QString text;
    MakeStatusText(text, 2, ident.UnitTypeText, ident.UnitDateText, ident.UnitTimeText, QString());
    // The name takes the place of the type text, and an empty version label still leaves the three
    // separating blanks at the end.
    EXPECT_EQ(text, QStringLiteral("Race bike   21. 9.2024   23:59   "));
}

} // namespace
