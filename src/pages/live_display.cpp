#include "pages/live_display.h"

#include "link/live.h"
#include "link/live_frame.h"
#include "link/link_state.h"
#include "params/device_image.h"
#include "platform/gui/ground_colour.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVariant>
#include <algorithm>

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
    Updates.push_back(LiveControlUpdate{n, {}, {}, {}, {}, {}});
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
    const LiveControlFilter &wanted;
    QString yes;
    QString no;

    // A field as the frame stores it, and the value it means.
    int Raw(LiveField field) const { return LiveRaw(f, field); }
    double Value(LiveField field) const { return LiveValue(f, field); }
    bool Set(LiveField field) const { return LiveSet(f, field); }
    QString Text(int slot) const { return Slot(in, slot); }
    // Whether the frame is worked out for a control at all.
    bool Wants(const char *name) const { return !wanted || wanted(QLatin1StringView(name)); }
    // The record of a control the frame is worked out for, added now (each
    // control is asked for once a frame), or null.
    LiveControlUpdate *Want(const char *name) const
    {
        if (!Wants(name))
            return nullptr;
        out.Updates.push_back(LiveControlUpdate{QLatin1StringView(name), {}, {}, {}, {}, {}});
        return &out.Updates.back();
    }
};

// The YES/NO labels of kStateRows.
void ShowStateLabels(LivePass &p)
{
    for (const StateRow &r : kStateRows) {
        LiveControlUpdate *u = p.Want(r.name);
        if (!u)
            continue;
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
        u->Text = text;
        u->Colour = isYes ? r.yesColour : r.noColour;
    }
}

