#include "params/param_convert.h"

#include "mapeditor/core/sheet.h"
#include "params/defaults.h"
#include "params/param_host.h"
#include "params/param_set.h"
#include "params/validate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kCols = 15;  // rpm columns of a stored map
constexpr int kRows = 10;  // throttle rows of a stored map

uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }
uint16_t LowWord(int v) { return static_cast<uint16_t>(v & 0xFFFF); }
int SignedWord(uint16_t w) { return static_cast<int16_t>(w); }

// Truncates toward zero, saturating at the int range (a zero scale in a
// table must not turn a division into undefined behaviour).
int TruncSat(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// A table whose arrays the page has allocated; the others are skipped.
bool Usable(const CSheet *s)
{
    return s && s->X.Values.size() >= std::size_t(kMaxColumns) &&
           s->Y.Values.size() >= std::size_t(kMaxRows) &&
           s->Data.Values.size() >= std::size_t(kMaxCells);
}

int &Cell(CSheet &s, int c, int r) { return s.Data.Values[r * kRowStride + c]; }
int Cell(const CSheet &s, int c, int r) { return s.Data.Values[r * kRowStride + c]; }

void SetThrottlePoints(CSheet &s)
{
    for (int r = 0; r < kRows; ++r)
        s.Y.Values[r] = defaults::kThrottlePoints[r];
}

// 15 x 10 map layout with the rpm axis from the image.
void SetMapAxes(CSheet &s, const DeviceImage &img, int rpmOffset, int xCollapsed, int yCollapsed)
{
    s.X.Count = kCols;
    s.Y.Count = kRows;
    s.X.Collapsed = xCollapsed;
    s.Y.Collapsed = yCollapsed;
    for (int c = 0; c < kCols; ++c)
        s.X.Values[c] = img.Byte(rpmOffset + c);
    SetThrottlePoints(s);
}

// The column whose cell a stored column takes: columns at or beyond the
// table's count repeat its last used column.
int SourceColumn(const CSheet &s, int c)
{
    const int count = std::clamp(s.X.Count, 1, kCols);
    return c < count ? c : count - 1;
}

void RpmAxisToImage(const CSheet &s, DeviceImage &img, int rpmOffset)
{
    for (int c = 0; c < kCols; ++c)
        img.SetByte(rpmOffset + c, LowByte(s.X.Values[c]));
}

// Table column count as stored in the image: 1..15.
int StoredColumnCount(const CSheet &s) { return std::clamp(s.X.Count, 1, kCols); }

void Layout(ParamSet &set, PageTab tab) { HostOf(set).LayoutTab(set, tab); }
void Redraw(ParamSet &set, PageTab tab) { HostOf(set).RequestRedraw(set, tab, kRedrawValues); }

} // namespace

double IdleTableFactor(const CSheet &sheet)
{
    if (sheet.Data.Unit == QStringLiteral("%"))
        return 1.0;
    if (sheet.Data.Unit == QStringLiteral("V"))
        return 5.0;
    return sheet.Data.Scale;
}

void FillInjMapTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    const int rpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    for (int k = 0; k < 2; ++k) {
        CSheet *s = set.Record.InjTables[k];
        if (Usable(s))
            SetMapAxes(*s, img, rpm[k], 0, 0);
    }
}

