/*
 * Fills a ParamSet's device image with default values, either for every page (page -1) or for the
 * one page named by a PageIndex. NewParams picks page flags with SelectDefaultPages, points
 * DefaultTables at the built-in default tables, then runs each flagged page's writer in a fixed
 * order, since some writers read what an earlier one stored. It ends with bytes written on every
 * call whatever the page: the bike variant, option bytes, fixed curve and variant bytes. The
 * injection maps go through the parameter host: the default rpm axis is written, the tables are
 * refilled and the host loads the bike's maps, and the resampled values come back as image words.
 * Every value is cut to the image's width by LowByte or LowWord before it is stored.
 */
#include "params/defaults.h"

#include "mapdata/sheet.h"
#include "params/param_convert.h"
#include "params/param_host.h"
#include "params/param_set.h"

#include <algorithm>

namespace {

// Keeps only the low 8 bits, so an out-of-range value wraps: 300 becomes 44 and -20 becomes 236.
uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }
// Keeps only the low 16 bits: 70000 becomes 4464.
uint16_t LowWord(int v) { return static_cast<uint16_t>(v & 0xFFFF); }

// Writes N consecutive bytes from offset; each value is divided first (integer division) and then
// truncated. With divisor 100, an axis entry of 1500 is stored as 15.
template <std::size_t N>
void PutBytes(DeviceImage &img, int offset, const std::array<int, N> &values, int divisor = 1)
{
    for (std::size_t i = 0; i < N; ++i)
        img.SetByte(offset + int(i), LowByte(values[i] / divisor));
}

// Writes N consecutive words starting at word position index, each truncated to 16 bits; there is
// no divisor here.
template <std::size_t N>
void PutWords(DeviceImage &img, int index, const std::array<int, N> &values)
{
    for (std::size_t i = 0; i < N; ++i)
        img.SetWord(index + int(i), LowWord(values[i]));
}

// Sets count bytes from offset to the same value; a count of 0 or less writes nothing.
void FillBytes(DeviceImage &img, int offset, int count, int value)
{
    for (int i = 0; i < count; ++i)
        img.SetByte(offset + i, LowByte(value));
}

// Words of an injection map from the resampled default of its table
// (BaseOnAxes, tenths of the image unit).
void InjMapFromBase(DeviceImage &img, int wordBase, const CSheet *sheet)
{
    // Without a table, or with fewer than kMaxCells resampled cells, nothing is written and the
    // map keeps the words it had.
    if (!sheet || sheet->BaseOnAxes().size() < std::size_t(kMaxCells))
        return;
    // The source rows are kRowStride apart, while the image map is packed 15 words per row over 10
    // rows; dividing by 10 turns tenths into the image unit, so 1234 becomes 123.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            img.SetWord(wordBase + r * 15 + c, LowWord(sheet->BaseOnAxes()[r * kRowStride + c] / 10));
}

// Scales a default table to the bike's displacement into DefaultInjMaps[k], not into the image; it
// multiplies before dividing to keep precision. An entry of 600 with displacement 999 gives 999.
void MakeDefaultInjMap(ParamSet &set, int k, const std::array<int, 100> &table)
{
    set.DefaultMapsWide = 0;
    // The displacement comes from the bike code already in the image, so the code must be set
    // before this runs.
    const int displacement = BikeDisplacement(set.Image.Byte(AdrbBikeCode));
    for (int i = 0; i < kDefaultInjMapSize; ++i)
        set.DefaultInjMaps[k][i] = LowWord(table[i] * displacement / 600);
}

} // namespace

// Codes 5 and 6 share 1000; every code not listed here (2, 3, 8 and up) gets 620.
int BikeDisplacement(int bikeCode)
{
    switch (bikeCode) {
    case 0: return 749;
    case 1: return 999;
    case 4: return 690;
    case 5:
    case 6: return 1000;
    case 7: return 1098;
    default: return 620;
    }
}

