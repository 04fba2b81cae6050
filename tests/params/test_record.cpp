/*
 * Tests the two-way conversion between a parameter set's byte image and its record of typed fields
 * and page tables. ImageToRecord fills the record and the tables that the fixture attaches, and
 * RecordToImage writes them back into the image. Most tests build a WiredSet, load NewParams
 * defaults or a seeded random valid image, convert, and then check chosen bytes, words, cells or
 * host call counts. The round-trip tests rely on the image being valid first, because they expect
 * it to come back unchanged.
 */
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "test_record_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>

namespace {

using testfix::WiredSet;

// Rows are kRowStride cells apart whatever the sheet's column count. There is no bounds check, so
// c and r must lie inside the allocated data.
int &Cell(CSheet &s, int c, int r) { return s.Data().Values()[r * kRowStride + c]; }

// A random image that satisfies every rule and whose values survive both
// conversions unchanged: all 15 map columns in use and the idle curves in
// the 5 mV steps that the idle tables' volt cells hold.
DeviceImage ConvertibleImage(unsigned seed)
{
    // A fixed seed makes each seed's image reproducible, so a failure message naming the seed can
    // be replayed.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    auto set = std::make_unique<ParamSet>();
    for (auto &b : set->Image.Bytes)
        b = uint8_t(byte(rng));
    // Validation brings the random bytes into range first; the adjustments below must keep the
    // image valid.
    ValidateParams(*set);
    DeviceImage &img = set->Image;
    // Setting these four column counts to 15 leaves no unused map column that RecordToImage would
    // fill by repeating the last used one.
    for (int b : {1427, 1428, 1429, 1430})
        img.SetByte(b, 15);
    // Mode 0 is the volt mode, whose idle cells hold the word divided by 5.
    img.SetByte(AdrbIdleType, 0);
    for (int i = 0; i < 9; ++i) {
        // Rounding down to a multiple of 5 removes what the volt cells would drop, e.g. 121
        // becomes 120, which reads as cell 24 and writes back as 120.
        img.SetWord(55 + i, uint16_t(img.Word(55 + i) / 5 * 5));
        img.SetWord(375 + i, uint16_t(img.Word(375 + i) / 5 * 5));
    }
    // Returns the image by value; the heap set that held it is freed here.
    return img;
}

TEST(Conversion, DefaultsOfEveryBikeSurviveValidationAndBothConversions)
{
    // Each bike code 0..10 is checked with its own defaults. The record fields checked below are
    // expected to be the same for every bike.
    for (int code = 0; code <= 10; ++code) {
        auto w = std::make_unique<WiredSet>();
        ParamSet &set = w->Set;
        // The code is set before NewParams so the defaults are built for that bike; BikeCode below
        // confirms it was kept.
        set.Image.SetByte(AdrbBikeCode, uint8_t(code));
        NewParams(set, -1);
        const DeviceImage defaults = set.Image;
        ValidateParams(set);
        // ASSERT stops at the first bike whose defaults validation would alter, since the
        // conversion checks would then be meaningless.
        ASSERT_EQ(set.Image, defaults) << "bike code " << code;
        ImageToRecord(set);
        // Reading into the record must not modify a valid image.
        EXPECT_EQ(set.Image, defaults) << "bike code " << code;
        EXPECT_EQ(set.Record.BikeCode, code);
        EXPECT_EQ(set.Record.IgnitionLimiterRpm, 10800);
        EXPECT_EQ(set.Record.Tps100, 4730);
        RecordToImage(set);
        EXPECT_EQ(set.Image, defaults) << "bike code " << code;
    }
}

TEST(Conversion, AnyValidImageSurvivesBothConversions)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        auto w = std::make_unique<WiredSet>();
        w->Set.Image = ConvertibleImage(seed);
        const DeviceImage before = w->Set.Image;
        ImageToRecord(w->Set);
        // Zeroing the image forces RecordToImage to rebuild every converted byte from the record
        // and tables alone.
        w->Set.Image.Bytes.fill(0);
        RecordToImage(w->Set);
        // Carried-whole ranges are not converted; everything else comes back.
        for (int i = 0; i < DeviceImage::kSize; ++i) {
            // Bytes in these ranges are left at zero after the fill, so only the other bytes can
            // be compared.
            const bool carried = (i >= 128 && i < 150) || (i >= 770 && i < 950) || i == 951 ||
                                 (i >= 1244 && i < 1323) || i == 1422 ||
                                 (i >= 1435 && i < 1500) || (i >= 58 && i < 76) ||
                                 (i >= 96 && i < 108) || (i >= 1071 && i < 1087) ||
                                 i == 952 || i == 953 || i == 1115 ||
                                 (i >= 1116 && i < 1122) || (i >= 1122 && i < 1126);
            if (!carried) {
                ASSERT_EQ(w->Set.Image.Byte(i), before.Byte(i)) << "seed " << seed << " byte " << i;
            }
        }
    }
}

