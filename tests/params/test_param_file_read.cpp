#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "test_param_file_util.h"
#include "test_record_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using pftest::View;

namespace {

const BuildStamp kStamp{QStringLiteral("Mar  4 2025"), QStringLiteral("09:08:07")};

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(MARV_TESTS_DIR "/params/data/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Reads text (LF or CR LF line ends) into the set.
void Read(ParamSet &set, const std::string &text, int page = -1, bool messages = true)
{
    ReadParamFile(set, page, messages, text, pftest::Language());
}

std::string NameOf(const DeviceImage &img)
{
    std::string s;
    for (int i = 0; i < 32 && img.Byte(1390 + i); ++i)
        s.push_back(static_cast<char>(img.Byte(1390 + i)));
    return s;
}

// An image with a recognisable pattern in every byte.
void Pattern(DeviceImage &img, uint8_t seed)
{
    for (int i = 0; i < DeviceImage::kSize; ++i)
        img.SetByte(i, static_cast<uint8_t>(seed + i * 13));
}

// Bytes that every defaults run writes whatever the page.
bool AlwaysWritten(int off)
{
    return off == 952 || off == 953 || (off >= 1071 && off <= 1086) || (off >= 58 && off <= 75);
}

} // namespace

TEST(ParamFileRead, WholeSetRoundTrip)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        auto src = pftest::NewSet();
        pftest::FillCarried(*src, seed);
        src->MemoLines = {QStringLiteral("memo line one"), QString(), QStringLiteral("  \u010Dtvrt\u00FD")};
        const QByteArray file = WriteParamFile(*src, kStamp);

        pftest::MessageRecorder messages;
        auto dst = pftest::NewSet();
        Pattern(dst->Image, 0x5C);
        ReadParamFile(*dst, -1, true, View(file), pftest::Language());

        EXPECT_EQ(dst->FileVersion, 90);
        EXPECT_TRUE(messages.texts.isEmpty());
        for (int off : pftest::CarriedBytes())
            ASSERT_EQ(dst->Image.Byte(off), src->Image.Byte(off)) << "byte " << off << " seed " << seed;
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(dst->Image.Byte(1390 + i), src->Image.Byte(1390 + i)) << "name byte " << i;

        // The memo lines, separated by 0, Windows-1250 text.
        const std::string memo = std::string("memo line one") + '\0' + '\0' + "  \xE8tvrt\xFD";
        for (std::size_t i = 0; i < 80; ++i) {
            const uint8_t expected = i < memo.size() ? static_cast<uint8_t>(memo[i]) : 0;
            ASSERT_EQ(dst->Image.Byte(1244 + static_cast<int>(i)), expected) << "memo byte " << i;
        }
    }
}

TEST(ParamFileRead, OnePageRoundTripTouchesOnlyThatPage)
{
    struct Case {
        int page;
        std::vector<std::pair<int, int>> ranges;  // the page's bytes in the file
    };
    const std::vector<Case> cases = {
        {1, {{979, 982}, {1182, 1196}, {1500, 1649}}},
        // Race: the display flag, gear shift light, clutch and pit speed
        // control, which a save-and-open round trip keeps.
        {8, {{1021, 1049}, {1128, 1132}}},
        {12, {{1087, 1089}, {1092, 1099}, {1324, 1359}}},
    };
    auto src = pftest::NewSet();
    pftest::FillCarried(*src, 11);
    const QByteArray file = WriteParamFile(*src, kStamp);

    for (const Case &c : cases) {
        auto dst = pftest::NewSet();
        Pattern(dst->Image, 0x21);
        const DeviceImage before = dst->Image;
        dst->ActivePageOnly = 1;
        ReadParamFile(*dst, c.page, false, View(file), pftest::Language());
        ASSERT_EQ(dst->FileVersion, 90);

        auto inPage = [&](int off) {
            for (auto [from, to] : c.ranges)
                if (off >= from && off <= to)
                    return true;
            return false;
        };
        for (int off = 0; off < DeviceImage::kSize; ++off) {
            if (inPage(off)) {
                ASSERT_EQ(dst->Image.Byte(off), src->Image.Byte(off)) << "page " << c.page << " byte " << off;
            } else if (!AlwaysWritten(off) && off != 1421 && off != 1323) {
                ASSERT_EQ(dst->Image.Byte(off), before.Byte(off)) << "page " << c.page << " byte " << off;
            }
        }
    }
}

