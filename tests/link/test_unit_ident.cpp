/*
 * DecodeUnitIdent turns the raw identification bytes of a UnitIdentState into type, date and time
 * texts. MonthTextFromCode maps a one-byte month code to a two-character month. Ident sets only
 * the listed bytes, so each case shows which bytes feed which text. Bytes 0..2 are letters, byte 3
 * is a two-digit number, 4 the day, 5 the month code, 6 the year after 2000, and 7 and 8 the hour
 * and minute. A name at UidName replaces the type.
 */
#include "link/unit_ident.h"

#include <gtest/gtest.h>

namespace {

UnitIdentState Ident(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    UnitIdentState s;
    for (auto [pos, value] : bytes)
        s.UnitIdent[pos] = value;
    return s;
}

} // namespace

TEST(UnitIdent, MonthCodesAreByteSumsOfMonthNames)
{
    const char *names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char *texts[] = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12"};
    for (int m = 0; m < 12; ++m) {
        // The code is the sum of the three letters cut to 8 bits: 'S'+'e'+'p' = 296 gives 40,
        // which reads " 9".
        const uint8_t code = uint8_t(names[m][0] + names[m][1] + names[m][2]);
        EXPECT_EQ(MonthTextFromCode(code), QString::fromLatin1(texts[m])) << names[m];
    }
    // A code that matches no month name gives "00".
    for (int code : {0, 1, 14, 26, 255})
        EXPECT_EQ(MonthTextFromCode(uint8_t(code)), "00") << code;
}

TEST(UnitIdent, TextsFromBlock)
{
    // The day and month are padded with a space and the hour and minute with a zero. The third
    // case never sets hour or minute, and they read 00:00.
    struct Case {
        UnitIdentState in;
        const char *type;
        const char *date;
        const char *time;
    } cases[] = {
        {Ident({{0, 'T'}, {1, 'R'}, {2, 'V'}, {3, 7}, {4, 21}, {5, 40}, {6, 18}, {7, 9}, {8, 5}}),
         "TRV07", "21. 9.2018", "09:05"},
        {Ident({{0, 'A'}, {1, 'B'}, {2, 'C'}, {3, 99}, {4, 5}, {5, 12}, {6, 3}, {7, 23}, {8, 59}}),
         "ABC99", " 5.12.2003", "23:59"},
        {Ident({{0, 'A'}, {1, 'B'}, {2, 'C'}, {3, 0}, {4, 3}, {5, 32}, {6, 18}}),
         "ABC00", " 3. 3.2018", "00:00"},
        // A month code in no table gives 00.
        {Ident({{0, 'X'}, {1, 'Y'}, {2, 'Z'}, {4, 10}, {5, 99}, {6, 26}}), "XYZ00", "10.00.2026", "00:00"},
    };
    for (Case &c : cases) {
        DecodeUnitIdent(c.in);
        EXPECT_EQ(c.in.UnitTypeText, QString::fromLatin1(c.type));
        EXPECT_EQ(c.in.UnitDateText, QString::fromLatin1(c.date));
        EXPECT_EQ(c.in.UnitTimeText, QString::fromLatin1(c.time));
    }
}

TEST(UnitIdent, NameReplacesType)
{
    UnitIdentState s = Ident({{0, 'T'}, {1, 'R'}, {2, 'V'}, {3, 7}});
    const char name[] = "My race bike";
    // The name is copied without its NUL. The bytes after it are still 0 from Ident, and that 0
    // ends the text.
    std::copy(name, name + sizeof name - 1, s.UnitIdent.begin() + UidName);
    DecodeUnitIdent(s);
    EXPECT_EQ(s.UnitTypeText, "My race bike");

    // Thirty characters without a NUL: all thirty, and nothing after.
    for (int i = 0; i < 30; ++i)
        s.UnitIdent[UidName + i] = uint8_t('a' + i % 26);
    // Position 30 lies past the name's thirty characters, so the 'Z' is not in the text.
    s.UnitIdent[UidName + 30] = 'Z';
    DecodeUnitIdent(s);
    EXPECT_EQ(s.UnitTypeText, "abcdefghijklmnopqrstuvwxyzabcd");

    // Byte 16 of 0: no name, whatever follows.
    s.UnitIdent[UidName] = 0;
    DecodeUnitIdent(s);
    EXPECT_EQ(s.UnitTypeText, "TRV07");
}

TEST(UnitIdent, UnitTextsLoseControlCharacters)
{
    UnitIdentState s = Ident({{0, 'T'}, {1, '\n'}, {2, 'V'}, {3, 12}});
    DecodeUnitIdent(s);
    EXPECT_EQ(s.UnitTypeText, "TV12");

    // ESC, CR, LF, 0x7F and 0x81 are dropped and the printable bytes are kept, so "[2J" stays as
    // plain letters.
    const uint8_t name[] = {'R', 0x1B, '[', '2', 'J', 0x0D, 0x0A, 'x', 0x7F, 0x81, 0xE8};
    std::copy(std::begin(name), std::end(name), s.UnitIdent.begin() + UidName);
    DecodeUnitIdent(s);
    // 0xE8 is a Windows-1250 letter; 0x81 is undefined there (a C1 control).
    EXPECT_EQ(s.UnitTypeText, QString::fromUtf8("R[2Jx\u010D"));

    // A NUL among the type letters ends the text, as in the unit's C text.
    UnitIdentState shortType = Ident({{0, 'T'}, {1, 0}, {2, 'V'}, {3, 12}});
    DecodeUnitIdent(shortType);
    EXPECT_EQ(shortType.UnitTypeText, "T");
}