TEST(Conversion, WithoutTablesEveryOtherFieldStillConverts)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // A bare ParamSet has no fixture tables attached. The image is not cleared here, so the
        // whole image, carried ranges included, must match.
        auto set = std::make_unique<ParamSet>();
        set->Image = ConvertibleImage(seed);
        const DeviceImage before = set->Image;
        ImageToRecord(*set);
        RecordToImage(*set);
        ASSERT_EQ(set->Image, before) << "seed " << seed;
    }
}

TEST(Conversion, CallsIntoThePagesInOrder)
{
    auto w = std::make_unique<WiredSet>();
    // With no host during NewParams, its page calls are not counted, so the counts below come from
    // ImageToRecord alone.
    w->Set.Host = nullptr;
    NewParams(w->Set, -1);
    w->Set.Host = &w->Host;
    ImageToRecord(w->Set);
    const testfix::RecordingHost &h = w->Host;
    EXPECT_EQ(h.Layouts.at(PageTab::Advance), 1);
    EXPECT_EQ(h.Layouts.at(PageTab::Injection), 1);
    EXPECT_EQ(h.Layouts.at(PageTab::Tuning), 1);
    // Redraws ORs the bits together, so a repeated request with the same bits still compares
    // equal.
    for (PageTab t : {PageTab::Advance, PageTab::Injection, PageTab::InjPosition,
                      PageTab::Corrections1, PageTab::Corrections2, PageTab::Corrections3,
                      PageTab::Sensors, PageTab::Servo, PageTab::Idle1, PageTab::Idle2,
                      PageTab::Tuning})
        EXPECT_EQ(h.Redraws.at(t), kRedrawValues);
    // Exactly one ValidateTabSheet call is expected, and it must use this mask.
    EXPECT_EQ(h.ValidatedMasks, std::vector<int>{0x107});
    EXPECT_EQ(h.InjectionLoads, 1);
    EXPECT_EQ(h.IdleUpdates, 1);
    EXPECT_EQ(h.TabsChanged, 1);
    EXPECT_EQ(h.Pushes, 1);
    EXPECT_EQ(w->Set.Record.CylinderCount, 2);
}

TEST(Conversion, MapColumnsBeyondTheCountRepeatTheLastUsedColumn)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    ImageToRecord(w->Set);
    CSheet &adv = w->Tables.Advance;
    // Only 12 of the 15 columns count as used; columns 12..14 get 99, which must never reach the
    // map bytes.
    adv.X().SetCount(12);
    for (int c = 0; c < 15; ++c)
        adv.X().Values()[c] = 10 + 5 * c;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            Cell(adv, c, r) = c < 12 ? r + c : 99;
    // A negative cell in the last used column shows how it repeats into the unused columns as a
    // byte.
    Cell(adv, 11, 3) = -5;
    RecordToImage(w->Set);
    const DeviceImage &img = w->Set.Image;
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(img.Byte(1182 + c), 10 + 5 * c);
    for (int r = 0; r < 10; ++r)
        for (int c = 12; c < 15; ++c)
            EXPECT_EQ(img.Byte(1500 + r * 15 + c), img.Byte(1500 + r * 15 + 11));
    // Byte 1559 is row 3, column 14. It repeats column 11's −5, stored as the byte 256 − 5 = 251.
    EXPECT_EQ(img.Byte(1500 + 3 * 15 + 14), 251);

    // A count outside 1..15 never reads outside the used columns.
    for (int count : {0, -3, 51}) {
        adv.X().SetCount(count);
        RecordToImage(w->Set);
        // A count above 15 behaves as 15, so column 14 is written from its own cell (99). A count
        // of 0 or below behaves as 1, so every column repeats column 0.
        const int last = count > 0 ? 14 : 0;
        EXPECT_EQ(w->Set.Image.Byte(1500 + 14), uint8_t(Cell(adv, last, 0))) << count;
    }
}