// Opening one page of a saved file: the page's own sections come back from
// the file, and every other byte is what resetting that page alone leaves
// (its defaults where the file has nothing for it, the rest untouched).
TEST(ParamFileRead, EveryPageLoadsItsOwnSections)
{
    enum Injection { None, Map1, Map2, Comp };
    struct Case {
        const char *name;
        int page;
        Injection shown;  // the table the Injection page shows
        std::vector<std::pair<int, int>> loaded;  // image bytes, inclusive
    };
    const std::vector<Case> cases = {
        {"Bike", 0, None,
         {{954, 954}, {956, 966}, {969, 978}, {1100, 1103}, {1432, 1432}, {1244, 1322}}},
        {"Advance", 1, None, {{979, 982}, {1182, 1196}, {1500, 1649}}},
        {"InjMap1", 2, Map1, {{983, 983}, {1197, 1211}, {150, 449}, {1427, 1427}}},
        {"InjMap2", 2, Map2, {{1212, 1226}, {450, 749}, {1428, 1428}}},
        {"Compensation", 2, Comp, {{1650, 1799}, {1429, 1429}, {1431, 1431}}},
        {"InjPosition", 3, None, {{984, 984}, {1152, 1181}}},
        {"Corrections", 4, None, {{985, 992}, {995, 1012}, {76, 83}}},
        {"Sensors", 5, None,
         {{0, 7}, {22, 57}, {84, 95}, {768, 769}, {967, 968}, {993, 994}, {1104, 1110},
          {1380, 1389}, {1433, 1434}}},
        {"Servo", 6, None, {{1227, 1243}, {1800, 1949}, {1430, 1430}}},
        {"PowerOut", 7, None, {{1360, 1379}}},
        {"Race", 8, None, {{1021, 1049}, {1128, 1132}}},
        {"Gear", 9, None, {{8, 21}, {1050, 1056}, {1059, 1070}}},
        {"Idle", 10, None, {{108, 127}, {750, 767}, {1133, 1151}, {1423, 1423}}},
        {"N2O", 11, None, {{1013, 1020}, {1057, 1058}, {1424, 1426}}},
        {"Tuning", 12, None, {{1087, 1089}, {1092, 1099}, {1324, 1359}}},
        {"Monitor", 13, None, {{1111, 1114}, {1122, 1125}}},
        {"Test", 14, None, {{1090, 1091}, {1126, 1127}}},
    };
    auto src = pftest::NewSet();
    pftest::FillCarried(*src, 23);
    src->Image.SetByte(983, 0);  // normal injection: map 2 may be reset on its own
    src->MemoLines = {QStringLiteral("one"), QStringLiteral("two")};
    const char memo[] = "one\0two";  // the memo lines as the image holds them
    for (int i = 0; i < int(sizeof memo); ++i)
        src->Image.SetByte(1244 + i, static_cast<uint8_t>(memo[i]));
    const QByteArray file = WriteParamFile(*src, kStamp);

    for (const Case &c : cases) {
        auto prepare = [&](testfix::WiredSet &w) {
            Pattern(w.Set.Image, 0x37);
            w.Set.Image.SetByte(983, 0);
            w.Set.ActivePageOnly = 1;
            const CSheet *shown[] = {nullptr, &w.Tables.Inj1, &w.Tables.Inj2, &w.Tables.Comp};
            w.Host.InjectionCurrent = shown[c.shown];
        };
        auto expected = std::make_unique<testfix::WiredSet>();
        prepare(*expected);
        NewParams(expected->Set, c.page);
        // The terminators of the name and the memo end every read at 0.
        expected->Set.Image.SetByte(1421, 0);
        expected->Set.Image.SetByte(1323, 0);

        auto dst = std::make_unique<testfix::WiredSet>();
        prepare(*dst);
        ReadParamFile(dst->Set, c.page, false, View(file), pftest::Language());
        ASSERT_EQ(dst->Set.FileVersion, 90) << c.name;

        for (int off = 0; off < DeviceImage::kSize; ++off) {
            bool loaded = false;
            for (auto [from, to] : c.loaded)
                loaded = loaded || (off >= from && off <= to);
            const int want = loaded ? src->Image.Byte(off) : expected->Set.Image.Byte(off);
            ASSERT_EQ(dst->Set.Image.Byte(off), want)
                << c.name << " byte " << off << (loaded ? " (from the file)" : " (reset)");
        }
    }
}

