/*
 * Describes as constant tables, for every page, where each parameter sits in the device image, how
 * it scales into display units, which record slots receive it and under which file keyword it
 * appears; it then converts between image and record using those tables. Each page's fields form
 * one area, and the areas are indexed by their PageFlag. kSections lists the file's keyword
 * sections in the writer's order, and SectionFields recovers a section's fields as the contiguous
 * run of that keyword inside its page's area. StoredToShown and ShownToImage convert one element,
 * and AreaToRecord and AreaToImage apply them to every record-backed field of one page.
 */
#include "params/param_fields.h"

#include <array>
#include <cassert>

namespace {

// Shorthands for the word width and the always-signed reading, used in the tables below.
constexpr auto kWord = FieldWidth::Word;
constexpr auto kSigned = FieldSign::Signed;
using R = ParamRecord;

// Bike page: dwell, inputs, limiters, fan, rpm pick-up and the tacho lambda.
constexpr ParamField kBikeFields[] = {
    {.Keyword = "DWELL", .Address = AdrbDwell, .Scale = 100, .Record = RecordAt<&R::Dwell>},
    {.Keyword = "LAMBDA_TACHO", .Address = AdrbLambdaTachoAfr, .Count = 2,
     .Record = RecordAt<&R::LambdaTacho, 0, 2>, .ContinuationLine = true},
    {.Keyword = "LAMBDA_TACHO", .Address = AdrbLambdaTachoRpm, .Count = 2, .Scale = 100,
     .Record = RecordAt<&R::LambdaTacho, 2, 2>, .ContinuationLine = true},
    {.Keyword = "INPUTS", .Address = AdrbPinEngine23, .Record = RecordAt<&R::PinEngine23>},
    {.Keyword = "INPUTS", .Address = AdrbPinEngine14, .Record = RecordAt<&R::PinEngine14>},
    {.Keyword = "INPUTS", .Address = AdrbPinBody11, .Record = RecordAt<&R::PinBody11>},
    {.Keyword = "INPUTS", .Address = AdrbPinBody1, .Record = RecordAt<&R::PinBody1>, .SinceVersion = 90},
    {.Keyword = "INPUTS", .Address = AdrbPinBody35, .Record = RecordAt<&R::PinBody35>, .SinceVersion = 90},
    {.Keyword = "INPUTS", .Address = AdrbPinEngine13, .Record = RecordAt<&R::PinEngine13>, .SinceVersion = 90},
    {.Keyword = "INPUTS", .Address = AdrbInputClutchMaster, .Record = RecordAt<&R::InClutchMaster>},
    {.Keyword = "INPUTS", .Address = AdrbInputStartLimiter, .Record = RecordAt<&R::InStartLimiter>},
    {.Keyword = "INPUTS", .Address = AdrbInputTachoLambda, .Record = RecordAt<&R::InTachoLambda>},
    {.Keyword = "INPUT_AKT_BODY", .Address = AdrbInputAktBody, .Record = RecordAt<&R::InBody35>},
    {.Keyword = "BLOCK_ENABLE", .Address = AdrbBlockEnable, .Record = RecordAt<&R::BlockEnable>},
    {.Keyword = "LIMITER", .Address = AdrbLimiterStart, .Scale = 100, .Record = RecordAt<&R::StartLimiterRpm>},
    {.Keyword = "LIMITER", .Address = AdrbLimiterIgnition, .Scale = 100, .Record = RecordAt<&R::IgnitionLimiterRpm>},
    {.Keyword = "LIMITER", .Address = AdrbLimiterInjection, .Scale = 100, .Record = RecordAt<&R::InjectionLimiterRpm>},
    {.Keyword = "LIMITER", .Address = AdrbLimiterRetard, .Scale = 100, .Record = RecordAt<&R::RetardLimiterRpm>},
    {.Keyword = "LIMITER", .Address = AdrbLimiterRetardDeg, .Record = RecordAt<&R::RetardLimiterAdv>},
    {.Keyword = "LIMITER2", .Address = AdrbLimiter2, .Scale = 100, .Record = RecordAt<&R::StartLimiter2Rpm>},
    {.Keyword = "FAN", .Address = AdrbFan1, .Count = 2, .Record = RecordAll<&R::FanTemp>},
    {.Keyword = "RPM", .Address = AdrbRpmPulses, .Record = RecordAt<&R::RpmPulses>},
    {.Keyword = "RPM", .Address = AdrbRpmCorr, .Offset = -100, .Record = RecordAt<&R::RpmCorrection>},
    {.Keyword = "NO_FUEL_IND", .Address = AdrbNoFuelInd, .Record = RecordAt<&R::NoFuelInd>},
    // Not in the file: files have never carried the inverted input.
    {.Keyword = {}, .Address = AdrbInvertedInput, .Record = RecordAt<&R::InvertedInput>},
};

// Only the four ADVANCE_MISC bytes reach the record. The 15 rpm points and the 150-cell map (15 x
// 10) have no record accessor, so AreaToRecord and AreaToImage skip them. The base advance is read
// signed for the record but unsigned for the file, so a stored 0xFE shows as -2 on the page and as
// 254 in the file.
constexpr ParamField kAdvanceFields[] = {
    {.Keyword = "ADVANCE_MISC", .Address = AdrbAdvanceUsesTps, .Record = RecordAt<&R::AdvanceUsesTps>},
    {.Keyword = "ADVANCE_MISC", .Address = AdrbAdvanceCorrCyl1, .Offset = -100,
     .Record = RecordAt<&R::CylinderAdvance1>},
    {.Keyword = "ADVANCE_MISC", .Address = AdrbAdvanceCorrCyl2, .Offset = -100,
     .Record = RecordAt<&R::CylinderAdvance2>},
    {.Keyword = "ADVANCE_MISC", .Address = AdrbBaseAdvance, .Sign = FieldSign::SignedInRecord,
     .Record = RecordAt<&R::AdvanceBase>},
    {.Keyword = "RPM_ADV", .Address = AdrbRpmAdv, .Count = 15, .Scale = 100},
    {.Keyword = "ADVANCE", .Address = AdrbAdvanceMap, .Count = 150},
};

// Of this page, only the injection mode byte has a record accessor. The rpm axis, the 150 word
// cells and the column count are not converted by AreaToRecord or AreaToImage.
constexpr ParamField kInjMap1Fields[] = {
    {.Keyword = "JET1_MISC", .Address = AdrbInjectionMode, .Record = RecordAt<&R::InjectionMode>},
    {.Keyword = "RPM_JET_1A", .Address = AdrbRpmJet1A, .Count = 15, .Scale = 100},
    {.Keyword = "JET_1A", .Address = AdrwJet1A, .Count = 150, .Width = kWord},
    {.Keyword = "JET_N1", .Address = AdrbJetN1},
};

// Same shape as map 1 without the mode byte. No field here has a record accessor, so AreaToRecord
// and AreaToImage do nothing for PfInjMap2.
constexpr ParamField kInjMap2Fields[] = {
    {.Keyword = "RPM_JET_2A", .Address = AdrbRpmJet2A, .Count = 15, .Scale = 100},
    {.Keyword = "JET_2A", .Address = AdrwJet2A, .Count = 150, .Width = kWord},
    {.Keyword = "JET_N2", .Address = AdrbJetN2},
};

// Only the comp limit byte has a record slot. Its keyword starts with TUNING, but it belongs to
// this area, which is why its section in kSections uses PfCompMap.
constexpr ParamField kCompMapFields[] = {
    {.Keyword = "JET_KOMP1", .Address = AdrbJetKomp1, .Count = 150},
    {.Keyword = "JET_N_COMP", .Address = AdrbJetNComp},
    {.Keyword = "TUNING_COMP_LIMIT", .Address = AdrbTuningCompLimitMap, .Record = RecordAt<&R::CompLimit>},
};

// POSITION_A spans the reference byte and then 15 rpm points and 15 values. Only the reference
// reaches the record. With .Scale 5, a stored value byte of 20 shows as 100.
constexpr ParamField kInjPositionFields[] = {
    {.Keyword = "POSITION_A", .Address = AdrbPositionRef, .Record = RecordAt<&R::InjPositionRef>},
    {.Keyword = "POSITION_A", .Address = AdrbPositionRpm, .Count = 15, .Scale = 100, .ContinuationLine = true},
    {.Keyword = "POSITION_A", .Address = AdrbPositionValue, .Count = 15, .Scale = 5, .ContinuationLine = true},
};

// CHOKE values carry .Offset 100, so a stored 0 shows as 100 and a shown 120 stores as 20. In
// ACC_CORR the record order differs from the table order: the two corrections fill AccCorr[0] and
// [1], the time at 100 fills AccCorr[2] and the time at 0 fills AccCorr[3], although time 0 is
// listed first.
constexpr ParamField kCorrectionsFields[] = {
    {.Keyword = "CHOKE", .Address = AdrbChokeTime, .Count = 4},
    {.Keyword = "CHOKE", .Address = AdrbChokeValue, .Count = 4, .Offset = 100, .ContinuationLine = true},
    {.Keyword = "START_INJ", .Address = AdrbStartInj, .Record = RecordAt<&R::StartInj>},
    {.Keyword = "INJ_CORR", .Address = AdrbInjCorrWater, .Count = 5},
    {.Keyword = "INJ_CORR", .Address = AdrbInjCorrAir, .Count = 5, .ContinuationLine = true},
    {.Keyword = "ACCEL", .Address = AdrbAccelThreshold, .Scale = 10, .Record = RecordAt<&R::AccelThreshold>},
    {.Keyword = "ACCEL", .Address = AdrbAccelSize, .Scale = 50, .Record = RecordAt<&R::AccelSize>},
    {.Keyword = "ACC_CORR", .Address = AdrwAccCorr, .Count = 2, .Width = kWord,
     .Record = RecordAt<&R::AccCorr, 0, 2>},
    {.Keyword = "ACC_CORR", .Address = AdrwAccTime0, .Width = kWord, .Record = RecordAt<&R::AccCorr, 3>},
    {.Keyword = "ACC_CORR", .Address = AdrwAccTime100, .Width = kWord, .Record = RecordAt<&R::AccCorr, 2>},
    {.Keyword = "ADVANCE_CORR", .Address = AdrbAdvanceCorr, .Count = 5},
};

// Tps100 combines .Scale 10 with .Offset 250. A stored 10 shows as (10 + 250) * 10 = 2600, and
// ShownToImage turns 2600 back into (2600 - 2500) / 10 = 10. The APS and temperature sensor curves
// are words with no record slot, and each of them heads its own section in kSections.
constexpr ParamField kSensorsFields[] = {
    {.Keyword = "APS", .Address = AdrwAps, .Count = 4, .Width = kWord},
    {.Keyword = "WATER_TEMP_SENSOR", .Address = AdrwWaterTempSensor, .Count = 9, .Width = kWord,
     .ContinuationLine = true},
    {.Keyword = "AIR_TEMP_SENSOR", .Address = AdrwAirTempSensor, .Count = 9, .Width = kWord,
     .ContinuationLine = true},
    {.Keyword = "SENSOR_LAMBDA", .Address = AdrbLambda1Type, .Record = RecordAt<&R::Lambda1Type>},
    {.Keyword = "SENSOR_LAMBDA", .Address = AdrbLambda1Afr, .Count = 6, .ContinuationLine = true},
    {.Keyword = "SENSOR_LAMBDA", .Address = AdrwLambda1Mv, .Count = 6, .Width = kWord, .ContinuationLine = true},
    {.Keyword = "TPS", .Address = AdrbTps0, .Scale = 10, .Record = RecordAt<&R::Tps0>},
    {.Keyword = "TPS", .Address = AdrbTps100, .Scale = 10, .Offset = 250, .Record = RecordAt<&R::Tps100>},
    {.Keyword = "TPS_3pt", .Address = AdrbTps3ptOn, .Record = RecordAt<&R::Tps3ptOn>},
    {.Keyword = "TPS_3pt", .Address = AdrwTps3ptMiddle, .Width = kWord, .Record = RecordAt<&R::TpsMid>},
    {.Keyword = "TPS_3pt", .Address = AdrbTps3ptPerc, .Record = RecordAt<&R::TpsMidPercent>},
    {.Keyword = "POTENTIOMETER", .Address = AdrbPotMode, .Count = 2, .Record = RecordAll<&R::Potentiometer>},
    {.Keyword = "FUEL_PERC", .Address = AdrbFuelPerc, .Count = 5},
    {.Keyword = "FUEL_U", .Address = AdrbFuelU, .Count = 5},
};

// Only the enable and axes bytes reach the record. The rpm axis, the 150 servo values and the
// column count are not converted here.
constexpr ParamField kServoFields[] = {
    {.Keyword = "SERVO", .Address = AdrbServoEnabled, .Record = RecordAt<&R::ServoEnabled>},
    {.Keyword = "SERVO", .Address = AdrbServoAxes, .Record = RecordAt<&R::ServoAxes>},
    {.Keyword = "RPM_SERVO", .Address = AdrbRpmServo, .Count = 15, .Scale = 100},
    {.Keyword = "SERVO_VAL", .Address = AdrbServoVal, .Count = 150},
    {.Keyword = "SERVO_N", .Address = AdrbServoN},
};

// The two power outputs: group k's bytes follow group 0's at the stride of
// each field.
template <int K>
constexpr std::array<ParamField, 5> PowerOutFields(std::string_view keyword)
{
    // Group K's address is group 0's base plus K times the field's element count. For K = 1, the
    // mode and the setting move by 1, the pair moves by 2, and the rpm points and the masks move
    // by 3. The conversions in this file never read .Kind, so the mask bytes scale like any other
    // byte.
    return {{
        {.Keyword = keyword, .Address = AdrbPowerOutMode + K, .Record = PowerOutAt<K, &PowerOutGroup::OutMode>},
        {.Keyword = keyword, .Address = AdrbPowerOutRpm + 3 * K, .Count = 3, .Scale = 100,
         .Record = PowerOutAt<K, &PowerOutGroup::OutRpm>, .ContinuationLine = true},
        {.Keyword = keyword, .Address = AdrbPowerOutSetting + K, .Scale = 10,
         .Record = PowerOutAt<K, &PowerOutGroup::OutSetting>},
        {.Keyword = keyword, .Address = AdrbPowerOutPair + 2 * K, .Count = 2,
         .Record = PowerOutAt<K, &PowerOutGroup::OutPair>, .ContinuationLine = true},
        {.Keyword = keyword, .Address = AdrbPowerOutMasks + 3 * K, .Count = 3,
         .Record = PowerOutAt<K, &PowerOutGroup::OutMasks>, .Kind = FieldKind::FourBitMasks},
    }};
}

// The same template instantiated with K = 0 and K = 1, so the group index drives both the address
// offsets and the PowerOutAt slot.
constexpr auto kPowerOut1 = PowerOutFields<0>("POWER_OUT1");
constexpr auto kPowerOut2 = PowerOutFields<1>("POWER_OUT2");
// Group 1's five fields precede group 2's five. This keeps each keyword's fields contiguous, which
// SectionFields relies on: for "POWER_OUT2" it returns entries 5 to 9.
constexpr std::array<ParamField, 10> kPowerOutFields = {kPowerOut1[0], kPowerOut1[1], kPowerOut1[2],
                                                        kPowerOut1[3], kPowerOut1[4], kPowerOut2[0],
                                                        kPowerOut2[1], kPowerOut2[2], kPowerOut2[3],
                                                        kPowerOut2[4]};

// ClutchAdv and the pit minimum advance are read signed for both record and file. A stored 0xF6
// therefore shows as -10 everywhere, and ShownToImage masks -10 back to 0xF6. PitSpeed slots 0 to
// 4 follow the image fields in table order.
constexpr ParamField kRaceFields[] = {
    {.Keyword = "PILOT_LIGHT", .Address = AdrbPilotLightLow, .Count = 6, .Scale = 100,
     .Record = RecordAll<&R::ShiftLightLow>},
    {.Keyword = "PILOT_LIGHT", .Address = AdrbPilotLightHigh, .Count = 6, .Scale = 100,
     .Record = RecordAll<&R::ShiftLightHigh>, .ContinuationLine = true},
    {.Keyword = "CLUTCH", .Address = AdrbClutchMode, .Record = RecordAt<&R::ClutchMode>},
    {.Keyword = "CLUTCH", .Address = AdrbClutchMinRpm, .Scale = 100, .Record = RecordAt<&R::ClutchMinRpm>},
    {.Keyword = "CLUTCH", .Address = AdrbClutchInjection, .Record = RecordAt<&R::ClutchInj>},
    {.Keyword = "CLUTCH", .Address = AdrbClutchAdvance, .Sign = kSigned, .Record = RecordAt<&R::ClutchAdv>},
    {.Keyword = "CLUTCH", .Address = AdrbClutchValues, .Count = 6, .Scale = 5, .Record = RecordAll<&R::ClutchA>,
     .ContinuationLine = true},
    {.Keyword = "CLUTCH", .Address = AdrbClutchValues2, .Count = 6, .Scale = 10, .Record = RecordAll<&R::ClutchB>,
     .ContinuationLine = true},
    {.Keyword = "DISPLAY", .Address = AdrbDisplay, .Record = RecordAt<&R::TempInsteadOfSpeed>},
    {.Keyword = "PIT_SPEED_CONTROL", .Address = AdrbPitSpeed, .Record = RecordAt<&R::PitSpeed, 0>},
    {.Keyword = "PIT_SPEED_CONTROL", .Address = AdrbPitP, .Record = RecordAt<&R::PitSpeed, 1>},
    {.Keyword = "PIT_SPEED_CONTROL", .Address = AdrbPitI, .Record = RecordAt<&R::PitSpeed, 2>},
    {.Keyword = "PIT_SPEED_CONTROL", .Address = AdrbPitMinAdvance, .Sign = kSigned,
     .Record = RecordAt<&R::PitSpeed, 3>},
    {.Keyword = "PIT_SPEED_CONTROL", .Address = AdrbPitMinRpm, .Scale = 100, .Record = RecordAt<&R::PitSpeed, 4>},
};

// The speed pulse setting and the six gear ratios are words. GEAR_CORR uses .Offset -100, so a
// stored 95 shows as -5, while GearCorr2 is copied without a shift.
constexpr ParamField kGearFields[] = {
    {.Keyword = "SPEED_PULSES", .Address = AdrbSpeedMode, .Record = RecordAt<&R::SpeedMode>},
    {.Keyword = "SPEED_PULSES", .Address = AdrwSpeedPulses, .Width = kWord, .Record = RecordAt<&R::SpeedSetting>},
    {.Keyword = "GEAR", .Address = AdrbGearMode, .Record = RecordAt<&R::GearSystem>},
    {.Keyword = "GEAR", .Address = AdrbGearCount, .Record = RecordAt<&R::GearCount>},
    {.Keyword = "GEAR", .Address = AdrwGearRatio, .Count = 6, .Width = kWord, .Record = RecordAll<&R::GearRatios>,
     .ContinuationLine = true},
    {.Keyword = "GEAR_AUTO", .Address = AdrbGearAutoTime, .Record = RecordAt<&R::GearAuto, 0>},
    {.Keyword = "GEAR_AUTO", .Address = AdrbGearAutoRpm, .Scale = 100, .Record = RecordAt<&R::GearAuto, 1>},
    {.Keyword = "GEAR_AUTO", .Address = AdrbGearAutoTps, .Record = RecordAt<&R::GearAuto, 2>},
    {.Keyword = "GEAR_AUTO", .Address = AdrbGearAutoZone, .Record = RecordAt<&R::GearAuto, 3>},
    {.Keyword = "GEAR_CORR", .Address = AdrbGearCorr, .Count = 6, .Offset = -100, .Record = RecordAll<&R::GearCorr>},
    {.Keyword = "GEAR_CORR", .Address = AdrbGearCorr2, .Count = 6, .Record = RecordAll<&R::GearCorr2>,
     .ContinuationLine = true},
};

// The Literal0 entry has no address and no record accessor, so both conversions skip it. The idle
// curves at AdrwIdleCurve1 and AdrbIdleCurve3 and the servo start positions have no record slot.
// Curve 3 uses .Scale 50, so a stored 3 shows as 150.
constexpr ParamField kIdleFields[] = {
    {.Keyword = "IDLE", .Address = AdrbIdleType, .Record = RecordAt<&R::IdleMode>},
    {.Keyword = "IDLE", .Address = AdrbIdleRange, .Scale = 100, .Record = RecordAt<&R::IdleRpmRange>},
    {.Keyword = "IDLE", .Address = AdrbIdleRangeTps, .Record = RecordAt<&R::IdleTpsRange>},
    {.Keyword = "IDLE", .Address = AdrbIdleInverted, .Record = RecordAt<&R::IdleInvDirection>,
     .ContinuationLine = true},
    {.Keyword = "IDLE", .Kind = FieldKind::Literal0},
    {.Keyword = "IDLE", .Address = AdrbIdleStepPeriod, .Record = RecordAt<&R::IdleStepPeriod>},
    {.Keyword = "IDLE", .Address = AdrbIdleHysteresis, .Scale = 10, .Record = RecordAt<&R::IdleHysteresis>},
    {.Keyword = "IDLE", .Address = AdrwIdleStartTime, .Width = kWord, .Record = RecordAt<&R::IdleStart>,
     .ContinuationLine = true},
    {.Keyword = "IDLE", .Address = AdrwIdleCurve1, .Count = 9, .Width = kWord, .ContinuationLine = true},
    {.Keyword = "IDLE", .Address = AdrbIdleAdvance, .Count = 4, .Record = RecordAll<&R::IdleAdvance>,
     .ContinuationLine = true},
    {.Keyword = "IDLE", .Address = AdrbIdleCurve3, .Count = 9, .Scale = 50, .ContinuationLine = true},
    {.Keyword = "IDLE_CONTROL_BAND", .Address = AdrbIdleControlBand, .Scale = 10,
     .Record = RecordAt<&R::IdleControlBand>},
    {.Keyword = "IDLE_SERVO_POZ_START", .Address = AdrwIdleServoPozStart, .Count = 9, .Width = kWord},
};

// Like IDLE, N2O opens with a Literal0 entry that the conversions skip. N2OSettings slots 0 to 3
// receive the initial, final, delay and build-up values, and slots 4 to 7 receive the same four
// for the retard. The two injection corrections carry .Offset 100.
constexpr ParamField kN2OFields[] = {
    {.Keyword = "N2O", .Kind = FieldKind::Literal0},
    {.Keyword = "N2O", .Address = AdrbN2oInitial, .Record = RecordAt<&R::N2OSettings, 0>, .ContinuationLine = true},
    {.Keyword = "N2O", .Address = AdrbN2oFinal, .Record = RecordAt<&R::N2OSettings, 1>},
    {.Keyword = "N2O", .Address = AdrbN2oDelay, .Scale = 100, .Record = RecordAt<&R::N2OSettings, 2>},
    {.Keyword = "N2O", .Address = AdrbN2oBuildUp, .Scale = 100, .Record = RecordAt<&R::N2OSettings, 3>},
    {.Keyword = "N2O", .Address = AdrbN2oInjCorr, .Count = 2, .Offset = 100, .Record = RecordAll<&R::N2OInjCorr>,
     .SinceVersion = 78},
    {.Keyword = "N2O", .Address = AdrbN2oRetardInitial, .Record = RecordAt<&R::N2OSettings, 4>,
     .ContinuationLine = true},
    {.Keyword = "N2O", .Address = AdrbN2oRetardFinal, .Record = RecordAt<&R::N2OSettings, 5>},
    {.Keyword = "N2O", .Address = AdrbN2oRetardDelay, .Scale = 100, .Record = RecordAt<&R::N2OSettings, 6>},
    {.Keyword = "N2O", .Address = AdrbN2oRetardBuildUp, .Scale = 100, .Record = RecordAt<&R::N2OSettings, 7>},
    {.Keyword = "N2O", .Address = AdrbN2oMinRpm, .Scale = 100, .Record = RecordAt<&R::N2OMinRpm>,
     .ContinuationLine = true, .SinceVersion = 90},
    {.Keyword = "N2O", .Address = AdrbN2oMinTps, .Record = RecordAt<&R::N2OMinTps>, .SinceVersion = 90},
    {.Keyword = "N2O", .Address = AdrbN2oRate, .Record = RecordAt<&R::N2ORepeat>, .SinceVersion = 90},
};

// The layout of files since version 89; older files hold another one, which
// the reader takes by hand.
constexpr ParamField kTuningFields[] = {
    {.Keyword = "TUNING", .Address = AdrbTuningSwitch, .Record = RecordAt<&R::TuningSwitch>},
    {.Keyword = "TUNING", .Address = AdrbTuningMode, .Record = RecordAt<&R::TuningMode>},
    {.Keyword = "TUNING", .Address = AdrbTuningRpmTol, .Scale = 10, .Record = RecordAt<&R::TuningRpmTol>},
    {.Keyword = "TUNING", .Address = AdrbTuningTpsTol, .Record = RecordAt<&R::TuningParams, 0>},
    {.Keyword = "TUNING", .Address = AdrbTuningAfrTol, .Record = RecordAt<&R::TuningAfrTol>},
    {.Keyword = "TUNING", .Address = AdrbTuningRevs, .Record = RecordAt<&R::TuningParams, 1>},
    {.Keyword = "TUNING", .Address = AdrbTuningStep, .Record = RecordAt<&R::TuningParams, 2>},
    {.Keyword = "TUNING", .Address = AdrbTuningLambdaChannel, .Record = RecordAt<&R::TuningParams, 3>},
    {.Keyword = "TUNING", .Address = AdrbTuningMaxAccel, .Record = RecordAt<&R::TuningParams, 5>},
    {.Keyword = "TUNING", .Address = AdrbTuningAfrMin, .Record = RecordAt<&R::TuningLimits, 0>,
     .ContinuationLine = true},
    {.Keyword = "TUNING", .Address = AdrbTuningAfrMax, .Record = RecordAt<&R::TuningLimits, 1>},
    {.Keyword = "TUNING", .Address = AdrbTuningMinTps, .Record = RecordAt<&R::TuningLimits, 2>},
    {.Keyword = "TUNING", .Address = AdrbTuningMinRpm, .Scale = 100, .Record = RecordAt<&R::TuningMinRpm>},
    {.Keyword = "TUNING", .Address = AdrbTuningMinTemp, .Count = 2, .Offset = -100,
     .Record = RecordAll<&R::TuningTemp>},
    {.Keyword = "TUNING", .Address = AdrbTuningSource, .Record = RecordAt<&R::TuningSource>,
     .ContinuationLine = true},
    {.Keyword = "TUNING", .Address = AdrbTuningCompLimit, .Record = RecordAt<&R::TuningParams, 4>},
    {.Keyword = "TUNING_LAMBDA", .Address = AdrbTuningLambdaRpm, .Count = 5, .Scale = 100},
    {.Keyword = "TUNING_LAMBDA", .Address = AdrbTuningLambda, .Count = 25, .ContinuationLine = true,
     .PerLine = 5},
};

// Lambda 1's four bar values reach the record. Lambda 2's values have no record slot and are not
// converted here.
constexpr ParamField kMonitorFields[] = {
    {.Keyword = "LAMBDA1_BAR", .Address = AdrbLambda1Bar, .Count = 4, .Record = RecordAll<&R::Lambda1Bar>},
    {.Keyword = "LAMBDA2_BAR", .Address = AdrbLambda2Bar, .Count = 4},
};

// The Test page shows the stored test rpm and servo time; only the file
// scales them.
constexpr ParamField kTestFields[] = {
    {.Keyword = "TEST_OUT", .Address = AdrbTestPumpIgn, .Count = 2, .Record = RecordAll<&R::TestFuelPump>,
     .SinceVersion = 89},
    {.Keyword = "TEST_OUT", .Address = AdrbTestRpm, .Scale = 100, .Record = RecordAt<&R::TestRpm>,
     .RecordStored = true},
    {.Keyword = "TEST_OUT", .Address = AdrbTestServoTime, .Scale = 10, .Record = RecordAt<&R::TestServoTime>,
     .RecordStored = true},
};

// Each entry pairs a page flag with its field table. An entry's position must equal its flag's
// value, because ParamAreaOf indexes this array directly; the static_assert below enforces that.
constexpr ParamArea kAreas[] = {
    {PfBike, kBikeFields},           {PfAdvance, kAdvanceFields},   {PfInjMap1, kInjMap1Fields},
    {PfInjMap2, kInjMap2Fields},     {PfCompMap, kCompMapFields},   {PfInjPosition, kInjPositionFields},
    {PfCorrections, kCorrectionsFields}, {PfSensors, kSensorsFields}, {PfServo, kServoFields},
    {PfPowerOut, kPowerOutFields},   {PfRace, kRaceFields},         {PfGear, kGearFields},
    {PfIdle, kIdleFields},           {PfN2O, kN2OFields},           {PfTuning, kTuningFields},
    {PfMonitor, kMonitorFields},     {PfTest, kTestFields},
};
// Evaluated at compile time. A missing, extra or reordered area fails the build, instead of
// ParamAreaOf returning the wrong table or reading past the end.
constexpr bool AreasInFlagOrder()
{
    for (std::size_t i = 0; i < std::size(kAreas); ++i)
        if (kAreas[i].Flag != static_cast<PageFlag>(i))
            return false;
    // The size check catches trailing flags that have no area, which the loop alone cannot detect.
    return std::size(kAreas) == PageFlagCount;
}
static_assert(AreasInFlagOrder(), "ParamAreaOf indexes the areas by their flag");

// The sections the tables describe, in the writer's order. The bike code and
// name, the versions and the memo are written and read by hand.
constexpr ParamFileSection kSections[] = {
    {.Keyword = "DWELL", .Flag = PfBike, .BlankLineAfter = true},
    {.Keyword = "APS", .Flag = PfSensors},
    {.Keyword = "WATER_TEMP_SENSOR", .Flag = PfSensors, .SinceVersion = 78},
    {.Keyword = "AIR_TEMP_SENSOR", .Flag = PfSensors, .SinceVersion = 78},
    {.Keyword = "SENSOR_LAMBDA", .Flag = PfSensors},
    {.Keyword = "LAMBDA_TACHO", .Flag = PfBike},
    {.Keyword = "INPUTS", .Flag = PfBike},
    {.Keyword = "INPUT_AKT_BODY", .Flag = PfBike},
    {.Keyword = "BLOCK_ENABLE", .Flag = PfBike},
    {.Keyword = "LIMITER", .Flag = PfBike},
    {.Keyword = "LIMITER2", .Flag = PfBike},
    {.Keyword = "TPS", .Flag = PfSensors},
    {.Keyword = "TPS_3pt", .Flag = PfSensors},
    {.Keyword = "POTENTIOMETER", .Flag = PfSensors},
    {.Keyword = "FAN", .Flag = PfBike},
    {.Keyword = "RPM", .Flag = PfBike},
    {.Keyword = "NO_FUEL_IND", .Flag = PfBike, .BlankLineAfter = true},
    {.Keyword = "ADVANCE_MISC", .Flag = PfAdvance},
    {.Keyword = "RPM_ADV", .Flag = PfAdvance},
    {.Keyword = "ADVANCE", .Flag = PfAdvance, .BlankLineAfter = true},
    {.Keyword = "JET1_MISC", .Flag = PfInjMap1},
    {.Keyword = "RPM_JET_1A", .Flag = PfInjMap1},
    {.Keyword = "JET_1A", .Flag = PfInjMap1},
    {.Keyword = "RPM_JET_2A", .Flag = PfInjMap2},
    {.Keyword = "JET_2A", .Flag = PfInjMap2},
    {.Keyword = "JET_KOMP1", .Flag = PfCompMap},
    {.Keyword = "JET_N1", .Flag = PfInjMap1},
    {.Keyword = "JET_N2", .Flag = PfInjMap2},
    {.Keyword = "JET_N_COMP", .Flag = PfCompMap},
    {.Keyword = "TUNING_COMP_LIMIT", .Flag = PfCompMap, .BlankLineAfter = true},
    {.Keyword = "SERVO", .Flag = PfServo},
    {.Keyword = "RPM_SERVO", .Flag = PfServo},
    {.Keyword = "SERVO_VAL", .Flag = PfServo},
    {.Keyword = "SERVO_N", .Flag = PfServo, .BlankLineAfter = true},
    {.Keyword = "POSITION_A", .Flag = PfInjPosition},
    {.Keyword = "IDLE", .Flag = PfIdle, .SinceVersion = 78},
    {.Keyword = "IDLE_CONTROL_BAND", .Flag = PfIdle},
    {.Keyword = "IDLE_SERVO_POZ_START", .Flag = PfIdle, .BlankLineAfter = true},
    {.Keyword = "CHOKE", .Flag = PfCorrections},
    {.Keyword = "START_INJ", .Flag = PfCorrections, .BlankLineAfter = true},
    {.Keyword = "INJ_CORR", .Flag = PfCorrections},
    {.Keyword = "ACCEL", .Flag = PfCorrections},
    {.Keyword = "FUEL_PERC", .Flag = PfSensors},
    {.Keyword = "FUEL_U", .Flag = PfSensors, .BlankLineAfter = true},
    {.Keyword = "ACC_CORR", .Flag = PfCorrections},
    {.Keyword = "ADVANCE_CORR", .Flag = PfCorrections, .BlankLineAfter = true},
    {.Keyword = "N2O", .Flag = PfN2O},
    {.Keyword = "SPEED_PULSES", .Flag = PfGear, .BlankLineAfter = true},
    {.Keyword = "GEAR", .Flag = PfGear, .BlankLineAfter = true},
    {.Keyword = "GEAR_AUTO", .Flag = PfGear},
    {.Keyword = "GEAR_CORR", .Flag = PfGear},
    {.Keyword = "PILOT_LIGHT", .Flag = PfRace},
    {.Keyword = "CLUTCH", .Flag = PfRace, .BlankLineAfter = true},
    {.Keyword = "DISPLAY", .Flag = PfRace},
    {.Keyword = "PIT_SPEED_CONTROL", .Flag = PfRace, .BlankLineAfter = true},
    {.Keyword = "TUNING", .Flag = PfTuning, .SinceVersion = 78},
    {.Keyword = "TUNING_LAMBDA", .Flag = PfTuning, .BlankLineAfter = true},
    {.Keyword = "POWER_OUT1", .Flag = PfPowerOut, .ReadOnlyWhenChosen = true},
    {.Keyword = "POWER_OUT2", .Flag = PfPowerOut, .BlankLineAfter = true, .ReadOnlyWhenChosen = true},
    {.Keyword = "TEST_OUT", .Flag = PfTest, .BlankLineAfter = true},
    {.Keyword = "LAMBDA1_BAR", .Flag = PfMonitor, .BlankLineAfter = true},
    {.Keyword = "LAMBDA2_BAR", .Flag = PfMonitor, .BlankLineAfter = true},
};

// Reads element i of a field at field.Address + i. Word fields are always read unsigned, whatever
// asSigned says; bytes are read signed only when asSigned is true.
int StoredValue(const ParamField &field, const DeviceImage &image, int i, bool asSigned)
{
    if (field.Width == FieldWidth::Word)
        return image.Word(field.Address + i);
    return asSigned ? image.Signed(field.Address + i) : image.Byte(field.Address + i);
}

} // namespace