// The states that are not plain YES/NO: the tacho/lambda output, the cam
// sensor, the pilot light, the EEPROM error, the active limiters' edits and
// the unit's edition.
void ShowOtherStates(LivePass &p)
{
    if (LiveControlUpdate *u = p.Want("LabelMonRpmLambdaOut")) {
        const bool tacho = p.Set(F::TachoOut);
        u->Text = p.Text(msg::TachoLambda) + QStringLiteral(" - ") + p.Text(tacho ? msg::Tacho : msg::Lambda);
        u->Colour = tacho ? kFace : tc::clAqua;
    }
    if (LiveControlUpdate *u = p.Want("LabelSnimacCmps")) {
        const bool running = p.Set(F::CamPickUp);
        u->Text = p.Text(msg::PickUp) + QStringLiteral(" - ") + p.Text(running ? msg::PickUpRunning : msg::PickUpNoSignal);
        u->Colour = running ? tc::clLime : kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelMonPilotLight")) {
        const int pilot = p.Raw(F::ShiftLight);
        u->Text = p.Text(msg::GearShiftLight) + QStringLiteral(" - ") + (pilot == 0 ? p.no : pilot == 2 ? p.yes : p.Text(msg::Twinkle));
        u->Colour = pilot != 0 ? tc::clFuchsia : kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelEeDataErr"))
        u->Visible = p.Set(F::DataError);
    if (LiveControlUpdate *u = p.Want("EditIgnLimiter"))
        u->Colour = p.m.IgnLimiterActive ? tc::clFuchsia : tc::clWindow;
    if (LiveControlUpdate *u = p.Want("EditJetLimiter"))
        u->Colour = p.m.JetLimiterActive ? tc::clFuchsia : tc::clWindow;
    if (LiveControlUpdate *u = p.Want("EditRetardLimiterRpm"))
        u->Colour = p.m.RetardLimiterActive ? tc::clFuchsia : tc::clWindow;
    if (LiveControlUpdate *u = p.Want("LabelVersion")) {
        u->Text = p.m.VersionCaption;
        u->Colour = p.m.VersionColour;
    }
}

// Advance of both cylinders and their mean, injection times, injector duty
// and gear.
void ShowAdvanceAndInjection(LivePass &p)
{
    const auto advance = [&p](const char *name, const char *base, const char *format, int value) {
        LiveControlUpdate *u = p.Want(name);
        if (u)
            u->Text = p.Text(msg::Advance) + (p.m.BaseAdvanceActive ? QString::fromLatin1(base) : FormatInt(format, value));
        return u;
    };
    advance("LabelMon_Ign1", " 1= BASE", " 1= %2d °", p.Raw(F::Advance1));
    if (LiveControlUpdate *u = advance("LabelMon_Ign2", " 2= BASE", " 2= %2d °", p.Raw(F::Advance2)))
        u->Visible = true;
    advance("LabelMon_Ign", " = BASE", " = %2d °", int(p.m.LiveDerived[LdAdvanceMean]));
    const auto injection = [&p](const char *name, const char *format, double value) {
        LiveControlUpdate *u = p.Want(name);
        if (u)
            u->Text = p.Text(msg::InjectionTime) + FormatInt(format, int(value));
        return u;
    };
    injection("LabelMon_Jet_1A", " 1A = %d us", p.Value(F::Inj1A));
    if (LiveControlUpdate *u = injection("LabelMon_Jet_2A", " 2A = %d us", p.Value(F::Inj2A)))
        u->Visible = true;
    injection("LabelMon_Jet_A", " A = %d us", p.m.LiveDerived[LdInjTimeA]);
    if (LiveControlUpdate *u = p.Want("LabelMaxInjProcent"))
        u->Text = p.Text(msg::MaxInjection) + FormatInt(" = %d [", int(p.m.LiveDerived[LdInjectorDuty])) + QStringLiteral("%]");
    if (LiveControlUpdate *u = p.Want("LabelGear"))
        u->Text = p.Text(msg::Gear) + FormatInt(" = %d ", p.Raw(F::Gear));
}

// Fuel level, pin Engine 14, engine speed (coloured by the active
// limiters), battery voltage, servo and potentiometer voltages, programming
// count and position A.
void ShowSensorValues(LivePass &p)
{
    if (LiveControlUpdate *u = p.Want("LabelMonFuelMv")) {
        u->Text = p.Text(msg::Fuel) + FormatInt(" = %d mV", p.Raw(F::FuelMv));
        u->Colour = p.Set(F::FuelFlag) ? tc::clFuchsia : kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelMonPinEngine14In")) {
        u->Text = FormatInt("Pin engine 14 = %d mV", p.Raw(F::EnginePin14Mv));
        u->Colour = p.Raw(F::EnginePin14Mv) <= 2000 ? tc::clAqua : kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelRpm")) {
        const int limiters = (p.m.IgnLimiterActive ? 1 : 0) + (p.m.JetLimiterActive ? 1 : 0) +
                             (p.m.RetardLimiterActive ? 1 : 0);
        u->Text = FormatInt("RPM = %d ", p.Raw(F::Rpm));
        u->Colour = limiters == 3 ? tc::clRed : limiters > 0 ? tc::clFuchsia : kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelNapeti")) {
        const int mv = p.Raw(F::BatteryMv);
        u->Text = FormatReal("U = %4.1f V", mv * 0.001);
        if (mv <= 7000 || mv >= 17999)
            u->Colour = tc::clRed;
        else if (mv <= 11000 || mv >= 14999)
            u->Colour = tc::clYellow;
        else
            u->Colour = kFace;
    }
    if (LiveControlUpdate *u = p.Want("LabelMonServo"))
        u->Text = QString::asprintf("Servo = %d / %d mV", p.Raw(F::Servo1Mv), p.Raw(F::Servo2Mv));
    if (LiveControlUpdate *u = p.Want("LabelMonPotenc"))
        u->Text = p.Text(msg::Potentiometer) + FormatInt(" = %d mV", p.Raw(F::PotentiometerMv));
    if (LiveControlUpdate *u = p.Want("LabelPocetProgramovani"))
        u->Text = p.Text(msg::ProgrammingCount) + QString::number(p.Raw(F::Programmings));
    if (LiveControlUpdate *u = p.Want("LabelMon_PolohaA"))
        u->Text = p.Text(msg::Position) + FormatInt(" A = %d °", p.Raw(F::PositionA));
}

// The live corrections, road speed, the learned rpm/speed ratios and the
// idle servo position.
void ShowCorrectionsAndRatios(LivePass &p)
{
    const QString pct = QStringLiteral("%");
    const auto real = [&p](const char *name, const char *format, double value, const QString &tail = QString()) {
        if (LiveControlUpdate *u = p.Want(name))
            u->Text = FormatReal(format, value) + tail;
    };
    real("LabelKorVodaJet", "TW correction = %4.1f ", p.Value(F::CoolantInjCorr), pct);
    real("LabelKorVzduch", "AT correction = %4.1f ", p.Value(F::AirInjCorr), pct);
    real("LabelKorTlak", "AP correction = %4.1f ", p.Value(F::PressureInjCorr), pct);
    real("LabelKorSytic", "Starting corr. = %4.1f ", p.Value(F::StartCorr), pct);
    if (LiveControlUpdate *u = p.Want("LabelKorNapeti"))
        u->Text = FormatInt("U correction = %d us", int(p.Value(F::VoltageCorr)));
    real("LabelKorVodaIgn", "TW correction = %4.1f °", p.Value(F::CoolantAdvCorr));
    real("LabelKorPotencIgn", "Potent. correction = %4.1f °", p.Value(F::PotAdvCorr));
    real("LabelKorPotencJet", "Potent. correction = %4.1f ", p.Value(F::PotInjCorr), pct);
    if (LiveControlUpdate *u = p.Want("LabelMonSpeed"))
        u->Text = p.Text(msg::Speed) + FormatInt(" = %d [km/h]", p.Raw(F::Speed));
    real("LabelMonPomerRpmSpeed", "Rpm/Speed = %4.1f ", p.Value(F::RpmSpeedRatio));
    static const char *const kLearnedRatios[6] = {"LabelMonPomerRpmSpeedAuto1", "LabelMonPomerRpmSpeedAuto2",
                                                  "LabelMonPomerRpmSpeedAuto3", "LabelMonPomerRpmSpeedAuto4",
                                                  "LabelMonPomerRpmSpeedAuto5", "LabelMonPomerRpmSpeedAuto6"};
    for (int k = 0; k < 6; ++k)
        real(kLearnedRatios[k], "%4.1f ", p.Value(LiveFieldAfter(F::LearnedRatio1, k)));
    real("LabelIdleKorAdv", "Idle correction = %4.1f °", p.Value(F::IdleAdvCorr));
    real("LabelKorAccJet", "Acc. corr = %4.1f ", p.Value(F::AccelCorr), pct);
    LiveControlUpdate *servo1 = p.Want("LabelMonServoPosition");
    LiveControlUpdate *servo2 = p.Want("LabelMonServoPosition1");
    if (servo1 || servo2) {
        const QString servo = p.Text(msg::StepServoPosition) + FormatInt(" = %d", p.Raw(F::ServoPosition));
        if (servo1)
            servo1->Text = servo;
        if (servo2)
            servo2->Text = servo;
    }
}

// The eight test values of the Test page.
void ShowTestValues(LivePass &p)
{
    static const char *const kTestNames[8] = {"LabelTest1", "LabelTest2", "LabelTest3", "LabelTest4",
                                              "LabelTest5", "LabelTest6", "LabelTest7", "LabelTest8"};
    static const char *const kTestFormats[8] = {"Test1= %d", "Test2= %d", "Test3= %d ", "Test4=%d",
                                                "Test5= %d", "Test6= %d", "Test7= %d", "Test8= %d"};
    for (int i = 0; i < 8; ++i)
        if (LiveControlUpdate *u = p.Want(kTestNames[i]))
            u->Text = FormatInt(kTestFormats[i], p.Raw(LiveFieldAfter(F::Test1, i)));
}

// The engine speed (against the rev limit), injector duty and fuel gauges.
void ShowSpeedDutyFuelGauges(LivePass &p)
{
    if (p.in.Image && p.in.Image->Byte(AdrbLimiterIgnition) != 0)
        if (LiveControlUpdate *u = p.Want("CGaugeRpm"))
            u->Progress = p.Raw(F::Rpm) / p.in.Image->Byte(AdrbLimiterIgnition);
    if (LiveControlUpdate *u = p.Want("CGaugeDuty")) {
        u->Progress = int(p.m.LiveDerived[LdInjectorDuty]);
        u->ForeColour = p.m.LiveDerived[LdInjectorDuty] > 100 ? tc::clYellow : tc::clBlue;
    }
    if (LiveControlUpdate *u = p.Want("CGaugeFuel"))
        u->Progress = (p.Raw(F::FuelMv) - 1600) * 100 / 2400;
}

// Air pressure; with the extended monitor its voltage or its CAN source.
void ShowPressure(LivePass &p)
{
    LiveControlUpdate *u = p.Want("LabelTlak");
    if (!u)
        return;
    u->Colour = p.m.ApSensorError ? tc::clRed : kFace;
    if (!p.in.ExtMonitor)
        u->Text = FormatReal("AP = %4.1f kPa", p.Value(F::Ap));
    else if (p.Set(F::ApOverCan))
        u->Text = FormatReal("AP = %4.1f kPa - CAN", p.Value(F::Ap));
    else
        u->Text = QString::asprintf("AP = %4.1f kPa= %d mV", p.Value(F::Ap), p.Raw(F::ApMv));
}

// Throttle text and gauge, or the sensor error.
void ShowThrottle(LivePass &p)
{
    if (LiveControlUpdate *u = p.Want("LabelTpsMon")) {
        if (p.m.TpsSensorError) {
            u->Text = FormatInt("TP = error = %d mV", p.Raw(F::TpsMv));
            u->Colour = tc::clRed;
        } else {
            u->Colour = kFace;
            if (p.in.ExtMonitor)
                u->Text = QString::asprintf("TP = %4.1f %%=%d mV", p.Value(F::Tps), p.Raw(F::TpsMv));
            else
                u->Text = FormatReal("TP = %4.1f %%", p.Value(F::Tps));
        }
    }
    if (LiveControlUpdate *u = p.Want("CGaugeTps"))
        u->Progress = p.m.TpsSensorError ? 0 : p.m.LiveTps10 / 10;
}

// The lambda text, one or two lambda gauges between the bar bounds, and the
// gauge the band labels go under.
void ShowLambda(LivePass &p)
{
    const LiveMembers &m = p.m;
    const int lo = p.in.Image ? p.in.Image->Byte(AdrbLambda1Bar) : 0;
    const int hi = p.in.Image ? p.in.Image->Byte(AdrbLambda1Bar + 3) : 0;
    LiveControlUpdate *g2 = p.Want("CGaugeLambda2");
    if (g2)
        g2->Visible = m.LambdaCount == 2;
    LiveControlUpdate *label = p.Want("LabelLambda1");
    if (label)
        label->Colour = kFace;
    LiveControlUpdate *g1 = p.Want("CGaugeLambda1");
    // The band labels stand with the gauges.
    const bool bands = p.Wants("LabelLambda1Blue");
    if (m.LambdaCount == 1 && m.LiveLambda1Mv != 65535) {
        if (bands)
            p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
        if (!p.Set(F::LambdaOff)) {
            if (g1) {
                g1->Visible = true;
                g1->Progress = LambdaProgress(m.LiveAfr1, lo, hi);
            }
            if (label)
                label->Text = p.in.ExtMonitor ? QString::asprintf("LAMBDA = %4.1f [AFR] = %i mV", m.LiveAfr1 * 0.1,
                                                                  int(m.LiveLambda1Mv))
                                              : FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
        } else {
            if (label) {
                const QString off = p.Text(msg::Off);
                label->Text = p.in.ExtMonitor ? QStringLiteral("LAMBDA= ") + off + FormatInt(" (%i mV)", m.LiveLambda1Mv)
                                              : QStringLiteral("LAMBDA= ") + off;
            }
            if (g1)
                g1->Visible = false;
        }
        return;
    }
    if (m.LambdaCount == 2) {
        if (label)
            label->Text = QString::asprintf("LAMBDA = %4.1f, %4.1f [AFR]", m.LiveAfr1 * 0.1, m.LiveAfr2 * 0.1);
        if (bands)
            p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda2");
        if (g2)
            g2->Progress = LambdaProgress(m.LiveAfr2, lo, hi);
    } else {
        if (label)
            label->Text = FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
        if (bands)
            p.out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
    }
    if (g1) {
        g1->Visible = true;
        g1->Progress = LambdaProgress(m.LiveAfr1, lo, hi);
    }
}

// Coolant temperature text and gauge; a failed sensor shows an error and
// the gauge the 80 degrees C the unit goes on with.
void ShowCoolant(LivePass &p)
{
    LiveControlUpdate *label = p.Want("LabelVoda");
    LiveControlUpdate *gauge = p.Want("CGaugeVoda");
    const uint16_t temp = p.m.LiveCoolantTemp;
    const bool error = temp == 0;
    if (label) {
        const QString coolant = p.Text(msg::Coolant);
        if (!error) {
            label->Colour = temp < 200 ? kFace : tc::clYellow;
            label->Text = p.in.ExtMonitor ? coolant + QString::asprintf(" = %d °C= %d mV", int(temp) - 100, p.Raw(F::CoolantMv))
                                          : coolant + FormatInt("= %d °C", int(temp) - 100);
        } else {
            label->Colour = tc::clRed;
            label->Text = p.in.ExtMonitor ? coolant + FormatInt(" = error = %d mV", p.Raw(F::CoolantMv))
                                          : coolant + QStringLiteral(" = error");
        }
    }
    if (gauge) {
        gauge->ForeColour = error ? tc::clRed : temp < 200 ? tc::clAqua : tc::clYellow;
        gauge->Progress = (error ? 180 : int(temp)) - 100;
    }
}

// Air temperature; a failed sensor shows 50 degrees C in red.
void ShowAirTemperature(LivePass &p)
{
    LiveControlUpdate *label = p.Want("LabelVzduch");
    if (!label)
        return;
    const bool error = p.m.LiveAirTemp == 0;
    const int t = error ? 50 : int(p.m.LiveAirTemp) - 100;
    label->Colour = error ? tc::clRed : kFace;
    label->Text = p.in.ExtMonitor ? QString::asprintf("AT = %d °C= %d mV", t, p.Raw(F::AirMv)) : FormatInt("AT = %d °C", t);
}

// The two tuning message labels: the text of the message code (an unknown
// code keeps the last text) and its colour.
void ShowTuningMessages(LivePass &p)
{
    auto tuning = [&p](const char *name, int code) {
        LiveControlUpdate *u = p.Want(name);
        if (!u)
            return;
        if (code >= 0 && code <= 25)
            u->Text = p.Text(kTuningSlots[code]);
        // Codes 14, 15 and 16: adding, decreasing, OK.
        u->Colour = code == 14 ? tc::clAqua : code == 15 ? tc::clYellow : code == 16 ? tc::clLime : tc::clFuchsia;
    };
    tuning("LabelLadeniMsg", p.Raw(F::TuningMessage1));
    tuning("LabelLadeniMsg2", p.Raw(F::TuningMessage2));
}

} // namespace

