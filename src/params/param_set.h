// The members of the main form that make up the parameter set: the device
// image, the record in display units, the page flags shared by the defaults
// and the file reader, the default injection maps, the port choices that the
// clamps keep in range, and the Bike-page texts that the parameter file needs.
// The logic functions of the parameter set take this struct by reference, so
// they run without a window.
#pragma once

#include "params/device_image.h"
#include "params/param_record.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct ParamHost;

// Indices into ParamSet::PageFlags: one reset (or load) unit each.
enum PageFlag : int {
    PfBike = 0,
    PfAdvance,
    PfInjMap1,
    PfInjMap2,
    PfCompMap,
    PfInjPosition,
    PfCorrections,
    PfSensors,
    PfServo,
    PfPowerOut,
    PfRace,
    PfGear,
    PfIdle,
    PfN2O,
    PfTuning,
    PfMonitor,
    PfTest,
    PageFlagCount  // 17
};

// Number of values of each of the two default injection maps (10 throttle
// rows x 10 rpm columns).
inline constexpr int kDefaultInjMapSize = 100;

// References to the built-in default tables (set by SetDefaultTablePtrs; the
// defaults read the tables through them).
struct DefaultTableRefs {
    const std::array<int, 15> *RpmAxis = nullptr;
    const std::array<int, 15> *ServoRpmAxis = nullptr;
    const std::array<int, 15> *AdvanceRow = nullptr;
    const std::array<int, 15> *InjPosition = nullptr;
    const std::array<int, 10> *InjTempCorr = nullptr;   // coolant 5, then inlet air 5
    const std::array<int, 4> *PressurePoints = nullptr;
    const std::array<int, 9> *IdleCurve1 = nullptr;
    const std::array<int, 9> *IdleCurve3 = nullptr;
    const std::array<int, 25> *LambdaTarget = nullptr;
    const std::array<int, 9> *FixedCurve = nullptr;
    const std::array<int, kDefaultInjMapSize> *InjMap1 = nullptr;
    const std::array<int, kDefaultInjMapSize> *InjMap2 = nullptr;
};

struct ParamSet {
    DeviceImage Image;
    ParamRecord Record;

    // Which parts a whole-set or one-page command resets (defaults) or loads
    // (file reader); see PageFlag.
    std::array<uint8_t, PageFlagCount> PageFlags{};
    // 1 while a command works on the active page only, 0 for a whole set.
    uint8_t ActivePageOnly = 0;
    // Format version of the last parameter file read, 0 when none accepted.
    uint8_t FileVersion = 0;

    // The two default injection maps of the current bike, 10 x 10 values in
    // 0.01 ms, row-major (throttle rows 0..100 %, rpm columns 1000..16000).
    std::array<std::array<uint16_t, kDefaultInjMapSize>, 2> DefaultInjMaps{};
    // Clear while the default maps have 10 rpm columns, which is what both
    // map builders leave (they clear it).
    uint8_t DefaultMapsWide = 0;
    DefaultTableRefs DefaultTables;

    // Serial port choice: -2 offline, -1 automatic, n for COMn.
    int ComPort = -1;
    // The port the automatic search uses.
    int ComPortAuto = 0;
    // PageIndex of the page shown.
    int CurrentPage = 0;

    // Bike page texts the parameter file writes: the identified unit's type,
    // firmware date and firmware time, and the memo's lines.
    QString LabelVerze1;
    QString LabelVerze2;
    QString LabelVerze3;
    QStringList MemoLines;

    // Calls into the pages and the main window; null means none (no-op).
    ParamHost *Host = nullptr;
};