TEST(ParamFileRead, KeySearchAndItsMessages)
{
    struct Case {
        const char *text;
        bool messages;
        int version;
        QStringList shown;
    };
    const QString older = pftest::kOlderText;
    const QString unmatched = pftest::kUnmatchedText;
    const std::vector<Case> cases = {
        {"MARVOLEN_KEY 91\nDWELL 2500\nMARVOLEN_KEY 90\nDWELL 2000\n", true, 90, {unmatched}},
        {"MARVOLEN_KEY 78\nDWELL 2000\n", true, 78, {older}},
        {"MARVOLEN_KEY 91 MARVOLEN_KEY 89 DWELL 2000", false, 89, {}},
        {"MARVOLEN_KEY abc MARVOLEN_KEY 0x5A DWELL 2000", true, 90, {unmatched}},
        {"MARVOLEN_KEY 62 MARVOLEN_KEY 92", true, 0, {unmatched, unmatched}},
        {"DWELL 2000\n", true, 0, {}},
        {"", true, 0, {}},
    };
    for (const Case &c : cases) {
        pftest::MessageRecorder rec;
        auto set = pftest::NewSet();
        NewParams(*set, -1);
        set->Image.SetByte(954, 7);
        Read(*set, c.text, -1, c.messages);
        EXPECT_EQ(set->FileVersion, c.version) << c.text;
        EXPECT_EQ(rec.texts, c.shown) << c.text;
        for (const QString &caption : rec.captions)
            EXPECT_EQ(caption, QStringLiteral("Tuning tool"));
        // Only what follows the accepted key is read.
        EXPECT_EQ(set->Image.Byte(954), c.version ? 20 : 7) << c.text;
    }
}

TEST(ParamFileRead, Version89)
{
    pftest::MessageRecorder rec;
    auto set = pftest::NewSet();
    const QByteArray file = Fixture("v89.vrt");
    ReadParamFile(*set, -1, true, View(file), pftest::Language());
    const DeviceImage &img = set->Image;
    EXPECT_EQ(set->FileVersion, 89);
    EXPECT_EQ(rec.texts, QStringList{pftest::kOlderText});
    EXPECT_EQ(img.Byte(950), 3);
    EXPECT_EQ(NameOf(img), "Old Timer");
    EXPECT_EQ(img.Byte(954), 19);

    // One lambda input of five points fills input 1 and is copied to input 2;
    // the sixth point of both keeps the defaults of the file's bike.
    const int afr[5] = {100, 120, 140, 150, 160};
    const int mv[5] = {0, 1190, 2500, 3125, 3750};
    EXPECT_EQ(img.Byte(1104), 1);
    EXPECT_EQ(img.Byte(1115), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(img.Byte(1105 + i), afr[i]);
        EXPECT_EQ(img.Byte(1116 + i), afr[i]);
        EXPECT_EQ(img.Word(42 + i), mv[i]);
        EXPECT_EQ(img.Word(48 + i), mv[i]);
    }
    EXPECT_EQ(img.Byte(1110), 180);
    EXPECT_EQ(img.Byte(1121), 180);
    EXPECT_EQ(img.Word(47), 0);
    EXPECT_EQ(img.Word(53), 0);

    // Tuning in the current layout.
    const std::vector<std::pair<int, int>> tuning = {
        {1088, 1}, {1087, 0}, {1093, 20}, {1094, 3}, {1092, 2}, {1095, 20}, {1096, 60},
        {1097, 1}, {1099, 10}, {1324, 100}, {1325, 200}, {1326, 0}, {1327, 8}, {1328, 140},
        {1329, 205}, {1089, 1}, {1098, 5}};
    for (auto [off, value] : tuning)
        EXPECT_EQ(img.Byte(off), value) << off;

    // N2O with the injection corrections, without the last three values.
    const std::vector<std::pair<int, int>> n2o = {
        {1013, 20}, {1014, 60}, {1016, 20}, {1015, 30}, {1057, 90}, {1058, 110},
        {1017, 5}, {1018, 10}, {1020, 20}, {1019, 30}, {1424, 50}, {1425, 85}, {1426, 20}};
    for (auto [off, value] : n2o)
        EXPECT_EQ(img.Byte(off), value) << off;

    EXPECT_EQ(img.Byte(1090), 1);
    EXPECT_EQ(img.Byte(1091), 1);
    EXPECT_EQ(img.Byte(1126), 50);
    EXPECT_EQ(img.Byte(1127), 50);
    EXPECT_EQ(img.Byte(1244), 'o');
    EXPECT_EQ(img.Byte(1251), 'o');
    EXPECT_EQ(img.Byte(1252), 0);
}

