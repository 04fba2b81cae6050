/*
 * Tests ValidateParams and the clamp helpers it uses on runs of bytes and words. Small helpers
 * read and write runs in a DeviceImage, and ValidSet gives an image that already passes every
 * rule. The parameterised suites list inputs and expected outputs for the ordered clamps and for
 * single validation rules. The other tests check that validation is idempotent, that it orders the
 * throttle and power-output fields, that it follows the lambda sensor kind, and that it keeps
 * language and port choices in range; the last test checks the layout size reports.
 */
#include "params/defaults.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Values are widened to int so they compare directly with the vectors that the cases list.
std::vector<int> Bytes(const DeviceImage &img, int offset, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(img.Byte(offset + i));
    return v;
}

// The start is a word index, not a byte offset.
std::vector<int> Words(const DeviceImage &img, int index, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(img.Word(index + i));
    return v;
}

// Each value is cut to 8 bits, so 236 can stand for −20 where a byte is read as signed.
void PutBytes(DeviceImage &img, int offset, const std::vector<int> &v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        img.SetByte(offset + int(i), uint8_t(v[i]));
}

void PutWords(DeviceImage &img, int index, const std::vector<int> &v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        img.SetWord(index + int(i), uint16_t(v[i]));
}

// Ramp(5000, 9, -1) gives 5000, 4999, …, 4992.
std::vector<int> Ramp(int first, int n, int step = 1)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i * step);
    return v;
}

// A set whose image already satisfies every rule (the defaults of bike 0).
std::unique_ptr<ParamSet> ValidSet()
{
    auto set = std::make_unique<ParamSet>();
    NewParams(*set, -1);
    return set;
}

// ---- primitives ----

struct OrderedCase {
    // The name becomes the test's suffix through the name generator below.
    const char *name;
    bool words;
    // This flag only matters for words, because the byte path has only an ascending clamp.
    bool descending;
    int min, max;
    std::vector<int> in;
    std::vector<int> out;
};

class OrderedClamp : public ::testing::TestWithParam<OrderedCase> {};

TEST_P(OrderedClamp, MovesOnlyWhatBreaksTheRule)
{
    const OrderedCase &c = GetParam();
    DeviceImage img;
    const int n = int(c.in.size());
    // A neighbour on each side must stay untouched.
    if (c.words) {
        // These sentinels just outside the run catch any write past either end.
        img.SetWord(99, 0xBEEF);
        img.SetWord(100 + n, 0xCAFE);
        PutWords(img, 100, c.in);
        if (c.descending)
            ClampDescendingWords(img, 100, c.min, c.max, n);
        else
            ClampAscendingWords(img, 100, c.min, c.max, n);
        EXPECT_EQ(Words(img, 100, n), c.out);
        EXPECT_EQ(img.Word(99), 0xBEEF);
        EXPECT_EQ(img.Word(100 + n), 0xCAFE);
    } else {
        img.SetByte(999, 0xAB);
        img.SetByte(1000 + n, 0xCD);
        PutBytes(img, 1000, c.in);
        ClampAscendingBytes(img, 1000, c.min, c.max, n);
        EXPECT_EQ(Bytes(img, 1000, n), c.out);
        EXPECT_EQ(img.Byte(999), 0xAB);
        EXPECT_EQ(img.Byte(1000 + n), 0xCD);
    }
}

