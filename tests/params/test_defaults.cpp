/*
 * Checks what NewParams and its helpers write into a parameter image: a reset of one page changes
 * only the bytes that page owns, and gives them the same values a reset of the whole set would,
 * while a whole-set reset (page -1) gives one result whatever the image held before. Most tests
 * start from a seeded random image and compare it byte by byte after the reset, so a stray write
 * or a missed byte shows up. The byte sets built by AddRange and AddWords list which image bytes
 * each page owns. Other tests pin the values that follow from the bike code, the ignition limiter,
 * the lambda input and the injection tables held by testfix::WiredSet.
 */
#include "params/defaults.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "test_record_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// An image of random bytes, so that a reset that misses its bytes or writes
// beyond them shows.
DeviceImage RandomImage(unsigned seed)
{
    // A fixed seed gives the same image on every run, so a failing byte can be reproduced; each
    // test passes its own seed.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    DeviceImage img;
    for (auto &b : img.Bytes)
        b = uint8_t(byte(rng));
    return img;
}

using ByteSet = std::set<int>;

// Both ends are included, so AddRange(s, 1087, 1089) adds the three bytes 1087, 1088 and 1089.
void AddRange(ByteSet &s, int first, int last)
{
    for (int i = first; i <= last; ++i)
        s.insert(i);
}
// Word w takes bytes 2w and 2w+1, so words 29..37 become bytes 58..75.
void AddWords(ByteSet &s, int firstWord, int lastWord) { AddRange(s, 2 * firstWord, 2 * lastWord + 1); }

// The bytes every NewParams call writes, whatever the page.
ByteSet AlwaysWritten()
{
    // These bytes are left out of every ownership check, because a page reset and a whole-set
    // reset both write them; the bike-code test shows 952 as the variant and 953 as 'A'.
    ByteSet s{952, 953};
    AddRange(s, 1071, 1086);
    AddWords(s, 29, 37);
    return s;
}

// The bytes each page's defaults own.
ByteSet PageBytes(int page)
{
    ByteSet s;
    // Page 2 has no case and falls into default with an empty set; it is also left out of the
    // instantiated pages, and its reset, which depends on the injection tables, is tested
    // separately below.
    switch (page) {
    case 0:
        AddRange(s, 1390, 1421);
        AddRange(s, 1244, 1323);
        AddRange(s, 954, 966);
        AddRange(s, 969, 978);
        AddRange(s, 1100, 1103);
        s.insert(1432);
        break;
    case 1:
        AddRange(s, 1182, 1196);
        AddRange(s, 1500, 1649);
        AddRange(s, 979, 982);
        break;
    case 3:
        AddRange(s, 1152, 1181);
        s.insert(984);
        break;
    case 4:
        AddRange(s, 985, 992);
        AddRange(s, 995, 1012);
        AddWords(s, 38, 41);
        break;
    case 5:
        AddWords(s, 0, 3);
        AddWords(s, 11, 28);
        AddWords(s, 42, 53);
        // A single word, so bytes 768 and 769.
        AddWords(s, 384, 384);
        AddRange(s, 967, 968);
        AddRange(s, 993, 994);
        AddRange(s, 1104, 1110);
        AddRange(s, 1115, 1121);
        AddRange(s, 1380, 1389);
        AddRange(s, 1433, 1434);
        break;
    case 6:
        AddRange(s, 1227, 1243);
        AddRange(s, 1800, 1949);
        // Words 375..383 are bytes 750..767, the curve that the servo reset copies from the first
        // idle curve, as checked in the page test.
        AddWords(s, 375, 383);
        s.insert(1430);
        break;
    case 7: AddRange(s, 1360, 1379); break;
    case 8:
        AddRange(s, 1021, 1049);
        AddRange(s, 1128, 1132);
        break;
    case 9:
        AddWords(s, 5, 10);
        AddRange(s, 1050, 1051);
        AddRange(s, 1053, 1056);
        AddRange(s, 1059, 1070);
        break;
    case 10:
        AddWords(s, 4, 4);
        AddWords(s, 54, 63);
        AddRange(s, 1133, 1151);
        s.insert(1052);
        s.insert(1423);
        break;
    case 11:
        AddRange(s, 1013, 1020);
        AddRange(s, 1057, 1058);
        AddRange(s, 1424, 1426);
        break;
    case 12:
        // Bytes 1087..1089 are the Tuning page's mode, switch-on and source bytes that its radio
        // groups commit.
        AddRange(s, 1087, 1089);
        AddRange(s, 1092, 1099);
        AddRange(s, 1324, 1359);
        break;
    case 13:
        AddRange(s, 1111, 1114);
        AddRange(s, 1122, 1125);
        break;
    case 14:
        AddRange(s, 1090, 1091);
        AddRange(s, 1126, 1127);
        break;
    default: break;
    }
    return s;
}

