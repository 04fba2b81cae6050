#include "params/param_file_reader.h"

#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_set.h"
#include "params/scan.h"
#include "platform/messages.h"
#include "texts/message_slots.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int kSlotOlderVersion = 28;
constexpr int kSlotUnmatchedVersion = 29;
constexpr int kBikeNameMax = 31;  // the 32nd byte is always the terminator
constexpr int kMemoSize = 80;     // the last byte is always the terminator

// The stored value of a number read: v / m - a, truncated toward zero (the
// caller cuts it to the field's width). Computed in 64 bits so that no
// number of the file can overflow it.
int64_t Stored(int v, int m, int a)
{
    return static_cast<int64_t>(v) / m - a;
}

class ParamFileReader {
public:
    ParamFileReader(ParamSet &set, std::string_view content) : set_(set), in_(content) {}

    void Run(int page, bool messages, const LanguageState &language);

private:
    bool Flag(PageFlag f) const { return set_.PageFlags[static_cast<std::size_t>(f)] != 0; }
    int Version() const { return set_.FileVersion; }

    // One number; false when none could be read (the text stays for the
    // next token).
    bool ParamReadInt(int *value) { return in_.ReadInt(value); }
    void ParamReadByte(bool flag, int offset, int i, int m, int a);
    void ParamReadWord(bool flag, int wordIndex, int i, int m, int a);
    void ParamReadBytes(bool flag, int offset, int n, int m, int a);
    void ParamReadWords(bool flag, int wordIndex, int n, int m, int a);
    // Reads and drops one number (the literals the writer puts in).
    void SkipInt() { ParamReadInt(nullptr); }
    void ParamReadMemo();
    void ParamReadPowerOut(int k);
    void ReadBike(int page);
    void ReadTuning();
    void ShowSlot(const LanguageState &language, int slot);

    // Handles one section keyword; false when the token is no keyword whose
    // rule applies (it is then skipped). Sets done_ when reading ends.
    bool Section(std::string_view key, int page);

    ParamSet &set_;
    TextScanner in_;
    bool done_ = false;
};

void ParamFileReader::ParamReadByte(bool flag, int offset, int i, int m, int a)
{
    int v = 0;
    if (!ParamReadInt(&v))
        return;  // the field keeps its value
    if (flag)
        set_.Image.SetByte(offset + i, static_cast<uint8_t>(Stored(v, m, a) & 0xFF));
}

void ParamFileReader::ParamReadWord(bool flag, int wordIndex, int i, int m, int a)
{
    int v = 0;
    if (!ParamReadInt(&v))
        return;
    if (flag)
        set_.Image.SetWord(wordIndex + i, static_cast<uint16_t>(Stored(v, m, a) & 0xFFFF));
}

void ParamFileReader::ParamReadBytes(bool flag, int offset, int n, int m, int a)
{
    for (int i = 0; i < n; ++i)
        ParamReadByte(flag, offset, i, m, a);
}

void ParamFileReader::ParamReadWords(bool flag, int wordIndex, int n, int m, int a)
{
    for (int i = 0; i < n; ++i)
        ParamReadWord(flag, wordIndex, i, m, a);
}

void ParamFileReader::ParamReadMemo()
{
    for (int i = 0; i < kMemoSize; ++i)
        set_.Image.SetByte(AdrbMemo + i, 0);
    // The rest of the keyword's line (its padding) and its line end belong
    // to the keyword; the memo text starts on the next line. Leading blanks
    // and empty first lines of the memo itself are kept.
    in_.SkipBlanks();
    in_.SkipLineEnd();
    int at = 0;
    for (int ch = in_.ReadChar(); ch >= 0; ch = in_.ReadChar()) {
        if (at >= kMemoSize - 1)
            continue;  // text beyond the area is dropped
        set_.Image.SetByte(AdrbMemo + at, ch == '\n' ? 0 : static_cast<uint8_t>(ch));
        ++at;
    }
    set_.Image.SetByte(AdrbMemoLast, 0);
}