TEST(Conversion, InjectionCellsAreTenthsOfTheStoredWord)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    ImageToRecord(w->Set);
    // Cells are tenths of the stored word. 12345 writes 1234 and reads back as 12340. 655359 gives
    // 65535, the largest word.
    Cell(w->Tables.Inj1, 3, 2) = 12345;
    Cell(w->Tables.Inj2, 0, 0) = 655359;
    RecordToImage(w->Set);
    // Map 1 starts at word 75 with 15 words per row, so row 2, column 3 is word 108.
    EXPECT_EQ(w->Set.Image.Word(75 + 2 * 15 + 3), 1234);
    // Word 108's low byte sits at byte 216, twice its index.
    EXPECT_EQ(w->Set.Image.Byte(216), 1234 & 0xFF);
    // Map 2 follows map 1's 150 words, so its first cell is word 225.
    EXPECT_EQ(w->Set.Image.Word(225), 65535);
    ImageToRecord(w->Set);
    EXPECT_EQ(Cell(w->Tables.Inj1, 3, 2), 12340);
    // The record's copy of map 1 keeps a row stride of 50.
    EXPECT_EQ(w->Set.Record.Inj1Copy[2 * 50 + 3], 12340);
}

TEST(Conversion, ColumnCountsFromTheImageAreBounded)
{
    struct Case {
        int jet1, jet2, servo;
        int count1, count2, countServo;
    };
    // Expected counts: 0 and anything above 15 become 15. Byte 1429 always takes map 1's count,
    // and ImageToRecord writes the bounded values back into the image.
    const Case cases[] = {
        {0, 0, 0, 15, 15, 15},
        {12, 7, 9, 12, 7, 9},
        {16, 200, 255, 15, 15, 15},
        {1, 15, 1, 1, 15, 1},
    };
    for (const Case &c : cases) {
        auto w = std::make_unique<WiredSet>();
        NewParams(w->Set, -1);
        DeviceImage &img = w->Set.Image;
        img.SetByte(1427, uint8_t(c.jet1));
        img.SetByte(1428, uint8_t(c.jet2));
        // Byte 1429 starts at 3 so that the test shows it being replaced by map 1's count.
        img.SetByte(1429, 3);
        img.SetByte(1430, uint8_t(c.servo));
        ImageToRecord(w->Set);
        EXPECT_EQ(img.Byte(1427), c.count1);
        EXPECT_EQ(img.Byte(1428), c.count2);
        EXPECT_EQ(img.Byte(1429), c.count1);
        EXPECT_EQ(img.Byte(1430), c.countServo);
        EXPECT_EQ(w->Tables.Inj1.X().Count(), c.count1);
        EXPECT_EQ(w->Tables.Inj2.X().Count(), c.count2);
        EXPECT_EQ(w->Tables.Comp.X().Count(), c.count1);
        EXPECT_EQ(w->Tables.Servo.X().Count(), c.countServo);
        EXPECT_EQ(w->Set.Record.Inj1CopyColumns, c.count1);
        EXPECT_EQ(w->Set.Record.Inj1CopyRows, 10);

        // Back again: counts of 1..15, the compensation map following map 1.
        w->Tables.Inj2.X().SetCount(40);
        w->Tables.Comp.X().SetCount(2);
        RecordToImage(w->Set);
        EXPECT_EQ(img.Byte(1427), c.count1);
        EXPECT_EQ(img.Byte(1428), 15);
        EXPECT_EQ(img.Byte(1429), c.count1);
        EXPECT_EQ(w->Tables.Comp.X().Count(), c.count1);
    }
}