class PageDefaults : public ::testing::TestWithParam<int> {};

// The page reset and the whole-set reset start from the same random image; the page reset must
// leave every byte it does not own untouched and give each owned byte the value the whole set
// gives it.
TEST_P(PageDefaults, ResetOnlyTheirOwnBytesToTheWholeSetValues)
{
    const int page = GetParam();
    auto set = std::make_unique<ParamSet>();
    set->Image = RandomImage(1000 + unsigned(page));
    // Both resets see the same bike code, so the model-dependent defaults agree.
    set->Image.SetByte(AdrbBikeCode, 4);
    // Defaults derived from the current limiter (the race page's thresholds) then agree with what
    // the whole set, which writes this value itself, derives.
    set->Image.SetByte(AdrbLimiterIgnition, 108);  // as the whole set leaves it
    // ActivePageOnly 1 makes NewParams reset just the given page; the whole-set run below leaves
    // it at its initial value.
    set->ActivePageOnly = 1;
    const DeviceImage before = set->Image;
    NewParams(*set, page);

    auto whole = std::make_unique<ParamSet>();
    whole->Image = before;
    NewParams(*whole, -1);

    const ByteSet owned = PageBytes(page);
    const ByteSet always = AlwaysWritten();
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        if (always.count(i))
            continue;
        if (!owned.count(i)) {
            // ASSERT stops at the first stray byte, so one broken page reports one line rather
            // than hundreds.
            ASSERT_EQ(set->Image.Byte(i), before.Byte(i)) << "page " << page << " byte " << i;
            continue;
        }
        // The servo defaults copy the first idle curve as it stands.
        if (page == 6 && i >= 750 && i <= 767) {
            // The copy is a byte-for-byte shift of 640: byte 750 must hold the old byte 110, byte
            // 767 the old byte 127, so words 375..383 mirror words 55..63 as they were before the
            // reset.
            EXPECT_EQ(set->Image.Byte(i), before.Byte(i - 750 + 110)) << "byte " << i;
            continue;
        }
        EXPECT_EQ(set->Image.Byte(i), whole->Image.Byte(i)) << "page " << page << " byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageDefaults,
                         ::testing::Values(0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));

TEST(NewParams, PageOutOfRangeWritesOnlyTheFixedParts)
{
    // -1 means the whole set, so -2 is out of range like 15 and 99; each must change only the
    // always-written bytes.
    for (int page : {15, 99, -2}) {
        auto set = std::make_unique<ParamSet>();
        set->Image = RandomImage(77);
        set->ActivePageOnly = 1;
        const DeviceImage before = set->Image;
        NewParams(*set, page);
        const ByteSet always = AlwaysWritten();
        for (int i = 0; i < DeviceImage::kSize; ++i) {
            if (!always.count(i)) {
                ASSERT_EQ(set->Image.Byte(i), before.Byte(i)) << "page " << page << " byte " << i;
            }
        }
    }
}