void ParamFileReader::ParamReadPowerOut(int k)
{
    if (!Flag(PfPowerOut))
        return;  // the values are skipped as unrecognised tokens
    ParamReadByte(true, AdrbPowerOutMode + k, 0, 1, 0);
    ParamReadBytes(true, AdrbPowerOutRpm + 3 * k, 3, 100, 0);
    ParamReadByte(true, AdrbPowerOutSetting + k, 0, 10, 0);
    ParamReadBytes(true, AdrbPowerOutPair + 2 * k, 2, 1, 0);
    // Each mask is written as four values 0 or 1, bit 0 first. A complete
    // group gives the mask alone; a bit whose number cannot be read keeps
    // its value.
    for (int r = 0; r < 3; ++r) {
        const int offset = AdrbPowerOutMasks + 3 * k + r;
        unsigned mask = set_.Image.Byte(offset);
        bool complete = true;
        for (int bit = 0; bit < 4; ++bit) {
            int v = 0;
            if (!ParamReadInt(&v)) {
                complete = false;
                continue;
            }
            mask = v != 0 ? (mask | (1u << bit)) : (mask & ~(1u << bit));
        }
        if (complete)
            mask &= 0x0Fu;
        set_.Image.SetByte(offset, static_cast<uint8_t>(mask));
    }
}

// The bike code, then the name on its own line: the rest of the keyword's
// line when text follows the code there, else the next line when it is a
// continuation line (it starts with a blank). A line that starts with a
// keyword is never taken as the name.
void ParamFileReader::ReadBike(int page)
{
    const bool wholeSet = set_.ActivePageOnly == 0;
    int code = 0;
    const bool haveCode = ParamReadInt(&code);
    if (wholeSet) {
        if (haveCode)
            set_.Image.SetByte(AdrbBikeCode, static_cast<uint8_t>(static_cast<unsigned>(code) & 0xFFu));
        NewParams(set_, -1);
    } else {
        NewParams(set_, page);
    }

    in_.SkipBlanks();
    std::string_view name;
    if (haveCode) {
        if (in_.Peek() >= 0 && in_.Peek() != '\n') {
            name = in_.ReadRestOfLine();
        } else if (in_.SkipLineEnd()) {
            if (in_.Peek() == ' ' || in_.Peek() == '\t' || in_.Peek() == '\n')
                name = in_.ReadRestOfLine();
        }
    }
    if (!wholeSet)
        return;  // the code and the name belong to the whole set only

    // A carriage return ends the name; control characters read as blanks,
    // as the writer writes them. Blanks at both ends are trimmed, the end
    // again after the cut to the area, so that the name written next time
    // reads back the same.
    const std::size_t cr = name.find('\r');
    if (cr != std::string_view::npos)
        name = name.substr(0, cr);
    std::string text;
    for (char ch : name)
        text.push_back(OneLineChar(ch));
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.size() > static_cast<std::size_t>(kBikeNameMax))
        text.resize(kBikeNameMax);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();

    for (int i = 0; i < kBikeNameMax + 1; ++i)
        set_.Image.SetByte(AdrbBikeName + i, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        set_.Image.SetByte(AdrbBikeName + static_cast<int>(i), static_cast<uint8_t>(text[i]));
}

void ParamFileReader::ReadTuning()
{
    const bool f = Flag(PfTuning);
    if (Version() >= 89)
        ParamReadByte(f, AdrbTuningSwitch, 0, 1, 0);
    ParamReadByte(f, AdrbTuningMode, 0, 1, 0);
    ParamReadByte(f, AdrbTuningRpmTol, 0, 10, 0);
    ParamReadByte(f, AdrbTuningTpsTol, 0, 1, 0);
    if (Version() < 89) {
        // Older files hold one lambda target for the whole table.
        ParamReadByte(f, AdrbTuningLambda, 0, 1, 0);
        if (f) {
            const uint8_t axis[5] = {10, 20, 40, 80, 160};
            for (int i = 0; i < 5; ++i)
                set_.Image.SetByte(AdrbTuningLambdaRpm + i, axis[i]);
            for (int i = 1; i < 25; ++i)
                set_.Image.SetByte(AdrbTuningLambda + i, set_.Image.Byte(AdrbTuningLambda));
        }
    }
    ParamReadByte(f, AdrbTuningAfrTol, 0, 1, 0);
    ParamReadByte(f, AdrbTuningRevs, 0, Version() < 89 ? 10 : 1, 0);
    ParamReadByte(f, AdrbTuningStep, 0, 1, 0);
    ParamReadByte(f, AdrbTuningLambdaChannel, 0, 1, 0);
    ParamReadByte(f, AdrbTuningMaxAccel, 0, 1, 0);
    if (Version() < 89)
        return;
    ParamReadByte(f, AdrbTuningAfrMin, 0, 1, 0);
    ParamReadByte(f, AdrbTuningAfrMax, 0, 1, 0);
    ParamReadByte(f, AdrbTuningMinTps, 0, 1, 0);
    ParamReadByte(f, AdrbTuningMinRpm, 0, 100, 0);
    ParamReadBytes(f, AdrbTuningMinTemp, 2, 1, -100);
    ParamReadByte(f, AdrbTuningSource, 0, 1, 0);
    ParamReadByte(f, AdrbTuningCompLimit, 0, 1, 0);
}

