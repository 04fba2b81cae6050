// The unit's parameter memory as the program holds it: 1950 bytes, sent and
// received as 13 blocks of 150 bytes (block n is bytes (n-1)*150 .. n*150-1).
//
// The storage is one byte array. The 16-bit view is built from explicit bytes,
// little-endian: word i is byte 2i (low) and byte 2i+1 (high). Word fields live
// only in bytes 0 to 769 (words 0 to 384); from byte 770 on everything is
// handled byte by byte. Bytes are unsigned; fields that hold signed values are
// read through Signed()/SetSigned() (two's complement, -128..127).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Word fields of the image (word indices). Each enumerator is the first word
// of its field; AdrwEnd is one past the last word field.
enum Adrw : int {
    AdrwAps = 0,                // APS: kPa/mV pairs of the two calibration points (w0..w3)
    AdrwSpeedPulses = 4,        // speedometer setting
    AdrwGearRatio = 5,          // six gear ratios (w5..w10)
    AdrwWaterTempSensor = 11,   // coolant sensor characteristic, 9 words
    AdrwAirTempSensor = 20,     // inlet air sensor characteristic, 9 words
    AdrwFixedCurve = 29,        // fixed curve, 9 words, not in the file
    AdrwAccCorr = 38,           // acceleration enrichment / enleanment (w38, w39)
    AdrwAccTime100 = 40,        // acceleration time constant at 100 % throttle
    AdrwAccTime0 = 41,          // acceleration time constant at 0 % throttle
    AdrwLambda1Mv = 42,         // lambda input 1 characteristic, 6 words
    AdrwLambda2Mv = 48,         // lambda input 2 characteristic, 6 words
    AdrwIdleStartTime = 54,     // idle start time, ms
    AdrwIdleCurve1 = 55,        // first idle curve, 9 words
    AdrwJet1A = 75,             // injection map 1, 150 words
    AdrwJet2A = 225,            // injection map 2, 150 words
    AdrwIdleServoPozStart = 375,// second idle curve, 9 words
    AdrwTps3ptMiddle = 384,     // throttle sensor middle calibration point, mV
    AdrwEnd = 385
};

