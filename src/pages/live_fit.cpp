#include "pages/live_fit.h"

#include "link/live.h"
#include "link/live_frame.h"
#include "pages/live_display.h"

#include <QLabel>
#include <QStringList>
#include <QVariant>

namespace {

using Frame = std::array<uint8_t, 152>;

// What a frame shows, with the derived values and live members given.
struct Sample {
    Frame Bytes{};
    LiveMembers Members;
    double Duty = 0;
    double InjTime = 0;
    double Advance = 0;
};

// Every field at its largest (all bytes 0xFF) or at its smallest (all 0,
// the temperatures one step above the sensor error so they read below
// zero), with the states both ways, both lambda layouts and the errors.
std::vector<Sample> WidestSamples()
{
    std::vector<Sample> samples;
    for (int variant = 0; variant < 4; ++variant) {
        Sample s;
        const bool high = variant != 1;
        s.Bytes.fill(high ? 0xFF : 0x00);
        LiveMembers &m = s.Members;
        const int byteMax = high ? 255 : 0;
        m.LiveTps10 = high ? 65535 : 0;
        m.LiveAfr1 = m.LiveAfr2 = uint16_t(255);
        m.LiveLambda1Mv = 65534;
        m.LambdaCount = variant == 1 ? 2 : 1;
        m.LiveCoolantTemp = uint16_t(high ? 255 : 1);
        m.LiveAirTemp = uint16_t(high ? 255 : 1);
        SetLiveRaw(s.Bytes.data(), LiveField::Coolant, m.LiveCoolantTemp);
        SetLiveRaw(s.Bytes.data(), LiveField::Air, m.LiveAirTemp);
        // The pilot light: NO, YES, twinkle.
        SetLiveRaw(s.Bytes.data(), LiveField::ShiftLight, variant == 3 ? 2 : byteMax);
        m.IgnLimiterActive = m.JetLimiterActive = m.RetardLimiterActive = uint8_t(high ? 1 : 0);
        s.Duty = high ? 65535.0 * 255 / 12000 : 0;
        s.InjTime = high ? 25500 : 0;
        s.Advance = high ? 255 : 0;
        if (variant == 2) {
            // The sensor errors and the lambda switched off.
            m.TpsSensorError = m.ApSensorError = 1;
            m.LiveCoolantTemp = m.LiveAirTemp = 0;
            SetLiveRaw(s.Bytes.data(), LiveField::Coolant, 0);
            SetLiveRaw(s.Bytes.data(), LiveField::Air, 0);
        }
        if (variant == 3) {
            // The base advance (a signed byte of the image) and the
            // pressure over CAN.
            m.BaseAdvanceActive = 1;
            s.Advance = -128;
            SetLiveRaw(s.Bytes.data(), LiveField::LambdaOff, 0);
        }
        if (variant == 0)
            SetLiveRaw(s.Bytes.data(), LiveField::ApOverCan, 0); // the pressure with its voltage
        samples.push_back(s);
    }
    // Every tuning message.
    for (int code = 0; code <= 25; ++code) {
        Sample s;
        SetLiveRaw(s.Bytes.data(), LiveField::TuningMessage1, code);
        SetLiveRaw(s.Bytes.data(), LiveField::TuningMessage2, code);
        s.Members.LambdaCount = 1;
        s.Members.LiveCoolantTemp = s.Members.LiveAirTemp = 100;
        samples.push_back(s);
    }
    return samples;
}

} // namespace

LiveLabelTexts WidestLiveTexts(const SlotTexts &slotTexts)
{
    LiveLabelTexts texts;
    for (const auto &[name, text] : LinkDownTexts(slotTexts))
        texts[name].append(text);

    for (const Sample &s : WidestSamples()) {
        LiveMembers members = s.Members;
        members.LiveDerived[LdInjectorDuty] = s.Duty;
        members.LiveDerived[LdInjTimeA] = s.InjTime;
        members.LiveDerived[LdAdvanceMean] = s.Advance;
        for (const bool detailed : {false, true}) {
            const LiveDisplayInputs inputs{&slotTexts, detailed, nullptr};
            const LiveDisplayFrame shown = ComputeLiveDisplay(s.Bytes.data(), members, inputs);
            for (const LiveControlUpdate &u : shown.Updates)
                if (u.Text && !u.Text->isEmpty())
                    texts[u.Name].append(*u.Text);
        }
    }
    for (QStringList &list : texts)
        list.removeDuplicates();
    return texts;
}

void SetLiveLabelRoom(QWidget *root, const LiveLabelTexts &texts)
{
    if (!root)
        return;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QLabel *label = root->objectName() == it.key() ? qobject_cast<QLabel *>(root)
                                                       : root->findChild<QLabel *>(it.key());
        if (!label)
            continue;
        label->setProperty("fitTexts", it.value());
    }
}