// Page -1 raises every flag; otherwise all flags are cleared and only the one for that PageIndex
// is raised. A page outside 0..14 leaves every flag clear, so NewParams then writes only the bytes
// it always writes.
void SelectDefaultPages(ParamSet &set, int page)
{
    auto &f = set.PageFlags;
    if (page == -1) {
        f.fill(1);
        return;
    }
    f.fill(0);
    switch (page) {
    case 0: f[PfBike] = 1; break;
    case 1: f[PfAdvance] = 1; break;
    // Which injection flags are raised depends on the table the host reports as current, compared
    // by pointer. A null table raises none, and map 2 is reset only while the injection mode byte
    // is 0.
    case 2: {
        // The Injection page resets the table its map editor shows.
        const CSheet *current = HostOf(set).InjectionCurrentTable(set);
        const ParamRecord &rec = set.Record;
        if (current) {
            if (current == rec.InjTables[0])
                f[PfInjMap1] = 1;
            if (current == rec.InjTables[1] && set.Image.Byte(AdrbInjectionMode) == 0)
                f[PfInjMap2] = 1;
            if (current == rec.CompTable)
                f[PfCompMap] = 1;
        }
        break;
    }
    case 3: f[PfInjPosition] = 1; break;
    case 4: f[PfCorrections] = 1; break;
    case 5: f[PfSensors] = 1; break;
    case 6: f[PfServo] = 1; break;
    case 7: f[PfPowerOut] = 1; break;
    case 8: f[PfRace] = 1; break;
    case 9: f[PfGear] = 1; break;
    case 10: f[PfIdle] = 1; break;
    case 11: f[PfN2O] = 1; break;
    case 12: f[PfTuning] = 1; break;
    case 13: f[PfMonitor] = 1; break;
    case 14: f[PfTest] = 1; break;
    default: break;
    }
}

// Runs on each NewParams before any page writer dereferences these pointers; all of them point at
// the static tables in defaults.
void SetDefaultTablePtrs(ParamSet &set)
{
    DefaultTableRefs &t = set.DefaultTables;
    t.RpmAxis = &defaults::kRpmAxis;
    t.ServoRpmAxis = &defaults::kServoRpmAxis;
    t.AdvanceRow = &defaults::kAdvanceRow;
    t.InjPosition = &defaults::kInjPosition;
    t.InjTempCorr = &defaults::kInjTempCorr;
    t.PressurePoints = &defaults::kPressurePoints;
    t.IdleCurve1 = &defaults::kIdleCurve1;
    t.IdleCurve3 = &defaults::kIdleCurve3;
    t.LambdaTarget = &defaults::kLambdaTarget;
    t.FixedCurve = &defaults::kFixedCurve;
    t.InjMap1 = &defaults::kInjMap1;
    t.InjMap2 = &defaults::kInjMap2;
}

// Code 9 gives variant 1, code 10 gives variant 2, and any other code gives 0. DefaultVariantBytes
// reads this byte, so this call has to come first.
void SetBikeVariant(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbLetterA, 'A');
    const int code = img.Byte(AdrbBikeCode);
    img.SetByte(AdrbBikeVariant, code == 9 ? 1 : code == 10 ? 2 : 0);
}

// Only inputs 1 and 2 are handled; any other input writes nothing. A nonzero kind picks the wide
// AFR and mV pairs, zero picks the narrow ones: six AFR bytes and six mV words.
void SetDefaultLambdaCurve(ParamSet &set, int input, int kind)
{
    static constexpr std::array<int, 6> kWideAfr = {100, 120, 140, 150, 160, 180};
    static constexpr std::array<int, 6> kWideMv = {0, 1190, 2500, 3125, 3750, 5000};
    static constexpr std::array<int, 6> kNarrowAfr = {100, 130, 140, 150, 160, 180};
    static constexpr std::array<int, 6> kNarrowMv = {900, 840, 760, 100, 50, 0};
    int afrOffset;
    int mvIndex;
    if (input == 1) {
        afrOffset = AdrbLambda1Afr;
        mvIndex = AdrwLambda1Mv;
    } else if (input == 2) {
        afrOffset = AdrbLambda2Afr;
        mvIndex = AdrwLambda2Mv;
    } else {
        return;
    }
    DeviceImage &img = set.Image;
    PutBytes(img, afrOffset, kind != 0 ? kWideAfr : kNarrowAfr);
    PutWords(img, mvIndex, kind != 0 ? kWideMv : kNarrowMv);
}