// The areas in flag order, one per PageFlag.
std::span<const ParamArea> ParamAreas() { return kAreas; }

// No bounds check is made, so flag must be below PageFlagCount. The static_assert guarantees that
// kAreas[flag] is that flag's own area.
const ParamArea &ParamAreaOf(PageFlag flag) { return kAreas[flag]; }

// The order here is the writer's order, and pages interleave in it: PfSensors sections appear
// between PfBike ones, for example.
std::span<const ParamFileSection> ParamFileSections() { return kSections; }

// Linear, case-sensitive exact match that returns the first hit, or nullptr for an unknown
// keyword. "TPS_3PT" would not find "TPS_3pt".
const ParamFileSection *FindParamFileSection(std::string_view keyword)
{
    for (const ParamFileSection &s : kSections)
        if (s.Keyword == keyword)
            return &s;
    return nullptr;
}

// Only the first run of matching fields is returned, so all fields of one keyword must sit
// together in their table. An entry with an empty Keyword, like the inverted input, is never
// reached through any section.
std::span<const ParamField> SectionFields(const ParamFileSection &section)
{
    const std::span<const ParamField> fields = ParamAreaOf(section.Flag).Fields;
    std::size_t first = 0;
    // If no field matches, first ends at fields.size() and the span returned below is empty.
    while (first < fields.size() && fields[first].Keyword != section.Keyword)
        ++first;
    std::size_t end = first;
    while (end < fields.size() && fields[end].Keyword == section.Keyword)
        ++end;
    // subspan(size(), 0) is valid and yields the empty span for a keyword that is absent from the
    // area.
    return fields.subspan(first, end - first);
}

