/*
 * Holds the one table that says where each LiveField sits in the 152-byte live frame, how wide it
 * is and how its raw value is scaled, with the accessors that read and write through it. Rows are
 * indexed by the field's enum value. Static asserts hold that order, a row for every field, and
 * every field before the check byte. LiveRaw reads the raw value, LiveValue applies offset then
 * scale, and SetLiveRaw writes a raw value back, so all three share one layout.
 */
#include "link/live_frame.h"

#include "link/live.h"
#include "params/device_image.h"

#include <array>
#include <cassert>

namespace {

using F = LiveField;
constexpr auto kWord = LiveFieldWidth::Word;
constexpr auto kByte = LiveFieldWidth::Byte;
constexpr auto kBit = LiveFieldWidth::Bit;

// The test values lie past the word fields the frame's enumeration names.
constexpr int kMonwTestValues = 44;

// Status bits count their byte from MonbStatus: Status(F::ClutchIn, 0, 5) is bit 5 of the first
// status byte.
constexpr LiveFrameField Status(F field, int byte, int bit) { return {field, kBit, MonbStatus + byte, bit}; }

// Columns as in Status: field, width, position (word index for words, byte index otherwise), bit
// index, then the scale and offset LiveValue uses. Rows must stay in LiveField order.
constexpr LiveFrameField kFields[] = {
    {F::Rpm, kWord, MonwRpm},
    {F::TpsMv, kWord, MonwTpsMv},
    {F::Tps, kWord, MonwTps10, 0, 0.1},
    {F::FuelMv, kWord, MonwFuelMv},
    {F::ApMv, kWord, MonwApMv},
    {F::Ap, kWord, MonwAp10, 0, 0.1},
    {F::Lambda1Mv, kWord, MonwLambda1Mv},
    {F::CoolantMv, kWord, MonwTwMv},
    {F::AirMv, kWord, MonwTaMv},
    {F::BatteryMv, kWord, MonwBattery},
    {F::Servo1Mv, kWord, MonwServo1},
    {F::Servo2Mv, kWord, MonwServo2},
    {F::PotentiometerMv, kWord, MonwPotentiometer},
    {F::TimeSinceStart, kWord, MonwTimeSinceStart},
    {F::PositionA, kWord, MonwPositionA},
    {F::PositionB, kWord, MonwPositionB},
    // The corrections: % x 10, us + 1000, (degrees + 100) x 10.
    {F::CoolantInjCorr, kWord, MonwTwInjCorr, 0, 0.1},
    {F::AirInjCorr, kWord, MonwTaInjCorr, 0, 0.1},
    {F::PressureInjCorr, kWord, MonwApInjCorr, 0, 0.1},
    {F::StartCorr, kWord, MonwStartCorr, 0, 0.1},
    {F::VoltageCorr, kWord, MonwVoltageCorr, 0, 1, -1000},
    {F::CoolantAdvCorr, kWord, MonwTwAdvCorr, 0, 0.1, -1000},
    {F::PotAdvCorr, kWord, MonwPotAdvCorr, 0, 0.1, -1000},
    {F::PotInjCorr, kWord, MonwPotInjCorr, 0, 0.1},
    {F::Speed, kWord, MonwSpeed},
    {F::RpmSpeedRatio, kWord, MonwRpmSpeedRatio, 0, 0.1},
    {F::LearnedRatio1, kWord, MonwLearnedRatio, 0, 0.1},
    {F::LearnedRatio2, kWord, MonwLearnedRatio + 1, 0, 0.1},
    {F::LearnedRatio3, kWord, MonwLearnedRatio + 2, 0, 0.1},
    {F::LearnedRatio4, kWord, MonwLearnedRatio + 3, 0, 0.1},
    {F::LearnedRatio5, kWord, MonwLearnedRatio + 4, 0, 0.1},
    {F::LearnedRatio6, kWord, MonwLearnedRatio + 5, 0, 0.1},
    // (degrees x 10) + 1000.
    {F::IdleAdvCorr, kWord, MonwIdleAdvCorr, 0, 0.1, -1000},
    {F::AccelCorr, kWord, MonwAccCorr, 0, 0.1},
    {F::ServoPosition, kWord, MonwServoPosition},
    {F::EnginePin14Mv, kWord, MonwEnginePin14},
    {F::ChangedBlocks, kWord, MonwChangedBlocks},
    {F::Programmings, kWord, MonwProgrammings},
    {F::BytesLeft, kWord, MonwBytesLeft},
    {F::Test1, kWord, kMonwTestValues},
    {F::Test2, kWord, kMonwTestValues + 1},
    {F::Test3, kWord, kMonwTestValues + 2},
    {F::Test4, kWord, kMonwTestValues + 3},
    {F::Test5, kWord, kMonwTestValues + 4},
    {F::Test6, kWord, kMonwTestValues + 5},
    {F::Test7, kWord, kMonwTestValues + 6},
    {F::Test8, kWord, kMonwTestValues + 7},

    {F::Advance1, kByte, MonbAdvance1},
    {F::Advance2, kByte, MonbAdvance2},
    // Units of 100 us.
    {F::Inj1A, kByte, MonbInj1A, 0, 100},
    {F::Inj2A, kByte, MonbInj2A, 0, 100},
    {F::Inj1B, kByte, MonbInj1B, 0, 100},
    {F::Inj2B, kByte, MonbInj2B, 0, 100},
    // Degrees C + 100.
    {F::Coolant, kByte, MonbTw, 0, 1, -100},
    {F::Air, kByte, MonbTa, 0, 1, -100},
    {F::Gear, kByte, MonbGear},
    {F::ShiftLight, kByte, MonbShiftLight},
    {F::TuningMessage1, kByte, MonbTuningMsg1},
    {F::Afr1, kByte, MonbAfr1, 0, 0.1},
    {F::Afr2, kByte, MonbAfr2, 0, 0.1},
    {F::LambdaCount, kByte, MonbLambdaCount},
    {F::TuningMessage2, kByte, MonbTuningMsg2},
    {F::Protocol, kByte, MonbProtocol},

    Status(F::EditionBit0, 0, 0),
    Status(F::EditionBit1, 0, 1),
    Status(F::StartSwitchIn, 0, 2),
    Status(F::StartSwitchOut, 0, 3),
    Status(F::TestRunning, 0, 4),
    Status(F::ClutchIn, 0, 5),
    Status(F::NeutralIn, 0, 6),
    Status(F::SideStandIn, 0, 7),
    Status(F::StartLimiterIn, 1, 0),
    Status(F::StartLimiterOut, 1, 1),
    Status(F::IgnLimiter, 1, 2),
    Status(F::JetLimiter, 1, 3),
    Status(F::RetardLimiter, 1, 4),
    Status(F::LambdaOff, 1, 5),
    Status(F::ClutchMasterIn, 2, 0),
    Status(F::ClutchMasterOut, 2, 1),
    Status(F::TachoLambdaIn, 2, 2),
    Status(F::TachoOut, 2, 3),
    Status(F::N2OOn, 2, 4),
    Status(F::BaseAdvance, 2, 6),
    Status(F::CamPickUp, 2, 7),
    Status(F::DataError, 3, 0),
    Status(F::TpsError, 3, 1),
    Status(F::ApError, 3, 2),
    Status(F::OilOk, 3, 3),
    Status(F::Lambda1Heat, 3, 4),
    Status(F::Fan1, 3, 5),
    Status(F::Fan2, 3, 6),
    Status(F::ApOverCan, 3, 7),
    Status(F::BlockingOut, 4, 0),
    Status(F::FuelFlag, 4, 1),
    Status(F::PitRetard, 4, 2),
    Status(F::PitNoInjection, 4, 3),
    Status(F::EnginePin23In, 4, 4),
    Status(F::Body11In, 4, 5),
    Status(F::Body1In, 4, 6),
    Status(F::Body35In, 4, 7),
};

// A row's index must equal its field's value so LiveFieldOf can index the table directly; moving a
// row or inserting an enumerator without its row fails the build.
constexpr bool InFieldOrder()
{
    for (size_t i = 0; i < std::size(kFields); ++i)
        if (size_t(kFields[i].Field) != i)
            return false;
    return true;
}
static_assert(InFieldOrder(), "one row per field, in the order of LiveField");
// The row count must reach Body35In, the field of the last row, so no enumerator up to it lacks a
// row.
static_assert(std::size(kFields) == size_t(LiveField::Body35In) + 1, "every field has its row");

constexpr bool InsideTheFrame()
{
    for (const LiveFrameField &f : kFields) {
        // A word at index i ends at byte 2i+1, so word 75 would end at byte 151. Bit indices must
        // also lie in 0..7.
        const int last = f.Width == kWord ? 2 * f.Position + 1 : f.Position;
        if (f.Position < 0 || last >= MonbCheck || f.BitIndex < 0 || f.BitIndex > 7)
            return false;
    }
    return true;
}
static_assert(InsideTheFrame(), "every field lies before the check byte");

} // namespace

