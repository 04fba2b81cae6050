// The default parameter set: for a whole set (page -1) or one page, chosen by
// the page flags that the parameter-file reader shares, with the bike code
// (AdrbBikeCode) choosing the model-dependent parts.
#pragma once

#include "params/device_image.h"

#include <array>
#include <cstdint>

struct ParamSet;

// The fixed one-byte marker in AdrbProgramMarker. The defaults write it, and the
// Program command writes it again before every programming so that the unit
// always receives it. 0x5A (binary 01011010) is neither the 0x00 of a cleared
// image nor the 0xFF of erased memory, so a unit can tell a parameter set
// that came from this program from blank or wiped memory.
inline constexpr uint8_t kProgramMarkerValue = 0x5A;
inline constexpr int kProgramMarkerByte = AdrbProgramMarker;

// The built-in default tables.
namespace defaults {
// rpm
inline constexpr std::array<int, 15> kRpmAxis = {1000, 2000, 3000, 4000, 5000, 5500, 6000, 6500,
                                                 7000, 7500, 8000, 9000, 10000, 11000, 12000};
inline constexpr std::array<int, 15> kServoRpmAxis = {1000, 2000, 3000, 4000, 5000,
                                                      6000, 7000, 8000, 9000, 10000,
                                                      11000, 12000, 13000, 14000, 16000};
// degrees, one per rpm column
inline constexpr std::array<int, 15> kAdvanceRow = {9, 19, 30, 36, 36, 35, 34, 34,
                                                    34, 34, 34, 34, 34, 34, 34};
inline constexpr std::array<int, 15> kInjPosition = {273, 277, 291, 283, 292, 265, 238, 235,
                                                     232, 227, 222, 222, 222, 222, 222};
// percent: coolant at five points, then inlet air at five points
inline constexpr std::array<int, 10> kInjTempCorr = {113, 109, 105, 100, 97,
                                                     109, 105, 100, 100, 100};
// kPa, mV, kPa, mV
inline constexpr std::array<int, 4> kPressurePoints = {55, 2247, 105, 4744};
inline constexpr std::array<int, 9> kIdleCurve1 = {1800, 1800, 1800, 1600, 1400,
                                                   1300, 1200, 1200, 1200};
inline constexpr std::array<int, 9> kIdleCurve3 = {1800, 1800, 1750, 1600, 1550,
                                                   1550, 1550, 1550, 1450};
// AFR x 10, 5 x 5, row by row
inline constexpr std::array<int, 25> kLambdaTarget = {142, 140, 136, 136, 136,
                                                      138, 138, 136, 136, 136,
                                                      136, 136, 136, 136, 136,
                                                      136, 136, 136, 136, 136,
                                                      136, 136, 136, 136, 136};
inline constexpr std::array<int, 9> kFixedCurve = {194, 166, 149, 136, 126, 114, 100, 95, 91};
// Coolant and inlet air sensor characteristic, mV at the nine temperatures.
inline constexpr std::array<int, 9> kTempSensorMv = {4505, 3832, 3159, 2412, 1665,
                                                     1203, 741, 536, 331};

// Default injection maps for a 600 ccm engine, 0.01 ms: 10 throttle rows
// (0, 2, 5, 10, 20, 30, 40, 60, 80, 100 %) x 10 rpm columns (kInjMapRpm).
inline constexpr std::array<int, 100> kInjMap1 = {
    110, 80,  65,  65,  55,  45,  50,  50,  50,  50,   //
    120, 80,  65,  60,  50,  50,  50,  50,  50,  50,   //
    137, 95,  75,  63,  48,  43,  33,  21,  21,  21,   //
    163, 135, 113, 88,  58,  55,  55,  55,  55,  55,   //
    235, 195, 153, 138, 115, 100, 95,  95,  95,  95,   //
    287, 245, 200, 170, 143, 140, 130, 122, 122, 122,  //
    343, 303, 270, 230, 168, 185, 188, 188, 188, 188,  //
    355, 355, 353, 325, 248, 258, 243, 211, 211, 211,  //
    355, 345, 398, 445, 485, 475, 445, 385, 385, 385,  //
    360, 345, 395, 400, 475, 570, 550, 430, 430, 430,
};
inline constexpr std::array<int, 100> kInjMap2 = {
    110, 80,  65,  65,  55,  45,  50,  50,  50,  50,   //
    120, 80,  65,  60,  50,  50,  50,  50,  50,  50,   //
    137, 95,  75,  63,  48,  43,  35,  15,  15,  15,   //
    163, 135, 113, 88,  58,  55,  55,  55,  55,  55,   //
    245, 170, 160, 148, 118, 90,  85,  85,  85,  85,   //
    305, 245, 213, 188, 160, 130, 125, 117, 117, 117,  //
    363, 288, 290, 248, 193, 165, 188, 188, 188, 188,  //
    375, 335, 395, 325, 255, 213, 260, 232, 232, 232,  //
    395, 290, 448, 505, 565, 440, 495, 535, 535, 535,  //
    395, 285, 465, 445, 510, 595, 575, 515, 515, 515,
};
// Axes of the default injection maps.
inline constexpr std::array<int, 10> kInjMapRpm = {1000, 2000,  3000,  4000,  6000,
                                                   8000, 10000, 12000, 14000, 16000};
// The fixed throttle points (percent) of every rpm x throttle map.
inline constexpr std::array<int, 10> kThrottlePoints = {0, 2, 5, 10, 20, 30, 40, 60, 80, 100};
} // namespace defaults

// Engine displacement (ccm) of a bike code; the default injection maps are
// scaled by displacement / 600.
int BikeDisplacement(int bikeCode);

// Writes the defaults of every page (page -1) or of one page (0..14).
void NewParams(ParamSet &set, int page);
// Sets the 17 page flags for a whole set (-1) or one page.
void SelectDefaultPages(ParamSet &set, int page);
// Points the set's references at the built-in tables.
void SetDefaultTablePtrs(ParamSet &set);

// AdrbLetterA = 'A'; AdrbBikeVariant = 1 for bike code 9, 2 for bike code 10,
// else 0.
void SetBikeVariant(ParamSet &set);
// Default characteristic of lambda input 1 or 2: kind 0 narrow-band, any
// other kind wideband. Any other input does nothing.
void SetDefaultLambdaCurve(ParamSet &set, int input, int kind);
// The first six option bytes (AdrbOptionBytes), the program marker among them.
void DefaultOptionBytes(ParamSet &set);
// The fixed curve (AdrwFixedCurve, 9 words).
void DefaultFixedCurve(ParamSet &set);
// The last ten option bytes, by the bike variant (AdrbBikeVariant).
void DefaultVariantBytes(ParamSet &set);
// The two default injection maps of the current bike (DefaultInjMaps).
void MakeDefaultInjMap1(ParamSet &set);
void MakeDefaultInjMap2(ParamSet &set);
void MakeDefaultInjMaps(ParamSet &set);