void ImageToRecord(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    ParamHost &host = HostOf(set);

    // 1. Bike page. The name and the memo always end in NUL.
    img.SetByte(AdrbBikeNameLast, 0);
    img.SetByte(AdrbMemoLast, 0);
    rec.CylinderCount = 2;
    rec.BikeCode = img.Byte(AdrbBikeCode);
    for (int i = 0; i < 32; ++i)
        rec.BikeName[i] = static_cast<char>(img.Byte(AdrbBikeName + i));
    rec.Dwell = img.Byte(AdrbDwell) * 100;
    rec.NoFuelInd = img.Byte(AdrbNoFuelInd);
    rec.BlockEnable = img.Byte(AdrbBlockEnable);
    rec.InClutchMaster = img.Byte(AdrbInputClutchMaster);
    rec.InTachoLambda = img.Byte(AdrbInputTachoLambda);
    rec.InStartLimiter = img.Byte(AdrbInputStartLimiter);
    rec.InBody35 = img.Byte(AdrbInputAktBody);
    rec.StartLimiterRpm = img.Byte(AdrbLimiterStart) * 100;
    rec.StartLimiter2Rpm = img.Byte(AdrbLimiter2) * 100;
    rec.IgnitionLimiterRpm = img.Byte(AdrbLimiterIgnition) * 100;
    rec.InjectionLimiterRpm = img.Byte(AdrbLimiterInjection) * 100;
    rec.RetardLimiterRpm = img.Byte(AdrbLimiterRetard) * 100;
    rec.RetardLimiterAdv = img.Byte(AdrbLimiterRetardDeg);
    rec.FanTemp[0] = img.Byte(AdrbFan1);
    rec.FanTemp[1] = img.Byte(AdrbFan2);
    rec.RpmPulses = img.Byte(AdrbRpmPulses);
    rec.RpmCorrection = img.Byte(AdrbRpmCorr) - 100;
    rec.LambdaTacho[0] = img.Byte(AdrbLambdaTachoAfr);
    rec.LambdaTacho[1] = img.Byte(AdrbLambdaTachoAfr + 1);
    rec.LambdaTacho[2] = img.Byte(AdrbLambdaTachoRpm) * 100;
    rec.LambdaTacho[3] = img.Byte(AdrbLambdaTachoRpm + 1) * 100;
    rec.PinEngine14 = img.Byte(AdrbPinEngine14);
    rec.PinEngine23 = img.Byte(AdrbPinEngine23);
    rec.PinEngine13 = img.Byte(AdrbPinEngine13);
    rec.PinBody11 = img.Byte(AdrbPinBody11);
    rec.PinBody1 = img.Byte(AdrbPinBody1);
    rec.PinBody35 = img.Byte(AdrbPinBody35);
    rec.InvertedInput = img.Byte(AdrbInvertedInput);

    // 2. Advance.
    rec.AdvanceUsesTps = img.Byte(AdrbAdvanceUsesTps);
    rec.AdvanceBase = img.Signed(AdrbBaseAdvance);
    rec.CylinderAdvance1 = img.Byte(AdrbAdvanceCorrCyl1) - 100;
    rec.CylinderAdvance2 = img.Byte(AdrbAdvanceCorrCyl2) - 100;
    if (CSheet *s = rec.AdvanceTable; Usable(s)) {
        const int remembered = s->X.Count;
        SetMapAxes(*s, img, AdrbRpmAdv, 0, rec.AdvanceUsesTps ? 0 : 1);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Signed(AdrbAdvanceMap + r * kCols + c);
        // While a map editor hands over its change, the table keeps the
        // column count the user gave it.
        if (!host.TabSyncEnabled(set))
            s->X.Count = remembered;
    }
    Layout(set, PageTab::Advance);
    Redraw(set, PageTab::Advance);

    // 3. Injection mode.
    rec.InjectionMode = img.Byte(AdrbInjectionMode);

    // 4. Injection maps (cells in tenths of the image unit).
    const int injRpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    const int injWords[2] = {AdrwJet1A, AdrwJet2A};
    rec.Inj1Copy.fill(0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            rec.Inj1Copy[r * kRowStride + c] = img.Word(AdrwJet1A + r * kCols + c) * 10;
    rec.Inj1CopyRows = kRows;
    for (int k = 0; k < 2; ++k) {
        CSheet *s = rec.InjTables[k];
        if (!Usable(s))
            continue;
        SetMapAxes(*s, img, injRpm[k], 0, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Word(injWords[k] + r * kCols + c) * 10;
    }

    // 5. Compensation map, and the column counts in use.
    rec.CompCopy.fill(0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            rec.CompCopy[r * kRowStride + c] = img.Byte(AdrbJetKomp1 + r * kCols + c);
    rec.CompCopyColumns = kCols;
    rec.CompCopyRows = kRows;
    if (CSheet *s = rec.CompTable; Usable(s)) {
        SetMapAxes(*s, img, AdrbRpmJet1A, 0, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Byte(AdrbJetKomp1 + r * kCols + c);
    }
    // The counts come from files and the unit: anything outside 1..15 (0
    // stands for 15) is read as 15.
    img.SetByte(AdrbJetN1, LowByte(MapColumnCount(img.Byte(AdrbJetN1))));
    img.SetByte(AdrbJetN2, LowByte(MapColumnCount(img.Byte(AdrbJetN2))));
    img.SetByte(AdrbJetNComp, img.Byte(AdrbJetN1));
    if (Usable(rec.InjTables[0]))
        rec.InjTables[0]->X.Count = img.Byte(AdrbJetN1);
    if (Usable(rec.InjTables[1]))
        rec.InjTables[1]->X.Count = img.Byte(AdrbJetN2);
    if (Usable(rec.CompTable))
        rec.CompTable->X.Count = img.Byte(AdrbJetN1);
    // The copy of map 1 carries the count that map 1 was loaded with, so the
    // coupled map compares like with like.
    rec.Inj1CopyColumns = img.Byte(AdrbJetN1);
    Layout(set, PageTab::Injection);
    Redraw(set, PageTab::Injection);
    host.LoadInjectionMapsForBike(set);

    // 6. Injection position.
    rec.CompLimit = img.Byte(AdrbTuningCompLimitMap);
    rec.InjPositionRef = img.Byte(AdrbPositionRef);
    if (CSheet *s = rec.PositionTable; Usable(s)) {
        s->X.Count = kCols;
        for (int c = 0; c < kCols; ++c) {
            s->X.Values[c] = img.Byte(AdrbPositionRpm + c);
            Cell(*s, c, 0) = img.Byte(AdrbPositionValue + c);
        }
    }
    host.ValidateTabSheet(set, PageTab::InjPosition, 0, 0x107);
    Redraw(set, PageTab::InjPosition);

    // 7. Corrections.
    rec.StartInj = img.Byte(AdrbStartInj);
    rec.AccelThreshold = img.Byte(AdrbAccelThreshold) * 10;
    rec.AccelSize = img.Byte(AdrbAccelSize) * 50;
    rec.AccCorr[0] = img.Word(AdrwAccCorr);
    rec.AccCorr[1] = img.Word(AdrwAccCorr + 1);
    rec.AccCorr[2] = img.Word(AdrwAccTime100);
    rec.AccCorr[3] = img.Word(AdrwAccTime0);
    if (CSheet *s = host.CorrectionsTable(set, 0); Usable(s)) {
        for (int r = 0; r < 5; ++r) {
            Cell(*s, 0, r) = img.Byte(AdrbInjCorrWater + r);
            Cell(*s, 1, r) = img.Byte(AdrbInjCorrAir + r);
        }
    }
    if (CSheet *s = host.CorrectionsTable(set, 1); Usable(s)) {
        for (int r = 0; r < 5; ++r)
            Cell(*s, 0, r) = img.Byte(AdrbAdvanceCorr + r) - 100;
    }
    if (CSheet *s = host.CorrectionsTable(set, 2); Usable(s)) {
        for (int i = 1; i <= 4; ++i)
            s->Y.Values[i] = img.Byte(AdrbChokeTime + i - 1);
        for (int r = 0; r < 4; ++r)
            Cell(*s, 0, r) = img.Byte(AdrbChokeValue + r) + 100;
    }
    Redraw(set, PageTab::Corrections1);
    Redraw(set, PageTab::Corrections2);
    Redraw(set, PageTab::Corrections3);

    // 8. Sensors.
    rec.Tps0 = img.Byte(AdrbTps0) * 10;
    rec.TpsMid = img.Word(AdrwTps3ptMiddle);
    rec.Tps100 = img.Byte(AdrbTps100) * 10 + 2500;
    rec.TpsMidPercent = img.Byte(AdrbTps3ptPerc);
    rec.Tps3ptOn = img.Byte(AdrbTps3ptOn);
    rec.Lambda1Type = img.Byte(AdrbLambda1Type);
    rec.Potentiometer[0] = img.Byte(AdrbPotMode);
    rec.Potentiometer[1] = img.Byte(AdrbPotRange);
    if (CSheet *s = rec.TempSensorTable; Usable(s)) {
        for (int r = 0; r < 9; ++r) {
            Cell(*s, 0, r) = SignedWord(img.Word(AdrwWaterTempSensor + r));
            Cell(*s, 1, r) = SignedWord(img.Word(AdrwAirTempSensor + r));
        }
    }
    if (CSheet *s = rec.Lambda1Table; Usable(s)) {
        for (int r = 0; r < 6; ++r) {
            s->Y.Values[r] = img.Byte(AdrbLambda1Afr + r);
            Cell(*s, 0, r) = SignedWord(img.Word(AdrwLambda1Mv + r));
        }
    }
    if (CSheet *s = rec.PressureTable; Usable(s)) {
        s->Y.Values[0] = SignedWord(img.Word(AdrwAps));
        s->Y.Values[1] = SignedWord(img.Word(AdrwAps + 2));
        Cell(*s, 0, 0) = SignedWord(img.Word(AdrwAps + 1));
        Cell(*s, 0, 1) = SignedWord(img.Word(AdrwAps + 3));
    }
    if (CSheet *s = rec.FuelSensorTable; Usable(s)) {
        for (int c = 0; c < 5; ++c) {
            s->X.Values[c] = img.Byte(AdrbFuelU + c);
            Cell(*s, c, 0) = img.Byte(AdrbFuelPerc + c);
        }
    }
    Redraw(set, PageTab::Sensors);

    // 9. Servo.
    rec.ServoEnabled = img.Byte(AdrbServoEnabled);
    rec.ServoAxes = img.Byte(AdrbServoAxes);
    img.SetByte(AdrbServoN, LowByte(MapColumnCount(img.Byte(AdrbServoN))));
    if (CSheet *s = rec.ServoTable; Usable(s)) {
        s->Enabled = rec.ServoEnabled;
        SetMapAxes(*s, img, AdrbRpmServo, rec.ServoAxes == 2 ? 1 : 0, rec.ServoAxes == 1 ? 1 : 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Byte(AdrbServoVal + r * kCols + c);
        s->X.Count = img.Byte(AdrbServoN);
    }
    Redraw(set, PageTab::Servo);

    // 10. Power outputs, Race and Gear pages.
    for (int k = 0; k < 2; ++k) {
        PowerOutGroup &g = rec.PowerOut[k];
        g.OutMode = img.Byte(AdrbPowerOutMode + k);
        for (int i = 0; i < 3; ++i) {
            g.OutRpm[i] = img.Byte(AdrbPowerOutRpm + 3 * k + i) * 100;
            g.OutMasks[i] = img.Byte(AdrbPowerOutMasks + 3 * k + i);
        }
        for (int i = 0; i < 2; ++i)
            g.OutPair[i] = img.Byte(AdrbPowerOutPair + 2 * k + i);
        g.OutSetting = img.Byte(AdrbPowerOutSetting + k) * 10;
    }
    rec.ClutchMode = img.Byte(AdrbClutchMode);
    for (int i = 0; i < 6; ++i) {
        rec.ClutchA[i] = img.Byte(AdrbClutchValues + i) * 5;
        rec.ClutchB[i] = img.Byte(AdrbClutchValues2 + i) * 10;
        rec.ShiftLightLow[i] = img.Byte(AdrbPilotLightLow + i) * 100;
        rec.ShiftLightHigh[i] = img.Byte(AdrbPilotLightHigh + i) * 100;
    }
    rec.ClutchMinRpm = img.Byte(AdrbClutchMinRpm) * 100;
    rec.ClutchInj = img.Byte(AdrbClutchInjection);
    rec.ClutchAdv = img.Signed(AdrbClutchAdvance);
    rec.TempInsteadOfSpeed = img.Byte(AdrbDisplay);
    rec.PitSpeed[0] = img.Byte(AdrbPitSpeed);
    rec.PitSpeed[1] = img.Byte(AdrbPitP);
    rec.PitSpeed[2] = img.Byte(AdrbPitI);
    rec.PitSpeed[3] = img.Signed(AdrbPitMinAdvance);
    rec.PitSpeed[4] = img.Byte(AdrbPitMinRpm) * 100;
    rec.GearSystem = img.Byte(AdrbGearMode);
    rec.GearCount = img.Byte(AdrbGearCount);
    for (int i = 0; i < 6; ++i) {
        rec.GearRatios[i] = img.Word(AdrwGearRatio + i);
        rec.GearCorr[i] = img.Byte(AdrbGearCorr + i) - 100;
        rec.GearCorr2[i] = img.Byte(AdrbGearCorr2 + i);
    }
    rec.GearAuto[0] = img.Byte(AdrbGearAutoTime);
    rec.GearAuto[1] = img.Byte(AdrbGearAutoRpm) * 100;
    rec.GearAuto[2] = img.Byte(AdrbGearAutoTps);
    rec.GearAuto[3] = img.Byte(AdrbGearAutoZone);
    rec.SpeedMode = img.Byte(AdrbSpeedMode);
    rec.SpeedSetting = img.Word(AdrwSpeedPulses);

    // 11. Idle. The idle page lays its tables out for the mode first; the
    // units it leaves choose the factor of the first two tables.
    rec.IdleMode = img.Byte(AdrbIdleType);
    rec.IdleInvDirection = img.Byte(AdrbIdleInverted);
    rec.IdleStepPeriod = img.Byte(AdrbIdleStepPeriod);
    rec.IdleStart = img.Word(AdrwIdleStartTime);
    for (int i = 0; i < 4; ++i)
        rec.IdleAdvance[i] = img.Byte(AdrbIdleAdvance + i);
    rec.IdleRpmRange = img.Byte(AdrbIdleRange) * 100;
    rec.IdleTpsRange = img.Byte(AdrbIdleRangeTps);
    rec.IdleHysteresis = img.Byte(AdrbIdleHysteresis) * 10;
    rec.IdleControlBand = img.Byte(AdrbIdleControlBand) * 10;
    if (CSheet *s = rec.IdleTables[2]; Usable(s)) {
        for (int r = 0; r < 9; ++r)
            Cell(*s, 0, r) = TruncSat(img.Byte(AdrbIdleCurve3 + r) * 50 / s->Data.Scale);
    }
    host.UpdateIdleLabels(set);
    const int idleWords[2] = {AdrwIdleCurve1, AdrwIdleServoPozStart};
    for (int k = 0; k < 2; ++k) {
        CSheet *s = rec.IdleTables[k];
        if (!Usable(s))
            continue;
        const double factor = IdleTableFactor(*s);
        for (int r = 0; r < 9; ++r)
            Cell(*s, 0, r) = TruncSat(img.Word(idleWords[k] + r) / factor);
    }
    Redraw(set, PageTab::Idle1);
    Redraw(set, PageTab::Idle2);

    // 12. N2O and Tuning.
    rec.N2OSettings[0] = img.Byte(AdrbN2oInitial);
    rec.N2OSettings[1] = img.Byte(AdrbN2oFinal);
    rec.N2OSettings[2] = img.Byte(AdrbN2oDelay) * 100;
    rec.N2OSettings[3] = img.Byte(AdrbN2oBuildUp) * 100;
    rec.N2OSettings[4] = img.Byte(AdrbN2oRetardInitial);
    rec.N2OSettings[5] = img.Byte(AdrbN2oRetardFinal);
    rec.N2OSettings[6] = img.Byte(AdrbN2oRetardDelay) * 100;
    rec.N2OSettings[7] = img.Byte(AdrbN2oRetardBuildUp) * 100;
    rec.N2OInjCorr[0] = img.Byte(AdrbN2oInjCorr) + 100;
    rec.N2OInjCorr[1] = img.Byte(AdrbN2oInjCorr + 1) + 100;
    rec.N2OMinRpm = img.Byte(AdrbN2oMinRpm) * 100;
    rec.N2OMinTps = img.Byte(AdrbN2oMinTps);
    rec.N2ORepeat = img.Byte(AdrbN2oRate);
    rec.TuningMode = img.Byte(AdrbTuningMode);
    rec.TuningSource = img.Byte(AdrbTuningSource);
    rec.TuningSwitch = img.Byte(AdrbTuningSwitch);
    rec.TuningAfrTol = img.Byte(AdrbTuningAfrTol);
    rec.TuningRpmTol = img.Byte(AdrbTuningRpmTol) * 10;
    for (int i = 0; i < 6; ++i)
        rec.TuningParams[i] = img.Byte(AdrbTuningTpsTol + i);
    for (int i = 0; i < 3; ++i)
        rec.TuningLimits[i] = img.Byte(AdrbTuningAfrMin + i);
    rec.TuningMinRpm = img.Byte(AdrbTuningMinRpm) * 100;
    rec.TuningTemp[0] = img.Byte(AdrbTuningMinTemp) - 100;
    rec.TuningTemp[1] = img.Byte(AdrbTuningMaxTemp) - 100;
    if (CSheet *s = rec.LambdaTargetTable; Usable(s)) {
        s->X.Count = 5;
        s->Y.Count = 5;
        for (int c = 0; c < 5; ++c)
            s->X.Values[c] = img.Byte(AdrbTuningLambdaRpm + c);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                Cell(*s, c, r) = img.Byte(AdrbTuningLambda + r * 5 + c);
    }
    Layout(set, PageTab::Tuning);
    Redraw(set, PageTab::Tuning);

    // 13. Test and Monitor pages.
    rec.TestFuelPump[0] = img.Byte(AdrbTestPumpIgn);
    rec.TestFuelPump[1] = img.Byte(AdrbTestPumpInj);
    rec.TestRpm = img.Byte(AdrbTestRpm);
    rec.TestServoTime = img.Byte(AdrbTestServoTime);
    for (int i = 0; i < 4; ++i)
        rec.Lambda1Bar[i] = img.Byte(AdrbLambda1Bar + i);

    // 14. The map editors take the host lines and the live values anew.
    host.SetTabsChanged(set, 1);
    host.PushLiveValues(set);
}

void RecordToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    ParamHost &host = HostOf(set);

    // 1. Bike page and the advance scalars.
    img.SetByte(AdrbBikeCode, LowByte(rec.BikeCode));
    for (int i = 0; i < 31; ++i)
        img.SetByte(AdrbBikeName + i, static_cast<uint8_t>(rec.BikeName[i]));
    img.SetByte(AdrbBikeNameLast, 0);
    img.SetByte(AdrbMemoLast, 0);
    img.SetByte(AdrbDwell, LowByte(rec.Dwell / 100));
    img.SetByte(AdrbNoFuelInd, LowByte(rec.NoFuelInd));
    img.SetByte(AdrbBlockEnable, LowByte(rec.BlockEnable));
    img.SetByte(AdrbInputClutchMaster, LowByte(rec.InClutchMaster));
    img.SetByte(AdrbInputTachoLambda, LowByte(rec.InTachoLambda));
    img.SetByte(AdrbInputStartLimiter, LowByte(rec.InStartLimiter));
    img.SetByte(AdrbInputAktBody, LowByte(rec.InBody35));
    img.SetByte(AdrbLimiterStart, LowByte(rec.StartLimiterRpm / 100));
    img.SetByte(AdrbLimiter2, LowByte(rec.StartLimiter2Rpm / 100));
    img.SetByte(AdrbLimiterIgnition, LowByte(rec.IgnitionLimiterRpm / 100));
    img.SetByte(AdrbLimiterInjection, LowByte(rec.InjectionLimiterRpm / 100));
    img.SetByte(AdrbLimiterRetard, LowByte(rec.RetardLimiterRpm / 100));
    img.SetByte(AdrbLimiterRetardDeg, LowByte(rec.RetardLimiterAdv));
    img.SetByte(AdrbFan1, LowByte(rec.FanTemp[0]));
    img.SetByte(AdrbFan2, LowByte(rec.FanTemp[1]));
    img.SetByte(AdrbRpmPulses, LowByte(rec.RpmPulses));
    img.SetByte(AdrbRpmCorr, LowByte(rec.RpmCorrection + 100));
    img.SetByte(AdrbLambdaTachoAfr, LowByte(rec.LambdaTacho[0]));
    img.SetByte(AdrbLambdaTachoAfr + 1, LowByte(rec.LambdaTacho[1]));
    img.SetByte(AdrbLambdaTachoRpm, LowByte(rec.LambdaTacho[2] / 100));
    img.SetByte(AdrbLambdaTachoRpm + 1, LowByte(rec.LambdaTacho[3] / 100));
    img.SetByte(AdrbPinEngine14, LowByte(rec.PinEngine14));
    img.SetByte(AdrbPinEngine23, LowByte(rec.PinEngine23));
    img.SetByte(AdrbPinEngine13, LowByte(rec.PinEngine13));
    img.SetByte(AdrbPinBody11, LowByte(rec.PinBody11));
    img.SetByte(AdrbPinBody1, LowByte(rec.PinBody1));
    img.SetByte(AdrbPinBody35, LowByte(rec.PinBody35));
    img.SetByte(AdrbInvertedInput, LowByte(rec.InvertedInput));
    img.SetByte(AdrbAdvanceUsesTps, LowByte(rec.AdvanceUsesTps));
    img.SetByte(AdrbBaseAdvance, LowByte(rec.AdvanceBase));
    img.SetByte(AdrbAdvanceCorrCyl1, LowByte(rec.CylinderAdvance1 + 100));
    img.SetByte(AdrbAdvanceCorrCyl2, LowByte(rec.CylinderAdvance2 + 100));

    // 2. Advance map.
    if (const CSheet *s = rec.AdvanceTable; Usable(s)) {
        RpmAxisToImage(*s, img, AdrbRpmAdv);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetByte(AdrbAdvanceMap + r * kCols + c, LowByte(Cell(*s, SourceColumn(*s, c), r)));
    }

    // 3. Injection mode.
    img.SetByte(AdrbInjectionMode, LowByte(rec.InjectionMode));

    // 4. Injection maps.
    const int injRpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    const int injWords[2] = {AdrwJet1A, AdrwJet2A};
    for (int k = 0; k < 2; ++k) {
        const CSheet *s = rec.InjTables[k];
        if (!Usable(s))
            continue;
        RpmAxisToImage(*s, img, injRpm[k]);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetWord(injWords[k] + r * kCols + c,
                            LowWord(Cell(*s, SourceColumn(*s, c), r) / 10));
    }

    // 5. Compensation map.
    if (const CSheet *s = rec.CompTable; Usable(s)) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetByte(AdrbJetKomp1 + r * kCols + c, LowByte(Cell(*s, SourceColumn(*s, c), r)));
    }

    // 6. Column counts; the compensation map follows map 1.
    if (Usable(rec.InjTables[0]))
        img.SetByte(AdrbJetN1, LowByte(StoredColumnCount(*rec.InjTables[0])));
    if (Usable(rec.InjTables[1]))
        img.SetByte(AdrbJetN2, LowByte(StoredColumnCount(*rec.InjTables[1])));
    if (Usable(rec.InjTables[0]) && Usable(rec.CompTable))
        rec.CompTable->X.Count = img.Byte(AdrbJetN1);
    if (Usable(rec.InjTables[0]))
        img.SetByte(AdrbJetNComp, img.Byte(AdrbJetN1));

    // 7. Injection position.
    img.SetByte(AdrbTuningCompLimitMap, LowByte(rec.CompLimit));
    img.SetByte(AdrbPositionRef, LowByte(rec.InjPositionRef));
    if (const CSheet *s = rec.PositionTable; Usable(s)) {
        for (int c = 0; c < kCols; ++c) {
            img.SetByte(AdrbPositionRpm + c, LowByte(s->X.Values[c]));
            img.SetByte(AdrbPositionValue + c, LowByte(Cell(*s, c, 0)));
        }
    }

    // 8. Corrections.
    img.SetByte(AdrbStartInj, LowByte(rec.StartInj));
    img.SetByte(AdrbAccelThreshold, LowByte(rec.AccelThreshold / 10));
    img.SetByte(AdrbAccelSize, LowByte(rec.AccelSize / 50));
    img.SetWord(AdrwAccCorr, LowWord(rec.AccCorr[0]));
    img.SetWord(AdrwAccCorr + 1, LowWord(rec.AccCorr[1]));
    img.SetWord(AdrwAccTime100, LowWord(rec.AccCorr[2]));
    img.SetWord(AdrwAccTime0, LowWord(rec.AccCorr[3]));
    if (const CSheet *s = host.CorrectionsTable(set, 0); Usable(s)) {
        for (int r = 0; r < 5; ++r) {
            img.SetByte(AdrbInjCorrWater + r, LowByte(Cell(*s, 0, r)));
            img.SetByte(AdrbInjCorrAir + r, LowByte(Cell(*s, 1, r)));
        }
    }
    if (const CSheet *s = host.CorrectionsTable(set, 1); Usable(s)) {
        for (int r = 0; r < 5; ++r)
            img.SetByte(AdrbAdvanceCorr + r, LowByte(Cell(*s, 0, r) + 100));
    }
    if (const CSheet *s = host.CorrectionsTable(set, 2); Usable(s)) {
        for (int i = 1; i <= 4; ++i)
            img.SetByte(AdrbChokeTime + i - 1, LowByte(s->Y.Values[i]));
        for (int r = 0; r < 4; ++r)
            img.SetByte(AdrbChokeValue + r, LowByte(Cell(*s, 0, r) - 100));
    }

    // 9. Throttle calibration, ordered in the record first.
    if (rec.Tps0 > 2490)
        rec.Tps0 = 2490;
    if (rec.Tps100 < 2510)
        rec.Tps100 = 2510;
    if (rec.TpsMid <= rec.Tps0)
        rec.TpsMid = rec.Tps0 + 10;
    if (rec.TpsMid >= rec.Tps100)
        rec.TpsMid = rec.Tps100 - 10;
    img.SetByte(AdrbTps0, LowByte(rec.Tps0 / 10));
    img.SetByte(AdrbTps100, LowByte((rec.Tps100 - 2500) / 10));
    img.SetByte(AdrbLambda1Type, LowByte(rec.Lambda1Type));
    img.SetByte(AdrbTps3ptOn, LowByte(rec.Tps3ptOn));
    img.SetWord(AdrwTps3ptMiddle, LowWord(rec.TpsMid));
    img.SetByte(AdrbTps3ptPerc, LowByte(rec.TpsMidPercent));
    img.SetByte(AdrbPotMode, LowByte(rec.Potentiometer[0]));
    img.SetByte(AdrbPotRange, LowByte(rec.Potentiometer[1]));

    // 10. Sensor tables.
    if (const CSheet *s = rec.TempSensorTable; Usable(s)) {
        for (int r = 0; r < 9; ++r) {
            img.SetWord(AdrwWaterTempSensor + r, LowWord(Cell(*s, 0, r)));
            img.SetWord(AdrwAirTempSensor + r, LowWord(Cell(*s, 1, r)));
        }
    }
    if (const CSheet *s = rec.Lambda1Table; Usable(s)) {
        for (int r = 0; r < 6; ++r) {
            img.SetByte(AdrbLambda1Afr + r, LowByte(s->Y.Values[r]));
            img.SetWord(AdrwLambda1Mv + r, LowWord(Cell(*s, 0, r)));
        }
    }
    if (const CSheet *s = rec.PressureTable; Usable(s)) {
        img.SetWord(AdrwAps, LowWord(s->Y.Values[0]));
        img.SetWord(AdrwAps + 2, LowWord(s->Y.Values[1]));
        img.SetWord(AdrwAps + 1, LowWord(Cell(*s, 0, 0)));
        img.SetWord(AdrwAps + 3, LowWord(Cell(*s, 0, 1)));
    }
    if (const CSheet *s = rec.FuelSensorTable; Usable(s)) {
        for (int c = 0; c < 5; ++c) {
            img.SetByte(AdrbFuelU + c, LowByte(s->X.Values[c]));
            img.SetByte(AdrbFuelPerc + c, LowByte(Cell(*s, c, 0)));
        }
    }

    // 11. Servo.
    img.SetByte(AdrbServoEnabled, LowByte(rec.ServoEnabled));
    img.SetByte(AdrbServoAxes, LowByte(rec.ServoAxes));
    if (const CSheet *s = rec.ServoTable; Usable(s)) {
        RpmAxisToImage(*s, img, AdrbRpmServo);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetByte(AdrbServoVal + r * kCols + c, LowByte(Cell(*s, SourceColumn(*s, c), r)));
        img.SetByte(AdrbServoN, LowByte(StoredColumnCount(*s)));
    }

    // 12. Power outputs, Race, Gear and the idle scalars.
    for (int k = 0; k < 2; ++k) {
        const PowerOutGroup &g = rec.PowerOut[k];
        img.SetByte(AdrbPowerOutMode + k, LowByte(g.OutMode));
        for (int i = 0; i < 3; ++i) {
            img.SetByte(AdrbPowerOutRpm + 3 * k + i, LowByte(g.OutRpm[i] / 100));
            img.SetByte(AdrbPowerOutMasks + 3 * k + i, LowByte(g.OutMasks[i]));
        }
        for (int i = 0; i < 2; ++i)
            img.SetByte(AdrbPowerOutPair + 2 * k + i, LowByte(g.OutPair[i]));
        img.SetByte(AdrbPowerOutSetting + k, LowByte(g.OutSetting / 10));
    }
    img.SetByte(AdrbClutchMode, LowByte(rec.ClutchMode));
    for (int i = 0; i < 6; ++i) {
        img.SetByte(AdrbClutchValues + i, LowByte(rec.ClutchA[i] / 5));
        img.SetByte(AdrbClutchValues2 + i, LowByte(rec.ClutchB[i] / 10));
        img.SetByte(AdrbPilotLightLow + i, LowByte(rec.ShiftLightLow[i] / 100));
        img.SetByte(AdrbPilotLightHigh + i, LowByte(rec.ShiftLightHigh[i] / 100));
    }
    img.SetByte(AdrbClutchMinRpm, LowByte(rec.ClutchMinRpm / 100));
    img.SetByte(AdrbClutchInjection, LowByte(rec.ClutchInj));
    img.SetByte(AdrbClutchAdvance, LowByte(rec.ClutchAdv));
    img.SetByte(AdrbDisplay, LowByte(rec.TempInsteadOfSpeed));
    img.SetByte(AdrbPitSpeed, LowByte(rec.PitSpeed[0]));
    img.SetByte(AdrbPitP, LowByte(rec.PitSpeed[1]));
    img.SetByte(AdrbPitI, LowByte(rec.PitSpeed[2]));
    img.SetByte(AdrbPitMinAdvance, LowByte(rec.PitSpeed[3]));
    img.SetByte(AdrbPitMinRpm, LowByte(rec.PitSpeed[4] / 100));
    img.SetByte(AdrbGearMode, LowByte(rec.GearSystem));
    img.SetByte(AdrbGearCount, LowByte(rec.GearCount));
    for (int i = 0; i < 6; ++i) {
        img.SetWord(AdrwGearRatio + i, LowWord(rec.GearRatios[i]));
        img.SetByte(AdrbGearCorr + i, LowByte(rec.GearCorr[i] + 100));
        img.SetByte(AdrbGearCorr2 + i, LowByte(rec.GearCorr2[i]));
    }
    img.SetByte(AdrbGearAutoTime, LowByte(rec.GearAuto[0]));
    img.SetByte(AdrbGearAutoRpm, LowByte(rec.GearAuto[1] / 100));
    img.SetByte(AdrbGearAutoTps, LowByte(rec.GearAuto[2]));
    img.SetByte(AdrbGearAutoZone, LowByte(rec.GearAuto[3]));
    img.SetByte(AdrbSpeedMode, LowByte(rec.SpeedMode));
    img.SetWord(AdrwSpeedPulses, LowWord(rec.SpeedSetting));
    img.SetByte(AdrbIdleType, LowByte(rec.IdleMode));
    img.SetByte(AdrbIdleInverted, LowByte(rec.IdleInvDirection));
    img.SetByte(AdrbIdleStepPeriod, LowByte(rec.IdleStepPeriod));
    img.SetWord(AdrwIdleStartTime, LowWord(rec.IdleStart));
    for (int i = 0; i < 4; ++i)
        img.SetByte(AdrbIdleAdvance + i, LowByte(rec.IdleAdvance[i]));
    img.SetByte(AdrbIdleRange, LowByte(rec.IdleRpmRange / 100));
    img.SetByte(AdrbIdleRangeTps, LowByte(rec.IdleTpsRange));
    img.SetByte(AdrbIdleHysteresis, LowByte(rec.IdleHysteresis / 10));
    img.SetByte(AdrbIdleControlBand, LowByte(rec.IdleControlBand / 10));

    // 13. Idle tables.
    const int idleWords[2] = {AdrwIdleCurve1, AdrwIdleServoPozStart};
    for (int k = 0; k < 2; ++k) {
        const CSheet *s = rec.IdleTables[k];
        if (!Usable(s))
            continue;
        const double factor = IdleTableFactor(*s);
        for (int r = 0; r < 9; ++r)
            img.SetWord(idleWords[k] + r, LowWord(TruncSat(Cell(*s, 0, r) * factor)));
    }
    if (const CSheet *s = rec.IdleTables[2]; Usable(s)) {
        for (int r = 0; r < 9; ++r)
            img.SetByte(AdrbIdleCurve3 + r, LowByte(TruncSat(Cell(*s, 0, r) * s->Data.Scale * 0.02)));
    }

    // 14. N2O, Tuning, Test and Monitor pages.
    img.SetByte(AdrbN2oInitial, LowByte(rec.N2OSettings[0]));
    img.SetByte(AdrbN2oFinal, LowByte(rec.N2OSettings[1]));
    img.SetByte(AdrbN2oDelay, LowByte(rec.N2OSettings[2] / 100));
    img.SetByte(AdrbN2oBuildUp, LowByte(rec.N2OSettings[3] / 100));
    img.SetByte(AdrbN2oRetardInitial, LowByte(rec.N2OSettings[4]));
    img.SetByte(AdrbN2oRetardFinal, LowByte(rec.N2OSettings[5]));
    img.SetByte(AdrbN2oRetardDelay, LowByte(rec.N2OSettings[6] / 100));
    img.SetByte(AdrbN2oRetardBuildUp, LowByte(rec.N2OSettings[7] / 100));
    img.SetByte(AdrbN2oInjCorr, LowByte(rec.N2OInjCorr[0] - 100));
    img.SetByte(AdrbN2oInjCorr + 1, LowByte(rec.N2OInjCorr[1] - 100));
    img.SetByte(AdrbN2oMinRpm, LowByte(rec.N2OMinRpm / 100));
    img.SetByte(AdrbN2oMinTps, LowByte(rec.N2OMinTps));
    img.SetByte(AdrbN2oRate, LowByte(rec.N2ORepeat));
    img.SetByte(AdrbTuningMode, LowByte(rec.TuningMode));
    img.SetByte(AdrbTuningSource, LowByte(rec.TuningSource));
    img.SetByte(AdrbTuningSwitch, LowByte(rec.TuningSwitch));
    img.SetByte(AdrbTuningAfrTol, LowByte(rec.TuningAfrTol));
    img.SetByte(AdrbTuningRpmTol, LowByte(rec.TuningRpmTol / 10));
    for (int i = 0; i < 6; ++i)
        img.SetByte(AdrbTuningTpsTol + i, LowByte(rec.TuningParams[i]));
    for (int i = 0; i < 3; ++i)
        img.SetByte(AdrbTuningAfrMin + i, LowByte(rec.TuningLimits[i]));
    img.SetByte(AdrbTuningMinRpm, LowByte(rec.TuningMinRpm / 100));
    img.SetByte(AdrbTuningMinTemp, LowByte(rec.TuningTemp[0] + 100));
    img.SetByte(AdrbTuningMaxTemp, LowByte(rec.TuningTemp[1] + 100));
    if (const CSheet *s = rec.LambdaTargetTable; Usable(s)) {
        for (int c = 0; c < 5; ++c)
            img.SetByte(AdrbTuningLambdaRpm + c, LowByte(s->X.Values[c]));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                img.SetByte(AdrbTuningLambda + r * 5 + c, LowByte(Cell(*s, c, r)));
    }
    img.SetByte(AdrbTestPumpIgn, LowByte(rec.TestFuelPump[0]));
    img.SetByte(AdrbTestPumpInj, LowByte(rec.TestFuelPump[1]));
    // The Test page edits these two through the record as well; without
    // writing them back its edits would never reach the image.
    img.SetByte(AdrbTestRpm, LowByte(rec.TestRpm));
    img.SetByte(AdrbTestServoTime, LowByte(rec.TestServoTime));
    for (int i = 0; i < 4; ++i)
        img.SetByte(AdrbLambda1Bar + i, LowByte(rec.Lambda1Bar[i]));
}