LiveDisplayFrame ComputeLiveDisplay(const uint8_t *f, const LiveMembers &m, const LiveDisplayInputs &in,
                                    const LiveControlFilter &wanted)
{
    LiveDisplayFrame out;
    // Room for every control at once: the passes hold on to the records
    // they add.
    out.Updates.reserve(kLiveControlsMost);
    if (!f)
        return out;
    LivePass pass{out, f, m, in, wanted, Slot(in, msg::Yes), Slot(in, msg::No)};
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
    Q_ASSERT(out.Updates.size() <= kLiveControlsMost);
    return out;
}

// ---- applying ----

namespace {

// The colours set on controls, by control, kept until the control goes:
// every live frame asks for dozens of them, which a look-up here answers
// at once.
class ColourTable {
public:
    TColor Get(const QWidget *control) const { return colours_.value(control, tc::clNone); }
    void Set(QWidget *control, TColor colour)
    {
        auto it = colours_.find(control);
        if (it != colours_.end()) {
            it.value() = colour;
            return;
        }
        colours_.insert(control, colour);
        QObject::connect(control, &QObject::destroyed, [this, control] { colours_.remove(control); });
    }

private:
    QHash<const QObject *, TColor> colours_;
};

// Made once and kept to the end: a control that goes late still finds it.
ColourTable &Backgrounds()
{
    static ColourTable *table = new ColourTable;
    return *table;
}

ColourTable &ForeColours()
{
    static ColourTable *table = new ColourTable;
    return *table;
}

} // namespace

