// The parameter set in display units, as the pages edit it: every number is a
// signed 32-bit integer (rpm instead of rpm/100, percent instead of
// percent - 100, signed where the image keeps a signed byte), plus pointers to
// the map tables that the pages own. ImageToRecord fills it from the device
// image and RecordToImage writes it back (param_convert.h).
#pragma once

#include <array>
#include <cstdint>

class CSheet;

// One of the two power outputs.
struct PowerOutGroup {
    int OutMode = 0;                 // output mode
    std::array<int, 3> OutRpm{};     // three rpm points, rpm
    std::array<int, 2> OutPair{};    // pair of output settings
    std::array<int, 3> OutMasks{};   // three 4-bit masks
    int OutSetting = 0;              // output setting (x10)
};

// Number of cells a copy of a map holds (50 columns x 30 rows, row stride 50).
inline constexpr int kMapCells = 1500;

struct ParamRecord {
    int CylinderCount = 0;
    int BikeCode = 0;
    std::array<char, 32> BikeName{};  // bytes 1390..1421, copied whole
    int Dwell = 0;
    int NoFuelInd = 0;
    int BlockEnable = 0;
    int InClutchMaster = 0;
    int InTachoLambda = 0;
    int InStartLimiter = 0;
    int InBody35 = 0;
    int StartLimiterRpm = 0;
    int StartLimiter2Rpm = 0;
    int IgnitionLimiterRpm = 0;
    int InjectionLimiterRpm = 0;
    int RetardLimiterRpm = 0;
    int RetardLimiterAdv = 0;
    std::array<int, 2> FanTemp{};
    int RpmPulses = 0;
    int RpmCorrection = 0;
    std::array<int, 4> LambdaTacho{};
    int PinEngine14 = 0;
    int PinEngine23 = 0;
    int PinEngine13 = 0;
    int PinBody11 = 0;
    int PinBody1 = 0;
    int PinBody35 = 0;
    int InvertedInput = 0;
    CSheet *AdvanceTable = nullptr;
    int AdvanceUsesTps = 0;
    int AdvanceBase = 0;
    int CylinderAdvance1 = 0;
    int CylinderAdvance2 = 0;
    std::array<CSheet *, 2> InjTables{};  // "Inj. 1", "Inj. 2"
    CSheet *CompTable = nullptr;          // "Compensation"
    std::array<int, kMapCells> Inj1Copy{};
    int Inj1CopyColumns = 0;
    int Inj1CopyRows = 0;
    std::array<int, kMapCells> CompCopy{};
    int CompCopyColumns = 0;
    int CompCopyRows = 0;
    int GreenInjectionLook = 0;  // look of the injection maps; no conversion touches it
    int InjectionMode = 0;
    int CompLimit = 0;
    CSheet *PositionTable = nullptr;
    int InjPositionRef = 0;
    int StartInj = 0;
    int AccelThreshold = 0;
    int AccelSize = 0;
    std::array<int, 4> AccCorr{};
    CSheet *TempSensorTable = nullptr;
    CSheet *Lambda1Table = nullptr;
    CSheet *PressureTable = nullptr;
    CSheet *FuelSensorTable = nullptr;
    int Tps0 = 0;
    int TpsMid = 0;
    int Tps100 = 0;
    int TpsMidPercent = 0;
    int Tps3ptOn = 0;
    int Lambda1Type = 0;
    std::array<int, 2> Potentiometer{};
    CSheet *ServoTable = nullptr;
    int ServoEnabled = 0;
    int ServoAxes = 0;
    std::array<PowerOutGroup, 2> PowerOut{};
    int ClutchMode = 0;
    std::array<int, 6> ClutchA{};
    std::array<int, 6> ClutchB{};
    std::array<int, 6> ShiftLightLow{};
    std::array<int, 6> ShiftLightHigh{};
    int ClutchMinRpm = 0;
    int ClutchInj = 0;
    int ClutchAdv = 0;
    int TempInsteadOfSpeed = 0;
    std::array<int, 5> PitSpeed{};
    int GearSystem = 0;
    int GearCount = 0;
    std::array<int, 6> GearRatios{};
    std::array<int, 6> GearCorr{};
    std::array<int, 6> GearCorr2{};
    std::array<int, 4> GearAuto{};
    int SpeedMode = 0;
    int SpeedSetting = 0;
    std::array<CSheet *, 3> IdleTables{};
    int IdleMode = 0;
    int IdleInvDirection = 0;
    int IdleStepPeriod = 0;
    int IdleStart = 0;
    std::array<int, 4> IdleAdvance{};
    int IdleRpmRange = 0;
    int IdleTpsRange = 0;
    int IdleHysteresis = 0;
    int IdleControlBand = 0;
    std::array<int, 8> N2OSettings{};
    std::array<int, 2> N2OInjCorr{};
    int N2OMinRpm = 0;
    int N2OMinTps = 0;
    int N2ORepeat = 0;
    int TuningMode = 0;
    int TuningSource = 0;
    int TuningSwitch = 0;
    int TuningAfrTol = 0;
    int TuningRpmTol = 0;
    std::array<int, 6> TuningParams{};
    std::array<int, 3> TuningLimits{};
    int TuningMinRpm = 0;
    std::array<int, 2> TuningTemp{};
    CSheet *LambdaTargetTable = nullptr;
    std::array<int, 2> TestFuelPump{};
    int TestRpm = 0;
    int TestServoTime = 0;
    std::array<int, 4> Lambda1Bar{};
};

// Zeroes every field, table pointers included (the pages store theirs again
// when they are built).
inline void ClearParamRecord(ParamRecord &record) { record = ParamRecord{}; }
