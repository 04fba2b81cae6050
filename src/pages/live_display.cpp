#include "pages/live_display.h"

#include "link/live.h"
#include "params/device_image.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QVariant>

namespace {

constexpr int kFrameSize = 152;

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
    int byte;            // 0: a live member (member below)
    int bit;
    int yesWhen;         // the bit value that shows YES
    int member;          // 1 ignition, 2 injection, 3 retard limiter
    TColor yesColour;
    TColor noColour;
};

constexpr TColor kFace = tc::clBtnFace;

constexpr StateRow kStateRows[] = {
    {"LabelMonTlStartIn", 67, nullptr, 141, 2, 0, 0, tc::clWhite, kFace},
    {"LabelMonTlStartOut", 67, nullptr, 141, 3, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonClutchIn", 68, nullptr, 141, 5, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonNeutral", 69, nullptr, 141, 6, 1, 0, tc::clAqua, kFace},
    {"LabelMonSideStand", 70, nullptr, 141, 7, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonStartLimiterIn", 14, nullptr, 142, 0, 0, 0, tc::clFuchsia, kFace},
    {"LabelMonStartLimiterOut", 14, nullptr, 142, 1, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonIgnLimiter", 15, nullptr, 0, 0, 1, 1, tc::clFuchsia, kFace},
    {"LabelMonJetLimiter", 16, nullptr, 0, 0, 1, 2, tc::clFuchsia, kFace},
    {"LabelMonRetardLimiter", 17, nullptr, 0, 0, 1, 3, tc::clFuchsia, kFace},
    {"LabelMonClutchMasterIn", 59, nullptr, 143, 0, 0, 0, tc::clLime, kFace},
    {"LabelMonClutchOut", 59, nullptr, 143, 1, 1, 0, tc::clRed, kFace},
    {"LabelMonRpmLambdaIn", 62, nullptr, 143, 2, 0, 0, tc::clAqua, kFace},
    {"LabelOilOk", 71, nullptr, 144, 3, 1, 0, kFace, tc::clRed},
    {"LabelMonLambda1Heat", 72, nullptr, 144, 4, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonBlokOut", 13, nullptr, 145, 0, 1, 0, tc::clRed, kFace},
    {"LabelMonPitRetardOn", 115, nullptr, 145, 2, 1, 0, tc::clFuchsia, kFace},
    {"LabelPitIgn", 114, nullptr, 145, 3, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonPinEngine23In", -1, "Pin engine 23 - ", 145, 4, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody11In", -1, "Pin body 11 - ", 145, 5, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody1In", -1, "Pin body 1 - ", 145, 6, 0, 0, tc::clAqua, kFace},
    {"LabelMonPinBody35In", -1, "Pin body 35 - ", 145, 7, 0, 0, tc::clAqua, kFace},
    {"LabelMonFan1", 74, " 1 - ", 144, 5, 1, 0, tc::clFuchsia, kFace},
    {"LabelMonFan2", 74, " 2 - ", 144, 6, 1, 0, tc::clFuchsia, kFace},
    {"LabelN2oOn", -1, "N2O  - ", 143, 4, 1, 0, tc::clLime, kFace},
};

// Tuning message codes 0..25 and their slots.
constexpr int kTuningSlots[26] = {85, 87, 88, 89, 96, 97, 98, 99, 100, 101, 102, 103, 104,
                                  105, 106, 107, 108, 86, 90, 91, 92, 93, 94, 95, 110, 109};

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

LiveDisplayFrame ComputeLiveDisplay(const uint8_t *f, const LiveMembers &m, const LiveDisplayInputs &in)
{
    LiveDisplayFrame out;
    out.Updates.reserve(96);
    if (!f)
        return out;
    auto bit = [f](int byte, int n) { return (f[byte] >> n) & 1; };
    auto word = [f](int i) { return int(GetMonw(f, i)); };
    auto byteAt = [f](int i) { return int(f[i]); };
    const QString yes = Slot(in, 18);
    const QString no = Slot(in, 19);

    // State labels.
    for (const StateRow &r : kStateRows) {
        int v = 0;
        if (r.member == 1)
            v = m.IgnLimiterActive ? 1 : 0;
        else if (r.member == 2)
            v = m.JetLimiterActive ? 1 : 0;
        else if (r.member == 3)
            v = m.RetardLimiterActive ? 1 : 0;
        else
            v = bit(r.byte, r.bit);
        const bool isYes = v == r.yesWhen;
        QString text;
        if (r.slot >= 0)
            text = Slot(in, r.slot) + (r.prefix ? QString::fromLatin1(r.prefix) : QStringLiteral(" - "));
        else
            text = QString::fromLatin1(r.prefix);
        text += isYes ? yes : no;
        LiveControlUpdate &u = out.At(r.name);
        u.Text = text;
        u.Colour = isYes ? r.yesColour : r.noColour;
    }

    // Further state displays.
    {
        const bool tacho = bit(143, 3);
        LiveControlUpdate &u = out.At("LabelMonRpmLambdaOut");
        u.Text = Slot(in, 62) + QStringLiteral(" - ") + Slot(in, tacho ? 60 : 61);
        u.Colour = tacho ? kFace : tc::clAqua;
    }
    {
        const bool running = bit(143, 7);
        LiveControlUpdate &u = out.At("LabelSnimacCmps");
        u.Text = Slot(in, 34) + QStringLiteral(" - ") + Slot(in, running ? 35 : 36);
        u.Colour = running ? tc::clLime : kFace;
    }
    {
        const int pilot = byteAt(130);
        LiveControlUpdate &u = out.At("LabelMonPilotLight");
        u.Text = Slot(in, 50) + QStringLiteral(" - ") + (pilot == 0 ? no : pilot == 2 ? yes : Slot(in, 20));
        u.Colour = pilot != 0 ? tc::clFuchsia : kFace;
    }
    out.At("LabelEeDataErr").Visible = bit(144, 0) != 0;
    out.At("EditIgnLimiter").Colour = m.IgnLimiterActive ? tc::clFuchsia : tc::clWindow;
    out.At("EditJetLimiter").Colour = m.JetLimiterActive ? tc::clFuchsia : tc::clWindow;
    out.At("EditRetardLimiterRpm").Colour = m.RetardLimiterActive ? tc::clFuchsia : tc::clWindow;
    {
        LiveControlUpdate &u = out.At("LabelVersion");
        u.Text = m.VersionCaption;
        u.Colour = m.VersionColour;
    }

    // Values.
    const QString adv = Slot(in, 11);
    if (m.BaseAdvanceActive) {
        out.At("LabelMon_Ign1").Text = adv + QStringLiteral(" 1= BASE");
        out.At("LabelMon_Ign2").Text = adv + QStringLiteral(" 2= BASE");
        out.At("LabelMon_Ign").Text = adv + QStringLiteral(" = BASE");
    } else {
        out.At("LabelMon_Ign1").Text = adv + FormatInt(" 1= %2d °", byteAt(121));
        out.At("LabelMon_Ign2").Text = adv + FormatInt(" 2= %2d °", byteAt(122));
        out.At("LabelMon_Ign").Text = adv + FormatInt(" = %2d °", int(m.LiveDerived[LdAdvanceMean]));
    }
    out.At("LabelMon_Ign2").Visible = true;
    const QString inj = Slot(in, 41);
    out.At("LabelMon_Jet_1A").Text = inj + FormatInt(" 1A = %d us", byteAt(123) * 100);
    out.At("LabelMon_Jet_2A").Text = inj + FormatInt(" 2A = %d us", byteAt(124) * 100);
    out.At("LabelMon_Jet_2A").Visible = true;
    out.At("LabelMon_Jet_A").Text = inj + FormatInt(" A = %d us", int(m.LiveDerived[LdInjTimeA]));
    out.At("LabelMaxInjProcent").Text =
        Slot(in, 42) + FormatInt(" = %d [", int(m.LiveDerived[LdInjectorDuty])) + QStringLiteral("%]");
    out.At("LabelGear").Text = Slot(in, 48) + FormatInt(" = %d ", byteAt(129));
    {
        LiveControlUpdate &u = out.At("LabelMonFuelMv");
        u.Text = Slot(in, 75) + FormatInt(" = %d mV", word(4));
        u.Colour = bit(145, 1) ? tc::clFuchsia : kFace;
    }
    {
        LiveControlUpdate &u = out.At("LabelMonPinEngine14In");
        u.Text = FormatInt("Pin engine 14 = %d mV", word(40));
        u.Colour = word(40) <= 2000 ? tc::clAqua : kFace;
    }
    {
        const int limiters = (m.IgnLimiterActive ? 1 : 0) + (m.JetLimiterActive ? 1 : 0) +
                             (m.RetardLimiterActive ? 1 : 0);
        LiveControlUpdate &u = out.At("LabelRpm");
        u.Text = FormatInt("RPM = %d ", word(1));
        u.Colour = limiters == 3 ? tc::clRed : limiters > 0 ? tc::clFuchsia : kFace;
    }
    {
        const int mv = word(11);
        LiveControlUpdate &u = out.At("LabelNapeti");
        u.Text = FormatReal("U = %4.1f V", mv * 0.001);
        if (mv <= 7000 || mv >= 17999)
            u.Colour = tc::clRed;
        else if (mv <= 11000 || mv >= 14999)
            u.Colour = tc::clYellow;
        else
            u.Colour = kFace;
    }
    out.At("LabelMonServo").Text = QString::asprintf("Servo = %d / %d mV", word(12), word(13));
    out.At("LabelMonPotenc").Text = Slot(in, 46) + FormatInt(" = %d mV", word(16));
    out.At("LabelPocetProgramovani").Text = Slot(in, 12) + QString::number(word(42));
    out.At("LabelMon_PolohaA").Text = Slot(in, 43) + FormatInt(" A = %d °", word(18));
    const QString pct = QStringLiteral("%");
    out.At("LabelKorVodaJet").Text = FormatReal("TW correction = %4.1f ", word(20) * 0.1) + pct;
    out.At("LabelKorVzduch").Text = FormatReal("AT correction = %4.1f ", word(21) * 0.1) + pct;
    out.At("LabelKorTlak").Text = FormatReal("AP correction = %4.1f ", word(22) * 0.1) + pct;
    out.At("LabelKorSytic").Text = FormatReal("Starting corr. = %4.1f ", word(23) * 0.1) + pct;
    out.At("LabelKorNapeti").Text = FormatInt("U correction = %d us", word(24) - 1000);
    out.At("LabelKorVodaIgn").Text = FormatReal("TW correction = %4.1f °", word(25) * 0.1 - 100);
    out.At("LabelKorPotencIgn").Text = FormatReal("Potent. correction = %4.1f °", word(26) * 0.1 - 100);
    out.At("LabelKorPotencJet").Text = FormatReal("Potent. correction = %4.1f ", word(27) * 0.1) + pct;
    out.At("LabelMonSpeed").Text = Slot(in, 49) + FormatInt(" = %d [km/h]", word(28));
    out.At("LabelMonPomerRpmSpeed").Text = FormatReal("Rpm/Speed = %4.1f ", word(30) * 0.1);
    for (int k = 1; k <= 6; ++k)
        out.At(QStringLiteral("LabelMonPomerRpmSpeedAuto%1").arg(k).toLatin1().constData()).Text =
            FormatReal("%4.1f ", word(30 + k) * 0.1);
    out.At("LabelIdleKorAdv").Text = FormatReal("Idle correction = %4.1f °", (word(37) - 1000) * 0.1);
    out.At("LabelKorAccJet").Text = FormatReal("Acc. corr = %4.1f ", word(38) * 0.1) + pct;
    const QString servo = Slot(in, 112) + FormatInt(" = %d", word(39));
    out.At("LabelMonServoPosition").Text = servo;
    out.At("LabelMonServoPosition1").Text = servo;

    static const char *const kTestFormats[8] = {"Test1= %d", "Test2= %d", "Test3= %d ", "Test4=%d",
                                                "Test5= %d", "Test6= %d", "Test7= %d", "Test8= %d"};
    for (int i = 0; i < 8; ++i)
        out.At(QStringLiteral("LabelTest%1").arg(i + 1).toLatin1().constData()).Text =
            FormatInt(kTestFormats[i], word(44 + i));

    // Gauges.
    if (in.Image && in.Image->Byte(963) != 0)
        out.At("CGaugeRpm").Progress = word(1) / in.Image->Byte(963);
    {
        const int duty = int(m.LiveDerived[LdInjectorDuty]);
        LiveControlUpdate &u = out.At("CGaugeDuty");
        u.Progress = duty;
        u.ForeColour = m.LiveDerived[LdInjectorDuty] > 100 ? tc::clYellow : tc::clBlue;
    }
    out.At("CGaugeFuel").Progress = (word(4) - 1600) * 100 / 2400;

    // Pressure.
    {
        LiveControlUpdate &u = out.At("LabelTlak");
        u.Colour = m.ApSensorError ? tc::clRed : kFace;
        if (!in.ExtMonitor)
            u.Text = FormatReal("AP = %4.1f kPa", word(6) * 0.1);
        else if (bit(144, 7))
            u.Text = FormatReal("AP = %4.1f kPa - CAN", word(6) * 0.1);
        else
            u.Text = QString::asprintf("AP = %4.1f kPa= %d mV", word(6) * 0.1, word(5));
    }
    // Throttle.
    {
        LiveControlUpdate &u = out.At("LabelTpsMon");
        if (m.TpsSensorError) {
            u.Text = FormatInt("TP = error = %d mV", word(2));
            u.Colour = tc::clRed;
            out.At("CGaugeTps").Progress = 0;
        } else {
            u.Colour = kFace;
            if (in.ExtMonitor)
                u.Text = QString::asprintf("TP = %4.1f %%=%d mV", word(3) * 0.1, word(2));
            else
                u.Text = FormatReal("TP = %4.1f %%", word(3) * 0.1);
            out.At("CGaugeTps").Progress = m.LiveTps10 / 10;
        }
    }

    // Lambda.
    {
        const int lo = in.Image ? in.Image->Byte(1111) : 0;
        const int hi = in.Image ? in.Image->Byte(1114) : 0;
        out.At("CGaugeLambda2").Visible = m.LambdaCount == 2;
        LiveControlUpdate &label = out.At("LabelLambda1");
        label.Colour = kFace;
        LiveControlUpdate &g1 = out.At("CGaugeLambda1");
        if (m.LambdaCount == 1 && m.LiveLambda1Mv != 65535) {
            out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
            if (!bit(142, 5)) {
                g1.Visible = true;
                label.Text = in.ExtMonitor
                                 ? QString::asprintf("LAMBDA = %4.1f [AFR] = %i mV", m.LiveAfr1 * 0.1,
                                                     int(m.LiveLambda1Mv))
                                 : FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
                g1.Progress = LambdaProgress(m.LiveAfr1, lo, hi);
            } else {
                const QString off = Slot(in, 121);
                label.Text = in.ExtMonitor ? QStringLiteral("LAMBDA= ") + off + FormatInt(" (%i mV)", m.LiveLambda1Mv)
                                           : QStringLiteral("LAMBDA= ") + off;
                g1.Visible = false;
            }
        } else {
            if (m.LambdaCount == 2) {
                label.Text = QString::asprintf("LAMBDA = %4.1f, %4.1f [AFR]", m.LiveAfr1 * 0.1, m.LiveAfr2 * 0.1);
                out.BandLabelsUnder = QStringLiteral("CGaugeLambda2");
                out.At("CGaugeLambda2").Progress = LambdaProgress(m.LiveAfr2, lo, hi);
            } else {
                label.Text = FormatReal("LAMBDA = %4.1f [AFR]", m.LiveAfr1 * 0.1);
                out.BandLabelsUnder = QStringLiteral("CGaugeLambda1");
            }
            LiveControlUpdate &gauge1 = out.At("CGaugeLambda1");
            gauge1.Visible = true;
            gauge1.Progress = LambdaProgress(m.LiveAfr1, lo, hi);
        }
    }

    // Temperatures.
    {
        const QString coolant = Slot(in, 66);
        LiveControlUpdate &label = out.At("LabelVoda");
        int shown = int(m.LiveCoolantTemp);
        if (m.LiveCoolantTemp != 0) {
            const TColor c = m.LiveCoolantTemp < 200 ? kFace : tc::clYellow;
            label.Colour = c;
            out.At("CGaugeVoda").ForeColour = m.LiveCoolantTemp < 200 ? tc::clAqua : tc::clYellow;
            label.Text = in.ExtMonitor
                             ? coolant + QString::asprintf(" = %d °C= %d mV", shown - 100, word(9))
                             : coolant + FormatInt("= %d °C", shown - 100);
        } else {
            // The sensor failed: the program goes on with 80 degrees C.
            shown = 180;
            label.Colour = tc::clRed;
            out.At("CGaugeVoda").ForeColour = tc::clRed;
            label.Text = in.ExtMonitor ? coolant + FormatInt(" = error = %d mV", word(9))
                                       : coolant + QStringLiteral(" = error");
        }
        out.At("CGaugeVoda").Progress = shown - 100;
    }
    {
        LiveControlUpdate &label = out.At("LabelVzduch");
        const bool error = m.LiveAirTemp == 0;
        const int t = error ? 50 : int(m.LiveAirTemp) - 100;
        label.Colour = error ? tc::clRed : kFace;
        label.Text = in.ExtMonitor ? QString::asprintf("AT = %d °C= %d mV", t, word(10)) : FormatInt("AT = %d °C", t);
    }

    // Tuning messages.
    auto tuning = [&](const char *name, int code) {
        LiveControlUpdate &u = out.At(name);
        if (code >= 0 && code <= 25)
            u.Text = Slot(in, kTuningSlots[code]);
        u.Colour = code == 14 ? tc::clAqua : code == 15 ? tc::clYellow : code == 16 ? tc::clLime : tc::clFuchsia;
    };
    tuning("LabelLadeniMsg", byteAt(131));
    tuning("LabelLadeniMsg2", byteAt(137));
    static_assert(kFrameSize > 145, "the frame holds the status bytes");
    return out;
}

// ---- applying ----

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
    if (!control)
        return tc::clNone;
    const QVariant v = control->property("tcolor");
    return v.isValid() ? TColor(v.toUInt()) : tc::clNone;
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
    if (!gauge)
        return tc::clNone;
    const QVariant v = gauge->property("forecolor");
    return v.isValid() ? TColor(v.toUInt()) : tc::clNone;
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