TEST(Conversion, ThrottleFieldsAreOrderedInTheRecord)
{
    struct Case {
        int tps0, mid, tps100;
        int tps0Out, midOut, tps100Out;
        int b967, b968;
    };
    // When the ends are reversed (2600 above 2400) they become 2490 and 2510, and the middle point
    // falls back to 2500. A middle point equal to an end is moved 10 inside, e.g. 340 becomes 350
    // and 4730 becomes 4720. Byte 967 holds Tps0 in tenths (2490 gives 249, 340 gives 34). Word
    // 384 holds the ordered middle point.
    const Case cases[] = {
        {2600, 2400, 2400, 2490, 2500, 2510, 249, 1},
        {2600, 2495, 2400, 2490, 2495, 2510, 249, 1},
        {340, 3250, 4730, 340, 3250, 4730, 34, 223},
        {340, 340, 4730, 340, 350, 4730, 34, 223},
        {340, 4730, 4730, 340, 4720, 4730, 34, 223},
    };
    for (const Case &c : cases) {
        auto set = std::make_unique<ParamSet>();
        set->Record.Tps0 = c.tps0;
        set->Record.TpsMid = c.mid;
        set->Record.Tps100 = c.tps100;
        RecordToImage(*set);
        EXPECT_EQ(set->Record.Tps0, c.tps0Out);
        EXPECT_EQ(set->Record.TpsMid, c.midOut);
        EXPECT_EQ(set->Record.Tps100, c.tps100Out);
        EXPECT_EQ(set->Image.Byte(967), c.b967);
        EXPECT_EQ(set->Image.Byte(968), c.b968);
        EXPECT_EQ(set->Image.Word(384), c.midOut);
    }
}

TEST(Conversion, OffsetsSignsAndScales)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    DeviceImage &img = w->Set.Image;
    ParamRecord &rec = w->Set.Record;
    // Each byte below is read with an offset or as signed. 236 reads as −20 and 253 as −3, while
    // 0x80 reads as −128. Bytes 972 and 1328 are read with 100 subtracted, and byte 1057 with 100
    // added. The words are read as signed 16-bit values.
    img.SetByte(982, 236);
    img.SetByte(1049, 253);
    img.SetByte(1131, 0x80);
    img.SetByte(972, 0);
    img.SetByte(1057, 5);
    img.SetByte(1328, 90);
    img.SetWord(11, 65535);
    img.SetWord(1, 40000);
    ImageToRecord(w->Set);
    EXPECT_EQ(rec.AdvanceBase, -20);
    EXPECT_EQ(rec.ClutchAdv, -3);
    EXPECT_EQ(rec.PitSpeed[3], -128);
    EXPECT_EQ(rec.RpmCorrection, -100);
    EXPECT_EQ(rec.N2OInjCorr[0], 105);
    EXPECT_EQ(rec.TuningTemp[0], -10);
    EXPECT_EQ(Cell(w->Tables.TempSensor, 0, 0), -1);
    EXPECT_EQ(Cell(w->Tables.Pressure, 0, 0), 40000 - 65536);
    EXPECT_EQ(Cell(w->Tables.Corr[1], 0, 0), 10);   // byte 1008 = 110
    EXPECT_EQ(Cell(w->Tables.Corr[2], 0, 0), 250);  // byte 989 = 150, + 100
    EXPECT_EQ(w->Tables.Corr[2].Y().Values()[1], 5);    // byte 985
    EXPECT_EQ(Cell(w->Tables.Corr[0], 1, 0), 109);  // inlet air, byte 1000

    rec.AdvanceBase = -20;
    rec.ClutchAdv = -3;
    // The write-back adds 100 to these corrections: GearCorr −7 becomes byte 1059 = 93, and the
    // Corr[1] cells −5 and 0 become bytes 1010 = 95 and 1011 = 100. Corr[2] subtracts 100 on the
    // way back, so 100 becomes byte 990 = 0.
    rec.GearCorr[0] = -7;
    Cell(w->Tables.Corr[1], 0, 2) = -5;
    Cell(w->Tables.Corr[1], 0, 3) = 0;
    Cell(w->Tables.Corr[2], 0, 1) = 100;
    RecordToImage(w->Set);
    EXPECT_EQ(img.Byte(982), 236);
    EXPECT_EQ(img.Byte(1049), 253);
    EXPECT_EQ(img.Byte(1059), 93);
    EXPECT_EQ(img.Byte(1010), 95);
    EXPECT_EQ(img.Byte(1011), 100);
    EXPECT_EQ(img.Byte(990), 0);
    EXPECT_EQ(img.Word(11), 65535);
    EXPECT_EQ(img.Word(1), 40000);
}