// Written on every NewParams whatever the page; the program marker goes through its own address
// and value constants.
void DefaultOptionBytes(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbOptionBytes, 0);
    img.SetByte(AdrbOptionBytes + 1, 55);
    img.SetByte(AdrbOptionBytes + 2, 103);
    img.SetByte(kProgramMarkerByte, kProgramMarkerValue);
    img.SetByte(AdrbOptionBytes + 4, 5);
    img.SetByte(AdrbOptionBytes + 5, 50);
}

void DefaultFixedCurve(ParamSet &set)
{
    PutWords(set.Image, AdrwFixedCurve, defaults::kFixedCurve);
}

// Offsets 8 to 10 are the same for every bike, while offsets 6, 7 and 11 to 15 take the second set
// of values only for variant 2.
void DefaultVariantBytes(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbOptionBytes + 8, 17);
    img.SetByte(AdrbOptionBytes + 9, 4);
    img.SetByte(AdrbOptionBytes + 10, 15);
    if (img.Byte(AdrbBikeVariant) != 2) {
        img.SetByte(AdrbOptionBytes + 6, 22);
        img.SetByte(AdrbOptionBytes + 7, 40);
        img.SetByte(AdrbOptionBytes + 11, 46);
        img.SetByte(AdrbOptionBytes + 12, 2);
        img.SetByte(AdrbOptionBytes + 13, 16);
        img.SetByte(AdrbOptionBytes + 14, 7);
        img.SetByte(AdrbOptionBytes + 15, 13);
    } else {
        img.SetByte(AdrbOptionBytes + 6, 14);
        img.SetByte(AdrbOptionBytes + 7, 30);
        img.SetByte(AdrbOptionBytes + 11, 22);
        img.SetByte(AdrbOptionBytes + 12, 2);
        img.SetByte(AdrbOptionBytes + 13, 16);
        img.SetByte(AdrbOptionBytes + 14, 5);
        img.SetByte(AdrbOptionBytes + 15, 11);
    }
}

// Both fill DefaultInjMaps from their own table; the image is left unchanged.
void MakeDefaultInjMap1(ParamSet &set) { MakeDefaultInjMap(set, 0, defaults::kInjMap1); }
void MakeDefaultInjMap2(ParamSet &set) { MakeDefaultInjMap(set, 1, defaults::kInjMap2); }

void MakeDefaultInjMaps(ParamSet &set)
{
    MakeDefaultInjMap1(set);
    MakeDefaultInjMap2(set);
}

namespace {

// Pins Engine 23, Engine 14 and Body 11 by model.
void SetModelPins(DeviceImage &img, int code)
{
    struct Pins {
        int engine23, engine14, body11;
    };
    // Stays null for codes without an entry, and then the three pin bytes keep their previous
    // values.
    const Pins *pins = nullptr;
    static constexpr Pins kOilNeutral{1, 1, 0}, kPlain{0, 0, 0}, kHeating{0, 0, 1},
        kAll{1, 1, 1};
    switch (code) {
    case 0:
    case 1: pins = &kOilNeutral; break;
    case 2:
    case 5: pins = &kPlain; break;
    case 3:
    case 6: pins = &kHeating; break;
    case 4:
    case 7: pins = &kAll; break;
    default: break;  // the other models keep what they have
    }
    if (pins) {
        img.SetByte(AdrbPinEngine23, LowByte(pins->engine23));
        img.SetByte(AdrbPinEngine14, LowByte(pins->engine14));
        img.SetByte(AdrbPinBody11, LowByte(pins->body11));
    }
}

// The Bike page: name and memo cleared, inputs, limiters from the ignition
// limiter, fan, rpm pick-up, the model's pins and dwell, the tacho lambda.
void DefaultBikePage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    // The 32 name bytes are zeroed, just as the 80 memo bytes are below.
    FillBytes(img, AdrbBikeName, 32, 0);
    img.SetByte(AdrbInputStartLimiter, 1);
    img.SetByte(AdrbBlockEnable, 1);
    img.SetByte(AdrbInputTachoLambda, 1);
    img.SetByte(AdrbInputAktBody, 1);
    img.SetByte(AdrbLimiterIgnition, 108);
    // The other limiters are derived from the ignition limiter read back from the image. With 108:
    // start 54, limiter 2 is 36 + 54 = 90, injection and retard 111.
    const int ignition = img.Byte(AdrbLimiterIgnition);
    img.SetByte(AdrbLimiterStart, LowByte(ignition / 2));
    img.SetByte(AdrbLimiter2, LowByte(ignition / 3 + img.Byte(AdrbLimiterStart)));
    img.SetByte(AdrbLimiterInjection, LowByte(ignition + 3));
    img.SetByte(AdrbLimiterRetard, LowByte(ignition + 3));
    img.SetByte(AdrbLimiterRetardDeg, 20);
    img.SetByte(AdrbFan1, 102);
    img.SetByte(AdrbFan2, 104);
    img.SetByte(AdrbRpmPulses, 2);
    img.SetByte(AdrbRpmCorr, 100);
    img.SetByte(AdrbPinBody1, 0);
    img.SetByte(AdrbPinBody35, 0);
    img.SetByte(AdrbPinEngine13, 0);
    // The code picks both the model's pins and the dwell: 30 for code 2, 19 otherwise.
    const int code = img.Byte(AdrbBikeCode);
    SetModelPins(img, code);
    img.SetByte(AdrbLambdaTachoAfr, 100);
    img.SetByte(AdrbLambdaTachoAfr + 1, 200);
    img.SetByte(AdrbLambdaTachoRpm, 10);
    img.SetByte(AdrbLambdaTachoRpm + 1, 120);
    FillBytes(img, AdrbMemo, 80, 0);
    img.SetByte(AdrbDwell, code == 2 ? 30 : 19);
    img.SetByte(AdrbInvertedInput, 0);
    // Off, as in a fresh set: New must not keep them from the set before.
    img.SetByte(AdrbNoFuelInd, 0);
    img.SetByte(AdrbInputClutchMaster, 0);
}