void SetControlColour(QWidget *control, TColor colour)
{
    if (!control || ControlColour(control) == colour)
        return;
    Backgrounds().Set(control, colour);
    platform::SetGroundColour(control, colour);
}

TColor ControlColour(const QWidget *control)
{
    return control ? Backgrounds().Get(control) : tc::clNone;
}

void SetGaugeForeColour(QWidget *gauge, TColor colour)
{
    if (!gauge || GaugeForeColour(gauge) == colour)
        return;
    ForeColours().Set(gauge, colour);
    QPalette pal = gauge->palette();
    pal.setColor(QPalette::Highlight, platform::ToQColor(colour));
    gauge->setPalette(pal);
}

QRect GaugeChangeArea(const QProgressBar &gauge, int from, int to)
{
    const QRect all = gauge.rect();
    // The Fusion style fills the bar from its left end to the progress's
    // share of its width, with rounded ends three pixels deep, under a
    // vertical gradient, and draws nothing else that depends on the value.
    const QStyle *style = gauge.style();
    if (!style || qstrcmp(style->metaObject()->className(), "QFusionStyle") != 0 || gauge.orientation() != Qt::Horizontal ||
        gauge.invertedAppearance() || gauge.layoutDirection() != Qt::LeftToRight || gauge.isTextVisible() ||
        gauge.minimum() >= gauge.maximum())
        return all;
    QStyleOptionProgressBar option;
    option.initFrom(&gauge);
    option.rect = all;
    option.minimum = gauge.minimum();
    option.maximum = gauge.maximum();
    const QRect contents = style->subElementRect(QStyle::SE_ProgressBarContents, &option, &gauge);
    const qint64 steps = qint64(gauge.maximum()) - gauge.minimum();
    const auto end = [&](int value) {
        const qint64 done = qint64(std::clamp(value, gauge.minimum(), gauge.maximum())) - gauge.minimum();
        return contents.left() + int(done * contents.width() / steps);
    };
    const int a = std::min(end(from), end(to)), b = std::max(end(from), end(to));
    return QRect(QPoint(a - 4, all.top()), QPoint(b + 1, all.bottom())) & all;
}

