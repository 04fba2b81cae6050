#include "params/validate.h"

#include "params/param_set.h"
#include "platform/com_ports.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <QString>
#include <algorithm>

namespace {

// Cuts a run of n fields starting at first to the storage [0, limit).
int RunLength(int first, int n, int limit)
{
    if (first < 0 || first >= limit || n <= 0)
        return 0;
    return std::min(n, limit - first);
}

// Ascending rule on values that are read and written through the accessors.
template <typename Get, typename Set>
void AscendingRun(int n, int min, int max, Get get, Set set)
{
    for (int i = 0; i < n; ++i) {
        int v = get(i);
        if (v < min + i)
            set(i, min + i);
    }
    for (int i = 0; i < n; ++i) {
        int v = get(i);
        int top = max - (n - 1) + i;
        if (v > top)
            set(i, top);
    }
    for (int i = 1; i < n; ++i) {
        int left = get(i - 1);
        if (get(i) <= left)
            set(i, left + 1);
    }
}

template <typename Get, typename Set>
void DescendingRun(int n, int min, int max, Get get, Set set)
{
    for (int i = 0; i < n; ++i) {
        int bottom = min + (n - 1 - i);
        if (get(i) < bottom)
            set(i, bottom);
    }
    for (int i = 0; i < n; ++i) {
        int top = max - i;
        if (get(i) > top)
            set(i, top);
    }
    for (int i = 1; i < n; ++i) {
        int left = get(i - 1);
        if (get(i) >= left)
            set(i, left - 1);
    }
}

template <typename Get, typename Set>
void RangeRun(int n, int min, int max, Get get, Set set)
{
    for (int i = 0; i < n; ++i)
        if (get(i) < min)
            set(i, min);
    for (int i = 0; i < n; ++i)
        if (get(i) > max)
            set(i, max);
}

uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }
uint16_t LowWord(int v) { return static_cast<uint16_t>(v & 0xFFFF); }

void CapByte(DeviceImage &img, int offset, int max)
{
    if (img.Byte(offset) > max)
        img.SetByte(offset, LowByte(max));
}

void ZeroToOne(DeviceImage &img, int offset)
{
    if (img.Byte(offset) == 0)
        img.SetByte(offset, 1);
}

void NotBelowByte(DeviceImage &img, int offset, int other)
{
    if (img.Byte(offset) < img.Byte(other))
        img.SetByte(offset, img.Byte(other));
}

} // namespace

void ClampAscendingBytes(DeviceImage &image, int offset, int min, int max, int n)
{
    n = RunLength(offset, n, DeviceImage::kSize);
    AscendingRun(
        n, min, max, [&](int i) { return int(image.Byte(offset + i)); },
        [&](int i, int v) { image.SetByte(offset + i, LowByte(v)); });
}

void ClampAscendingWords(DeviceImage &image, int index, int min, int max, int n)
{
    n = RunLength(index, n, DeviceImage::kWordCount);
    AscendingRun(
        n, min, max, [&](int i) { return int(image.Word(index + i)); },
        [&](int i, int v) { image.SetWord(index + i, LowWord(v)); });
}

void ClampDescendingWords(DeviceImage &image, int index, int min, int max, int n)
{
    n = RunLength(index, n, DeviceImage::kWordCount);
    DescendingRun(
        n, min, max, [&](int i) { return int(image.Word(index + i)); },
        [&](int i, int v) { image.SetWord(index + i, LowWord(v)); });
}

void ClampBytes(DeviceImage &image, int offset, int min, int max, int n)
{
    n = RunLength(offset, n, DeviceImage::kSize);
    RangeRun(
        n, min, max, [&](int i) { return int(image.Byte(offset + i)); },
        [&](int i, int v) { image.SetByte(offset + i, LowByte(v)); });
}

void ClampSignedBytes(DeviceImage &image, int offset, int min, int max, int n)
{
    n = RunLength(offset, n, DeviceImage::kSize);
    RangeRun(
        n, min, max, [&](int i) { return int(image.Signed(offset + i)); },
        [&](int i, int v) { image.SetSigned(offset + i, static_cast<int8_t>(LowByte(v))); });
}