// Byte fields of the image (byte offsets), from the first byte after the word
// area to the end of the image. AdrbEnd is one past the last byte.
enum Adrb : int {
    AdrbFirst = 770,
    AdrbBikeCode = 950,
    AdrbBikeVariant = 952,
    AdrbLetterA = 953,
    AdrbDwell = 954,
    AdrbInvertedInput = 955,
    AdrbNoFuelInd = 956,
    AdrbBlockEnable = 957,
    AdrbLimiter2 = 958,
    AdrbInputClutchMaster = 959,
    AdrbInputStartLimiter = 960,
    AdrbInputTachoLambda = 961,
    AdrbLimiterStart = 962,
    AdrbLimiterIgnition = 963,
    AdrbLimiterInjection = 964,
    AdrbLimiterRetard = 965,
    AdrbLimiterRetardDeg = 966,
    AdrbTps0 = 967,
    AdrbTps100 = 968,
    AdrbFan1 = 969,
    AdrbFan2 = 970,
    AdrbRpmPulses = 971,
    AdrbRpmCorr = 972,
    AdrbPinEngine23 = 973,
    AdrbPinEngine14 = 974,
    AdrbPinEngine13 = 975,
    AdrbPinBody11 = 976,
    AdrbPinBody1 = 977,
    AdrbPinBody35 = 978,
    AdrbAdvanceUsesTps = 979,
    AdrbAdvanceCorrCyl1 = 980,
    AdrbAdvanceCorrCyl2 = 981,
    AdrbBaseAdvance = 982,      // signed
    AdrbInjectionMode = 983,
    AdrbPositionRef = 984,
    AdrbChokeTime = 985,        // 4 bytes
    AdrbChokeValue = 989,       // 4 bytes
    AdrbPotMode = 993,
    AdrbPotRange = 994,
    AdrbInjCorrWater = 995,     // 5 bytes
    AdrbInjCorrAir = 1000,      // 5 bytes
    AdrbAccelThreshold = 1005,
    AdrbAccelSize = 1006,
    AdrbStartInj = 1007,
    AdrbAdvanceCorr = 1008,     // 5 bytes
    AdrbN2oInitial = 1013,
    AdrbN2oFinal = 1014,
    AdrbN2oBuildUp = 1015,
    AdrbN2oDelay = 1016,
    AdrbN2oRetardInitial = 1017,
    AdrbN2oRetardFinal = 1018,
    AdrbN2oRetardBuildUp = 1019,
    AdrbN2oRetardDelay = 1020,
    AdrbDisplay = 1021,
    AdrbPilotLightLow = 1022,   // 6 bytes
    AdrbPilotLightHigh = 1028,  // 6 bytes
    AdrbClutchMode = 1034,
    AdrbClutchValues = 1035,    // 6 bytes
    AdrbClutchValues2 = 1041,   // 6 bytes
    AdrbClutchMinRpm = 1047,
    AdrbClutchInjection = 1048,
    AdrbClutchAdvance = 1049,   // signed
    AdrbGearMode = 1050,
    AdrbGearCount = 1051,
    AdrbSpeedMode = 1052,
    AdrbGearAutoTime = 1053,
    AdrbGearAutoRpm = 1054,
    AdrbGearAutoTps = 1055,
    AdrbGearAutoZone = 1056,
    AdrbN2oInjCorr = 1057,      // 2 bytes
    AdrbGearCorr = 1059,        // 6 bytes
    AdrbGearCorr2 = 1065,       // 6 bytes
    AdrbOptionBytes = 1071,     // 16 bytes, not in the file
    AdrbProgramMarker = 1074,
    AdrbTuningMode = 1087,
    AdrbTuningSwitch = 1088,
    AdrbTuningSource = 1089,
    AdrbTestPumpIgn = 1090,
    AdrbTestPumpInj = 1091,
    AdrbTuningAfrTol = 1092,
    AdrbTuningRpmTol = 1093,
    AdrbTuningTpsTol = 1094,
    AdrbTuningRevs = 1095,
    AdrbTuningStep = 1096,
    AdrbTuningLambdaChannel = 1097,
    AdrbTuningCompLimit = 1098,
    AdrbTuningMaxAccel = 1099,
    AdrbLambdaTachoAfr = 1100,  // 2 bytes
    AdrbLambdaTachoRpm = 1102,  // 2 bytes
    AdrbLambda1Type = 1104,
    AdrbLambda1Afr = 1105,      // 6 bytes
    AdrbLambda1Bar = 1111,      // 4 bytes
    AdrbLambda2Type = 1115,
    AdrbLambda2Afr = 1116,      // 6 bytes
    AdrbLambda2Bar = 1122,      // 4 bytes
    AdrbTestRpm = 1126,
    AdrbTestServoTime = 1127,
    AdrbPitSpeed = 1128,
    AdrbPitP = 1129,
    AdrbPitI = 1130,
    AdrbPitMinAdvance = 1131,   // signed
    AdrbPitMinRpm = 1132,
    AdrbIdleType = 1133,
    AdrbIdleRange = 1134,
    AdrbIdleRangeTps = 1135,
    AdrbIdleInverted = 1136,
    AdrbIdleStepPeriod = 1137,
    AdrbIdleHysteresis = 1138,
    AdrbIdleAdvance = 1139,     // 4 bytes
    AdrbIdleCurve3 = 1143,      // 9 bytes
    AdrbPositionRpm = 1152,     // 15 bytes
    AdrbPositionValue = 1167,   // 15 bytes
    AdrbRpmAdv = 1182,          // 15 bytes
    AdrbRpmJet1A = 1197,        // 15 bytes
    AdrbRpmJet2A = 1212,        // 15 bytes
    AdrbRpmServo = 1227,        // 15 bytes
    AdrbServoEnabled = 1242,
    AdrbServoAxes = 1243,
    AdrbMemo = 1244,            // 80 bytes
    AdrbMemoLast = 1323,
    AdrbTuningAfrMin = 1324,
    AdrbTuningAfrMax = 1325,
    AdrbTuningMinTps = 1326,
    AdrbTuningMinRpm = 1327,
    AdrbTuningMinTemp = 1328,
    AdrbTuningMaxTemp = 1329,
    AdrbTuningLambdaRpm = 1330, // 5 bytes
    AdrbTuningLambda = 1335,    // 25 bytes
    AdrbPowerOutMode = 1360,    // + k
    AdrbPowerOutRpm = 1362,     // + 3k, 3 bytes
    AdrbPowerOutSetting = 1368, // + k
    AdrbPowerOutPair = 1370,    // + 2k, 2 bytes
    AdrbPowerOutMasks = 1374,   // + 3k, 3 bytes
    AdrbFuelPerc = 1380,        // 5 bytes
    AdrbFuelU = 1385,           // 5 bytes
    AdrbBikeName = 1390,        // 32 bytes
    AdrbBikeNameLast = 1421,
    AdrbIdleControlBand = 1423,
    AdrbN2oMinRpm = 1424,
    AdrbN2oMinTps = 1425,
    AdrbN2oRate = 1426,
    AdrbJetN1 = 1427,
    AdrbJetN2 = 1428,
    AdrbJetNComp = 1429,
    AdrbServoN = 1430,
    AdrbTuningCompLimitMap = 1431,
    AdrbInputAktBody = 1432,
    AdrbTps3ptOn = 1433,
    AdrbTps3ptPerc = 1434,
    AdrbAdvanceMap = 1500,      // 150 signed bytes
    AdrbJetKomp1 = 1650,        // 150 bytes
    AdrbServoVal = 1800,        // 150 bytes
    AdrbEnd = 1950
};