namespace {

// Makes a change that would have the control paint itself whole at once,
// with the control's updates held back, and has it painted again with the
// window's next repaint where area says.
void ChangeAndUpdate(QWidget *control, const QRect &area, const std::function<void()> &change)
{
    control->setAttribute(Qt::WA_UpdatesDisabled, true);
    change();
    control->setAttribute(Qt::WA_UpdatesDisabled, false);
    control->update(area);
}

} // namespace

void SetGaugeValue(QProgressBar *gauge, int value)
{
    // The gauge holds a progress outside its range at the nearer end.
    value = std::clamp(value, gauge->minimum(), gauge->maximum());
    const int old = gauge->value();
    if (old == value)
        return;
    if (!gauge->updatesEnabled()) {
        gauge->setValue(value);
        return;
    }
    // A progress bar paints itself at once, whole, when its value moves:
    // held back, the part that changes joins the window's one repaint after
    // the frame.
    ChangeAndUpdate(gauge, GaugeChangeArea(*gauge, old, value), [&] { gauge->setValue(value); });
}

QRect LabelChangeArea(const QLabel &label, const QString &from, const QString &to, TextWidthMemo *memo)
{
    if (from == to)
        return QRect();
    const QRect all = label.rect();
    // Texts of Latin letters, digits and signs are laid out glyph after
    // glyph, each placed by those before it; a mnemonic, rich text, a
    // script that combines or runs right to left is drawn whole.
    const auto plain = [&label](const QString &t) {
        if (label.textFormat() == Qt::RichText || label.textFormat() == Qt::MarkdownText ||
            (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(t)))
            return false;
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x300 && c != u'&'; });
    };
    const Qt::Alignment across =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment()) & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (label.wordWrap() || across != Qt::AlignLeft || label.layoutDirection() != Qt::LeftToRight || !label.pixmap().isNull() ||
        label.movie() || !plain(from) || !plain(to))
        return all;
    const qsizetype shared =
        std::mismatch(from.begin(), from.end(), to.begin(), to.end()).first - from.begin();
    if (shared < 2)
        return all;
    // The glyphs before the last shared one stand where they stood; the
    // area starts at that one, less a few pixels for a glyph after it that
    // reaches to its left. A start measured before that both texts begin
    // with serves as well (the area starts earlier): a label's texts share
    // a fixed caption, which is soon all that is measured.
    const QString start = to.left(shared - 1);
    const QFontMetrics metrics(label.font());
    const bool sameFont = memo && memo->Font == label.font();
    const qsizetype common =
        sameFont ? std::mismatch(start.begin(), start.end(), memo->Text.begin(), memo->Text.end()).first - start.begin()
                 : 0;
    int width = -1;
    if (common >= 1 && common == memo->Text.size() && memo->Width >= 0) {
        width = memo->Width;
    } else {
        const QString measured = common >= 1 ? start.left(common) : start;
        width = metrics.horizontalAdvance(measured);
        if (memo)
            *memo = TextWidthMemo{measured, label.font(), width};
    }
    const int left = label.contentsRect().left() + width - metrics.height() / 2;
    if (left <= all.left())
        return all;
    return QRect(QPoint(left, all.top()), all.bottomRight());
}