TEST(ParamFileRead, Version84)
{
    auto set = pftest::NewSet();
    Pattern(set->Image, 0x40);
    const DeviceImage before = set->Image;
    const QByteArray file = Fixture("v84.vrt");
    ReadParamFile(*set, -1, false, View(file), pftest::Language());
    const DeviceImage &img = set->Image;
    EXPECT_EQ(set->FileVersion, 84);

    // The short tuning section: one lambda target for the whole table, the
    // revolutions per step in tens.
    const std::vector<std::pair<int, int>> tuning = {
        {1087, 0}, {1093, 25}, {1094, 6}, {1092, 4}, {1095, 15}, {1096, 80}, {1097, 1},
        {1099, 9}, {1330, 10}, {1331, 20}, {1332, 40}, {1333, 80}, {1334, 160}};
    for (auto [off, value] : tuning)
        EXPECT_EQ(img.Byte(off), value) << off;
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(img.Byte(1335 + i), 140) << i;
    for (int off : {1088, 1089, 1098, 1324, 1325, 1326, 1327, 1328, 1329, 1090, 1091})
        EXPECT_EQ(img.Byte(off), before.Byte(off)) << off;
    EXPECT_EQ(img.Byte(1126), 60);
    EXPECT_EQ(img.Byte(1127), 70);

    // Six input values: the three pins of the current layout are not in it.
    const std::vector<std::pair<int, int>> inputs = {{973, 1}, {974, 1}, {976, 0},
                                                     {959, 1}, {960, 0}, {961, 1}};
    for (auto [off, value] : inputs)
        EXPECT_EQ(img.Byte(off), value) << off;
    for (int off : {975, 977, 978})
        EXPECT_EQ(img.Byte(off), before.Byte(off)) << off;
}

TEST(ParamFileRead, Version78)
{
    auto set = pftest::NewSet();
    Pattern(set->Image, 0x33);
    const DeviceImage before = set->Image;
    const QByteArray file = Fixture("v78.vrt");
    ReadParamFile(*set, -1, false, View(file), pftest::Language());
    const DeviceImage &img = set->Image;
    EXPECT_EQ(set->FileVersion, 78);

    EXPECT_EQ(img.Word(11), 4000);
    EXPECT_EQ(img.Word(19), 100);
    // Idle: the literal 0 of the second line is skipped.
    const std::vector<std::pair<int, int>> idle = {
        {1133, 2}, {1134, 15}, {1135, 5}, {1136, 0}, {1137, 90}, {1138, 12}, {1139, 1},
        {1140, 10}, {1141, 2}, {1142, 20}, {1143, 36}, {1151, 28}};
    for (auto [off, value] : idle)
        EXPECT_EQ(img.Byte(off), value) << off;
    EXPECT_EQ(img.Word(54), 400);
    EXPECT_EQ(img.Word(55), 1700);
    EXPECT_EQ(img.Word(63), 1000);

    EXPECT_EQ(img.Byte(1057), 90);
    EXPECT_EQ(img.Byte(1058), 110);
    EXPECT_EQ(img.Byte(1017), 5);
    for (int off : {1424, 1425, 1426})
        EXPECT_EQ(img.Byte(off), before.Byte(off)) << off;

    // Clutch values in fives.
    EXPECT_EQ(img.Byte(1049), 253);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(img.Byte(1035 + i), 20);
        EXPECT_EQ(img.Byte(1041 + i), 50);
    }
}

TEST(ParamFileRead, Version63WholeSet)
{
    auto set = pftest::NewSet();
    const QByteArray file = Fixture("v63.vrt");
    ReadParamFile(*set, -1, false, View(file), pftest::Language());
    const DeviceImage &img = set->Image;
    EXPECT_EQ(set->FileVersion, 63);
    EXPECT_EQ(img.Byte(950), 1);
    EXPECT_EQ(NameOf(img), "Classic");
    EXPECT_EQ(img.Byte(954), 22);

    // Sections that version 63 did not have in this form keep the defaults
    // of the file's bike.
    auto defaults = pftest::NewSet();
    defaults->Image.SetByte(950, 1);
    NewParams(*defaults, -1);
    for (int w : {11, 19, 54, 55})
        EXPECT_EQ(img.Word(w), defaults->Image.Word(w)) << "word " << w;
    for (int off : {1133, 1134, 1137, 1087, 1093, 1335, 1090, 1091, 1057, 1058, 1424})
        EXPECT_EQ(img.Byte(off), defaults->Image.Byte(off)) << off;

    // Clutch values in tenths; the old lambda bar fills both gauges.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(img.Byte(1035 + i), 10) << i;
    const int bar[4] = {95, 115, 135, 175};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(img.Byte(1111 + i), bar[i]);
        EXPECT_EQ(img.Byte(1122 + i), bar[i]);
    }
    EXPECT_EQ(img.Byte(1126), 60);
    EXPECT_EQ(img.Byte(1127), 70);
    EXPECT_EQ(img.Byte(1013), 20);
    EXPECT_EQ(img.Byte(1019), 30);
    EXPECT_EQ(img.Byte(979), 1);
    EXPECT_EQ(img.Byte(980), 102);
    EXPECT_EQ(img.Byte(981), 97);
    EXPECT_EQ(img.Byte(982), 236);
    EXPECT_EQ(img.Byte(1500), 251);
    EXPECT_EQ(img.Byte(1196), 110);
}

