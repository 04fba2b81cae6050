/*
 * Turns the raw identification bytes into the three display texts. The type is the three letters
 * plus a two-digit number, or the unit's name when it has one. The date reads day.month.20yy and
 * the time hh:mm.
 */
#include "link/unit_ident.h"

#include "platform/cp1250.h"

#include <string>

namespace {

// The text of a run of 8-bit unit bytes: ends at the first NUL, Windows-1250
// decoded, control characters dropped.
QString UnitText(const uint8_t *bytes, int count)
{
    std::string raw;
    // Stops at count or at the first NUL, whichever comes first: bytes "AB", NUL, "C" with count 3
    // give "AB".
    for (int i = 0; i < count && bytes[i] != 0; ++i)
        raw.push_back(char(bytes[i]));
    const QString decoded = platform::FromCp1250(std::string_view(raw));
    QString clean;
    clean.reserve(decoded.size());
    for (QChar c : decoded) {
        // Filtered after decoding, so a tab or newline from the unit never reaches the text.
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    return clean;
}

QChar Digit(int v) { return QChar(char16_t(u'0' + v)); }

} // namespace

QString MonthTextFromCode(uint8_t code)
{
    switch (code) {
    case 25: return QStringLiteral(" 1");
    case 13: return QStringLiteral(" 2");
    case 32: return QStringLiteral(" 3");
    case 35: return QStringLiteral(" 4");
    case 39: return QStringLiteral(" 5");
    case 45: return QStringLiteral(" 6");
    case 43: return QStringLiteral(" 7");
    case 29: return QStringLiteral(" 8");
    case 40: return QStringLiteral(" 9");
    case 38: return QStringLiteral("10");
    case 51: return QStringLiteral("11");
    case 12: return QStringLiteral("12");
    // Any code not listed gives "00".
    default: return QStringLiteral("00");
    }
}

void DecodeUnitIdent(UnitIdentState &ident)
{
    const auto &u = ident.UnitIdent;

    QString type = UnitText(&u[UidType], 3);
    // A NUL among the letters ends the text there, as it ends a C text.
    if (u[0] != 0 && u[1] != 0 && u[2] != 0) {
        // The number follows only three nonzero letters: "ABC" with number 5 gives "ABC05".
        type.append(Digit(u[UidTypeNumber] / 10));
        type.append(Digit(u[UidTypeNumber] % 10));
    }

    QString date;
    // A day below 10 is padded with a space: day 7 and year 24 give " 7.mm.2024".
    date.append(u[UidDay] < 10 ? QChar(u' ') : Digit(u[UidDay] / 10));
    date.append(Digit(u[UidDay] % 10));
    date.append(u'.');
    date.append(MonthTextFromCode(u[UidMonthCode]));
    date.append(u'.');
    date.append(QStringLiteral("20"));
    date.append(Digit(u[UidYear] / 10));
    date.append(Digit(u[UidYear] % 10));

    QString time;
    time.append(Digit(u[UidHour] / 10));
    time.append(Digit(u[UidHour] % 10));
    time.append(u':');
    time.append(Digit(u[UidMinute] / 10));
    time.append(Digit(u[UidMinute] % 10));

    // A nonzero first name byte makes the name replace the type text whole.
    if (u[UidName] != 0)
        type = UnitText(&u[UidName], UidNameLength);

    ident.UnitTypeText = type;
    ident.UnitDateText = date;
    ident.UnitTimeText = time;
}