void SetLabelText(QLabel *label, const QString &text, TextWidthMemo *memo)
{
    const QString old = label->text();
    if (old == text)
        return;
    if (!label->updatesEnabled() || !label->isVisible()) {
        label->setText(text);
        return;
    }
    // A label paints itself whole when its text changes: held back, the
    // part that changes joins the window's one repaint after the frame.
    ChangeAndUpdate(label, LabelChangeArea(*label, old, text, memo), [&] { label->setText(text); });
}

TColor GaugeForeColour(const QWidget *gauge)
{
    return gauge ? ForeColours().Get(gauge) : tc::clNone;
}

// The last frame and what it was shown with.
struct LiveDisplay::KeptFrame {
    std::array<uint8_t, kLinkFrameSize> Bytes{};
    LiveMembers Live;
    LiveDisplayInputs Inputs;
};

LiveDisplay::LiveDisplay(QWidget *root) : root_(root) {}

LiveDisplay::~LiveDisplay() = default;

void LiveDisplay::SetPages(QTabWidget *pages)
{
    pages_ = pages;
    cache_.clear();
    kept_.reset();
    caughtUp_.clear();
}

LiveDisplay::CachedControl *LiveDisplay::Cached(QLatin1StringView name)
{
    if (!root_)
        return nullptr;
    // A name that is not there is remembered as such: the tree is not
    // searched again on every frame.
    auto it = cache_.find(name);
    if (it != cache_.end() && (it.value().Control || !it.value().Found))
        return &it.value();
    if (it != cache_.end())
        cache_.erase(it);
    CachedControl entry;
    entry.Name = QByteArray(name.data(), name.size());
    const QString text = QString(name);
    QWidget *w = root_->objectName() == text ? root_.data() : root_->findChild<QWidget *>(text);
    entry.Control = w;
    entry.Found = w != nullptr;
    if (w && pages_) {
        for (QWidget *a = w; a && a != pages_; a = a->parentWidget())
            if (pages_->indexOf(a) >= 0) {
                entry.Page = a;
                break;
            }
    }
    const QLatin1StringView key(entry.Name.constData(), entry.Name.size());
    return &cache_.insert(key, std::move(entry)).value();
}