// Page 5 owns none of the injection mode byte: a page reset leaves it at 0 and only a whole-set
// run (ActivePageOnly 0) sets it to 2.
TEST(NewParams, WholeSetSetsInjectionModeSameOnlyForAWholeSet)
{
    auto set = std::make_unique<ParamSet>();
    set->Image.SetByte(AdrbInjectionMode, 0);
    set->ActivePageOnly = 1;
    NewParams(*set, 5);
    EXPECT_EQ(set->Image.Byte(AdrbInjectionMode), 0);
    set->ActivePageOnly = 0;
    NewParams(*set, 5);
    EXPECT_EQ(set->Image.Byte(AdrbInjectionMode), 2);
}

TEST(NewParams, BikeCodeChoosesTheModelDependentBytes)
{
    struct Case {
        int code;
        int dwell, engine23, engine14, body11, variant;
        int v1077, v1086;
        // Code 7 traces as 110 * 1098 / 600 = 201 after integer truncation, the same displacement
        // factor the scaling test uses.
        int firstMapValue;  // default map 1, throttle 0 %, 1000 rpm
    };
    // -1: the bytes keep what the image had (written 0xEE below).
    const Case cases[] = {
        {0, 19, 1, 1, 0, 0, 22, 13, 110 * 749 / 600},
        {1, 19, 1, 1, 0, 0, 22, 13, 110 * 999 / 600},
        {2, 30, 0, 0, 0, 0, 22, 13, 110 * 620 / 600},
        {3, 19, 0, 0, 1, 0, 22, 13, 113},
        {4, 19, 1, 1, 1, 0, 22, 13, 110 * 690 / 600},
        {5, 19, 0, 0, 0, 0, 22, 13, 110 * 1000 / 600},
        {6, 19, 0, 0, 1, 0, 22, 13, 110 * 1000 / 600},
        {7, 19, 1, 1, 1, 0, 22, 13, 201},
        {8, 19, -1, -1, -1, 0, 22, 13, 113},
        {9, 19, -1, -1, -1, 1, 22, 13, 113},
        {10, 19, -1, -1, -1, 2, 14, 11, 113},
    };
    for (const Case &c : cases) {
        auto set = std::make_unique<ParamSet>();
        DeviceImage &img = set->Image;
        img.SetByte(AdrbBikeCode, uint8_t(c.code));
        for (int b : {973, 974, 976})
            img.SetByte(b, 0xEE);
        NewParams(*set, -1);
        // DefaultInjMaps is filled by this call, so it must follow NewParams, which sets the
        // bike-dependent bytes first.
        MakeDefaultInjMaps(*set);
        // Turns a -1 expectation into the 0xEE marker.
        auto pin = [](int expected) { return expected < 0 ? 0xEE : expected; };
        EXPECT_EQ(img.Byte(954), c.dwell) << "code " << c.code;
        EXPECT_EQ(img.Byte(973), pin(c.engine23)) << "code " << c.code;
        EXPECT_EQ(img.Byte(974), pin(c.engine14)) << "code " << c.code;
        EXPECT_EQ(img.Byte(976), pin(c.body11)) << "code " << c.code;
        EXPECT_EQ(img.Byte(952), c.variant) << "code " << c.code;
        EXPECT_EQ(img.Byte(953), 'A');
        EXPECT_EQ(img.Byte(1077), c.v1077) << "code " << c.code;
        EXPECT_EQ(img.Byte(1086), c.v1086) << "code " << c.code;
        EXPECT_EQ(set->DefaultInjMaps[0][0], c.firstMapValue) << "code " << c.code;
        EXPECT_EQ(set->DefaultMapsWide, 0);
    }
}

TEST(DefaultInjMaps, EveryValueScaledByDisplacement)
{
    auto set = std::make_unique<ParamSet>();
    // Set to 1 beforehand so the check below proves MakeDefaultInjMaps clears it.
    set->DefaultMapsWide = 1;
    set->Image.SetByte(AdrbBikeCode, 7);
    MakeDefaultInjMaps(*set);
    EXPECT_EQ(set->DefaultMapsWide, 0);
    for (int i = 0; i < 100; ++i) {
        // Integer arithmetic: the table value is multiplied before dividing, so e.g. 110 gives
        // 120780 / 600 = 201.
        ASSERT_EQ(set->DefaultInjMaps[0][i], defaults::kInjMap1[i] * 1098 / 600) << i;
        ASSERT_EQ(set->DefaultInjMaps[1][i], defaults::kInjMap2[i] * 1098 / 600) << i;
    }
}