// Converts element i as (stored + Offset) * Scale. For the record, SignedInRecord reads the byte
// signed and RecordStored returns the raw value. Neither applies for the file, so the Test page's
// stored rpm byte 30 gives 30 in the record and 3000 in the file.
int StoredToShown(const ParamField &field, const DeviceImage &image, int i, bool forFile)
{
    // Signed fields are signed in both directions; SignedInRecord fields are signed only while
    // filling the record.
    const bool asSigned = field.Sign == FieldSign::Signed ||
                          (!forFile && field.Sign == FieldSign::SignedInRecord);
    const int stored = StoredValue(field, image, i, asSigned);
    if (!forFile && field.RecordStored)
        return stored;
    // For example, the rpm correction (.Offset -100) with a stored 103 gives (103 - 100) * 1 = 3,
    // and a limiter (.Scale 100) with a stored 85 gives 8500.
    return (stored + field.Offset) * field.Scale;
}

// Inverse of StoredToShown with integer division truncating toward zero: 8549 at .Scale 100 stores
// as 85, and the remainder is dropped. RecordStored values are written without conversion. A zero
// Scale would divide by zero.
void ShownToImage(const ParamField &field, DeviceImage &image, int i, int value)
{
    const int stored = field.RecordStored ? value : (value - field.Offset * field.Scale) / field.Scale;
    // Only the low 16 or 8 bits are kept. A negative such as -3 becomes 0xFD, which a signed read
    // returns as -3, and 300 in a byte field becomes 44.
    if (field.Width == FieldWidth::Word)
        image.SetWord(field.Address + i, static_cast<uint16_t>(stored & 0xFFFF));
    else
        image.SetByte(field.Address + i, static_cast<uint8_t>(stored & 0xFF));
}

