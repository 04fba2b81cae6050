/*
 * Checks the text that WriteParamFile makes from a parameter set: its header, keyword padding,
 * scaled values, multi-line sections, section order, tail lines and line ends, and how
 * ParamFileWriter breaks long runs. Most tests set a few image bytes on a new set, write the file
 * and pick lines out with Lines or SectionLines, which split at CR LF. The expected lines show the
 * layout: a keyword padded to 15 columns, or to 21 when longer, then each value right-aligned in
 * five columns and followed by a blank, with continuation lines that start with 15 blanks. One
 * test reads the written text back with ReadParamFile to show that line breaks inside texts do not
 * disturb the round trip.
 */
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "test_param_file_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pftest::Lines;
using pftest::SectionLines;

namespace {

// The stamp's date and time appear in the EXE line of the tail.
const BuildStamp kStamp{QStringLiteral("Mar  4 2025"), QStringLiteral("09:08:07")};

std::string Blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Fifteen blanks fill the keyword column, so every continuation line begins with them.
std::string Cont()
{
    return Blanks(15);
}

} // namespace

TEST(ParamFileWrite, HeaderLines)
{
    auto set = pftest::NewSet();
    set->Image.SetByte(950, 3);
    // The DWELL line shows this byte scaled by 100: 19 is written as 1900.
    set->Image.SetByte(954, 19);
    const auto lines = Lines(WriteParamFile(*set, kStamp));
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "MARVOLEN_KEY      90 ");
    // The 12-character keyword is padded to 15 columns, then 90 fills a five-column field and one
    // blank ends it: 15 + 5 + 1 = 21.
    EXPECT_EQ(lines[1].size(), 21u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "BIKE               3 ");
    EXPECT_EQ(lines[4], Cont());  // an empty name leaves only the blanks
    EXPECT_EQ(lines[5], "DWELL           1900 ");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "APS                0     0     0     0 ");
}

TEST(ParamFileWrite, BikeNameIsWrittenAsTextUpToItsTerminator)
{
    struct Case {
        std::string name;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"Red Racer", "Red Racer"},
        // 32 characters without a terminator: the last byte of the area is
        // the terminator's place, so only 31 are written.
        {std::string(32, 'N'), std::string(31, 'N')},
        // Control characters (from a unit read or default.ini) would break
        // the line; they are written as blanks.
        {"Red\nVERSIONS", "Red VERSIONS"},
        {"a\rb\tc\x7F" "d", "a b c d"},
    };
    for (const Case &c : cases) {
        auto set = pftest::NewSet();
        // The name is copied into the 32-byte area that starts at byte 1390, never beyond it.
        for (std::size_t i = 0; i < c.name.size() && i < 32; ++i)
            set->Image.SetByte(1390 + static_cast<int>(i), static_cast<uint8_t>(c.name[i]));
        // A count of 1 returns the BIKE line and the name line that follows it.
        const auto bike = SectionLines(WriteParamFile(*set, kStamp), "BIKE", 1);
        ASSERT_EQ(bike.size(), 2u);
        EXPECT_EQ(bike[1], Cont() + c.written);
    }
}