TEST(NewParams, WholeSetValuesThatDependOnEachOther)
{
    auto set = std::make_unique<ParamSet>();
    DeviceImage &img = set->Image;
    for (int i = 0; i < 9; ++i)
        img.SetWord(55 + i, uint16_t(1000 + i));  // the idle curve before the reset
    NewParams(*set, -1);
    // Limiters from the ignition limiter.
    EXPECT_EQ(img.Byte(963), 108);
    // 54 is half of the 108 limiter.
    EXPECT_EQ(img.Byte(962), 54);
    EXPECT_EQ(img.Byte(958), 90);
    EXPECT_EQ(img.Byte(964), 111);
    EXPECT_EQ(img.Byte(965), 111);
    // Shift light 2000 rpm below it, upper threshold 500 rpm above that.
    for (int i = 0; i < 6; ++i) {
        // In hundreds of rpm: 108 - 20 = 88 and 88 + 5 = 93.
        EXPECT_EQ(img.Byte(1022 + i), 88);
        EXPECT_EQ(img.Byte(1028 + i), 93);
    }
    // The idle start curve of the whole set is the default first idle curve,
    // not the curve that was there before.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(img.Word(375 + i), defaults::kIdleCurve1[i]);
        EXPECT_EQ(img.Word(55 + i), defaults::kIdleCurve1[i]);
    }
    EXPECT_EQ(img.Word(19), 331);  // last coolant sensor point
    EXPECT_EQ(img.Byte(1131), 236);
    EXPECT_EQ(img.Byte(1389), 250);
    EXPECT_EQ(img.Byte(1386), 62);
    EXPECT_EQ(img.Byte(1167), 54);
    EXPECT_EQ(img.Byte(1151), 29);
    EXPECT_EQ(img.Byte(1241), 160);
    EXPECT_EQ(img.Byte(1196), 120);
    EXPECT_EQ(img.Byte(kProgramMarkerByte), kProgramMarkerValue);
}

TEST(NewParams, WholeSetIsTheSameWhateverWasLoadedBefore)
{
    // What carries over: the bike code, and the bytes that hold no parameter
    // (they keep what the unit or "default.ini" put there).
    ByteSet carried{AdrbBikeCode, 951, 1422};
    // Each carried byte is set to the low byte of its own index, the same in every run, so only
    // the random rest differs between seeds.
    AddRange(carried, 128, 149);
    AddRange(carried, 770, 949);
    AddRange(carried, 1435, 1499);
    for (int code : {0, 3, 7}) {
        std::vector<DeviceImage> results;
        for (unsigned seed : {11u, 12u, 13u}) {
            auto set = std::make_unique<testfix::WiredSet>();
            set->Set.Image = RandomImage(seed);
            for (int i : carried)
                set->Set.Image.SetByte(i, uint8_t(i));
            set->Set.Image.SetByte(AdrbBikeCode, uint8_t(code));
            NewParams(set->Set, -1);
            results.push_back(set->Set.Image);
        }
        // Every result is compared with the first, across three seeds for each of three bike
        // codes.
        for (size_t k = 1; k < results.size(); ++k)
            for (int i = 0; i < DeviceImage::kSize; ++i)
                ASSERT_EQ(results[k].Byte(i), results[0].Byte(i)) << "code " << code << " byte " << i;
    }
}

