#include "params/param_file.h"

#include "params/param_set.h"
#include "platform/cp1250.h"
#include "platform/save_file.h"

#include <QDir>
#include <cstdio>
#include <string>

namespace {

constexpr const char *kEol = "\r\n";

std::string OnOneLine(std::string text)
{
    for (char &ch : text)
        ch = OneLineChar(ch);
    return text;
}

std::string OnOneLine(const QString &text)
{
    return OnOneLine(platform::ToCp1250String(text));
}

// The format version this program writes.
constexpr int kFormatVersion = 90;

} // namespace

BuildStamp BuildStamp::OfThisBuild()
{
    return BuildStamp{QString::fromLatin1(__DATE__), QString::fromLatin1(__TIME__)};
}

void ParamFileWriter::LineBreak()
{
    out_.append(kEol);
}

void ParamFileWriter::WriteText(std::string_view text)
{
    out_.append(text.data(), static_cast<qsizetype>(text.size()));
}

void ParamFileWriter::ParamKey(std::string_view keyword)
{
    LineBreak();
    WriteText(keyword);
    const int len = static_cast<int>(keyword.size());
    int column = len;
    if (len >= 1 && len <= 14)
        column = 15;
    else if (len >= 16 && len <= 20)
        column = 21;
    for (int i = len; i < column; ++i)
        out_.append(' ');
}

void ParamFileWriter::ParamBlankLine()
{
    LineBreak();
}

void ParamFileWriter::ParamContLine()
{
    LineBreak();
    out_.append(QByteArray(15, ' '));
}

void ParamFileWriter::ParamWriteInt(int value)
{
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%5i ", value);
    if (n > 0)
        out_.append(buf, n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1);
}

void ParamFileWriter::ParamWriteWord(int wordIndex, int i, int m, int a)
{
    ParamWriteInt((static_cast<int>(set_.Image.Word(wordIndex + i)) + a) * m);
}

void ParamFileWriter::ParamWriteByte(int offset, int i, int m, int a)
{
    ParamWriteInt((static_cast<int>(set_.Image.Byte(offset + i)) + a) * m);
}

void ParamFileWriter::ParamWriteSignedByte(int offset, int i, int m, int a)
{
    ParamWriteInt((static_cast<int>(set_.Image.Signed(offset + i)) + a) * m);
}

void ParamFileWriter::ParamWriteWords(int wordIndex, int n, int m, int a)
{
    for (int i = 0; i < n; ++i) {
        if (i >= 1 && i % perLine_ == 0)
            ParamContLine();
        ParamWriteWord(wordIndex, i, m, a);
    }
    perLine_ = kValuesPerLine;
}

void ParamFileWriter::ParamWriteBytes(int offset, int n, int m, int a)
{
    for (int i = 0; i < n; ++i) {
        if (i >= 1 && i % perLine_ == 0)
            ParamContLine();
        ParamWriteByte(offset, i, m, a);
    }
    perLine_ = kValuesPerLine;
}

void ParamFileWriter::ParamWriteMemo()
{
    WriteText("\r\nMEMO         ");
    for (const QString &line : set_.MemoLines) {
        LineBreak();
        out_.append(platform::ToCp1250(line));
    }
}