// Traces: ZeroAxis lifts each byte to one above its predecessor, starting at the minimum 1. In
// FullAxis the 255s fall to the maximum 250 at the end and step back by one before it, giving
// 236..250. OneOffender moves only the repeated 20. TempAllZero counts down to the minimum, giving
// 8..0. WidebandAsNarrow forces a descending run of 5..0. WordsAboveMax ends at the maximum,
// giving 4998, 4999 and 5000.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedClamp,
    ::testing::Values(
        OrderedCase{"ZeroAxis", false, false, 1, 250, std::vector<int>(15, 0), Ramp(1, 15)},
        OrderedCase{"FullAxis", false, false, 1, 250, std::vector<int>(15, 255), Ramp(236, 15)},
        OrderedCase{"OneOffender", false, false, 1, 250,
                    {10, 20, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140},
                    {10, 20, 21, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140}},
        OrderedCase{"FallingRunRises", false, false, 0, 250, {50, 40, 30, 20}, {50, 51, 52, 53}},
        OrderedCase{"AlreadyOrdered", false, false, 0, 250, {0, 62, 125, 187, 250},
                    {0, 62, 125, 187, 250}},
        OrderedCase{"TempAllHigh", true, true, 0, 5000, std::vector<int>(9, 5000),
                    Ramp(5000, 9, -1)},
        OrderedCase{"TempAllZero", true, true, 0, 5000, std::vector<int>(9, 0), Ramp(8, 9, -1)},
        OrderedCase{"WidebandKept", true, false, 0, 5000, {0, 1190, 2500, 3125, 3750, 5000},
                    {0, 1190, 2500, 3125, 3750, 5000}},
        OrderedCase{"WidebandAsNarrow", true, true, 0, 5000, {0, 1190, 2500, 3125, 3750, 5000},
                    {5, 4, 3, 2, 1, 0}},
        OrderedCase{"WordsAboveMax", true, false, 0, 5000, {65535, 65535, 65535},
                    {4998, 4999, 5000}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClampPrimitives, PlainClampsReadSignednessAsTold)
{
    DeviceImage img;
    // As signed bytes, 200 (−56) rises to −20 (236) and 61 falls to 60. The in-range values −5, 0
    // and 60 are kept.
    PutBytes(img, 1500, {200, 251, 61, 0, 60, 236});  // -56, -5, 61, 0, 60, -20
    ClampSignedBytes(img, 1500, -20, 60, 6);
    EXPECT_EQ(Bytes(img, 1500, 6), (std::vector<int>{236, 251, 60, 0, 60, 236}));

    PutBytes(img, 1650, {0, 99, 251, 255});
    // Read as unsigned, 0 rises to 1, and 251 and 255 fall to 250.
    ClampBytes(img, 1650, 1, 250, 4);
    EXPECT_EQ(Bytes(img, 1650, 4), (std::vector<int>{1, 99, 250, 250}));

    PutWords(img, 75, {0, 65535, 7});
    ClampWords(img, 75, 5, 60000, 3);
    EXPECT_EQ(Words(img, 75, 3), (std::vector<int>{5, 60000, 7}));
}

TEST(ClampPrimitives, RunsStopAtTheEndOfTheirStorage)
{
    // The image is all zero, so every clamped value shows as a difference.
    DeviceImage img;
    img.Bytes.fill(0);
    // The byte storage ends at 1949, so only 5 bytes are clamped and the call does not overrun.
    ClampAscendingBytes(img, 1945, 1, 250, 15);  // only 5 bytes are left
    EXPECT_EQ(Bytes(img, 1945, 5), Ramp(1, 5));
    // Only words 380..384 exist, so they become 4..0 while they keep descending.
    ClampDescendingWords(img, 380, 0, 5000, 9);  // words end at 384
    EXPECT_EQ(Words(img, 380, 5), Ramp(4, 5, -1));
    EXPECT_EQ(img.Byte(770), 0);  // the first byte field after the words
    ClampBytes(img, -3, 1, 2, 5);
    ClampWords(img, 500, 1, 2, 5);
    // A run starting at −3 would cover bytes 0 and 1; byte 0 staying 0 shows that an out-of-range
    // run is skipped rather than clamped in part.
    EXPECT_EQ(img.Byte(0), 0);  // untouched by the calls out of range
}

// ---- ValidateParams ----

TEST(ValidateParams, LeavesTheDefaultsOfEveryBikeAlone)
{
    for (int code = 0; code <= 10; ++code) {
        ParamSet set;
        set.Image.SetByte(AdrbBikeCode, uint8_t(code));
        NewParams(set, -1);
        const DeviceImage before = set.Image;
        ValidateParams(set);
        EXPECT_EQ(set.Image, before) << "bike code " << code;
    }
}

TEST(ValidateParams, SecondRunChangesNothing)
{
    // A fixed seed keeps the 300 random images reproducible. ASSERT stops at the first round whose
    // second pass changes the image, which would mean that one rule undoes another.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        ParamSet set;
        for (auto &b : set.Image.Bytes)
            b = uint8_t(byte(rng));
        ValidateParams(set);
        const DeviceImage once = set.Image;
        ValidateParams(set);
        ASSERT_EQ(set.Image, once) << "round " << round;
    }
}

struct FieldCase {
    const char *name;
    // Only the listed bytes are checked; the rest of the valid set is not compared.
    std::vector<std::pair<int, int>> set;     // byte offset, value
    std::vector<std::pair<int, int>> expect;  // byte offset, value after
};

class ValidateFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ValidateFields, ClampsAsTheRuleSays)
{
    auto set = ValidSet();
    for (auto [offset, value] : GetParam().set)
        set->Image.SetByte(offset, uint8_t(value));
    ValidateParams(*set);
    for (auto [offset, value] : GetParam().expect)
        EXPECT_EQ(set->Image.Byte(offset), value) << "byte " << offset;
}