TEST(Conversion, IdleTablesFollowTheUnitsOfTheIdleMode)
{
    struct Case {
        int mode;
        int word, cell, back;  // w55, the cell it shows, the word written back
    };
    // Mode 0 shows 121 as 24 and loses the remainder (24 × 5 = 120). Mode 1 shows tens, so 1005
    // becomes 100 and is written back as 1000. Mode 2 keeps the word as it is.
    const Case cases[] = {
        {0, 121, 24, 120},    // volts: cells of 5 mV
        {1, 1005, 100, 1000}, // rpm in tens
        {2, 1005, 1005, 1005},
    };
    for (const Case &c : cases) {
        auto w = std::make_unique<WiredSet>();
        NewParams(w->Set, -1);
        DeviceImage &img = w->Set.Image;
        img.SetByte(AdrbIdleType, uint8_t(c.mode));
        img.SetWord(55, uint16_t(c.word));
        img.SetWord(375, uint16_t(c.word));
        img.SetByte(1143, 20);
        ImageToRecord(w->Set);
        EXPECT_EQ(Cell(w->Tables.Idle0, 0, 0), c.cell) << "mode " << c.mode;
        EXPECT_EQ(Cell(w->Tables.Idle1, 0, 0), c.cell) << "mode " << c.mode;
        EXPECT_EQ(Cell(w->Tables.Idle2, 0, 0), 20);  // shown as 1000 rpm by its scale 50
        RecordToImage(w->Set);
        EXPECT_EQ(img.Word(55), c.back) << "mode " << c.mode;
        EXPECT_EQ(img.Word(375), c.back) << "mode " << c.mode;
        EXPECT_EQ(img.Byte(1143), 20);
    }
    // Without NewParams the tables keep the fixture's volt setup, so the titles and ranges checked
    // here come from mode 1 re-dimensioning them.
    auto w = std::make_unique<WiredSet>();
    w->Set.Record.IdleMode = 1;
    w->Set.Image.SetByte(AdrbIdleType, 1);
    ImageToRecord(w->Set);
    EXPECT_EQ(w->Tables.Idle0.Title(), QStringLiteral("Desired RPM"));
    EXPECT_EQ(w->Tables.Idle1.Title(), QStringLiteral("Desired RPM - START"));
    EXPECT_EQ(w->Tables.Idle0.Data().Max(), 1200);
    EXPECT_EQ(w->Tables.Idle0.Data().StepCount(), 3);
}

// The image holds 15 rpm points for the advance map and no count: the table
// shows them all, also while a map editor's change (a deleted column) is
// taken, so the screen shows what the image holds.
TEST(Conversion, AdvanceTableShowsTheImagesFifteenPoints)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    // The table's count is set to 11 beforehand to show that ImageToRecord restores 15.
    w->Tables.Advance.X().SetCount(11);
    ImageToRecord(w->Set);
    EXPECT_EQ(w->Tables.Advance.X().Count(), 15);
    EXPECT_EQ(w->Tables.Advance.Y().Collapsed(), 0);
    // With the advance map not using the throttle, its Y axis collapses.
    w->Set.Image.SetByte(AdrbAdvanceUsesTps, 0);
    ImageToRecord(w->Set);
    EXPECT_EQ(w->Tables.Advance.Y().Collapsed(), 1);
}