// Fills the record slots of one page from the image, using the record-side conversion. Fields
// without a record accessor (axes, maps, curves, Literal0 entries) and the slots of other pages
// keep their values.
void AreaToRecord(const DeviceImage &image, ParamRecord &record, PageFlag flag)
{
    for (const ParamField &field : ParamAreaOf(flag).Fields) {
        if (!field.Record)
            continue;
        // The span views storage inside record, so writing through it updates record in place.
        const std::span<int> values = field.Record(record);
        // Each accessor's span must hold exactly Count elements. With NDEBUG the assert disappears
        // and the loop follows the span's size.
        assert(values.size() == std::size_t(field.Count));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = StoredToShown(field, image, int(i), false);
    }
}

void AreaToImage(ParamRecord &record, DeviceImage &image, PageFlag flag)
{
    for (const ParamField &field : ParamAreaOf(flag).Fields) {
        if (!field.Record)
            continue;
        const std::span<int> values = field.Record(record);
        assert(values.size() == std::size_t(field.Count));
        // Each element passes through ShownToImage, so truncation and masking apply. A record
        // filled by AreaToRecord and written straight back reproduces the same image bytes, signed
        // and RecordStored fields included.
        for (std::size_t i = 0; i < values.size(); ++i)
            ShownToImage(field, image, int(i), values[i]);
    }
}