// A line break in a text of the file must not end its line: the bike name
// and the firmware texts of the HEX line are written on their lines, and the
// whole set reads back.
TEST(ParamFileWrite, TextsWithLineBreaksStayOnTheirLines)
{
    auto set = pftest::NewSet();
    pftest::FillCarried(*set, 14);
    const char name[] = "Red\nVERSIONS";
    for (int i = 0; i < 32; ++i)
        set->Image.SetByte(1390 + i, i < int(sizeof name) ? static_cast<uint8_t>(name[i]) : 0);
    set->LabelVerze1 = QStringLiteral("ECU\r\nMEMO x");
    set->LabelVerze2 = QStringLiteral("1.\n1.2020");
    // A CR LF pair, a lone LF and a control byte each appear as one blank in the expected HEX
    // line, for example "ECU\r\nMEMO x" as "ECU  MEMO x".
    set->LabelVerze3 = QStringLiteral("10:\x01" "00");
    const QByteArray file = WriteParamFile(*set, kStamp);
    // Had the LF stayed, "MEMO x" would begin a line of its own and read like the memo section.
    EXPECT_NE(file.indexOf("\r\nHEX  1. 1.2020  10: 00   ECU  MEMO x\r\nEXE  "), -1)
        << file.right(200).toStdString();

    auto back = pftest::NewSet();
    // ReadParamFile reads the bytes from memory, so no file is needed for the round trip.
    ReadParamFile(*back, -1, false, pftest::View(file), pftest::Language());
    for (int off : pftest::CarriedBytes())
        ASSERT_EQ(back->Image.Byte(off), set->Image.Byte(off)) << "byte " << off;
    // Byte 1393 is the name's fourth character, the '\n', which comes back as a blank.
    EXPECT_EQ(back->Image.Byte(1393), ' ');
    EXPECT_EQ(back->Image.Byte(1244), 0);  // no memo: the HEX line's text is not one
}

TEST(ParamFileWrite, KeywordPadding)
{
    auto set = pftest::NewSet();
    set->Image.SetByte(1128, 80);
    set->Image.SetByte(1129, 5);
    set->Image.SetByte(1130, 10);
    set->Image.SetByte(1131, 236);  // -20
    set->Image.SetByte(1132, 25);
    set->Image.SetByte(1423, 15);
    // PIT_SPEED_CONTROL should show these five bytes as 80 5 10 -20 2500: byte 1131 reads as
    // signed, and 25 is scaled by 100.
    const QByteArray file = WriteParamFile(*set, kStamp);

    struct Case {
        std::string keyword;
        std::string line;
    };
    // In the expected lines a keyword longer than 15 columns is padded to 21 before the first
    // value: "PIT_SPEED_CONTROL" has 17 characters, gets 4 blanks and then "   80".
    const std::vector<Case> cases = {
        {"WATER_TEMP_SENSOR", "WATER_TEMP_SENSOR    "},  // 17 -> 21 columns
        {"AIR_TEMP_SENSOR", "AIR_TEMP_SENSOR"},          // exactly 15: no blanks
        {"TUNING_COMP_LIMIT", "TUNING_COMP_LIMIT        0 "},
        {"IDLE_CONTROL_BAND", "IDLE_CONTROL_BAND      150 "},
        {"IDLE_SERVO_POZ_START",
         "IDLE_SERVO_POZ_START     0     0     0     0     0     0     0     0     0 "},
        {"PIT_SPEED_CONTROL", "PIT_SPEED_CONTROL       80     5    10   -20  2500 "},
        {"TPS_3pt", "TPS_3pt            0     0     0 "},
        {"N2O", "N2O                0 "},
        {"VERSIONS", "VERSIONS       "},
    };
    for (const Case &c : cases) {
        // A count of 0 returns only the keyword's own line.
        const auto lines = SectionLines(file, c.keyword, 0);
        ASSERT_EQ(lines.size(), 1u) << c.keyword;
        EXPECT_EQ(lines[0], c.line) << c.keyword;
    }
}