TEST(ParamFileRead, Version63OnePage)
{
    const QByteArray file = Fixture("v63.vrt");

    // Sensors: the temperature curve is skipped by the version rule, the
    // clutch is not stored, the old lambda section fills both inputs.
    {
        auto set = pftest::NewSet();
        Pattern(set->Image, 0x71);
        const DeviceImage before = set->Image;
        set->ActivePageOnly = 1;
        ReadParamFile(*set, 5, false, View(file), pftest::Language());
        const DeviceImage &img = set->Image;
        EXPECT_EQ(set->FileVersion, 63);
        EXPECT_EQ(img.Word(11), 4505);  // the Sensors default, not the file's 4000
        const int afr[5] = {105, 125, 135, 145, 155};
        const int mv[5] = {950, 850, 700, 200, 60};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(img.Byte(1105 + i), afr[i]);
            EXPECT_EQ(img.Byte(1116 + i), afr[i]);
            EXPECT_EQ(img.Word(42 + i), mv[i]);
            EXPECT_EQ(img.Word(48 + i), mv[i]);
        }
        for (int off = 1034; off <= 1049; ++off)
            EXPECT_EQ(img.Byte(off), before.Byte(off)) << off;
        // The bike code and the name belong to the whole set.
        EXPECT_EQ(img.Byte(950), before.Byte(950));
        for (int i = 1390; i < 1421; ++i)
            EXPECT_EQ(img.Byte(i), before.Byte(i)) << i;
    }

    // Advance: only its three sections are stored.
    {
        auto set = pftest::NewSet();
        Pattern(set->Image, 0x17);
        const DeviceImage before = set->Image;
        set->ActivePageOnly = 1;
        ReadParamFile(*set, 1, false, View(file), pftest::Language());
        const DeviceImage &img = set->Image;
        EXPECT_EQ(img.Byte(980), 102);
        EXPECT_EQ(img.Byte(1182), 10);
        EXPECT_EQ(img.Byte(1500), 251);
        for (int off = 0; off < DeviceImage::kSize; ++off) {
            const bool advance = (off >= 979 && off <= 982) || (off >= 1182 && off <= 1196) ||
                                 (off >= 1500 && off <= 1649);
            if (!advance && !AlwaysWritten(off) && off != 1421 && off != 1323) {
                ASSERT_EQ(img.Byte(off), before.Byte(off)) << off;
            }
        }
    }
}

TEST(ParamFileRead, StoredValues)
{
    struct Case {
        const char *section;
        int offset;
        int value;
    };
    const std::vector<Case> cases = {
        {"GEAR_CORR 0 1 2 3 4 5 6 7 8 9 10 11", 1059, 100},
        {"GEAR_CORR 0 1 2 3 4 5 6 7 8 9 10 11", 1070, 11},
        {"TPS 340 4730", 967, 34},
        {"TPS 340 4730", 968, 223},
        {"TPS 340 4500", 968, 200},
        {"ADVANCE 251", 1500, 251},
        {"CLUTCH 1 2000 50 -3", 1049, 253},
        {"PIT_SPEED_CONTROL 80 5 10 -20 2500", 1131, 236},
        {"PIT_SPEED_CONTROL 80 5 10 -20 2500", 1132, 25},
        {"RPM 2 -5", 972, 95},
        {"CHOKE 5 10 15 20 250 150 130 110", 989, 150},
        {"CHOKE 5 10 15 20 250 150 130 110", 992, 10},
        {"DWELL 0x76C", 954, 19},    // hexadecimal
        {"DWELL 03554", 954, 19},    // octal
        {"LIMITER 5499", 962, 54},   // divisions truncate
        {"FAN 300", 969, 44},        // cut to 8 bits
        {"JET_1A 70000", 150, 0x70}, // cut to 16 bits: 70000 = 0x11170
        {"POWER_OUT1 1 9000 9500 12000 100 75 90 1 0 1 0 0 0 0 7 2 0 0 0", 1374, 0x05},
        {"POWER_OUT1 1 9000 9500 12000 100 75 90 1 0 1 0 0 0 0 7 2 0 0 0", 1375, 0x08},
        {"POWER_OUT1 1 9000 9500 12000 100 75 90 1 0 1 0 0 0 0 7 2 0 0 0", 1376, 0x01},
        {"POWER_OUT1 1 9000 9500 12000 100 75 90 1 0 1 0 0 0 0 7 2 0 0 0", 1368, 10},
        {"POWER_OUT2 2 9000 9500 12000 100 75 90 1 1 1 1 0 0 0 0 0 0 0 0", 1377, 0x0F},
        {"POWER_OUT2 2 9000 9500 12000 100 75 90 1 1 1 1 0 0 0 0 0 0 0 0", 1365, 90},
    };
    for (const Case &c : cases) {
        auto set = pftest::NewSet();
        Read(*set, std::string("MARVOLEN_KEY 90\n") + c.section + "\n");
        EXPECT_EQ(set->Image.Byte(c.offset), c.value) << c.section;
    }
}