void ClampWords(DeviceImage &image, int index, int min, int max, int n)
{
    n = RunLength(index, n, DeviceImage::kWordCount);
    RangeRun(
        n, min, max, [&](int i) { return int(image.Word(index + i)); },
        [&](int i, int v) { image.SetWord(index + i, LowWord(v)); });
}

int MapColumnCount(int stored)
{
    if (stored <= 0 || stored > kMapColumns)
        return kMapColumns;
    return stored;
}

void ValidateParams(ParamSet &set)
{
    DeviceImage &img = set.Image;

    CapByte(img, AdrbTps100, 250);
    CapByte(img, AdrbStartInj, 50);
    ClampSignedBytes(img, AdrbBaseAdvance, -20, 60, 1);

    ClampAscendingBytes(img, AdrbRpmAdv, 1, 250, 15);
    ClampSignedBytes(img, AdrbAdvanceMap, -20, 60, 150);
    ClampAscendingBytes(img, AdrbRpmJet1A, 1, 250, 15);
    ClampAscendingBytes(img, AdrbRpmJet2A, 1, 250, 15);
    ClampWords(img, AdrwJet1A, 0, 65535, 150);
    ClampWords(img, AdrwJet2A, 0, 65535, 150);
    ClampBytes(img, AdrbJetKomp1, 0, 250, 150);
    ClampAscendingBytes(img, AdrbPositionRpm, 1, 250, 15);

    // Throttle sensor: the 0 % and 100 % points, then the middle point kept
    // strictly between them.
    CapByte(img, AdrbTps0, 249);
    ZeroToOne(img, AdrbTps100);
    {
        int low = 10 * img.Byte(AdrbTps0);
        int high = 10 * img.Byte(AdrbTps100) + 2500;
        int mid = img.Word(AdrwTps3ptMiddle);
        if (mid <= low)
            mid = low + 10;
        if (mid >= high)
            mid = high - 10;
        img.SetWord(AdrwTps3ptMiddle, LowWord(mid));
    }

    ClampAscendingBytes(img, AdrbChokeTime, 0, 250, 4);
    ClampBytes(img, AdrbChokeValue, 0, 250, 4);
    ClampDescendingWords(img, AdrwWaterTempSensor, 0, 5000, 9);
    ClampDescendingWords(img, AdrwAirTempSensor, 0, 5000, 9);
    ClampBytes(img, AdrbFuelPerc, 0, 100, 5);
    ClampAscendingBytes(img, AdrbFuelU, 0, 250, 5);

    ClampAscendingBytes(img, AdrbLambda1Afr, 0, 250, 6);
    if (img.Byte(AdrbLambda1Type) == 1)
        ClampAscendingWords(img, AdrwLambda1Mv, 0, 5000, 6);
    else
        ClampDescendingWords(img, AdrwLambda1Mv, 0, 5000, 6);
    ClampAscendingBytes(img, AdrbLambda2Afr, 0, 250, 6);
    if (img.Byte(AdrbLambda2Type) == 1)
        ClampAscendingWords(img, AdrwLambda2Mv, 0, 5000, 6);
    else
        ClampDescendingWords(img, AdrwLambda2Mv, 0, 5000, 6);

    ClampAscendingBytes(img, AdrbLambdaTachoAfr, 0, 250, 2);
    ClampBytes(img, AdrbLambdaTachoRpm, 1, 250, 2);
    ClampAscendingBytes(img, AdrbLambda1Bar, 0, 250, 4);
    ClampAscendingBytes(img, AdrbLambda2Bar, 0, 250, 4);
    ClampAscendingBytes(img, AdrbRpmServo, 1, 250, 15);

    // Power outputs: three strictly ascending rpm points, none 0, and a pair
    // whose second value lies above the first. Both are kept inside the byte
    // (no wrap to 0 at 256), so a second run changes nothing.
    for (int k = 0; k < 2; ++k) {
        ClampAscendingBytes(img, AdrbPowerOutRpm + 3 * k, 1, 255, 3);
        ClampAscendingBytes(img, AdrbPowerOutPair + 2 * k, 0, 255, 2);
    }

    for (int i = 0; i < 6; ++i)
        NotBelowByte(img, AdrbPilotLightHigh + i, AdrbPilotLightLow + i);

    CapByte(img, AdrbN2oInitial, 100);
    CapByte(img, AdrbN2oFinal, 100);
    NotBelowByte(img, AdrbN2oFinal, AdrbN2oInitial);
    ZeroToOne(img, AdrbN2oBuildUp);
    CapByte(img, AdrbN2oDelay, 200);
    CapByte(img, AdrbN2oBuildUp, 200);
    CapByte(img, AdrbN2oRetardInitial, 25);
    CapByte(img, AdrbN2oRetardFinal, 25);
    NotBelowByte(img, AdrbN2oRetardFinal, AdrbN2oRetardInitial);
    CapByte(img, AdrbN2oRetardDelay, 200);
    ZeroToOne(img, AdrbN2oRetardBuildUp);
    CapByte(img, AdrbN2oRetardBuildUp, 200);
    NotBelowByte(img, AdrbN2oInjCorr + 1, AdrbN2oInjCorr);

    // Lambda channel for tuning: only channels 0 and 1 unless the injection
    // mode in the image is normal. The image is what goes to the unit, so its
    // mode decides, not the record's (stale after a read, zero at start-up).
    CapByte(img, AdrbTuningLambdaChannel, img.Byte(AdrbInjectionMode) != 0 ? 1 : 2);

    ClampAscendingBytes(img, AdrbTuningLambdaRpm, 3, 250, 5);
    ClampBytes(img, AdrbTuningLambda, 0, 250, 25);

    // Idle control band: above the hysteresis while the step motor runs
    // without a potentiometer, and within 1..50. Worked in int, so that a
    // hysteresis of 255 does not wrap the band round to 0 (it ends at 50, as
    // every hysteresis of 50 or more does).
    {
        int band = img.Byte(AdrbIdleControlBand);
        if (img.Byte(AdrbIdleType) == 1 && band <= img.Byte(AdrbIdleHysteresis))
            band = img.Byte(AdrbIdleHysteresis) + 1;
        if (band == 0)
            band = 1;
        if (band > 50)
            band = 50;
        img.SetByte(AdrbIdleControlBand, LowByte(band));
    }

    {
        int limit = img.Byte(AdrbTuningCompLimitMap);
        for (int i = 0; i < 150; ++i) {
            int v = img.Byte(AdrbJetKomp1 + i);
            if (v < 100 - limit)
                v = 100 - limit;
            if (v > limit + 100)
                v = limit + 100;
            img.SetByte(AdrbJetKomp1 + i, LowByte(v));
        }
    }

    // Column counts of the injection and servo maps (0 stands for 15).
    for (int offset : {int(AdrbJetN1), int(AdrbJetN2), int(AdrbServoN)})
        img.SetByte(offset, LowByte(MapColumnCount(img.Byte(offset))));

    // The name and the memo are NUL-terminated in their last byte.
    img.SetByte(AdrbBikeNameLast, 0);
    img.SetByte(AdrbMemoLast, 0);

    if (LanguageIndex >= kLanguageCount)
        LanguageIndex = LangEnglish;
    // The ports the program keeps, for a fixed choice and for the automatic
    // search alike. A choice it does not keep chooses no port: offline, so
    // that nothing is opened or searched until the user chooses, also after
    // the next start (a stored 0 would be read as the automatic search).
    if (set.ComPort > platform::kComPortMax || set.ComPort < -2)
        set.ComPort = -2;
    if (set.ComPortAuto > platform::kComPortMax || set.ComPortAuto < 0)
        set.ComPortAuto = 0;
}

int CheckEnumSizes()
{
    struct Check {
        const char *text;
        int overrun;
    };
    const Check checks[] = {
        {"Software error: Enum Adrw to long - ", AdrwOverrun()},
        {"Software error: Enum Adrb to long - ", AdrbOverrun()},
        {"Software error: Enum Monw to long - ", MonwOverrun()},
        {"Software error: Enum Monb to long - ", MonbOverrun()},
    };
    int shown = 0;
    for (const Check &c : checks) {
        if (c.overrun > 0) {
            platform::ShowMessage(QString::fromLatin1(c.text) + QString::number(c.overrun),
                                  QString());
            ++shown;
        }
    }
    return shown;
}