TEST(ParamFileWrite, ValuesAndTheirScales)
{
    auto set = pftest::NewSet();
    DeviceImage &img = set->Image;
    // Words are written unscaled, so the largest word value appears as 65535.
    img.SetWord(0, 65535);
    img.SetByte(967, 255);
    img.SetByte(968, 255);
    // The ADVANCE map starts at byte 1500 and takes ten lines of 15 values, covering bytes 1500 to
    // 1649.
    img.SetByte(1500, 251);  // advance -5, written unsigned
    // Byte 1649 is value 149 of the map, the last value on its tenth line, adv[9].
    img.SetByte(1649, 60);
    img.SetByte(1034, 1);
    img.SetByte(1047, 20);
    img.SetByte(1048, 50);
    img.SetByte(1049, 253);  // clutch advance -3, written signed
    // The expected RPM line shows 95 as 95 - 100 = -5.
    img.SetByte(972, 95);    // rpm correction -5
    // RPM_ADV scales by 100, so 255 appears as 25500.
    img.SetByte(1182, 255);  // rpm axis byte at its widest
    img.SetByte(1374, 0x05);
    // The low four bits are written one value each, lowest first: 0x05 gives 1 0 1 0 and 0x0A
    // gives 0 1 0 1.
    img.SetByte(1379, 0x0A);
    const QByteArray file = WriteParamFile(*set, kStamp);

    EXPECT_EQ(SectionLines(file, "APS", 0)[0], "APS            65535     0     0     0 ");
    EXPECT_EQ(SectionLines(file, "TPS", 0)[0], "TPS             2550  5050 ");
    EXPECT_EQ(SectionLines(file, "RPM", 0)[0], "RPM                0    -5 ");
    EXPECT_EQ(SectionLines(file, "RPM_ADV", 0)[0].substr(0, 21), "RPM_ADV        25500 ");

    const auto adv = SectionLines(file, "ADVANCE", 11);
    ASSERT_EQ(adv.size(), 12u);
    EXPECT_EQ(adv[0].substr(0, 21), "ADVANCE          251 ");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(adv[static_cast<std::size_t>(i)].substr(0, 15), Cont()) << i;
    EXPECT_EQ(adv[9], Cont() + std::string("    0     0     0     0     0     0     0     0     0"
                                           "     0     0     0     0     0    60 "));
    EXPECT_EQ(adv[10], "");  // the blank line after the map
    EXPECT_EQ(adv[11].rfind("JET1_MISC", 0), 0u);

    const auto clutch = SectionLines(file, "CLUTCH", 3);
    ASSERT_EQ(clutch.size(), 4u);
    // Byte 1047 is scaled by 100 (20 becomes 2000) and byte 1049 is written signed (253 becomes
    // -3).
    EXPECT_EQ(clutch[0], "CLUTCH             1  2000    50    -3 ");
    EXPECT_EQ(clutch[1], Cont() + "    0     0     0     0     0     0 ");
    EXPECT_EQ(clutch[3], "");

    const auto out1 = SectionLines(file, "POWER_OUT1", 5);
    ASSERT_EQ(out1.size(), 6u);
    EXPECT_EQ(out1[3], Cont() + "    1     0     1     0 ");
    const auto out2 = SectionLines(file, "POWER_OUT2", 6);
    ASSERT_EQ(out2.size(), 7u);
    EXPECT_EQ(out2[5], Cont() + "    0     1     0     1 ");
    EXPECT_EQ(out2[6], "");  // only the second output ends with a blank line
    EXPECT_EQ(out1[5], Cont() + "    0     0     0     0 ");
}

TEST(ParamFileWrite, IdleSectionShape)
{
    auto set = pftest::NewSet();
    DeviceImage &img = set->Image;
    img.SetByte(1133, 1);
    img.SetByte(1134, 20);
    img.SetByte(1135, 4);
    img.SetByte(1136, 1);
    img.SetByte(1137, 100);
    img.SetByte(1138, 10);
    img.SetWord(54, 500);
    const int curve1[9] = {1800, 1800, 1800, 1600, 1400, 1300, 1200, 1200, 1200};
    const int curve3[9] = {36, 36, 35, 32, 31, 31, 31, 31, 29};
    for (int i = 0; i < 9; ++i) {
        // The nine words of the first curve are written unscaled, while the bytes of the third
        // curve are scaled by 50 in the expected lines.
        img.SetWord(55 + i, static_cast<uint16_t>(curve1[i]));
        img.SetByte(1143 + i, static_cast<uint8_t>(curve3[i]));
    }
    const int adv[4] = {0, 13, 3, 22};
    for (int i = 0; i < 4; ++i)
        img.SetByte(1139 + i, static_cast<uint8_t>(adv[i]));

    const auto idle = SectionLines(WriteParamFile(*set, kStamp), "IDLE", 6);
    ASSERT_EQ(idle.size(), 7u);
    EXPECT_EQ(idle[0], "IDLE               1  2000     4 ");
    EXPECT_EQ(idle[1], Cont() + "    1     0   100   100 ");
    EXPECT_EQ(idle[2], Cont() + "  500 ");
    EXPECT_EQ(idle[3], Cont() + " 1800  1800  1800  1600  1400  1300  1200  1200  1200 ");
    EXPECT_EQ(idle[4], Cont() + "    0    13     3    22 ");
    // The third curve scaled by 50: 36 becomes 1800, 35 becomes 1750 and 29 becomes 1450.
    EXPECT_EQ(idle[5], Cont() + " 1800  1800  1750  1600  1550  1550  1550  1550  1450 ");
    EXPECT_EQ(idle[6].rfind("IDLE_CONTROL_BAND", 0), 0u);
}