QWidget *LiveDisplay::Control(QLatin1StringView name)
{
    const CachedControl *c = Cached(name);
    return c ? c->Control.data() : nullptr;
}

QWidget *LiveDisplay::Control(const QString &name)
{
    const QByteArray latin = name.toLatin1();
    return Control(QLatin1StringView(latin));
}

void LiveDisplay::Apply(const LiveDisplayFrame &frame)
{
    for (const LiveControlUpdate &u : frame.Updates) {
        CachedControl *c = Cached(u.Name);
        QWidget *w = c ? c->Control.data() : nullptr;
        if (!w)
            continue;
        // Only what differs is set: an unchanged text costs no layout pass
        // and no repaint.
        if (u.Text) {
            if (auto *label = qobject_cast<QLabel *>(w)) {
                SetLabelText(label, *u.Text, &c->Shared);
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
            if (auto *bar = qobject_cast<QProgressBar *>(w))
                SetGaugeValue(bar, *u.Progress);
        }
        if (u.Visible && w->isHidden() == *u.Visible)
            w->setVisible(*u.Visible);
    }
    if (!frame.BandLabelsUnder.isEmpty()) {
        if (QWidget *gauge = Control(frame.BandLabelsUnder)) {
            for (const char *name : {"LabelLambda1Blue", "LabelLambda1Green", "LabelLambda1Red"}) {
                QWidget *band = Control(QLatin1StringView(name));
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
    if (!pages_ || !frame) {
        Apply(ComputeLiveDisplay(frame, live, inputs));
        return;
    }
    if (!kept_)
        kept_ = std::make_unique<KeptFrame>();
    std::copy_n(frame, kLinkFrameSize, kept_->Bytes.begin());
    kept_->Live = live;
    kept_->Inputs = inputs;
    const QWidget *shown = pages_->currentWidget();
    caughtUp_.clear();
    caughtUp_.append(shown);
    Apply(ComputeLiveDisplay(frame, live, inputs, [this, shown](QLatin1StringView name) {
        const CachedControl *c = Cached(name);
        return c && c->Control && (!c->Page || c->Page == shown);
    }));
}

void LiveDisplay::CatchUp(const std::function<bool(const QWidget *page)> &behind)
{
    Apply(ComputeLiveDisplay(kept_->Bytes.data(), kept_->Live, kept_->Inputs, [this, &behind](QLatin1StringView name) {
        const CachedControl *c = Cached(name);
        return c && c->Control && c->Page && behind(c->Page);
    }));
}

void LiveDisplay::ShowPage(int index)
{
    if (!pages_ || !kept_)
        return;
    const QWidget *page = pages_->widget(index);
    if (!page || caughtUp_.contains(page))
        return;
    CatchUp([page](const QWidget *p) { return p == page; });
    caughtUp_.append(page);
}

void LiveDisplay::ShowOnEveryPage()
{
    if (!pages_ || !kept_)
        return;
    CatchUp([this](const QWidget *p) { return !caughtUp_.contains(p); });
    for (int i = 0; i < pages_->count(); ++i)
        if (!caughtUp_.contains(pages_->widget(i)))
            caughtUp_.append(pages_->widget(i));
}