// The advance map and its scalars.
void DefaultAdvanceMap(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    PutBytes(img, AdrbRpmAdv, *tables.RpmAxis, 100);
    // Every one of the 10 rows takes the same 15-entry default row, stored as signed bytes.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            img.SetSigned(AdrbAdvanceMap + r * 15 + c,
                          static_cast<int8_t>((*tables.AdvanceRow)[c]));
    img.SetByte(AdrbAdvanceUsesTps, 1);
    img.SetByte(AdrbAdvanceCorrCyl1, 100);
    img.SetByte(AdrbAdvanceCorrCyl2, 100);
    img.SetByte(AdrbBaseAdvance, 0);
}

// One injection map from the bike's default: the default rpm axis into the
// image, then the map's values loaded on the table's axes.
void InjMapFromBikeDefault(ParamSet &set, int rpmAxisAddress, int mapAddress, int table)
{
    // The default axis goes into the image before the tables are filled and the host loads the
    // bike's maps, and only then are the resampled cells copied back. If the host gives no table,
    // only the axis changes.
    PutBytes(set.Image, rpmAxisAddress, *set.DefaultTables.RpmAxis, 100);
    FillInjMapTables(set);
    HostOf(set).LoadInjectionMapsForBike(set);
    InjMapFromBase(set.Image, mapAddress, set.Record.InjTables[size_t(table)]);
}

// Injection map 1 from the bike's default on the table's axes; in coupled
// mode map 2 as well.
void DefaultInjectionMap1(ParamSet &set)
{
    set.Image.SetByte(AdrbJetN1, 15);
    InjMapFromBikeDefault(set, AdrbRpmJet1A, AdrwJet1A, 0);
    // In coupled mode (byte 1) resetting map 1 rewrites map 2 too. NewParams sets mode 2 for a
    // whole-set reset, so this branch runs only for a single-page reset.
    if (set.Image.Byte(AdrbInjectionMode) == 1)
        InjMapFromBikeDefault(set, AdrbRpmJet2A, AdrwJet2A, 1);
}

// Injection map 2 and the compensation map's column count.
void DefaultInjectionMap2(ParamSet &set)
{
    set.Image.SetByte(AdrbJetN2, 15);
    // The compensation map's column count is set together with map 2.
    set.Image.SetByte(AdrbJetNComp, 15);
    InjMapFromBikeDefault(set, AdrbRpmJet2A, AdrwJet2A, 1);
}

// The compensation map: 100 % everywhere, no tuning limit.
void DefaultCompensationMap(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbTuningCompLimitMap, 0);
    // 150 bytes, which is 10 rows of 15 cells, all set to 100.
    FillBytes(img, AdrbJetKomp1, 150, 100);
}