bool ParamFileReader::Section(std::string_view key, int page)
{
    const int ver = Version();
    if (key == "BIKE") {
        ReadBike(page);
    } else if (key == "EXITATION" || key == "DWELL") {
        ParamReadByte(Flag(PfBike), AdrbDwell, 0, 100, 0);
    } else if (key == "INPUTS") {
        const bool f = Flag(PfBike);
        ParamReadByte(f, AdrbPinEngine23, 0, 1, 0);
        ParamReadByte(f, AdrbPinEngine14, 0, 1, 0);
        ParamReadByte(f, AdrbPinBody11, 0, 1, 0);
        if (ver >= 90) {
            ParamReadByte(f, AdrbPinBody1, 0, 1, 0);
            ParamReadByte(f, AdrbPinBody35, 0, 1, 0);
            ParamReadByte(f, AdrbPinEngine13, 0, 1, 0);
        }
        ParamReadByte(f, AdrbInputClutchMaster, 0, 1, 0);
        ParamReadByte(f, AdrbInputStartLimiter, 0, 1, 0);
        ParamReadByte(f, AdrbInputTachoLambda, 0, 1, 0);
    } else if (key == "INPUT_AKT_BODY") {
        ParamReadByte(Flag(PfBike), AdrbInputAktBody, 0, 1, 0);
    } else if (key == "BLOCK_ENABLE") {
        ParamReadByte(Flag(PfBike), AdrbBlockEnable, 0, 1, 0);
    } else if (key == "LIMITER") {
        ParamReadBytes(Flag(PfBike), AdrbLimiterStart, 4, 100, 0);
        ParamReadByte(Flag(PfBike), AdrbLimiterRetardDeg, 0, 1, 0);
    } else if (key == "LIMITER2") {
        ParamReadByte(Flag(PfBike), AdrbLimiter2, 0, 100, 0);
    } else if (key == "FAN") {
        ParamReadBytes(Flag(PfBike), AdrbFan1, 2, 1, 0);
    } else if (key == "RPM") {
        ParamReadByte(Flag(PfBike), AdrbRpmPulses, 0, 1, 0);
        ParamReadByte(Flag(PfBike), AdrbRpmCorr, 0, 1, -100);
    } else if (key == "NO_FUEL_IND") {
        ParamReadByte(Flag(PfBike), AdrbNoFuelInd, 0, 1, 0);
    } else if (key == "LAMBDA_TACHO") {
        ParamReadBytes(Flag(PfBike), AdrbLambdaTachoAfr, 2, 1, 0);
        ParamReadBytes(Flag(PfBike), AdrbLambdaTachoRpm, 2, 100, 0);
    } else if (key == "MEMO") {
        // The rest of the file is the memo: it is never read as sections.
        if (Flag(PfBike))
            ParamReadMemo();
        done_ = true;
    } else if (key == "ADVANCE_MISC") {
        const bool f = Flag(PfAdvance);
        ParamReadByte(f, AdrbAdvanceUsesTps, 0, 1, 0);
        ParamReadBytes(f, AdrbAdvanceCorrCyl1, 2, 1, -100);
        ParamReadByte(f, AdrbBaseAdvance, 0, 1, 0);
    } else if (key == "RPM_ADV") {
        ParamReadBytes(Flag(PfAdvance), AdrbRpmAdv, 15, 100, 0);
    } else if (key == "ADVANCE") {
        ParamReadBytes(Flag(PfAdvance), AdrbAdvanceMap, 150, 1, 0);
    } else if (key == "JET1_MISC") {
        ParamReadByte(Flag(PfInjMap1), AdrbInjectionMode, 0, 1, 0);
    } else if (key == "RPM_JET_1A") {
        ParamReadBytes(Flag(PfInjMap1), AdrbRpmJet1A, 15, 100, 0);
    } else if (key == "JET_1A") {
        ParamReadWords(Flag(PfInjMap1), AdrwJet1A, 150, 1, 0);
    } else if (key == "RPM_JET_2A") {
        ParamReadBytes(Flag(PfInjMap2), AdrbRpmJet2A, 15, 100, 0);
    } else if (key == "JET_2A") {
        ParamReadWords(Flag(PfInjMap2), AdrwJet2A, 150, 1, 0);
    } else if (key == "JET_KOMP1") {
        ParamReadBytes(Flag(PfCompMap), AdrbJetKomp1, 150, 1, 0);
    } else if (key == "JET_N1") {
        ParamReadByte(Flag(PfInjMap1), AdrbJetN1, 0, 1, 0);
    } else if (key == "JET_N2") {
        ParamReadByte(Flag(PfInjMap2), AdrbJetN2, 0, 1, 0);
    } else if (key == "JET_N_COMP") {
        ParamReadByte(Flag(PfCompMap), AdrbJetNComp, 0, 1, 0);
    } else if (key == "TUNING_COMP_LIMIT") {
        ParamReadByte(Flag(PfCompMap), AdrbTuningCompLimitMap, 0, 1, 0);
    } else if (key == "POSITION_A") {
        const bool f = Flag(PfInjPosition);
        ParamReadByte(f, AdrbPositionRef, 0, 1, 0);
        ParamReadBytes(f, AdrbPositionRpm, 15, 100, 0);
        ParamReadBytes(f, AdrbPositionValue, 15, 5, 0);
    } else if (key == "CHOKE") {
        ParamReadBytes(Flag(PfCorrections), AdrbChokeTime, 4, 1, 0);
        ParamReadBytes(Flag(PfCorrections), AdrbChokeValue, 4, 1, 100);
    } else if (key == "START_INJ") {
        ParamReadByte(Flag(PfCorrections), AdrbStartInj, 0, 1, 0);
    } else if (key == "INJ_CORR") {
        ParamReadBytes(Flag(PfCorrections), AdrbInjCorrWater, 5, 1, 0);
        ParamReadBytes(Flag(PfCorrections), AdrbInjCorrAir, 5, 1, 0);
    } else if (key == "ACCEL") {
        ParamReadByte(Flag(PfCorrections), AdrbAccelThreshold, 0, 10, 0);
        ParamReadByte(Flag(PfCorrections), AdrbAccelSize, 0, 50, 0);
    } else if (key == "ACC_CORR") {
        const bool f = Flag(PfCorrections);
        ParamReadWord(f, AdrwAccCorr, 0, 1, 0);
        ParamReadWord(f, AdrwAccCorr, 1, 1, 0);
        ParamReadWord(f, AdrwAccTime0, 0, 1, 0);
        ParamReadWord(f, AdrwAccTime100, 0, 1, 0);
    } else if (key == "ADVANCE_CORR") {
        ParamReadBytes(Flag(PfCorrections), AdrbAdvanceCorr, 5, 1, 0);
    } else if (key == "TPS") {
        ParamReadByte(Flag(PfSensors), AdrbTps0, 0, 10, 0);
        ParamReadByte(Flag(PfSensors), AdrbTps100, 0, 10, 250);
    } else if (key == "TPS_3pt") {
        const bool f = Flag(PfSensors);
        ParamReadByte(f, AdrbTps3ptOn, 0, 1, 0);
        ParamReadWord(f, AdrwTps3ptMiddle, 0, 1, 0);
        ParamReadByte(f, AdrbTps3ptPerc, 0, 1, 0);
    } else if (key == "POTENTIOMETER") {
        ParamReadBytes(Flag(PfSensors), AdrbPotMode, 2, 1, 0);
    } else if (key == "APS") {
        ParamReadWords(Flag(PfSensors), AdrwAps, 4, 1, 0);
    } else if (key == "WATER_TEMP_SENSOR" && ver >= 78) {
        ParamReadWords(Flag(PfSensors), AdrwWaterTempSensor, 9, 1, 0);
    } else if (key == "AIR_TEMP_SENSOR" && ver >= 78) {
        ParamReadWords(Flag(PfSensors), AdrwAirTempSensor, 9, 1, 0);
    } else if (key == "SENSOR_LAMBDA") {
        const bool f = Flag(PfSensors);
        if (ver >= 90) {
            ParamReadByte(f, AdrbLambda1Type, 0, 1, 0);
            ParamReadBytes(f, AdrbLambda1Afr, 6, 1, 0);
            ParamReadWords(f, AdrwLambda1Mv, 6, 1, 0);
        } else {
            // Older files know one lambda input of five points; the second
            // input gets a copy of it.
            ParamReadByte(f, AdrbLambda1Type, 0, 1, 0);
            ParamReadBytes(f, AdrbLambda1Afr, 5, 1, 0);
            ParamReadWords(f, AdrwLambda1Mv, 5, 1, 0);
            if (f) {
                DeviceImage &img = set_.Image;
                img.SetByte(AdrbLambda2Type, img.Byte(AdrbLambda1Type));
                for (int i = 0; i < 5; ++i) {
                    img.SetByte(AdrbLambda2Afr + i, img.Byte(AdrbLambda1Afr + i));
                    img.SetWord(AdrwLambda2Mv + i, img.Word(AdrwLambda1Mv + i));
                }
            }
        }
    } else if (key == "SENSOR_LAMBDA1") {
        const bool f = Flag(PfSensors);
        ParamReadByte(f, AdrbLambda1Type, 0, 1, 0);
        ParamReadBytes(f, AdrbLambda1Afr, 5, 1, 0);
        ParamReadWords(f, AdrwLambda1Mv, 5, 1, 0);
    } else if (key == "FUEL_PERC") {
        ParamReadBytes(Flag(PfSensors), AdrbFuelPerc, 5, 1, 0);
    } else if (key == "FUEL_U") {
        ParamReadBytes(Flag(PfSensors), AdrbFuelU, 5, 1, 0);
    } else if (key == "SERVO") {
        ParamReadBytes(Flag(PfServo), AdrbServoEnabled, 2, 1, 0);
    } else if (key == "RPM_SERVO") {
        ParamReadBytes(Flag(PfServo), AdrbRpmServo, 15, 100, 0);
    } else if (key == "SERVO_VAL") {
        ParamReadBytes(Flag(PfServo), AdrbServoVal, 150, 1, 0);
    } else if (key == "SERVO_N") {
        ParamReadByte(Flag(PfServo), AdrbServoN, 0, 1, 0);
    } else if (key == "IDLE" && ver >= 78) {
        const bool f = Flag(PfIdle);
        ParamReadByte(f, AdrbIdleType, 0, 1, 0);
        ParamReadByte(f, AdrbIdleRange, 0, 100, 0);
        ParamReadByte(f, AdrbIdleRangeTps, 0, 1, 0);
        ParamReadByte(f, AdrbIdleInverted, 0, 1, 0);
        SkipInt();  // the literal 0 the writer puts in
        ParamReadByte(f, AdrbIdleStepPeriod, 0, 1, 0);
        ParamReadByte(f, AdrbIdleHysteresis, 0, 10, 0);
        ParamReadWord(f, AdrwIdleStartTime, 0, 1, 0);
        ParamReadWords(f, AdrwIdleCurve1, 9, 1, 0);
        ParamReadBytes(f, AdrbIdleAdvance, 4, 1, 0);
        ParamReadBytes(f, AdrbIdleCurve3, 9, 50, 0);
    } else if (key == "IDLE_CONTROL_BAND") {
        ParamReadByte(Flag(PfIdle), AdrbIdleControlBand, 0, 10, 0);
    } else if (key == "IDLE_SERVO_POZ_START") {
        ParamReadWords(Flag(PfIdle), AdrwIdleServoPozStart, 9, 1, 0);
    } else if (key == "N2O") {
        const bool f = Flag(PfN2O);
        SkipInt();  // the literal 0 the writer puts in
        ParamReadByte(f, AdrbN2oInitial, 0, 1, 0);
        ParamReadByte(f, AdrbN2oFinal, 0, 1, 0);
        ParamReadByte(f, AdrbN2oDelay, 0, 100, 0);
        ParamReadByte(f, AdrbN2oBuildUp, 0, 100, 0);
        if (ver >= 78)
            ParamReadBytes(f, AdrbN2oInjCorr, 2, 1, 100);
        ParamReadByte(f, AdrbN2oRetardInitial, 0, 1, 0);
        ParamReadByte(f, AdrbN2oRetardFinal, 0, 1, 0);
        ParamReadByte(f, AdrbN2oRetardDelay, 0, 100, 0);
        ParamReadByte(f, AdrbN2oRetardBuildUp, 0, 100, 0);
        if (ver >= 90) {
            ParamReadByte(f, AdrbN2oMinRpm, 0, 100, 0);
            ParamReadByte(f, AdrbN2oMinTps, 0, 1, 0);
            ParamReadByte(f, AdrbN2oRate, 0, 1, 0);
        }
    } else if (key == "PILOT_LIGHT") {
        ParamReadBytes(Flag(PfRace), AdrbPilotLightLow, 6, 100, 0);
        ParamReadBytes(Flag(PfRace), AdrbPilotLightHigh, 6, 100, 0);
    } else if (key == "CLUTCH") {
        const bool f = Flag(PfRace);
        ParamReadByte(f, AdrbClutchMode, 0, 1, 0);
        ParamReadByte(f, AdrbClutchMinRpm, 0, 100, 0);
        ParamReadByte(f, AdrbClutchInjection, 0, 1, 0);
        ParamReadByte(f, AdrbClutchAdvance, 0, 1, 0);
        ParamReadBytes(f, AdrbClutchValues, 6, ver <= 63 ? 10 : 5, 0);
        ParamReadBytes(f, AdrbClutchValues2, 6, 10, 0);
    } else if (key == "DISPLAY") {
        ParamReadByte(Flag(PfRace), AdrbDisplay, 0, 1, 0);
    } else if (key == "PIT_SPEED_CONTROL") {
        const bool f = Flag(PfRace);
        ParamReadByte(f, AdrbPitSpeed, 0, 1, 0);
        ParamReadByte(f, AdrbPitP, 0, 1, 0);
        ParamReadByte(f, AdrbPitI, 0, 1, 0);
        ParamReadByte(f, AdrbPitMinAdvance, 0, 1, 0);
        ParamReadByte(f, AdrbPitMinRpm, 0, 100, 0);
    } else if (key == "SPEED_PULSES") {
        ParamReadByte(Flag(PfGear), AdrbSpeedMode, 0, 1, 0);
        ParamReadWord(Flag(PfGear), AdrwSpeedPulses, 0, 1, 0);
    } else if (key == "GEAR") {
        ParamReadBytes(Flag(PfGear), AdrbGearMode, 2, 1, 0);
        ParamReadWords(Flag(PfGear), AdrwGearRatio, 6, 1, 0);
    } else if (key == "GEAR_AUTO") {
        const bool f = Flag(PfGear);
        ParamReadByte(f, AdrbGearAutoTime, 0, 1, 0);
        ParamReadByte(f, AdrbGearAutoRpm, 0, 100, 0);
        ParamReadByte(f, AdrbGearAutoTps, 0, 1, 0);
        ParamReadByte(f, AdrbGearAutoZone, 0, 1, 0);
    } else if (key == "GEAR_CORR") {
        ParamReadBytes(Flag(PfGear), AdrbGearCorr, 6, 1, -100);
        ParamReadBytes(Flag(PfGear), AdrbGearCorr2, 6, 1, 0);
    } else if (key == "TUNING" && ver >= 78) {
        ReadTuning();
    } else if (key == "TUNING_LAMBDA") {
        ParamReadBytes(Flag(PfTuning), AdrbTuningLambdaRpm, 5, 100, 0);
        ParamReadBytes(Flag(PfTuning), AdrbTuningLambda, 25, 1, 0);
    } else if (key == "LAMBDA_BAR") {
        ParamReadBytes(Flag(PfMonitor), AdrbLambda1Bar, 4, 1, 0);
        if (Flag(PfMonitor))
            for (int i = 0; i < 4; ++i)
                set_.Image.SetByte(AdrbLambda2Bar + i, set_.Image.Byte(AdrbLambda1Bar + i));
    } else if (key == "LAMBDA1_BAR") {
        ParamReadBytes(Flag(PfMonitor), AdrbLambda1Bar, 4, 1, 0);
    } else if (key == "LAMBDA2_BAR") {
        ParamReadBytes(Flag(PfMonitor), AdrbLambda2Bar, 4, 1, 0);
    } else if (key == "POWER_OUT1") {
        ParamReadPowerOut(0);
    } else if (key == "POWER_OUT2") {
        ParamReadPowerOut(1);
    } else if (key == "TEST_OUT") {
        const bool f = Flag(PfTest);
        if (ver >= 89)
            ParamReadBytes(f, AdrbTestPumpIgn, 2, 1, 0);
        ParamReadByte(f, AdrbTestRpm, 0, 100, 0);
        ParamReadByte(f, AdrbTestServoTime, 0, 10, 0);
    } else if (key == "VERSIONS") {
        // The firmware and build lines hold free text (the unit's captions,
        // which may hold any word): none of it is read as a keyword. Only the
        // memo follows, on a line that starts with its keyword.
        for (;;) {
            in_.ReadRestOfLine();
            while (in_.Peek() != '\n' && TextScanner::IsSpace(in_.Peek()))
                in_.ReadChar();
            if (in_.AtEnd())
                break;
            if (in_.Peek() != '\n' && in_.ReadToken() == "MEMO")
                return Section("MEMO", page);
        }
        done_ = true;
    } else {
        return false;
    }
    return true;
}