TEST(NewParams, RaceDefaultsFollowTheCurrentIgnitionLimiter)
{
    struct Case {
        int limiter, low, high;
    };
    // A limiter under 2000 rpm gives thresholds of 0 and 500 rpm instead of
    // wrapping round to the top of the byte.
    for (Case c : {Case{150, 130, 135}, Case{20, 0, 5}, Case{10, 0, 5}, Case{255, 235, 240}}) {
        auto set = std::make_unique<ParamSet>();
        set->Image.SetByte(963, uint8_t(c.limiter));
        set->ActivePageOnly = 1;
        // Page 8 reads the limiter as the image holds it, so byte 963 drives the thresholds here.
        NewParams(*set, 8);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(set->Image.Byte(1022 + i), c.low) << "limiter " << c.limiter;
            EXPECT_EQ(set->Image.Byte(1028 + i), c.high) << "limiter " << c.limiter;
        }
    }
}

TEST(SetDefaultLambdaCurve, WritesTheChosenInputAndKind)
{
    struct Case {
        int input, kind;
        int afrOffset, mvWord;  // -1: nothing written
        std::vector<int> afr, mv;
    };
    const std::vector<int> wideAfr{100, 120, 140, 150, 160, 180}, wideMv{0, 1190, 2500, 3125, 3750, 5000};
    const std::vector<int> narrowAfr{100, 130, 140, 150, 160, 180}, narrowMv{900, 840, 760, 100, 50, 0};
    // Input 1 writes AFR bytes 1105..1110 and mV words 42..47, input 2 bytes 1116..1121 and words
    // 48..53; kind 0 gives the narrow curve and kinds 1 and 7 the wide one; inputs 0 and 3 leave
    // the image as it was.
    const Case cases[] = {
        {1, 0, 1105, 42, narrowAfr, narrowMv},
        {1, 1, 1105, 42, wideAfr, wideMv},
        {2, 7, 1116, 48, wideAfr, wideMv},
        {2, 0, 1116, 48, narrowAfr, narrowMv},
        {0, 1, -1, -1, {}, {}},
        {3, 0, -1, -1, {}, {}},
    };
    for (const Case &c : cases) {
        auto set = std::make_unique<ParamSet>();
        set->Image = RandomImage(5);
        const DeviceImage before = set->Image;
        SetDefaultLambdaCurve(*set, c.input, c.kind);
        if (c.afrOffset < 0) {
            EXPECT_EQ(set->Image, before) << "input " << c.input;
            continue;
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(set->Image.Byte(c.afrOffset + i), c.afr[i]);
            EXPECT_EQ(set->Image.Word(c.mvWord + i), c.mv[i]);
        }
        // The other input keeps its curve.
        const int otherAfr = c.input == 1 ? 1116 : 1105;
        EXPECT_EQ(set->Image.Byte(otherAfr), before.Byte(otherAfr));
    }
}

// ---- the Injection page's three tables ----

TEST(SelectDefaultPages, InjectionPageResetsTheTableItShows)
{
    auto w = std::make_unique<testfix::WiredSet>();
    struct Case {
        const CSheet *current;
        int mode;
        bool map1, map2, comp;
    };
    // Map 2 is reset only in mode 0; in modes 1 and 2 a shown map 2 resets nothing, and with no
    // current table no flag is set.
    const Case cases[] = {
        {&w->Tables.Inj1, 1, true, false, false},
        {&w->Tables.Inj2, 0, false, true, false},
        {&w->Tables.Inj2, 1, false, false, false},
        {&w->Tables.Inj2, 2, false, false, false},
        {&w->Tables.Comp, 1, false, false, true},
        {nullptr, 0, false, false, false},
    };
    for (const Case &c : cases) {
        w->Host.InjectionCurrent = c.current;
        w->Set.Image.SetByte(AdrbInjectionMode, uint8_t(c.mode));
        SelectDefaultPages(w->Set, 2);
        const auto &f = w->Set.PageFlags;
        EXPECT_EQ(f[PfInjMap1], c.map1);
        EXPECT_EQ(f[PfInjMap2], c.map2);
        EXPECT_EQ(f[PfCompMap], c.comp);
        // Counting all the flags proves no other page flag was set alongside the expected one.
        int set = 0;
        for (uint8_t flag : f)
            set += flag;
        EXPECT_EQ(set, int(c.map1) + int(c.map2) + int(c.comp));
    }
    // A whole-set selection sets every page flag to 1.
    SelectDefaultPages(w->Set, -1);
    for (uint8_t flag : w->Set.PageFlags)
        EXPECT_EQ(flag, 1);
}