TEST(ParamFileRead, BikeName)
{
    struct Case {
        const char *text;
        std::string name;
        int dwell;
    };
    const std::string longName(40, 'L');
    const std::vector<Case> cases = {
        // The writer's layout with an empty name: the next keyword is not
        // taken as the name, and the dwell stays.
        {"BIKE               2 \r\n               \r\nDWELL           2500 \r\n", "", 25},
        {"BIKE 2\nDWELL 2500\n", "", 25},
        {"BIKE               2 \r\n               My Red  Bike  \r\nDWELL 2500\r\n", "My Red  Bike", 25},
        {"BIKE 2 Quick One\nDWELL 2500\n", "Quick One", 25},
        {"BIKE 2\n  LIMITER\nDWELL 2500\n", "LIMITER", 25},
        {"BIKE 2", "", 30},
    };
    for (const Case &c : cases) {
        auto set = pftest::NewSet();
        Read(*set, std::string("MARVOLEN_KEY 90\n") + c.text);
        EXPECT_EQ(NameOf(set->Image), c.name) << c.text;
        EXPECT_EQ(set->Image.Byte(954), c.dwell) << c.text;
        EXPECT_EQ(set->Image.Byte(950), 2) << c.text;
    }

    // A name longer than the area keeps 31 characters and its terminator.
    auto set = pftest::NewSet();
    Read(*set, "MARVOLEN_KEY 90\nBIKE 1\n               " + longName + "\nFAN 1 2\n");
    EXPECT_EQ(NameOf(set->Image), std::string(31, 'L'));
    EXPECT_EQ(set->Image.Byte(1421), 0);
    EXPECT_EQ(set->Image.Byte(969), 1);

    // The name is read as the writer writes it: control characters become
    // blanks, and a name that the cut leaves ending in blanks loses them,
    // so that saving and reading again gives the same name.
    const std::vector<std::pair<std::string, std::string>> kept = {
        {std::string(30, 'A') + "  B", std::string(30, 'A')},
        {"a\tb\x01" "c\x7F" "d", "a b c d"},
        {std::string("x") + '\0' + "y", "x y"},
    };
    for (const auto &[line, name] : kept) {
        auto again = pftest::NewSet();
        Read(*again, "MARVOLEN_KEY 90\nBIKE 1\n               " + line + "\nFAN 1 2\n");
        EXPECT_EQ(NameOf(again->Image), name) << line;
        for (int i = static_cast<int>(name.size()); i < 32; ++i)
            EXPECT_EQ(again->Image.Byte(1390 + i), 0) << line << " byte " << i;
        auto back = pftest::NewSet();
        ReadParamFile(*back, -1, false, View(WriteParamFile(*again, kStamp)), pftest::Language());
        EXPECT_EQ(NameOf(back->Image), name) << line;
    }

    // Reading one page: the code and the name line are passed over, so a
    // keyword in the name starts nothing.
    auto page = pftest::NewSet();
    page->ActivePageOnly = 1;
    page->Image.SetByte(950, 4);
    Read(*page, "MARVOLEN_KEY 90\nBIKE 2\n               FAN 1 2\nDWELL 2500\n", 0);
    EXPECT_EQ(page->Image.Byte(950), 4);
    EXPECT_EQ(page->Image.Byte(969), 102);  // the Bike default, not 1
    EXPECT_EQ(page->Image.Byte(954), 25);
}

TEST(ParamFileRead, TerminatorsAreAlwaysZero)
{
    const std::vector<std::pair<int, const char *>> cases = {
        {-1, "MARVOLEN_KEY 90\nFAN 1 2\n"},
        {-1, "no key at all"},
        {12, "MARVOLEN_KEY 90\nBIKE 1\n   x\nMEMO\n" },
        {0, "MARVOLEN_KEY 90\nMEMO\nabc"},
    };
    for (auto [page, text] : cases) {
        auto set = pftest::NewSet();
        set->Image.SetByte(1421, 0xFF);
        set->Image.SetByte(1323, 0xFF);
        set->ActivePageOnly = page >= 0 ? 1 : 0;
        Read(*set, text, page, false);
        EXPECT_EQ(set->Image.Byte(1421), 0) << text;
        EXPECT_EQ(set->Image.Byte(1323), 0) << text;
    }
}