void ParamFileReader::ShowSlot(const LanguageState &language, int slot)
{
    platform::ShowMessage(language.MessageSlots[static_cast<std::size_t>(slot)],
                          language.MessageSlots[msg::Title].trimmed());
}

void ParamFileReader::Run(int page, bool messages, const LanguageState &language)
{
    SelectDefaultPages(set_, page);
    set_.FileVersion = 0;

    // Key search: the first accepted format key starts the reading.
    for (std::string_view t = in_.ReadToken(); !t.empty(); t = in_.ReadToken()) {
        if (t != "MARVOLEN_KEY")
            continue;
        int version = 0;
        const bool haveVersion = in_.ReadInt(&version);
        if (haveVersion && version == 90) {
            set_.FileVersion = 90;
            break;
        }
        if (haveVersion && (version == 63 || version == 78 || version == 84 || version == 89)) {
            if (messages)
                ShowSlot(language, kSlotOlderVersion);
            set_.FileVersion = static_cast<uint8_t>(version);
            break;
        }
        if (messages)
            ShowSlot(language, kSlotUnmatchedVersion);
    }

    if (set_.FileVersion != 0) {
        while (!done_) {
            const std::string_view t = in_.ReadToken();
            if (t.empty())
                break;
            Section(t, page);  // a token that is no keyword is skipped
        }
    }

    // The terminators of the name and the memo hold 0 whatever the image
    // came from.
    set_.Image.SetByte(AdrbBikeNameLast, 0);
    set_.Image.SetByte(AdrbMemoLast, 0);
}

} // namespace

void ReadParamFile(ParamSet &set, int page, bool messages, std::string_view content,
                   const LanguageState &language)
{
    ParamFileReader reader(set, content);
    reader.Run(page, messages, language);
}

bool LoadParamFileBytes(const QString &path, QByteArray *content, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Read one byte more than the limit, so that a file that grows while it
    // is read, or that reports no size, is still refused.
    const QByteArray bytes = file.read(kMaxParamFileSize + 1);
    if (bytes.size() > kMaxParamFileSize)
        return fail(QStringLiteral("%1 is too large for a parameter file (more than %2 bytes)")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(kMaxParamFileSize));
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (content)
        *content = bytes;
    if (error)
        error->clear();
    return true;
}

bool ReadParamFileAt(ParamSet &set, const QString &path, int page, bool messages,
                     const LanguageState &language, QString *error)
{
    QByteArray bytes;
    if (!LoadParamFileBytes(path, &bytes, error))
        return false;
    ReadParamFile(set, page, messages, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  language);
    return true;
}
