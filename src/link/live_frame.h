// The fields of the unit's live frame (its answer to a poll, 152 bytes),
// described once: where each value lies (a word, a byte or one bit of the
// status bytes) and how the stored value becomes the value it means. The
// decoder, the live display and the room the live labels are given all read
// the frame through this table, by the field's name.
//
// A field's value is (stored + Offset) * Scale, as for the fields of the
// parameter image; the stored value is unsigned (a word 0 to 65535, a byte 0
// to 255, a bit 0 or 1).
#pragma once

#include <cstdint>
#include <span>

enum class LiveField : uint8_t {
    // Words.
    Rpm,              // engine speed, rpm
    TpsMv,            // throttle sensor, mV
    Tps,              // throttle position, %
    FuelMv,           // fuel level sensor, mV
    ApMv,             // pressure sensor, mV
    Ap,               // intake air pressure, kPa
    Lambda1Mv,        // lambda sensor 1, mV; 65535: no reading
    CoolantMv,        // coolant temperature sensor, mV
    AirMv,            // air temperature sensor, mV
    BatteryMv,        // battery voltage, mV
    Servo1Mv,         // the two servo voltages, mV
    Servo2Mv,
    PotentiometerMv,  // handlebar potentiometer, mV
    TimeSinceStart,   // time since the engine started
    PositionA,        // injection position A, degrees
    PositionB,        // injection position B, degrees
    CoolantInjCorr,   // injection correction by the coolant temperature, %
    AirInjCorr,       // ... by the air temperature, %
    PressureInjCorr,  // ... by the air pressure, %
    StartCorr,        // starting correction, %
    VoltageCorr,      // injection correction by the battery voltage, us
    CoolantAdvCorr,   // advance correction by the coolant temperature, degrees
    PotAdvCorr,       // advance correction by the potentiometer, degrees
    PotInjCorr,       // injection correction by the potentiometer, %
    Speed,            // road speed, km/h
    RpmSpeedRatio,    // ratio of rpm to speed
    LearnedRatio1,    // the rpm/speed ratio learned for gears 1 to 6
    LearnedRatio2,
    LearnedRatio3,
    LearnedRatio4,
    LearnedRatio5,
    LearnedRatio6,
    IdleAdvCorr,      // idle advance correction, degrees
    AccelCorr,        // acceleration enrichment, %
    ServoPosition,    // idle servo position, steps
    EnginePin14Mv,    // voltage at engine pin 14, mV
    ChangedBlocks,    // bit k: parameter block k + 1 changed in the unit
    Programmings,     // how often the unit has been programmed
    BytesLeft,        // bytes the unit still has to save
    Test1,            // the eight test values of the hidden test mode
    Test2,
    Test3,
    Test4,
    Test5,
    Test6,
    Test7,
    Test8,
    // Bytes.
    Advance1,         // ignition advance of cylinders 1 and 2, degrees
    Advance2,
    Inj1A,            // injection times of injectors 1A, 2A, 1B, 2B, us
    Inj2A,
    Inj1B,
    Inj2B,
    Coolant,          // coolant temperature, degrees C; stored 0: sensor error
    Air,              // air temperature, degrees C; stored 0: sensor error
    Gear,             // engaged gear
    ShiftLight,       // 0 off, 2 on, any other value flashing
    TuningMessage1,   // code 0 to 25 of the live tuning's state
    Afr1,             // air-fuel ratio of lambda sensors 1 and 2
    Afr2,
    LambdaCount,      // number of lambda sensors
    TuningMessage2,   // code 0 to 25, second line
    Protocol,         // the unit's protocol number
    // Status bits. "In" marks an input that counts as active while its bit
    // is 0.
    EditionBit0,      // the unit's edition, two bits
    EditionBit1,
    StartSwitchIn,
    StartSwitchOut,
    TestRunning,      // an output test is running
    ClutchIn,
    NeutralIn,        // active while 1
    SideStandIn,
    StartLimiterIn,
    StartLimiterOut,
    IgnLimiter,       // rev limiter acting through ignition
    JetLimiter,       // ... through injection
    RetardLimiter,    // ... through ignition retard
    LambdaOff,        // lambda measurement switched off
    ClutchMasterIn,
    ClutchMasterOut,
    TachoLambdaIn,
    TachoOut,         // the tacho/lambda output works as tacho (1) or lambda (0)
    N2OOn,
    BaseAdvance,      // the unit runs on the base advance
    CamPickUp,        // camshaft pick-up signal present
    DataError,        // programmed data error
    TpsError,         // throttle sensor error
    ApError,          // pressure sensor error
    OilOk,
    Lambda1Heat,      // lambda 1 heater on
    Fan1,
    Fan2,
    ApOverCan,        // pressure taken over CAN
    BlockingOut,
    FuelFlag,         // highlights the fuel value
    PitRetard,        // pit-speed control retard active
    PitNoInjection,   // pit-speed control without injection active
    EnginePin23In,
    Body11In,
    Body1In,
    Body35In,
};

enum class LiveFieldWidth : uint8_t { Word, Byte, Bit };

struct LiveFrameField {
    LiveField Field;
    LiveFieldWidth Width;
    // Word index (bytes 2i and 2i + 1, little-endian) for a word, byte
    // offset for a byte or a bit.
    int Position = 0;
    int BitIndex = 0;  // 0 = least significant
    double Scale = 1;
    int Offset = 0;
};

// Every field, in the order of LiveField.
std::span<const LiveFrameField> LiveFrameFields();
const LiveFrameField &LiveFieldOf(LiveField field);
// The field n places after first (the learned ratios, the test values).
LiveField LiveFieldAfter(LiveField first, int n);

// The stored value of a field in a frame of 152 bytes.
int LiveRaw(const uint8_t *frame, LiveField field);
// (stored + Offset) * Scale.
double LiveValue(const uint8_t *frame, LiveField field);
// A bit (or any field) that is not 0.
inline bool LiveSet(const uint8_t *frame, LiveField field) { return LiveRaw(frame, field) != 0; }
// Writes a stored value into a frame (a bit's other bits stay).
void SetLiveRaw(uint8_t *frame, LiveField field, int value);