TEST(ParamFileRead, UnreadableNumberLeavesTheField)
{
    auto set = pftest::NewSet();
    for (int off = 962; off <= 966; ++off)
        set->Image.SetByte(off, 9);
    Read(*set, "MARVOLEN_KEY 90\nLIMITER 5400 x 9000 9100 9200 20\nFAN 70 80\n"
               "APS 1 - 3 4\nSERVO 1 +\n");
    const DeviceImage &img = set->Image;
    EXPECT_EQ(img.Byte(962), 54);
    for (int off = 963; off <= 966; ++off)
        EXPECT_EQ(img.Byte(off), 9) << off;
    // The keyword after the short section is still found.
    EXPECT_EQ(img.Byte(969), 70);
    EXPECT_EQ(img.Byte(970), 80);
    EXPECT_EQ(img.Word(0), 1);
    EXPECT_EQ(img.Word(1), 0);  // "-" is no number: the rest of the section is skipped
    EXPECT_EQ(img.Word(2), 0);
    EXPECT_EQ(img.Byte(1242), 1);
    EXPECT_EQ(img.Byte(1243), 0);

    // A power-output mask whose numbers stop short keeps the bits not read;
    // a complete group replaces the whole byte.
    auto out = pftest::NewSet();
    out->Image.SetByte(1374, 0xF6);
    out->Image.SetByte(1375, 0xF6);
    Read(*out, "MARVOLEN_KEY 90\nPOWER_OUT1 1 9000 9500 12000 100 75 90 1 1 0 1 1 x\n");
    EXPECT_EQ(out->Image.Byte(1374), 0x0B);
    EXPECT_EQ(out->Image.Byte(1375), 0xF7);  // bit 0 read as 1, the rest kept
}

TEST(ParamFileRead, MemoEndsTheFile)
{
    // With the Bike page loaded the memo is stored; without it the memo is
    // not read at all, and its words never start sections.
    const std::string file =
        "MARVOLEN_KEY 90\nFAN 70 80\nVERSIONS\nHEX  FAN 1 2   LIMITER\nEXE  Jan  1 2010   10:00:00\n\n"
        "MEMO         \nFAN 3 4\nLIMITER 1000";
    {
        auto set = pftest::NewSet();
        Read(*set, file);
        EXPECT_EQ(set->Image.Byte(969), 70);
        EXPECT_EQ(set->Image.Byte(970), 80);
        const std::string memo = std::string("FAN 3 4") + '\0' + "LIMITER 1000";
        for (std::size_t i = 0; i < memo.size(); ++i)
            EXPECT_EQ(set->Image.Byte(1244 + static_cast<int>(i)), static_cast<uint8_t>(memo[i]));
    }
    // The unit's type text on the HEX line may hold the word MEMO: only the
    // MEMO keyword at the start of a line starts the memo.
    {
        auto set = pftest::NewSet();
        Read(*set, "MARVOLEN_KEY 90\nVERSIONS\nHEX  1. 1.2020  10:00   ABC MEMO 07\n"
                   "EXE  Jan  1 2010   10:00:00\n\nMEMO         \nreal memo");
        const std::string memo = "real memo";
        for (int i = 0; i < 80; ++i) {
            const uint8_t expected = i < static_cast<int>(memo.size()) ? static_cast<uint8_t>(memo[static_cast<std::size_t>(i)]) : 0;
            ASSERT_EQ(set->Image.Byte(1244 + i), expected) << "memo byte " << i;
        }
    }
    {
        auto set = pftest::NewSet();
        set->ActivePageOnly = 1;
        set->Image.SetByte(969, 5);
        set->Image.SetByte(962, 6);
        set->Image.SetByte(1244, 'z');
        Read(*set, file, 12);
        EXPECT_EQ(set->Image.Byte(969), 5);
        EXPECT_EQ(set->Image.Byte(962), 6);
        EXPECT_EQ(set->Image.Byte(1244), 'z');
    }
}

TEST(ParamFileRead, MemoText)
{
    struct Case {
        std::string text;
        std::string memo;  // bytes 1244 on
    };
    const std::vector<Case> cases = {
        {"MEMO\r\na\r\nb", std::string("a") + '\0' + "b"},
        {"MEMO         \n\nsecond line", std::string(1, '\0') + "second line"},
        {"MEMO         \n  indented", "  indented"},
        {"MEMO", ""},
    };
    for (const Case &c : cases) {
        auto set = pftest::NewSet();
        set->Image.SetByte(1250, 0x77);
        Read(*set, "MARVOLEN_KEY 90\n" + c.text);
        for (int i = 0; i < 80; ++i) {
            const uint8_t expected =
                i < static_cast<int>(c.memo.size()) ? static_cast<uint8_t>(c.memo[static_cast<std::size_t>(i)]) : 0;
            ASSERT_EQ(set->Image.Byte(1244 + i), expected) << c.text << " byte " << i;
        }
    }

    // A memo longer than the area fills 79 bytes and keeps the terminator;
    // nothing beyond the area changes.
    auto set = pftest::NewSet();
    set->Image.SetByte(1324, 0x42);
    Read(*set, "MARVOLEN_KEY 90\nMEMO\n" + std::string(200, 'm'));
    for (int i = 1244; i < 1323; ++i)
        ASSERT_EQ(set->Image.Byte(i), 'm') << i;
    EXPECT_EQ(set->Image.Byte(1323), 0);
    EXPECT_EQ(set->Image.Byte(1324), 0x42);
}