// The injection position curve.
void DefaultInjectionPosition(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    PutBytes(img, AdrbPositionRpm, *tables.RpmAxis, 100);
    // The position values are stored divided by 5, the rpm axis divided by 100.
    PutBytes(img, AdrbPositionValue, *tables.InjPosition, 5);
    img.SetByte(AdrbPositionRef, 0);
}

// Choke, acceleration, temperature and advance corrections.
void DefaultCorrections(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    PutBytes(img, AdrbChokeTime, std::array<int, 4>{5, 10, 15, 20});
    PutBytes(img, AdrbChokeValue, std::array<int, 4>{150, 50, 30, 10});
    img.SetByte(AdrbAccelThreshold, 30);
    img.SetByte(AdrbAccelSize, 84);
    PutBytes(img, AdrbInjCorrWater, *tables.InjTempCorr);  // coolant, then inlet air
    // Five advance correction bytes.
    PutBytes(img, AdrbAdvanceCorr, std::array<int, 5>{110, 110, 100, 100, 95});
    img.SetByte(AdrbStartInj, 10);
    img.SetWord(AdrwAccCorr, 0);
    img.SetWord(AdrwAccCorr + 1, 0);
    // The acceleration times are words, while the correction pair above is zeroed as two words.
    img.SetWord(AdrwAccTime100, 50);
    img.SetWord(AdrwAccTime0, 60);
}

// Pressure, throttle, lambda, potentiometer, temperature and fuel sensors.
void DefaultSensors(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    PutWords(img, AdrwAps, *tables.PressurePoints);
    img.SetByte(AdrbTps0, 34);
    img.SetByte(AdrbTps100, 223);
    img.SetByte(AdrbTps3ptOn, 0);
    img.SetWord(AdrwTps3ptMiddle, 3250);
    img.SetByte(AdrbTps3ptPerc, 30);
    img.SetByte(AdrbLambda1Type, 0);
    SetDefaultLambdaCurve(set, 1, 0);
    img.SetByte(AdrbLambda2Type, 0);
    SetDefaultLambdaCurve(set, 2, 0);
    img.SetByte(AdrbPotMode, 0);
    img.SetByte(AdrbPotRange, 20);
    PutWords(img, AdrwWaterTempSensor, defaults::kTempSensorMv);
    PutWords(img, AdrwAirTempSensor, defaults::kTempSensorMv);
    PutBytes(img, AdrbFuelPerc, std::array<int, 5>{0, 25, 50, 75, 100});
    // Five fuel sensor voltage points spread over 0 to 250 by integer division: 0, 62, 125, 187,
    // 250.
    for (int i = 0; i < 5; ++i)
        img.SetByte(AdrbFuelU + i, LowByte(250 * i / 4));
}

// The servo map; its start curve copies the first idle curve the set will
// have: the default one when the Idle page is reset with it (the whole set),
// else the one that stands.
void DefaultServo(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    img.SetByte(AdrbServoEnabled, 0);
    img.SetByte(AdrbServoAxes, 0);
    PutBytes(img, AdrbRpmServo, *tables.ServoRpmAxis, 100);
    FillBytes(img, AdrbServoVal, 150, 0);
    img.SetByte(AdrbServoN, 15);
    // For a whole-set reset PfIdle is raised, but DefaultIdle runs after this writer, so the image
    // still holds the old curve; the default table is read instead.
    const bool idleReset = set.PageFlags[PfIdle] != 0;
    // Nine words of the servo start positions.
    for (int i = 0; i < 9; ++i)
        img.SetWord(AdrwIdleServoPozStart + i, idleReset ? uint16_t((*tables.IdleCurve1)[size_t(i)])
                                                         : img.Word(AdrwIdleCurve1 + i));
}

// Idle control, and the speedometer setting the idle page shares.
void DefaultIdle(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    img.SetByte(AdrbIdleControlBand, 15);
    img.SetByte(AdrbIdleType, 0);
    img.SetByte(AdrbIdleRange, 20);
    img.SetByte(AdrbIdleRangeTps, 4);
    img.SetByte(AdrbIdleInverted, 1);
    img.SetByte(AdrbIdleStepPeriod, 100);
    img.SetByte(AdrbIdleHysteresis, 10);
    img.SetWord(AdrwIdleStartTime, 500);
    PutWords(img, AdrwIdleCurve1, *tables.IdleCurve1);
    PutBytes(img, AdrbIdleAdvance, std::array<int, 4>{0, 13, 3, 22});
    // Idle curve 3 is stored divided by 50.
    PutBytes(img, AdrbIdleCurve3, *tables.IdleCurve3, 50);
    img.SetByte(AdrbSpeedMode, 1);
    img.SetWord(AdrwSpeedPulses, 364);
}