TEST(Conversion, ServoAxesCollapseAndEnable)
{
    struct Case {
        int axes, enabled;
        int xCollapsed, yCollapsed;
    };
    // Axes 0 collapses neither axis, 1 collapses Y and 2 collapses X. The enabled byte is copied
    // to the table.
    for (Case c : {Case{0, 1, 0, 0}, Case{1, 0, 0, 1}, Case{2, 1, 1, 0}}) {
        auto w = std::make_unique<WiredSet>();
        NewParams(w->Set, -1);
        w->Set.Image.SetByte(AdrbServoAxes, uint8_t(c.axes));
        w->Set.Image.SetByte(AdrbServoEnabled, uint8_t(c.enabled));
        ImageToRecord(w->Set);
        EXPECT_EQ(w->Tables.Servo.X().Collapsed(), c.xCollapsed);
        EXPECT_EQ(w->Tables.Servo.Y().Collapsed(), c.yCollapsed);
        EXPECT_EQ(w->Tables.Servo.Enabled(), c.enabled);
    }
}

TEST(Conversion, NameAndMemoAlwaysEndInNul)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    DeviceImage &img = w->Set.Image;
    // The 32 name bytes 1390..1421 are all filled, so only the forced NUL at 1421 can end the
    // name.
    for (int i = 0; i < 32; ++i)
        img.SetByte(1390 + i, 'a');
    img.SetByte(1323, 'm');
    ImageToRecord(w->Set);
    EXPECT_EQ(img.Byte(1421), 0);
    EXPECT_EQ(img.Byte(1323), 0);
    EXPECT_EQ(w->Set.Record.BikeName[30], 'a');
    EXPECT_EQ(w->Set.Record.BikeName[31], 0);

    // All 32 record characters are non-NUL. The image keeps 31 of them, up to byte 1420, and ends
    // the name with NUL at 1421.
    w->Set.Record.BikeName.fill('b');
    img.SetByte(1323, 'm');
    RecordToImage(w->Set);
    EXPECT_EQ(img.Byte(1420), 'b');
    EXPECT_EQ(img.Byte(1421), 0);
    EXPECT_EQ(img.Byte(1323), 0);
}

TEST(Conversion, TablesWithoutArraysOrWithAZeroScaleAreHarmless)
{
    auto w = std::make_unique<WiredSet>();
    NewParams(w->Set, -1);
    // The sheet's data is never allocated, so the conversion must neither allocate it nor write
    // the advance axis, the advance map or the servo bytes from it.
    CSheet bare;  // never allocated
    w->Set.Record.AdvanceTable = &bare;
    w->Set.Record.ServoTable = &bare;
    // A zero scale turns the division into an out-of-range result, which the conversion must
    // clamp.
    w->Tables.Idle2.Data().SetScale(0.0);
    const DeviceImage before = w->Set.Image;
    ImageToRecord(w->Set);
    EXPECT_TRUE(bare.Data().Values().empty());
    EXPECT_EQ(Cell(w->Tables.Idle2, 0, 0), INT_MAX);  // saturated, not undefined
    RecordToImage(w->Set);
    for (int i = 1182; i < 1197; ++i)
        EXPECT_EQ(w->Set.Image.Byte(i), before.Byte(i));
    for (int i = 1500; i < 1650; ++i)
        ASSERT_EQ(w->Set.Image.Byte(i), before.Byte(i));
    for (int i = 1800; i < 1950; ++i)
        ASSERT_EQ(w->Set.Image.Byte(i), before.Byte(i));
}

TEST(Conversion, TestPageSettingsGoBackIntoTheImage)
{
    auto set = std::make_unique<ParamSet>();
    NewParams(*set, -1);
    ImageToRecord(*set);
    // The test page's rpm default is 50. Bytes 1126 and 1127 lie just past the carried bytes
    // 1116..1125 and are rebuilt from the record.
    EXPECT_EQ(set->Record.TestRpm, 50);
    set->Record.TestRpm = 120;
    set->Record.TestServoTime = 7;
    RecordToImage(*set);
    EXPECT_EQ(set->Image.Byte(1126), 120);
    EXPECT_EQ(set->Image.Byte(1127), 7);
}

} // namespace