TEST(ParamFileWrite, TuningLambdaShape)
{
    auto set = pftest::NewSet();
    DeviceImage &img = set->Image;
    const int axis[5] = {10, 20, 40, 80, 160};
    for (int i = 0; i < 5; ++i)
        img.SetByte(1330 + i, static_cast<uint8_t>(axis[i]));
    for (int i = 0; i < 25; ++i)
        img.SetByte(1335 + i, static_cast<uint8_t>(100 + i));

    const auto t = SectionLines(WriteParamFile(*set, kStamp), "TUNING_LAMBDA", 7);
    ASSERT_EQ(t.size(), 8u);
    // Each axis byte is scaled by 100, so 10 to 160 become 1000 to 16000.
    EXPECT_EQ(t[0], "TUNING_LAMBDA   1000  2000  4000  8000 16000 ");
    // The 25 cells that start at byte 1335 fill five lines of five values each.
    EXPECT_EQ(t[1], Cont() + "  100   101   102   103   104 ");
    EXPECT_EQ(t[2], Cont() + "  105   106   107   108   109 ");
    EXPECT_EQ(t[5], Cont() + "  120   121   122   123   124 ");
    EXPECT_EQ(t[6], "");
    EXPECT_EQ(t[7].rfind("POWER_OUT1", 0), 0u);

    // The per-line count returns to 15 after the lambda cells: the next
    // long run still breaks after 15 values.
    const auto jet = SectionLines(WriteParamFile(*set, kStamp), "JET_1A", 10);
    ASSERT_EQ(jet.size(), 11u);
    // Fifteen values of six columns follow the 15-column keyword, so a full line is 105
    // characters.
    EXPECT_EQ(jet[0].size(), 15u + 15u * 6u);
    EXPECT_EQ(jet[9].size(), 15u + 15u * 6u);
    EXPECT_EQ(jet[10].rfind("RPM_JET_2A", 0), 0u);
}

TEST(ParamFileWrite, TailAndLineEnds)
{
    auto set = pftest::NewSet();
    set->LabelVerze1 = QStringLiteral("ECU X1");
    set->LabelVerze2 = QStringLiteral("12.05.2025");
    set->LabelVerze3 = QStringLiteral("10:11:12");
    set->MemoLines = {QStringLiteral("first"), QStringLiteral("druh\u00FD")};
    const QByteArray file = WriteParamFile(*set, kStamp);

    // The tail ends with the last memo line and no line end; the memo text is written one byte per
    // character, so "ý" becomes the single byte 0xFD.
    const QByteArray tail = QByteArray("\r\nLAMBDA2_BAR        0     0     0     0 \r\n"
                                       "\r\nVERSIONS       "
                                       "\r\nHEX  12.05.2025  10:11:12   ECU X1"
                                       "\r\nEXE  Mar  4 2025   09:08:07\r\n"
                                       "\r\nMEMO         "
                                       "\r\nfirst"
                                       "\r\ndruh\xFD");
    EXPECT_TRUE(file.endsWith(tail)) << file.right(200).toStdString();

    for (qsizetype i = 0; i < file.size(); ++i) {
        // Every LF must follow a CR, so no line of the file ends in a bare line feed.
        if (file[i] == '\n') {
            ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << "lone line feed at " << i;
        }
    }

    set->MemoLines.clear();
    // Without memo lines, the file ends with the padded MEMO keyword.
    EXPECT_TRUE(WriteParamFile(*set, kStamp).endsWith("\r\n\r\nMEMO         "));
}