// The two power outputs.
void DefaultPowerOutputs(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbPowerOutMode, 1);
    img.SetByte(AdrbPowerOutMode + 1, 3);
    PutBytes(img, AdrbPowerOutRpm, std::array<int, 6>{90, 95, 120, 40, 90, 120});
    img.SetByte(AdrbPowerOutSetting, 10);
    img.SetByte(AdrbPowerOutSetting + 1, 10);
    PutBytes(img, AdrbPowerOutPair, std::array<int, 4>{75, 90, 75, 90});
    FillBytes(img, AdrbPowerOutMasks, 6, 0);
}

// Nitrous injection.
void DefaultN2O(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbN2oInitial, 20);
    img.SetByte(AdrbN2oFinal, 60);
    img.SetByte(AdrbN2oBuildUp, 30);
    img.SetByte(AdrbN2oDelay, 20);
    img.SetByte(AdrbN2oRetardInitial, 0);
    img.SetByte(AdrbN2oRetardFinal, 0);
    img.SetByte(AdrbN2oRetardBuildUp, 30);
    img.SetByte(AdrbN2oRetardDelay, 20);
    img.SetByte(AdrbN2oInjCorr, 0);
    img.SetByte(AdrbN2oInjCorr + 1, 0);
    img.SetByte(AdrbN2oMinRpm, 50);
    img.SetByte(AdrbN2oMinTps, 85);
    img.SetByte(AdrbN2oRate, 20);
}

// Shift light, clutch, display and pit speed control.
void DefaultRacePage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    // The shift light follows the ignition limiter: 2000 rpm below it,
    // and 500 rpm more for the upper threshold. A limiter under 2000 rpm
    // gives thresholds of 0 rather than wrapping round to the top.
    const int low = std::max(0, img.Byte(AdrbLimiterIgnition) - 20);
    // The cap at 255 keeps the upper threshold from wrapping. With the Bike page's 108: low 88 and
    // high 93 for all six entries; NewParams runs the Bike page first for exactly this.
    const int high = std::min(255, low + 5);
    for (int i = 0; i < 6; ++i) {
        img.SetByte(AdrbPilotLightLow + i, LowByte(low));
        img.SetByte(AdrbPilotLightHigh + i, LowByte(high));
        img.SetByte(AdrbClutchValues + i, 20);
        img.SetByte(AdrbClutchValues2 + i, 50);
    }
    img.SetByte(AdrbClutchMode, 0);
    img.SetByte(AdrbClutchMinRpm, 20);
    img.SetByte(AdrbClutchInjection, 50);
    img.SetSigned(AdrbClutchAdvance, 0);
    img.SetByte(AdrbDisplay, 0);
    img.SetByte(AdrbPitSpeed, 80);
    img.SetByte(AdrbPitP, 5);
    img.SetByte(AdrbPitI, 10);
    // The pit minimum advance is stored as a signed byte, so -20 keeps its sign.
    img.SetSigned(AdrbPitMinAdvance, -20);
    img.SetByte(AdrbPitMinRpm, 25);
}

// Gear detection, ratios and corrections.
void DefaultGears(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbGearMode, 2);
    img.SetByte(AdrbGearCount, 6);
    // Six gear ratio words, one per gear, matching the gear count of 6 above.
    PutWords(img, AdrwGearRatio, std::array<int, 6>{2000, 1000, 666, 500, 400, 333});
    img.SetByte(AdrbGearAutoTime, 3);
    img.SetByte(AdrbGearAutoRpm, 15);
    img.SetByte(AdrbGearAutoTps, 20);
    img.SetByte(AdrbGearAutoZone, 40);
    // Twelve gear correction bytes, all set to 100.
    FillBytes(img, AdrbGearCorr, 12, 100);
}