// A file that ends before what its format version holds says where it ends
// and what it lacks, for the pages read: a file of version 90 holds every
// section from BIKE to MEMO; of an older version only a section that stops
// in the middle of its values is known to be cut. What the file holds up to
// its end is read as ever; what it lacks keeps its value, or after BIKE the
// bike's defaults.
TEST(ParamFileRead, ACutFileSaysWhereItEndsAndWhatItLacks)
{
    auto src = pftest::NewSet();
    pftest::FillCarried(*src, 7);
    src->MemoLines = {QStringLiteral("notes")};
    const QByteArray whole = WriteParamFile(*src, kStamp);
    QByteArray older = whole;
    older.replace("MARVOLEN_KEY      90", "MARVOLEN_KEY      89");
    ASSERT_NE(older, whole);
    const auto at = [&](const char *text, int after = 0) {
        const qsizetype i = whole.indexOf(text);
        EXPECT_GE(i, 0) << text;
        return int(i) + after;
    };
    const std::vector<int> afterBike = {0, 5, 1, 2, 6, 3, 10, 4, 11, 9, 8, 12, 7, 14, 13};
    const std::vector<int> afterAdvance = {2, 6, 3, 10, 4, 5, 11, 9, 8, 12, 7, 14, 13};
    struct Case {
        const char *name;
        const QByteArray *file;
        int length;
        int page;
        bool cut;
        int endsIn;
        std::vector<int> missing;
        bool memoMissing;
        bool bikeRead;
    };
    const Case cases[] = {
        {"the key line and half the BIKE line", &whole, 40, -1, true, 0, afterBike, true, true},
        {"in a number of the advance map", &whole, at("\r\nADVANCE ", 40), -1, true, 1, afterAdvance, true, true},
        {"between sections", &whole, at("\r\nJET1_MISC"), -1, true, -1, afterAdvance, true, true},
        {"in the versions lines", &whole, at("\r\nEXE"), -1, true, -1, {}, true, true},
        {"whole", &whole, int(whole.size()), -1, false, -1, {}, false, true},
        {"only the key line", &whole, at("\r\nBIKE"), -1, true, -1, afterBike, true, false},
        {"the Advance page of a file cut after it", &whole, at("\r\nJET1_MISC"), 1, false, -1, {}, false, true},
        {"the Advance page of a file cut in its map", &whole, at("\r\nADVANCE ", 40), 1, true, 1, {}, false, true},
        {"version 89, in a number of the advance map", &older, at("\r\nADVANCE ", 40), -1, true, 1, {}, false, true},
        {"version 89, between sections", &older, at("\r\nJET1_MISC"), -1, false, -1, {}, false, true},
    };
    pftest::MessageRecorder messages;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = pftest::NewSet();
        Pattern(dst->Image, 0x44);
        dst->ActivePageOnly = c.page == -1 ? 0 : 1;
        ParamFileCut cut;
        const QByteArray file = c.file->left(c.length);
        ReadParamFile(*dst, c.page, false, View(file), pftest::Language(), &cut);
        ASSERT_NE(dst->FileVersion, 0);
        EXPECT_EQ(cut.IsCut(), c.cut);
        EXPECT_EQ(cut.EndsInPage, c.endsIn);
        EXPECT_EQ(cut.MissingPages, c.missing);
        EXPECT_EQ(cut.MemoMissing, c.memoMissing);
        EXPECT_EQ(cut.BikeRead, c.bikeRead);
    }

    // What the file holds up to a cut in the advance map is read; what it
    // lacks holds the bike's defaults.
    auto dst = pftest::NewSet();
    Pattern(dst->Image, 0x44);
    const QByteArray file = whole.left(at("\r\nADVANCE ", 40));
    ParamFileCut cut;
    ReadParamFile(*dst, -1, false, View(file), pftest::Language(), &cut);
    auto defaults = pftest::NewSet();
    defaults->Image.SetByte(950, src->Image.Byte(950));
    NewParams(*defaults, -1);
    EXPECT_EQ(dst->Image.Byte(954), src->Image.Byte(954)) << "the dwell, before the cut";
    EXPECT_EQ(dst->Image.Byte(1500), src->Image.Byte(1500)) << "the first cell of the advance map";
    for (int off : {1649, 985, 1090}) {
        ASSERT_NE(src->Image.Byte(off), defaults->Image.Byte(off)) << "the file's value tells from the default " << off;
        EXPECT_EQ(dst->Image.Byte(off), defaults->Image.Byte(off)) << "after the cut: byte " << off;
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << "the reader itself says nothing of the cut";
}