TEST(ParamFileWrite, SectionsInOrder)
{
    const char *order[] = {
        "MARVOLEN_KEY", "BIKE", "DWELL", "APS", "WATER_TEMP_SENSOR", "AIR_TEMP_SENSOR",
        "SENSOR_LAMBDA", "LAMBDA_TACHO", "INPUTS", "INPUT_AKT_BODY", "BLOCK_ENABLE", "LIMITER",
        "LIMITER2", "TPS", "TPS_3pt", "POTENTIOMETER", "FAN", "RPM", "NO_FUEL_IND", "ADVANCE_MISC",
        "RPM_ADV", "ADVANCE", "JET1_MISC", "RPM_JET_1A", "JET_1A", "RPM_JET_2A", "JET_2A",
        "JET_KOMP1", "JET_N1", "JET_N2", "JET_N_COMP", "TUNING_COMP_LIMIT", "SERVO", "RPM_SERVO",
        "SERVO_VAL", "SERVO_N", "POSITION_A", "IDLE", "IDLE_CONTROL_BAND",
        "IDLE_SERVO_POZ_START", "CHOKE", "START_INJ", "INJ_CORR", "ACCEL", "FUEL_PERC", "FUEL_U",
        "ACC_CORR", "ADVANCE_CORR", "N2O", "SPEED_PULSES", "GEAR", "GEAR_AUTO", "GEAR_CORR",
        "PILOT_LIGHT", "CLUTCH", "DISPLAY", "PIT_SPEED_CONTROL", "TUNING", "TUNING_LAMBDA",
        "POWER_OUT1", "POWER_OUT2", "TEST_OUT", "LAMBDA1_BAR", "LAMBDA2_BAR", "VERSIONS",
    };
    auto set = pftest::NewSet();
    pftest::FillCarried(*set, 7);
    std::vector<std::string> keywords;
    for (const std::string &l : Lines(WriteParamFile(*set, kStamp))) {
        // Empty lines and lines that start with a blank belong to the section above them, so they
        // name no keyword.
        if (l.empty() || l[0] == ' ')
            continue;
        keywords.push_back(l.substr(0, l.find(' ')));
        // The scan stops at VERSIONS because the tail lines after it are not sections.
        if (keywords.back() == "VERSIONS")
            break;
    }
    ASSERT_EQ(keywords.size(), std::size(order));
    for (std::size_t i = 0; i < keywords.size(); ++i)
        EXPECT_EQ(keywords[i], order[i]) << i;
}

TEST(ParamFileWrite, RunsBreakLinesAndResetTheCount)
{
    auto set = pftest::NewSet();
    for (int i = 0; i < 16; ++i)
        set->Image.SetByte(1500 + i, static_cast<uint8_t>(i + 1));
    set->Image.SetWord(0, 513);

    ParamFileWriter w(*set);
    // In the expected text below the line still breaks after 15 values, so the empty run has set
    // the count back to 15 despite this setting.
    w.SetValuesPerLine(5);
    w.ParamWriteBytes(1500, 0, 1, 0);  // an empty run still resets the count
    w.ParamWriteBytes(1500, 16, 1, 0);
    // An empty key starts a new line with no padding, so the word appears right after the CR LF.
    w.ParamKey("");
    w.ParamWriteWords(0, 1, 1, 0);
    EXPECT_EQ(w.Bytes().toStdString(),
              "    1     2     3     4     5     6     7     8     9    10    11    12    13    14    15 "
              "\r\n" + Cont() + "   16 \r\n" + "  513 ");
}