// A view over the static table, valid for the whole run of the program.
std::span<const LiveFrameField> LiveFrameFields() { return kFields; }

const LiveFrameField &LiveFieldOf(LiveField field)
{
    // The assert is active only in builds without NDEBUG.
    assert(size_t(field) < std::size(kFields));
    return kFields[size_t(field)];
}

// Steps through consecutive fields by enum value with no bound check: LearnedRatio1 and 2 give
// LearnedRatio3.
LiveField LiveFieldAfter(LiveField first, int n) { return LiveField(int(first) + n); }

int LiveRaw(const uint8_t *frame, LiveField field)
{
    const LiveFrameField &f = LiveFieldOf(field);
    switch (f.Width) {
    case LiveFieldWidth::Word: return GetMonw(frame, f.Position);
    case LiveFieldWidth::Byte: return GetMonb(frame, f.Position);
    // A bit field yields 0 or 1 from its byte.
    case LiveFieldWidth::Bit: return (GetMonb(frame, f.Position) >> f.BitIndex) & 1;
    }
    // Reached only for a Width outside the three cases.
    return 0;
}

double LiveValue(const uint8_t *frame, LiveField field)
{
    const LiveFrameField &f = LiveFieldOf(field);
    // The offset is added before scaling: Coolant raw 185 gives (185 - 100) x 1 = 85 degrees C,
    // CoolantAdvCorr raw 1150 gives (1150 - 1000) x 0.1 = 15.0.
    return (LiveRaw(frame, field) + f.Offset) * f.Scale;
}

void SetLiveRaw(uint8_t *frame, LiveField field, int value)
{
    const LiveFrameField &f = LiveFieldOf(field);
    switch (f.Width) {
    case LiveFieldWidth::Word:
        // Low byte first, matching GetMonw; bits of value above the sixteenth are dropped.
        frame[2 * f.Position] = uint8_t(value);
        frame[2 * f.Position + 1] = uint8_t(value >> 8);
        break;
    case LiveFieldWidth::Byte: frame[f.Position] = uint8_t(value); break;
    case LiveFieldWidth::Bit: {
        const auto mask = uint8_t(1u << f.BitIndex);
        // A nonzero value sets the bit and zero clears it; the other seven bits of the byte are
        // kept.
        frame[f.Position] = uint8_t(value ? frame[f.Position] | mask : frame[f.Position] & ~mask);
        break;
    }
    }
}
