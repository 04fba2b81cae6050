#include "pages/live_display.h"

#include "link/live.h"
#include "link/live_frame.h"
#include "params/device_image.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QVariant>

namespace {

QString Slot(const LiveDisplayInputs &in, int slot)
{
    if (!in.Slots || slot < 0 || slot >= MessageSlotCount)
        return QString();
    return (*in.Slots)[size_t(slot)];
}

// A state label: text, " - ", YES or NO; the highlight colour while YES.
struct StateRow {
    const char *name;
    int slot;            // -1: the fixed prefix below
    const char *prefix;  // with its own " - "
    LiveField bit;
    int yesWhen;         // the bit value that shows YES
    int member;          // 0: the bit; 1 ignition, 2 injection, 3 retard limiter (the
                         // live member decoded from the bit)
    TColor yesColour;
    TColor noColour;
};

constexpr TColor kFace = tc::clBtnFace;
using F = LiveField;

constexpr StateRow kStateRows[] = {
    {"LabelMonTlStartIn", msg::SwitchStart, nullptr, F::StartSwitchIn, 0, 0, tc::clWhite, kFace},
    {"LabelMonTlStartOut", msg::SwitchStart, nullptr, F::StartSwitchOut, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonClutchIn", msg::Clutch, nullptr, F::ClutchIn, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonNeutral", msg::Idle, nullptr, F::NeutralIn, 1, 0, tc::clAqua, kFace},
    {"LabelMonSideStand", msg::SideStand, nullptr, F::SideStandIn, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonStartLimiterIn", msg::StartLimiter, nullptr, F::StartLimiterIn, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonStartLimiterOut", msg::StartLimiter, nullptr, F::StartLimiterOut, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonIgnLimiter", msg::LimiterByIgnition, nullptr, F::IgnLimiter, 1, 1, tc::clFuchsia, kFace},
    {"LabelMonJetLimiter", msg::LimiterByInjection, nullptr, F::JetLimiter, 1, 2, tc::clFuchsia, kFace},
    {"LabelMonRetardLimiter", msg::LimiterByRetard, nullptr, F::RetardLimiter, 1, 3, tc::clFuchsia, kFace},
    {"LabelMonClutchMasterIn", msg::ClutchMaster, nullptr, F::ClutchMasterIn, 0, 0, tc::clLime, kFace},
    {"LabelMonClutchOut", msg::ClutchMaster, nullptr, F::ClutchMasterOut, 1, 0, tc::clRed, kFace},
    {"LabelMonRpmLambdaIn", msg::TachoLambda, nullptr, F::TachoLambdaIn, 0, 0, tc::clAqua, kFace},
    {"LabelOilOk", msg::OilOk, nullptr, F::OilOk, 1, 0, kFace, tc::clRed},
    {"LabelMonLambda1Heat", msg::Lambda1Heat, nullptr, F::Lambda1Heat, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonBlokOut", msg::Blocking, nullptr, F::BlockingOut, 1, 0, tc::clRed, kFace},
    {"LabelMonPitRetardOn", msg::PitSpeedRetard, nullptr, F::PitRetard, 1, 0, tc::clFuchsia, kFace},
    {"LabelPitIgn", msg::PitSpeedNoInjection, nullptr, F::PitNoInjection, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonPinEngine23In", -1, "Pin engine 23 - ", F::EnginePin23In, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody11In", -1, "Pin body 11 - ", F::Body11In, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody1In", -1, "Pin body 1 - ", F::Body1In, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody35In", -1, "Pin body 35 - ", F::Body35In, 0, 0, tc::clAqua, kFace},
    {"LabelMonFan1", msg::Fan, " 1 - ", F::Fan1, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonFan2", msg::Fan, " 2 - ", F::Fan2, 1, 0, tc::clFuchsia, kFace},
    {"LabelN2oOn", -1, "N2O  - ", F::N2OOn, 1, 0, tc::clLime, kFace},
};

// Tuning message codes 0..25 and their slots.
constexpr int kTuningSlots[26] = {
    msg::TuneRpmZero,           msg::TuneNoTpsNoIap,          msg::TuneOff,
    msg::TuneAccelerationHigh,  msg::TuneJetFromMap,          msg::TuneNotInPointRpmLow,
    msg::TuneNotInPointRpmHigh, msg::TuneNotInPointTpsLow,    msg::TuneNotInPointTpsHigh,
    msg::TuneLambdaVoltageError, msg::TuneRpmBeforeFirstPoint, msg::TuneRpmAfterLastPoint,
    msg::TuneLoadBeforeFirstPoint, msg::TuneLoadAfterLastPoint, msg::TuneAdding,
    msg::TuneDecrease,          msg::TuneOk,                  msg::TuneCoupled,
    msg::TuneLambdaLow,         msg::TuneLambdaHigh,          msg::TuneTpsLow,
    msg::TuneRpmLow,            msg::TuneTemperatureLow,      msg::TuneTemperatureHigh,
    msg::TuneNoInjectionOrIgnition, msg::TuneStartingDelay,
};

// A printf-style text of one real or one integer value.
QString FormatReal(const char *format, double v) { return QString::asprintf(format, v); }
QString FormatInt(const char *format, int v) { return QString::asprintf(format, v); }

} // namespace

const LiveControlUpdate *LiveDisplayFrame::Find(const QString &name) const
{
    for (const LiveControlUpdate &u : Updates)
        if (u.Name == name)
            return &u;
    return nullptr;
}

LiveControlUpdate &LiveDisplayFrame::At(const char *name)
{
    const QLatin1StringView n(name);
    for (LiveControlUpdate &u : Updates)
        if (u.Name == n)
            return u;
    Updates.push_back(LiveControlUpdate{QString(n), {}, {}, {}, {}, {}});
    return Updates.back();
}

int LambdaProgress(int afr10, int first, int last)
{
    if (afr10 < first)
        return 0;
    if (afr10 > last)
        return 100;
    if (last <= first)
        return 0;
    return (afr10 - first) * 100 / (last - first);
}

namespace {

// What every pass of a frame reads and where it writes.
struct LivePass {
    LiveDisplayFrame &out;
    const uint8_t *f;
    const LiveMembers &m;
    const LiveDisplayInputs &in;
    QString yes;
    QString no;

    // A field as the frame stores it, and the value it means.
    int Raw(LiveField field) const { return LiveRaw(f, field); }
    double Value(LiveField field) const { return LiveValue(f, field); }
    bool Set(LiveField field) const { return LiveSet(f, field); }
    QString Text(int slot) const { return Slot(in, slot); }
};

// The YES/NO labels of kStateRows.
void ShowStateLabels(LivePass &p)
{
    for (const StateRow &r : kStateRows) {
        int v = 0;
        if (r.member == 1)
            v = p.m.IgnLimiterActive ? 1 : 0;
        else if (r.member == 2)
            v = p.m.JetLimiterActive ? 1 : 0;
        else if (r.member == 3)
            v = p.m.RetardLimiterActive ? 1 : 0;
        else
            v = p.Raw(r.bit);
        const bool isYes = v == r.yesWhen;
        QString text;
        if (r.slot >= 0)
            text = p.Text(r.slot) + (r.prefix ? QString::fromLatin1(r.prefix) : QStringLiteral(" - "));
        else
            text = QString::fromLatin1(r.prefix);
        text += isYes ? p.yes : p.no;
        LiveControlUpdate &u = p.out.At(r.name);
        u.Text = text;
        u.Colour = isYes ? r.yesColour : r.noColour;
    }
}

// The states that are not plain YES/NO: the tacho/lambda output, the cam
// sensor, the pilot light, the EEPROM error, the active limiters' edits and
// the unit's edition.
void ShowOtherStates(LivePass &p)
{
    {
        const bool tacho = p.Set(F::TachoOut);
        LiveControlUpdate &u = p.out.At("LabelMonRpmLambdaOut");
        u.Text = p.Text(msg::TachoLambda) + QStringLiteral(" - ") + p.Text(tacho ? msg::Tacho : msg::Lambda);
        u.Colour = tacho ? kFace : tc::clAqua;
    }
    {
        const bool running = p.Set(F::CamPickUp);
        LiveControlUpdate &u = p.out.At("LabelSnimacCmps");
        u.Text = p.Text(msg::PickUp) + QStringLiteral(" - ") + p.Text(running ? msg::PickUpRunning : msg::PickUpNoSignal);
        u.Colour = running ? tc::clLime : kFace;
    }
    {
        const int pilot = p.Raw(F::ShiftLight);
        LiveControlUpdate &u = p.out.At("LabelMonPilotLight");
        u.Text = p.Text(msg::GearShiftLight) + QStringLiteral(" - ") + (pilot == 0 ? p.no : pilot == 2 ? p.yes : p.Text(msg::Twinkle));
        u.Colour = pilot != 0 ? tc::clFuchsia : kFace;
    }
    p.out.At("LabelEeDataErr").Visible = p.Set(F::DataError);
    p.out.At("EditIgnLimiter").Colour = p.m.IgnLimiterActive ? tc::clFuchsia : tc::clWindow;
    p.out.At("EditJetLimiter").Colour = p.m.JetLimiterActive ? tc::clFuchsia : tc::clWindow;
    p.out.At("EditRetardLimiterRpm").Colour = p.m.RetardLimiterActive ? tc::clFuchsia : tc::clWindow;
    LiveControlUpdate &u = p.out.At("LabelVersion");
    u.Text = p.m.VersionCaption;
    u.Colour = p.m.VersionColour;
}

// Advance of both cylinders and their mean, injection times, injector duty
// and gear.
void ShowAdvanceAndInjection(LivePass &p)
{
    const QString adv = p.Text(msg::Advance);
    if (p.m.BaseAdvanceActive) {
        p.out.At("LabelMon_Ign1").Text = adv + QStringLiteral(" 1= BASE");
        p.out.At("LabelMon_Ign2").Text = adv + QStringLiteral(" 2= BASE");
        p.out.At("LabelMon_Ign").Text = adv + QStringLiteral(" = BASE");
    } else {
        p.out.At("LabelMon_Ign1").Text = adv + FormatInt(" 1= %2d °", p.Raw(F::Advance1));
        p.out.At("LabelMon_Ign2").Text = adv + FormatInt(" 2= %2d °", p.Raw(F::Advance2));
        p.out.At("LabelMon_Ign").Text = adv + FormatInt(" = %2d °", int(p.m.LiveDerived[LdAdvanceMean]));
    }
    p.out.At("LabelMon_Ign2").Visible = true;
    const QString inj = p.Text(msg::InjectionTime);
    p.out.At("LabelMon_Jet_1A").Text = inj + FormatInt(" 1A = %d us", int(p.Value(F::Inj1A)));
    p.out.At("LabelMon_Jet_2A").Text = inj + FormatInt(" 2A = %d us", int(p.Value(F::Inj2A)));
    p.out.At("LabelMon_Jet_2A").Visible = true;
    p.out.At("LabelMon_Jet_A").Text = inj + FormatInt(" A = %d us", int(p.m.LiveDerived[LdInjTimeA]));
    p.out.At("LabelMaxInjProcent").Text =
        p.Text(msg::MaxInjection) + FormatInt(" = %d [", int(p.m.LiveDerived[LdInjectorDuty])) + QStringLiteral("%]");
    p.out.At("LabelGear").Text = p.Text(msg::Gear) + FormatInt(" = %d ", p.Raw(F::Gear));
}

// Fuel level, pin Engine 14, engine speed (coloured by the active
// limiters), battery voltage, servo and potentiometer voltages, programming
// count and position A.
void ShowSensorValues(LivePass &p)
{
    {
        LiveControlUpdate &u = p.out.At("LabelMonFuelMv");
        u.Text = p.Text(msg::Fuel) + FormatInt(" = %d mV", p.Raw(F::FuelMv));
        u.Colour = p.Set(F::FuelFlag) ? tc::clFuchsia : kFace;
    }
    {
        LiveControlUpdate &u = p.out.At("LabelMonPinEngine14In");
        u.Text = FormatInt("Pin engine 14 = %d mV", p.Raw(F::EnginePin14Mv));
        u.Colour = p.Raw(F::EnginePin14Mv) <= 2000 ? tc::clAqua : kFace;
    }
    {
        const int limiters = (p.m.IgnLimiterActive ? 1 : 0) + (p.m.JetLimiterActive ? 1 : 0) +
                             (p.m.RetardLimiterActive ? 1 : 0);
        LiveControlUpdate &u = p.out.At("LabelRpm");
        u.Text = FormatInt("RPM = %d ", p.Raw(F::Rpm));
        u.Colour = limiters == 3 ? tc::clRed : limiters > 0 ? tc::clFuchsia : kFace;
    }
    {
        const int mv = p.Raw(F::BatteryMv);
        LiveControlUpdate &u = p.out.At("LabelNapeti");
        u.Text = FormatReal("U = %4.1f V", mv * 0.001);
        if (mv <= 7000 || mv >= 17999)
            u.Colour = tc::clRed;
        else if (mv <= 11000 || mv >= 14999)
            u.Colour = tc::clYellow;
        else
            u.Colour = kFace;
    }
    p.out.At("LabelMonServo").Text = QString::asprintf("Servo = %d / %d mV", p.Raw(F::Servo1Mv), p.Raw(F::Servo2Mv));
    p.out.At("LabelMonPotenc").Text = p.Text(msg::Potentiometer) + FormatInt(" = %d mV", p.Raw(F::PotentiometerMv));
    p.out.At("LabelPocetProgramovani").Text = p.Text(msg::ProgrammingCount) + QString::number(p.Raw(F::Programmings));
    p.out.At("LabelMon_PolohaA").Text = p.Text(msg::Position) + FormatInt(" A = %d °", p.Raw(F::PositionA));
}

// The live corrections, road speed, the learned rpm/speed ratios and the
// idle servo position.
void ShowCorrectionsAndRatios(LivePass &p)
{
    const QString pct = QStringLiteral("%");
    p.out.At("LabelKorVodaJet").Text = FormatReal("TW correction = %4.1f ", p.Value(F::CoolantInjCorr)) + pct;
    p.out.At("LabelKorVzduch").Text = FormatReal("AT correction = %4.1f ", p.Value(F::AirInjCorr)) + pct;
    p.out.At("LabelKorTlak").Text = FormatReal("AP correction = %4.1f ", p.Value(F::PressureInjCorr)) + pct;
    p.out.At("LabelKorSytic").Text = FormatReal("Starting corr. = %4.1f ", p.Value(F::StartCorr)) + pct;
    p.out.At("LabelKorNapeti").Text = FormatInt("U correction = %d us", int(p.Value(F::VoltageCorr)));
    p.out.At("LabelKorVodaIgn").Text = FormatReal("TW correction = %4.1f °", p.Value(F::CoolantAdvCorr));
    p.out.At("LabelKorPotencIgn").Text = FormatReal("Potent. correction = %4.1f °", p.Value(F::PotAdvCorr));
    p.out.At("LabelKorPotencJet").Text = FormatReal("Potent. correction = %4.1f ", p.Value(F::PotInjCorr)) + pct;
    p.out.At("LabelMonSpeed").Text = p.Text(msg::Speed) + FormatInt(" = %d [km/h]", p.Raw(F::Speed));
    p.out.At("LabelMonPomerRpmSpeed").Text = FormatReal("Rpm/Speed = %4.1f ", p.Value(F::RpmSpeedRatio));
    for (int k = 1; k <= 6; ++k)
        p.out.At(QStringLiteral("LabelMonPomerRpmSpeedAuto%1").arg(k).toLatin1().constData()).Text =
            FormatReal("%4.1f ", p.Value(LiveFieldAfter(F::LearnedRatio1, k - 1)));
    p.out.At("LabelIdleKorAdv").Text = FormatReal("Idle correction = %4.1f °", p.Value(F::IdleAdvCorr));
    p.out.At("LabelKorAccJet").Text = FormatReal("Acc. corr = %4.1f ", p.Value(F::AccelCorr)) + pct;
    const QString servo = p.Text(msg::StepServoPosition) + FormatInt(" = %d", p.Raw(F::ServoPosition));
    p.out.At("LabelMonServoPosition").Text = servo;
    p.out.At("LabelMonServoPosition1").Text = servo;
}

// The eight test values of the Test page.
void ShowTestValues(LivePass &p)
{
    static const char *const kTestFormats[8] = {"Test1= %d", "Test2= %d", "Test3= %d ", "Test4=%d",
                                                "Test5= %d", "Test6= %d", "Test7= %d", "Test8= %d"};
    for (int i = 0; i < 8; ++i)
        p.out.At(QStringLiteral("LabelTest%1").arg(i + 1).toLatin1().constData()).Text =
            FormatInt(kTestFormats[i], p.Raw(LiveFieldAfter(F::Test1, i)));
}

// The engine speed (against the rev limit), injector duty and fuel gauges.
void ShowSpeedDutyFuelGauges(LivePass &p)
{
    if (p.in.Image && p.in.Image->Byte(AdrbLimiterIgnition) != 0)
        p.out.At("CGaugeRpm").Progress = p.Raw(F::Rpm) / p.in.Image->Byte(AdrbLimiterIgnition);
    {
        const int duty = int(p.m.LiveDerived[LdInjectorDuty]);
        LiveControlUpdate &u = p.out.At("CGaugeDuty");
        u.Progress = duty;
        u.ForeColour = p.m.LiveDerived[LdInjectorDuty] > 100 ? tc::clYellow : tc::clBlue;
    }
    p.out.At("CGaugeFuel").Progress = (p.Raw(F::FuelMv) - 1600) * 100 / 2400;
}

// Air pressure; with the extended monitor its voltage or its CAN source.
void ShowPressure(LivePass &p)
{
    LiveControlUpdate &u = p.out.At("LabelTlak");
    u.Colour = p.m.ApSensorError ? tc::clRed : kFace;
    if (!p.in.ExtMonitor)
        u.Text = FormatReal("AP = %4.1f kPa", p.Value(F::Ap));
    else if (p.Set(F::ApOverCan))
        u.Text = FormatReal("AP = %4.1f kPa - CAN", p.Value(F::Ap));
    else
        u.Text = QString::asprintf("AP = %4.1f kPa= %d mV", p.Value(F::Ap), p.Raw(F::ApMv));
}

// Throttle text and gauge, or the sensor error.
void ShowThrottle(LivePass &p)
{
    LiveControlUpdate &u = p.out.At("LabelTpsMon");
    if (p.m.TpsSensorError) {
        u.Text = FormatInt("TP = error = %d mV", p.Raw(F::TpsMv));
        u.Colour = tc::clRed;
        p.out.At("CGaugeTps").Progress = 0;
    } else {
        u.Colour = kFace;
        if (p.in.ExtMonitor)
            u.Text = QString::asprintf("TP = %4.1f %%=%d mV", p.Value(F::Tps), p.Raw(F::TpsMv));
        else
            u.Text = FormatReal("TP = %4.1f %%", p.Value(F::Tps));
        p.out.At("CGaugeTps").Progress = p.m.LiveTps10 / 10;
    }
}

// The lambda text, one or two lambda gauges between the bar bounds, and the
// gauge the band labels go under.
void ShowLambda(LivePass &p)
{
    const LiveMembers &m = p.m;
    const int lo = p.in.Image ? p.in.Image->Byte(AdrbLambda1Bar) : 0;
    const int hi = p.in.Image ? p.in.Image->Byte(AdrbLambda1Bar + 3) : 0;
    p.out.At("CGaugeLambda2").Visible = m.LambdaCount == 2;
    LiveControlUpdate &label = p.out.At("LabelLambda1");
    label.Colour = kFace;
    LiveControlUpdate &g1 = p.out.At("CGaugeLambda1");
    if (m.LambdaCount == 1 && m.LiveLambda1Mv != 65535) {
        p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
        if (!p.Set(F::LambdaOff)) {
            g1.Visible = true;
            label.Text = p.in.ExtMonitor ? QString::asprintf("LAMBDA = %4.1f [AFR] = %i mV", m.LiveAfr1 * 0.1,
                                                             int(m.LiveLambda1Mv))
                                         : FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
            g1.Progress = LambdaProgress(m.LiveAfr1, lo, hi);
        } else {
            const QString off = p.Text(msg::Off);
            label.Text = p.in.ExtMonitor ? QStringLiteral("LAMBDA= ") + off + FormatInt(" (%i mV)", m.LiveLambda1Mv)
                                         : QStringLiteral("LAMBDA= ") + off;
            g1.Visible = false;
        }
        return;
    }
    if (m.LambdaCount == 2) {
        label.Text = QString::asprintf("LAMBDA = %4.1f, %4.1f [AFR]", m.LiveAfr1 * 0.1, m.LiveAfr2 * 0.1);
        p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda2");
        p.out.At("CGaugeLambda2").Progress = LambdaProgress(m.LiveAfr2, lo, hi);
    } else {
        label.Text = FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
        p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
    }
    LiveControlUpdate &gauge1 = p.out.At("CGaugeLambda1");
    gauge1.Visible = true;
    gauge1.Progress = LambdaProgress(m.LiveAfr1, lo, hi);
}

// Coolant temperature text and gauge; a failed sensor shows an error and
// the gauge the 80 degrees C the unit goes on with.
void ShowCoolant(LivePass &p)
{
    const QString coolant = p.Text(msg::Coolant);
    LiveControlUpdate &label = p.out.At("LabelVoda");
    const uint16_t temp = p.m.LiveCoolantTemp;
    int shown = int(temp);
    if (temp != 0) {
        label.Colour = temp < 200 ? kFace : tc::clYellow;
        p.out.At("CGaugeVoda").ForeColour = temp < 200 ? tc::clAqua : tc::clYellow;
        label.Text = p.in.ExtMonitor ? coolant + QString::asprintf(" = %d °C= %d mV", shown - 100, p.Raw(F::CoolantMv))
                                     : coolant + FormatInt("= %d °C", shown - 100);
    } else {
        shown = 180;
        label.Colour = tc::clRed;
        p.out.At("CGaugeVoda").ForeColour = tc::clRed;
        label.Text = p.in.ExtMonitor ? coolant + FormatInt(" = error = %d mV", p.Raw(F::CoolantMv))
                                     : coolant + QStringLiteral(" = error");
    }
    p.out.At("CGaugeVoda").Progress = shown - 100;
}

// Air temperature; a failed sensor shows 50 degrees C in red.
void ShowAirTemperature(LivePass &p)
{
    LiveControlUpdate &label = p.out.At("LabelVzduch");
    const bool error = p.m.LiveAirTemp == 0;
    const int t = error ? 50 : int(p.m.LiveAirTemp) - 100;
    label.Colour = error ? tc::clRed : kFace;
    label.Text = p.in.ExtMonitor ? QString::asprintf("AT = %d °C= %d mV", t, p.Raw(F::AirMv)) : FormatInt("AT = %d °C", t);
}

// The two tuning message labels: the text of the message code (an unknown
// code keeps the last text) and its colour.
void ShowTuningMessages(LivePass &p)
{
    auto tuning = [&p](const char *name, int code) {
        LiveControlUpdate &u = p.out.At(name);
        if (code >= 0 && code <= 25)
            u.Text = p.Text(kTuningSlots[code]);
        // Codes 14, 15 and 16: adding, decreasing, OK.
        u.Colour = code == 14 ? tc::clAqua : code == 15 ? tc::clYellow : code == 16 ? tc::clLime : tc::clFuchsia;
    };
    tuning("LabelLadeniMsg", p.Raw(F::TuningMessage1));
    tuning("LabelLadeniMsg2", p.Raw(F::TuningMessage2));
}

} // namespace

LiveDisplayFrame ComputeLiveDisplay(const uint8_t *f, const LiveMembers &m, const LiveDisplayInputs &in)
{
    LiveDisplayFrame out;
    out.Updates.reserve(96);
    if (!f)
        return out;
    LivePass pass{out, f, m, in, Slot(in, msg::Yes), Slot(in, msg::No)};
    ShowStateLabels(pass);
    ShowOtherStates(pass);
    ShowAdvanceAndInjection(pass);
    ShowSensorValues(pass);
    ShowCorrectionsAndRatios(pass);
    ShowTestValues(pass);
    ShowSpeedDutyFuelGauges(pass);
    ShowPressure(pass);
    ShowThrottle(pass);
    ShowLambda(pass);
    ShowCoolant(pass);
    ShowAirTemperature(pass);
    ShowTuningMessages(pass);
    return out;
}

// ---- applying ----

namespace {

// The colour kept in the widget's property of that name; clNone when there
// is none.
TColor ColourProperty(const QWidget *widget, const char *name)
{
    if (!widget)
        return tc::clNone;
    const QVariant v = widget->property(name);
    return v.isValid() ? TColor(v.toUInt()) : tc::clNone;
}

} // namespace

void SetControlColour(QWidget *control, TColor colour, FaceFill face)
{
    if (!control || ControlColour(control) == colour)
        return;
    control->setProperty("tcolor", QVariant::fromValue(uint(colour)));
    QPalette pal = control->palette();
    const QColor c = platform::ToQColor(colour);
    if (qobject_cast<QLineEdit *>(control)) {
        pal.setColor(QPalette::Base, c);
    } else {
        pal.setColor(QPalette::Window, c);
        if (!qobject_cast<QLabel *>(control))
            pal.setColor(QPalette::Button, c);
        control->setAutoFillBackground(face == FaceFill::Fill || colour != tc::clBtnFace);
    }
    control->setPalette(pal);
}

TColor ControlColour(const QWidget *control)
{
    return ColourProperty(control, "tcolor");
}

void SetGaugeForeColour(QWidget *gauge, TColor colour)
{
    if (!gauge || GaugeForeColour(gauge) == colour)
        return;
    gauge->setProperty("forecolor", QVariant::fromValue(uint(colour)));
    QPalette pal = gauge->palette();
    pal.setColor(QPalette::Highlight, platform::ToQColor(colour));
    gauge->setPalette(pal);
}

TColor GaugeForeColour(const QWidget *gauge)
{
    return ColourProperty(gauge, "forecolor");
}

QWidget *LiveDisplay::Control(const QString &name)
{
    if (!root_)
        return nullptr;
    // A name that is not there is remembered as such: the tree is not
    // searched again on every frame.
    auto it = cache_.find(name);
    if (it != cache_.end() && (it.value().Control || !it.value().Found))
        return it.value().Control;
    QWidget *w = root_->objectName() == name ? root_.data() : root_->findChild<QWidget *>(name);
    cache_.insert(name, CachedControl{w, w != nullptr});
    return w;
}

void LiveDisplay::Apply(const LiveDisplayFrame &frame)
{
    for (const LiveControlUpdate &u : frame.Updates) {
        QWidget *w = Control(u.Name);
        if (!w)
            continue;
        // Only what differs is set: an unchanged text costs no layout pass
        // and no repaint.
        if (u.Text) {
            if (auto *label = qobject_cast<QLabel *>(w)) {
                if (label->text() != *u.Text)
                    label->setText(*u.Text);
            } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                if (edit->text() != *u.Text)
                    edit->setText(*u.Text);
            }
        }
        if (u.Colour)
            SetControlColour(w, *u.Colour);
        if (u.ForeColour)
            SetGaugeForeColour(w, *u.ForeColour);
        if (u.Progress) {
            // The gauge holds a progress outside its range at the nearer end.
            if (auto *bar = qobject_cast<QProgressBar *>(w)) {
                const int value = std::clamp(*u.Progress, bar->minimum(), bar->maximum());
                // A progress bar repaints at once when its value moves; held
                // back, the change joins the window's one repaint after the
                // frame.
                if (bar->value() != value) {
                    bar->setUpdatesEnabled(false);
                    bar->setValue(value);
                    bar->setUpdatesEnabled(true);
                }
            }
        }
        if (u.Visible && w->isHidden() == *u.Visible)
            w->setVisible(*u.Visible);
    }
    if (!frame.BandLabelsUnder.isEmpty()) {
        if (QWidget *gauge = Control(frame.BandLabelsUnder)) {
            for (const char *name : {"LabelLambda1Blue", "LabelLambda1Green", "LabelLambda1Red"}) {
                QWidget *band = Control(QString::fromLatin1(name));
                if (!band)
                    continue;
                QPoint top = gauge->pos();
                if (band->parentWidget() != gauge->parentWidget() && gauge->parentWidget() && band->parentWidget())
                    top = band->parentWidget()->mapFrom(gauge->window(), gauge->parentWidget()->mapTo(gauge->window(), top));
                band->move(band->x(), top.y() + 17);
            }
        }
    }
}

void LiveDisplay::ShowLiveFrame(const uint8_t *frame, const LiveMembers &live, const LiveDisplayInputs &inputs)
{
    Apply(ComputeLiveDisplay(frame, live, inputs));
}