// Worked rules: byte 1431 bounds the map at 1650..1799 around 100, so 0 pins cells to 100, 20
// allows 80..120 and 156 allows 0..250. In idle mode 1 the band at 1423 rises to the hysteresis at
// 1138 plus one (20 gives 21) but never above 50. In mode 2 the band only needs to be at least 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateFields,
    ::testing::Values(
        FieldCase{"BaseAdvanceTooLow", {{982, 200}}, {{982, 236}}},
        FieldCase{"BaseAdvanceTooHigh", {{982, 61}}, {{982, 60}}},
        FieldCase{"StartInjCapped", {{1007, 51}}, {{1007, 50}}},
        FieldCase{"CompensationLimitZero", {{1431, 0}, {1650, 0}, {1799, 250}},
                  {{1650, 100}, {1799, 100}}},
        FieldCase{"CompensationLimit20", {{1431, 20}, {1650, 50}, {1700, 130}, {1701, 110}},
                  {{1650, 80}, {1700, 120}, {1701, 110}}},
        FieldCase{"CompensationLimitWide", {{1431, 156}, {1650, 0}, {1651, 250}},
                  {{1650, 0}, {1651, 250}}},
        FieldCase{"N2OFinalFollowsInitial", {{1013, 150}, {1014, 30}}, {{1013, 100}, {1014, 100}}},
        FieldCase{"N2OTimes", {{1015, 0}, {1016, 201}, {1019, 0}, {1020, 255}},
                  {{1015, 1}, {1016, 200}, {1019, 1}, {1020, 200}}},
        FieldCase{"N2ORetard", {{1017, 30}, {1018, 10}}, {{1017, 25}, {1018, 25}}},
        FieldCase{"N2OInjCorr", {{1057, 40}, {1058, 20}}, {{1057, 40}, {1058, 40}}},
        FieldCase{"ShiftLightPairs", {{1022, 90}, {1028, 80}, {1023, 90}, {1029, 95}},
                  {{1028, 90}, {1029, 95}}},
        FieldCase{"IdleBandAboveHysteresis", {{1133, 1}, {1138, 60}, {1423, 15}}, {{1423, 50}}},
        FieldCase{"IdleBandRaised", {{1133, 1}, {1138, 20}, {1423, 15}}, {{1423, 21}}},
        FieldCase{"IdleBandHysteresisAtTop", {{1133, 1}, {1138, 255}, {1423, 15}}, {{1423, 50}}},
        FieldCase{"IdleBandOtherMode", {{1133, 2}, {1138, 20}, {1423, 0}}, {{1423, 1}}},
        FieldCase{"LambdaTachoRpm", {{1102, 0}, {1103, 251}}, {{1102, 1}, {1103, 250}}},
        FieldCase{"FuelPercent", {{1380, 120}}, {{1380, 100}}},
        FieldCase{"ThrottleEnds", {{967, 250}, {968, 0}}, {{967, 249}, {968, 1}}},
        FieldCase{"ThrottleTop", {{968, 251}}, {{968, 250}}},
        // The lambda channel follows the injection mode stored in the image.
        FieldCase{"ChannelModeNormal", {{983, 0}, {1097, 5}}, {{1097, 2}}},
        FieldCase{"ChannelModeCoupled", {{983, 1}, {1097, 2}}, {{1097, 1}}},
        FieldCase{"ChannelModeSame", {{983, 2}, {1097, 2}}, {{1097, 1}}},
        // Column counts that the conversion indexes with: 1..15 (0 means 15).
        FieldCase{"ColumnCounts", {{1427, 0}, {1428, 200}, {1430, 16}},
                  {{1427, 15}, {1428, 15}, {1430, 15}}},
        FieldCase{"ColumnCountsKept", {{1427, 1}, {1428, 12}, {1430, 15}},
                  {{1427, 1}, {1428, 12}, {1430, 15}}},
        // Terminators of the name and the memo.
        FieldCase{"Terminators", {{1421, 'x'}, {1323, 'y'}, {1420, 'n'}, {1322, 'm'}},
                  {{1421, 0}, {1323, 0}, {1420, 'n'}, {1322, 'm'}}},
        // Carried whole: no rule touches them.
        FieldCase{"CarriedBytes", {{128, 7}, {951, 9}, {1422, 3}, {1499, 255}},
                  {{128, 7}, {951, 9}, {1422, 3}, {1499, 255}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ValidateParams, ThrottleMiddlePointStaysBetweenTheEnds)
{
    struct Case {
        int mid, expect;
    };
    // The ends become 249 and 1. Middle points 2491..2509 lie strictly between the resulting ends
    // and are kept; anything else, the ends included, falls back to 2500.
    for (Case c : {Case{2491, 2491}, Case{2509, 2509}, Case{2490, 2500}, Case{0, 2500},
                   Case{2510, 2500}, Case{65535, 2500}}) {
        auto set = ValidSet();
        set->Image.SetByte(967, 250);
        set->Image.SetByte(968, 0);
        set->Image.SetWord(384, uint16_t(c.mid));
        ValidateParams(*set);
        EXPECT_EQ(set->Image.Word(384), c.expect) << "mid " << c.mid;
    }
}

TEST(ValidateParams, LambdaCharacteristicFollowsTheSensorKind)
{
    const std::vector<int> wide = {0, 1190, 2500, 3125, 3750, 5000};
    for (int kind : {0, 1}) {
        auto set = ValidSet();
        // Bytes 1104 and 1115 both get the kind. Kind 1 keeps the wideband words at 42..47 and
        // 48..53, while kind 0 forces each run into a descending 5..0.
        set->Image.SetByte(1104, uint8_t(kind));
        set->Image.SetByte(1115, uint8_t(kind));
        PutWords(set->Image, 42, wide);
        PutWords(set->Image, 48, wide);
        ValidateParams(*set);
        const std::vector<int> expect = kind == 1 ? wide : std::vector<int>{5, 4, 3, 2, 1, 0};
        EXPECT_EQ(Words(set->Image, 42, 6), expect) << "kind " << kind;
        EXPECT_EQ(Words(set->Image, 48, 6), expect) << "kind " << kind;
    }
}

TEST(ValidateParams, PowerOutputsEndOrderedInOneRunWithoutWrapping)
{
    struct Case {
        std::vector<int> rpm, pair;
        std::vector<int> rpmOut, pairOut;
    };
    // Each output has three rpm bytes and a following pair, each run kept rising without wrapping
    // past 255. So {254, 1, 0} becomes 253, 254, 255 and {9, 3} becomes 9, 10. Both outputs use
    // the same cases, and the second validation must change nothing.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0}, {1, 2, 3}, {0, 1}},
        {{255, 255, 255}, {255, 255}, {253, 254, 255}, {254, 255}},
        {{90, 95, 120}, {75, 90}, {90, 95, 120}, {75, 90}},
        {{100, 50, 50}, {80, 80}, {100, 101, 102}, {80, 81}},
        {{254, 1, 0}, {9, 3}, {253, 254, 255}, {9, 10}},
    };
    for (const Case &c : cases) {
        for (int k = 0; k < 2; ++k) {
            auto set = ValidSet();
            PutBytes(set->Image, 1362 + 3 * k, c.rpm);
            PutBytes(set->Image, 1370 + 2 * k, c.pair);
            ValidateParams(*set);
            EXPECT_EQ(Bytes(set->Image, 1362 + 3 * k, 3), c.rpmOut) << "output " << k;
            EXPECT_EQ(Bytes(set->Image, 1370 + 2 * k, 2), c.pairOut) << "output " << k;
            const DeviceImage once = set->Image;
            ValidateParams(*set);
            EXPECT_EQ(set->Image, once);
        }
    }
}

TEST(ValidateParams, KeepsLanguageAndPortChoicesInRange)
{
    struct Case {
        int language, port, autoPort;
        int languageOut, portOut, autoPortOut;
    };
    // Languages 0..3 are kept and any other becomes 0. Ports −2 (offline), −1 (automatic) and up
    // to 20 are kept. Any other port becomes −2, with the automatic choice reset to 0.
    const Case cases[] = {
        {7, -2, 0, 0, -2, 0},    // offline stays offline
        {3, -1, 19, 3, -1, 19},  // automatic stays automatic
        {0, 20, 20, 0, 20, 20},  // COM20 is kept for a choice and for the search
        {4, 21, 21, 0, -2, 0},   // a choice beyond the list chooses no port
        {4, 25, 255, 0, -2, 0},
        {255, -3, -1, 0, -2, 0},
        {1, 1, 1, 1, 1, 1},
    };
    // LanguageIndex is global and ValidateParams writes it, so it is restored after the loop for
    // the tests that follow.
    const uint8_t saved = LanguageIndex;
    for (const Case &c : cases) {
        auto set = ValidSet();
        LanguageIndex = uint8_t(c.language);
        set->ComPort = c.port;
        set->ComPortAuto = c.autoPort;
        ValidateParams(*set);
        EXPECT_EQ(LanguageIndex, c.languageOut);
        EXPECT_EQ(set->ComPort, c.portOut) << "port " << c.port;
        EXPECT_EQ(set->ComPortAuto, c.autoPortOut) << "auto " << c.autoPort;
    }
    LanguageIndex = saved;
}

TEST(CheckEnumSizes, ReportsNothingForTheseLayouts)
{
    // The expected values are pinned as the helpers report them for these layouts, including the
    // negative monitor-word result. The overall check must still report 0.
    EXPECT_EQ(AdrwOverrun(), 0);
    EXPECT_EQ(AdrbOverrun(), 0);
    EXPECT_EQ(MonwOverrun(), -16);
    EXPECT_EQ(MonbOverrun(), 0);
    EXPECT_EQ(CheckEnumSizes(), 0);
}

} // namespace