// Auto-tuning settings and the lambda target table.
void DefaultTuning(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const DefaultTableRefs &tables = set.DefaultTables;
    img.SetByte(AdrbTuningMode, 0);
    img.SetByte(AdrbTuningSwitch, 0);
    img.SetByte(AdrbTuningSource, 0);
    img.SetByte(AdrbTuningAfrTol, 2);
    img.SetByte(AdrbTuningRpmTol, 20);
    img.SetByte(AdrbTuningTpsTol, 2);
    img.SetByte(AdrbTuningRevs, 20);
    img.SetByte(AdrbTuningStep, 60);
    img.SetByte(AdrbTuningLambdaChannel, 1);
    img.SetByte(AdrbTuningCompLimit, 0);
    img.SetByte(AdrbTuningMaxAccel, 10);
    img.SetByte(AdrbTuningAfrMin, 100);
    img.SetByte(AdrbTuningAfrMax, 200);
    img.SetByte(AdrbTuningMinTps, 0);
    img.SetByte(AdrbTuningMinRpm, 8);
    img.SetByte(AdrbTuningMinTemp, 140);
    img.SetByte(AdrbTuningMaxTemp, 205);
    PutBytes(img, AdrbTuningLambdaRpm, std::array<int, 5>{10, 20, 40, 80, 160});
    // The lambda target bytes are copied straight from the default table, with no divisor.
    PutBytes(img, AdrbTuningLambda, *tables.LambdaTarget);
}

// The lambda bars of the Monitor page.
void DefaultLambdaBars(ParamSet &set)
{
    DeviceImage &img = set.Image;
    // Both lambda channels get the same four bar values.
    PutBytes(img, AdrbLambda1Bar, std::array<int, 4>{100, 120, 140, 180});
    PutBytes(img, AdrbLambda2Bar, std::array<int, 4>{100, 120, 140, 180});
}

// The Test page's outputs.
void DefaultTestOutputs(ParamSet &set)
{
    DeviceImage &img = set.Image;
    img.SetByte(AdrbTestPumpIgn, 0);
    img.SetByte(AdrbTestPumpInj, 0);
    img.SetByte(AdrbTestRpm, 50);
    img.SetByte(AdrbTestServoTime, 50);
}

} // namespace

void NewParams(ParamSet &set, int page)
{
    // The flags are chosen from the image as it stands, which includes the injection mode read for
    // the Injection page before the reset below changes it.
    SelectDefaultPages(set, page);
    SetDefaultTablePtrs(set);
    const auto &flag = set.PageFlags;

    // Only a whole-set reset forces injection mode 2, and it does so before any page writer, which
    // decides DefaultInjectionMap1's coupled branch.
    if (set.ActivePageOnly == 0)
        set.Image.SetByte(AdrbInjectionMode, 2);

    // The order matters where a page reads what an earlier one wrote (the
    // Race page follows the Bike page's ignition limiter).
    if (flag[PfBike])
        DefaultBikePage(set);
    if (flag[PfAdvance])
        DefaultAdvanceMap(set);
    if (flag[PfInjMap1])
        DefaultInjectionMap1(set);
    if (flag[PfInjMap2])
        DefaultInjectionMap2(set);
    if (flag[PfCompMap])
        DefaultCompensationMap(set);
    if (flag[PfInjPosition])
        DefaultInjectionPosition(set);
    if (flag[PfCorrections])
        DefaultCorrections(set);
    if (flag[PfSensors])
        DefaultSensors(set);
    if (flag[PfServo])
        DefaultServo(set);
    if (flag[PfIdle])
        DefaultIdle(set);
    if (flag[PfPowerOut])
        DefaultPowerOutputs(set);
    if (flag[PfN2O])
        DefaultN2O(set);
    if (flag[PfRace])
        DefaultRacePage(set);
    if (flag[PfGear])
        DefaultGears(set);
    if (flag[PfTuning])
        DefaultTuning(set);
    if (flag[PfMonitor])
        DefaultLambdaBars(set);
    if (flag[PfTest])
        DefaultTestOutputs(set);

    // These four run on every call, whichever page was reset; SetBikeVariant must come before
    // DefaultVariantBytes, which reads the variant it writes.
    SetBikeVariant(set);
    DefaultOptionBytes(set);
    DefaultFixedCurve(set);
    DefaultVariantBytes(set);
}