TEST(NewParams, InjectionMapsAreTheBikesDefaultsOnTheTablesAxes)
{
    auto w = std::make_unique<testfix::WiredSet>();
    DeviceImage &img = w->Set.Image;
    img.SetByte(AdrbBikeCode, 0);
    NewParams(w->Set, -1);
    const int d = 749;
    // 1000 rpm, 0 % throttle: the base value itself (0.01 ms x 100 tenths of
    // a microsecond, stored as microseconds).
    EXPECT_EQ(img.Word(75), 110 * d / 600 * 10);
    EXPECT_EQ(img.Word(225), 110 * d / 600 * 10);
    // 5500 rpm lies three quarters of the way from 4000 to 6000 rpm.
    const int at4000 = 65 * d / 600 * 100, at6000 = 55 * d / 600 * 100;
    EXPECT_EQ(img.Word(75 + 5), (at4000 + (at6000 - at4000) * 3 / 4) / 10);
    // 100 % throttle, 12000 rpm (column 14) is a base point of its own.
    EXPECT_EQ(img.Word(75 + 9 * 15 + 14), 430 * d / 600 * 10);
    EXPECT_EQ(img.Word(225 + 9 * 15 + 14), 515 * d / 600 * 10);
    // The host's injection tables must have been loaded at least twice during the reset.
    EXPECT_GE(w->Host.InjectionLoads, 2);
}

TEST(NewParams, InjectionPageShowingMap2InCoupledModeResetsNoMap)
{
    auto w = std::make_unique<testfix::WiredSet>();
    DeviceImage &img = w->Set.Image;
    // 0x33 fills words 75..449, so both maps, 300 words in bytes 150..749, are covered by the
    // check below.
    for (int i = 150; i < 900; ++i)
        img.SetByte(i, 0x33);
    img.SetByte(AdrbInjectionMode, 1);
    w->Host.InjectionCurrent = &w->Tables.Inj2;
    w->Set.ActivePageOnly = 1;
    NewParams(w->Set, 2);
    for (int i = 150; i < 750; ++i)
        ASSERT_EQ(img.Byte(i), 0x33) << "byte " << i;
}

TEST(NewParams, MapOneInCoupledModeAlsoRebuildsMapTwo)
{
    auto w = std::make_unique<testfix::WiredSet>();
    DeviceImage &img = w->Set.Image;
    img.SetByte(AdrbInjectionMode, 1);
    w->Host.InjectionCurrent = &w->Tables.Inj1;
    w->Set.ActivePageOnly = 1;
    NewParams(w->Set, 2);
    // Map 2's word 225 and last cell get their defaults although only map 1 was shown.
    EXPECT_EQ(img.Byte(1427), 15);
    EXPECT_EQ(img.Byte(1212), 10);
    EXPECT_EQ(img.Word(225), 110 * 749 / 600 * 10);
    EXPECT_EQ(img.Word(225 + 9 * 15 + 14), 515 * 749 / 600 * 10);
    EXPECT_EQ(img.Word(75 + 9 * 15 + 14), 430 * 749 / 600 * 10);
}

TEST(NewParams, WithoutTablesTheInjectionMapsStayAsTheyWere)
{
    auto set = std::make_unique<ParamSet>();
    // With no tables wired, the map word keeps 4321 while the non-map bytes 1427 and 1197 are
    // still reset.
    set->Image.SetWord(75, 4321);
    NewParams(*set, -1);
    EXPECT_EQ(set->Image.Word(75), 4321);
    EXPECT_EQ(set->Image.Byte(1427), 15);
    EXPECT_EQ(set->Image.Byte(1197), 10);
}

} // namespace