// Word and byte fields of the unit's live frame (152 bytes). Word i is bytes
// 2i and 2i+1, little-endian; the byte fields follow the word area.
enum Monw : int {
    MonwRpm = 1,
    MonwTpsMv = 2,
    MonwTps10 = 3,
    MonwFuelMv = 4,
    MonwApMv = 5,
    MonwAp10 = 6,
    MonwLambda1Mv = 7,
    MonwUnused8 = 8,
    MonwTwMv = 9,
    MonwTaMv = 10,
    MonwBattery = 11,
    MonwServo1 = 12,
    MonwServo2 = 13,
    MonwPotentiometer = 16,
    MonwTimeSinceStart = 17,
    MonwPositionA = 18,
    MonwPositionB = 19,
    MonwTwInjCorr = 20,
    MonwTaInjCorr = 21,
    MonwApInjCorr = 22,
    MonwStartCorr = 23,
    MonwVoltageCorr = 24,
    MonwTwAdvCorr = 25,
    MonwPotAdvCorr = 26,
    MonwPotInjCorr = 27,
    MonwSpeed = 28,
    MonwRpmSpeedRatio = 30,
    MonwLearnedRatio = 31,      // 6 words
    MonwIdleAdvCorr = 37,
    MonwAccCorr = 38,
    MonwServoPosition = 39,
    MonwEnginePin14 = 40,
    MonwChangedBlocks = 41,
    MonwProgrammings = 42,
    MonwBytesLeft = 43,
    MonwEnd = 44
};

enum Monb : int {
    MonbFirst = 120,
    MonbAdvance1 = 121,
    MonbAdvance2 = 122,
    MonbInj1A = 123,
    MonbInj2A = 124,
    MonbInj1B = 125,
    MonbInj2B = 126,
    MonbTw = 127,
    MonbTa = 128,
    MonbGear = 129,
    MonbShiftLight = 130,
    MonbTuningMsg1 = 131,
    MonbAfr1 = 132,
    MonbAfr2 = 133,
    MonbLambdaCount = 136,
    MonbTuningMsg2 = 137,
    MonbStatus = 141,           // 5 bytes, 141..145
    MonbProtocol = 150,
    MonbCheck = 151,
    MonbEnd = 152
};

// Storage reserved for each layout. CheckEnumSizes reports an enumeration that
// runs past its storage; the static_asserts below make the same check at build
// time.
inline constexpr int kAdrwStorage = 385;   // words 0..384
inline constexpr int kAdrbStorage = 1950;  // bytes up to the end of the image
inline constexpr int kMonwStorage = 60;    // words 0..59 (bytes 0..119)
inline constexpr int kMonbStorage = 152;   // bytes up to the end of the frame

// How far each enumeration runs past its storage (0 or below: it fits).
inline constexpr int AdrwOverrun() { return AdrwEnd - kAdrwStorage; }
inline constexpr int AdrbOverrun() { return AdrbEnd - kAdrbStorage; }
inline constexpr int MonwOverrun() { return MonwEnd - kMonwStorage; }
inline constexpr int MonbOverrun() { return MonbEnd - kMonbStorage; }

static_assert(AdrwOverrun() <= 0, "word fields of the image outgrow it");
static_assert(AdrbOverrun() <= 0, "byte fields of the image outgrow it");
static_assert(MonwOverrun() <= 0, "word fields of the live frame outgrow it");
static_assert(MonbOverrun() <= 0, "byte fields of the live frame outgrow it");
static_assert(kAdrwStorage * 2 == AdrbFirst, "word area ends where bytes begin");

struct DeviceImage {
    static constexpr int kSize = 1950;
    static constexpr int kWordCount = 385;   // word fields exist in words 0..384
    static constexpr int kBlockSize = 150;
    static constexpr int kBlockCount = 13;

    std::array<uint8_t, kSize> Bytes{};

    // Byte access. Offsets outside 0..1949 are a programming error; the
    // accessors assert in debug builds and read 0 / write nothing otherwise.
    uint8_t Byte(int offset) const;
    void SetByte(int offset, uint8_t value);
    int8_t Signed(int offset) const;
    void SetSigned(int offset, int8_t value);

    // Word view: word i is bytes 2i (low) and 2i+1 (high), i in 0..384.
    uint16_t Word(int index) const;
    void SetWord(int index, uint16_t value);

    // Block n (1..13) of the link: the 150 bytes at (n-1)*150.
    uint8_t *Block(int n);
    const uint8_t *Block(int n) const;

    uint8_t *data() { return Bytes.data(); }
    const uint8_t *data() const { return Bytes.data(); }
    static constexpr std::size_t size() { return kSize; }

    void Clear() { Bytes.fill(0); }

    friend bool operator==(const DeviceImage &, const DeviceImage &) = default;
};