QByteArray WriteParamFile(const ParamSet &set, const BuildStamp &stamp)
{
    ParamFileWriter w(set);

    w.ParamKey("MARVOLEN_KEY");
    w.ParamWriteInt(kFormatVersion);
    w.ParamBlankLine();

    w.ParamKey("BIKE");
    w.ParamWriteByte(AdrbBikeCode, 0, 1, 0);
    w.ParamContLine();
    {
        // The name ends at its NUL; the last byte of the area is always its
        // terminator, so at most 31 characters are written.
        std::string name;
        for (int i = 0; i < 31; ++i) {
            const uint8_t b = set.Image.Byte(AdrbBikeName + i);
            if (b == 0)
                break;
            name.push_back(static_cast<char>(b));
        }
        w.WriteText(OnOneLine(name));
    }

    w.ParamKey("DWELL");
    w.ParamWriteByte(AdrbDwell, 0, 100, 0);
    w.ParamBlankLine();

    w.ParamKey("APS");
    w.ParamWriteWords(AdrwAps, 4, 1, 0);

    w.ParamKey("WATER_TEMP_SENSOR");
    w.ParamContLine();
    w.ParamWriteWords(AdrwWaterTempSensor, 9, 1, 0);

    w.ParamKey("AIR_TEMP_SENSOR");
    w.ParamContLine();
    w.ParamWriteWords(AdrwAirTempSensor, 9, 1, 0);

    w.ParamKey("SENSOR_LAMBDA");
    w.ParamWriteByte(AdrbLambda1Type, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbLambda1Afr, 6, 1, 0);
    w.ParamContLine();
    w.ParamWriteWords(AdrwLambda1Mv, 6, 1, 0);

    w.ParamKey("LAMBDA_TACHO");
    w.ParamContLine();
    w.ParamWriteBytes(AdrbLambdaTachoAfr, 2, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbLambdaTachoRpm, 2, 100, 0);

    w.ParamKey("INPUTS");
    for (int offset : {973, 974, 976, 977, 978, 975, 959, 960, 961})
        w.ParamWriteByte(offset, 0, 1, 0);

    w.ParamKey("INPUT_AKT_BODY");
    w.ParamWriteByte(AdrbInputAktBody, 0, 1, 0);

    w.ParamKey("BLOCK_ENABLE");
    w.ParamWriteByte(AdrbBlockEnable, 0, 1, 0);

    w.ParamKey("LIMITER");
    w.ParamWriteBytes(AdrbLimiterStart, 4, 100, 0);
    w.ParamWriteByte(AdrbLimiterRetardDeg, 0, 1, 0);

    w.ParamKey("LIMITER2");
    w.ParamWriteByte(AdrbLimiter2, 0, 100, 0);

    w.ParamKey("TPS");
    w.ParamWriteByte(AdrbTps0, 0, 10, 0);
    w.ParamWriteByte(AdrbTps100, 0, 10, 250);

    w.ParamKey("TPS_3pt");
    w.ParamWriteByte(AdrbTps3ptOn, 0, 1, 0);
    w.ParamWriteWord(AdrwTps3ptMiddle, 0, 1, 0);
    w.ParamWriteByte(AdrbTps3ptPerc, 0, 1, 0);

    w.ParamKey("POTENTIOMETER");
    w.ParamWriteBytes(AdrbPotMode, 2, 1, 0);

    w.ParamKey("FAN");
    w.ParamWriteBytes(AdrbFan1, 2, 1, 0);

    w.ParamKey("RPM");
    w.ParamWriteByte(AdrbRpmPulses, 0, 1, 0);
    w.ParamWriteByte(AdrbRpmCorr, 0, 1, -100);

    w.ParamKey("NO_FUEL_IND");
    w.ParamWriteByte(AdrbNoFuelInd, 0, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("ADVANCE_MISC");
    w.ParamWriteByte(AdrbAdvanceUsesTps, 0, 1, 0);
    w.ParamWriteBytes(AdrbAdvanceCorrCyl1, 2, 1, -100);
    w.ParamWriteByte(AdrbBaseAdvance, 0, 1, 0);

    w.ParamKey("RPM_ADV");
    w.ParamWriteBytes(AdrbRpmAdv, 15, 100, 0);

    w.ParamKey("ADVANCE");
    w.ParamWriteBytes(AdrbAdvanceMap, 150, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("JET1_MISC");
    w.ParamWriteByte(AdrbInjectionMode, 0, 1, 0);

    w.ParamKey("RPM_JET_1A");
    w.ParamWriteBytes(AdrbRpmJet1A, 15, 100, 0);

    w.ParamKey("JET_1A");
    w.ParamWriteWords(AdrwJet1A, 150, 1, 0);

    w.ParamKey("RPM_JET_2A");
    w.ParamWriteBytes(AdrbRpmJet2A, 15, 100, 0);

    w.ParamKey("JET_2A");
    w.ParamWriteWords(AdrwJet2A, 150, 1, 0);

    w.ParamKey("JET_KOMP1");
    w.ParamWriteBytes(AdrbJetKomp1, 150, 1, 0);

    w.ParamKey("JET_N1");
    w.ParamWriteByte(AdrbJetN1, 0, 1, 0);
    w.ParamKey("JET_N2");
    w.ParamWriteByte(AdrbJetN2, 0, 1, 0);
    w.ParamKey("JET_N_COMP");
    w.ParamWriteByte(AdrbJetNComp, 0, 1, 0);
    w.ParamKey("TUNING_COMP_LIMIT");
    w.ParamWriteByte(AdrbTuningCompLimitMap, 0, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("SERVO");
    w.ParamWriteBytes(AdrbServoEnabled, 2, 1, 0);

    w.ParamKey("RPM_SERVO");
    w.ParamWriteBytes(AdrbRpmServo, 15, 100, 0);

    w.ParamKey("SERVO_VAL");
    w.ParamWriteBytes(AdrbServoVal, 150, 1, 0);

    w.ParamKey("SERVO_N");
    w.ParamWriteByte(AdrbServoN, 0, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("POSITION_A");
    w.ParamWriteByte(AdrbPositionRef, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbPositionRpm, 15, 100, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbPositionValue, 15, 5, 0);

    w.ParamKey("IDLE");
    w.ParamWriteByte(AdrbIdleType, 0, 1, 0);
    w.ParamWriteByte(AdrbIdleRange, 0, 100, 0);
    w.ParamWriteByte(AdrbIdleRangeTps, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteByte(AdrbIdleInverted, 0, 1, 0);
    w.ParamWriteInt(0);
    w.ParamWriteByte(AdrbIdleStepPeriod, 0, 1, 0);
    w.ParamWriteByte(AdrbIdleHysteresis, 0, 10, 0);
    w.ParamContLine();
    w.ParamWriteWord(AdrwIdleStartTime, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteWords(AdrwIdleCurve1, 9, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbIdleAdvance, 4, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbIdleCurve3, 9, 50, 0);

    w.ParamKey("IDLE_CONTROL_BAND");
    w.ParamWriteByte(AdrbIdleControlBand, 0, 10, 0);

    w.ParamKey("IDLE_SERVO_POZ_START");
    w.ParamWriteWords(AdrwIdleServoPozStart, 9, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("CHOKE");
    w.ParamWriteBytes(AdrbChokeTime, 4, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbChokeValue, 4, 1, 100);

    w.ParamKey("START_INJ");
    w.ParamWriteByte(AdrbStartInj, 0, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("INJ_CORR");
    w.ParamWriteBytes(AdrbInjCorrWater, 5, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbInjCorrAir, 5, 1, 0);

    w.ParamKey("ACCEL");
    w.ParamWriteByte(AdrbAccelThreshold, 0, 10, 0);
    w.ParamWriteByte(AdrbAccelSize, 0, 50, 0);

    w.ParamKey("FUEL_PERC");
    w.ParamWriteBytes(AdrbFuelPerc, 5, 1, 0);

    w.ParamKey("FUEL_U");
    w.ParamWriteBytes(AdrbFuelU, 5, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("ACC_CORR");
    w.ParamWriteWord(AdrwAccCorr, 0, 1, 0);
    w.ParamWriteWord(AdrwAccCorr, 1, 1, 0);
    w.ParamWriteWord(AdrwAccTime0, 0, 1, 0);
    w.ParamWriteWord(AdrwAccTime100, 0, 1, 0);

    w.ParamKey("ADVANCE_CORR");
    w.ParamWriteBytes(AdrbAdvanceCorr, 5, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("N2O");
    w.ParamWriteInt(0);
    w.ParamContLine();
    w.ParamWriteByte(AdrbN2oInitial, 0, 1, 0);
    w.ParamWriteByte(AdrbN2oFinal, 0, 1, 0);
    w.ParamWriteByte(AdrbN2oDelay, 0, 100, 0);
    w.ParamWriteByte(AdrbN2oBuildUp, 0, 100, 0);
    w.ParamWriteBytes(AdrbN2oInjCorr, 2, 1, 100);
    w.ParamContLine();
    w.ParamWriteByte(AdrbN2oRetardInitial, 0, 1, 0);
    w.ParamWriteByte(AdrbN2oRetardFinal, 0, 1, 0);
    w.ParamWriteByte(AdrbN2oRetardDelay, 0, 100, 0);
    w.ParamWriteByte(AdrbN2oRetardBuildUp, 0, 100, 0);
    w.ParamContLine();
    w.ParamWriteByte(AdrbN2oMinRpm, 0, 100, 0);
    w.ParamWriteByte(AdrbN2oMinTps, 0, 1, 0);
    w.ParamWriteByte(AdrbN2oRate, 0, 1, 0);

    w.ParamKey("SPEED_PULSES");
    w.ParamWriteByte(AdrbSpeedMode, 0, 1, 0);
    w.ParamWriteWord(AdrwSpeedPulses, 0, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("GEAR");
    w.ParamWriteBytes(AdrbGearMode, 2, 1, 0);
    w.ParamContLine();
    w.ParamWriteWords(AdrwGearRatio, 6, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("GEAR_AUTO");
    w.ParamWriteByte(AdrbGearAutoTime, 0, 1, 0);
    w.ParamWriteByte(AdrbGearAutoRpm, 0, 100, 0);
    w.ParamWriteByte(AdrbGearAutoTps, 0, 1, 0);
    w.ParamWriteByte(AdrbGearAutoZone, 0, 1, 0);

    w.ParamKey("GEAR_CORR");
    w.ParamWriteBytes(AdrbGearCorr, 6, 1, -100);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbGearCorr2, 6, 1, 0);

    w.ParamKey("PILOT_LIGHT");
    w.ParamWriteBytes(AdrbPilotLightLow, 6, 100, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbPilotLightHigh, 6, 100, 0);

    w.ParamKey("CLUTCH");
    w.ParamWriteByte(AdrbClutchMode, 0, 1, 0);
    w.ParamWriteByte(AdrbClutchMinRpm, 0, 100, 0);
    w.ParamWriteByte(AdrbClutchInjection, 0, 1, 0);
    w.ParamWriteSignedByte(AdrbClutchAdvance, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbClutchValues, 6, 5, 0);
    w.ParamContLine();
    w.ParamWriteBytes(AdrbClutchValues2, 6, 10, 0);
    w.ParamBlankLine();

    w.ParamKey("DISPLAY");
    w.ParamWriteByte(AdrbDisplay, 0, 1, 0);

    w.ParamKey("PIT_SPEED_CONTROL");
    w.ParamWriteByte(AdrbPitSpeed, 0, 1, 0);
    w.ParamWriteByte(AdrbPitP, 0, 1, 0);
    w.ParamWriteByte(AdrbPitI, 0, 1, 0);
    w.ParamWriteSignedByte(AdrbPitMinAdvance, 0, 1, 0);
    w.ParamWriteByte(AdrbPitMinRpm, 0, 100, 0);
    w.ParamBlankLine();

    w.ParamKey("TUNING");
    w.ParamWriteByte(AdrbTuningSwitch, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningMode, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningRpmTol, 0, 10, 0);
    w.ParamWriteByte(AdrbTuningTpsTol, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningAfrTol, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningRevs, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningStep, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningLambdaChannel, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningMaxAccel, 0, 1, 0);
    w.ParamContLine();
    w.ParamWriteByte(AdrbTuningAfrMin, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningAfrMax, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningMinTps, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningMinRpm, 0, 100, 0);
    w.ParamWriteBytes(AdrbTuningMinTemp, 2, 1, -100);
    w.ParamContLine();
    w.ParamWriteByte(AdrbTuningSource, 0, 1, 0);
    w.ParamWriteByte(AdrbTuningCompLimit, 0, 1, 0);

    w.ParamKey("TUNING_LAMBDA");
    w.ParamWriteBytes(AdrbTuningLambdaRpm, 5, 100, 0);
    w.ParamContLine();
    w.SetValuesPerLine(5);
    w.ParamWriteBytes(AdrbTuningLambda, 25, 1, 0);
    w.ParamBlankLine();

    for (int k = 0; k < 2; ++k) {
        w.ParamKey(k == 0 ? "POWER_OUT1" : "POWER_OUT2");
        w.ParamWriteByte(AdrbPowerOutMode + k, 0, 1, 0);
        w.ParamContLine();
        w.ParamWriteBytes(AdrbPowerOutRpm + 3 * k, 3, 100, 0);
        w.ParamWriteByte(AdrbPowerOutSetting + k, 0, 10, 0);
        w.ParamContLine();
        w.ParamWriteBytes(AdrbPowerOutPair + 2 * k, 2, 1, 0);
        for (int r = 0; r < 3; ++r) {
            w.ParamContLine();
            const uint8_t mask = set.Image.Byte(AdrbPowerOutMasks + 3 * k + r);
            for (int bit = 0; bit < 4; ++bit)
                w.ParamWriteInt((mask >> bit) & 1);
        }
    }
    w.ParamBlankLine();

    w.ParamKey("TEST_OUT");
    w.ParamWriteBytes(AdrbTestPumpIgn, 2, 1, 0);
    w.ParamWriteByte(AdrbTestRpm, 0, 100, 0);
    w.ParamWriteByte(AdrbTestServoTime, 0, 10, 0);
    w.ParamBlankLine();

    w.ParamKey("LAMBDA1_BAR");
    w.ParamWriteBytes(AdrbLambda1Bar, 4, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("LAMBDA2_BAR");
    w.ParamWriteBytes(AdrbLambda2Bar, 4, 1, 0);
    w.ParamBlankLine();

    w.ParamKey("VERSIONS");

    // Firmware date, firmware time and unit type, as the Bike page shows them.
    w.WriteText("\r\nHEX  ");
    w.WriteText(OnOneLine(set.LabelVerze2));
    w.WriteText("  ");
    w.WriteText(OnOneLine(set.LabelVerze3));
    w.WriteText("   ");
    w.WriteText(OnOneLine(set.LabelVerze1));

    w.WriteText("\r\nEXE  ");
    w.WriteText(OnOneLine(stamp.Date));
    w.WriteText("   ");
    w.WriteText(OnOneLine(stamp.Time));
    w.WriteText("\r\n");

    w.ParamWriteMemo();
    return w.Bytes();
}

bool SaveParamFile(const ParamSet &set, const QString &path, QString *error,
                   const BuildStamp &stamp)
{
    QString why;
    if (!platform::SaveFileReplacing(path, WriteParamFile(set, stamp), &why)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    if (error)
        error->clear();
    return true;
}
