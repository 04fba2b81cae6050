#include "link/live.h"

#include "link/host_frame.h"
#include "link/link_context.h"
#include "link/live_values.h"
#include "link/unit_reply.h"
#include "texts/message_slots.h"

uint16_t GetMonw(const uint8_t *frame, int i)
{
    return uint16_t(frame[2 * i] | (frame[2 * i + 1] << 8));
}

uint8_t GetMonb(const uint8_t *frame, int i) { return frame[i]; }

int GetMonBit141(const uint8_t *frame, int n) { return (frame[141] >> n) & 1; }
int GetMonBit142(const uint8_t *frame, int n) { return (frame[142] >> n) & 1; }
int GetMonBit143(const uint8_t *frame, int n) { return (frame[143] >> n) & 1; }
int GetMonBit144(const uint8_t *frame, int n) { return (frame[144] >> n) & 1; }
int GetMonBit145(const uint8_t *frame, int n) { return (frame[145] >> n) & 1; }

QString EditionText(uint8_t bit0, uint8_t bit1)
{
    if (bit0 && !bit1)
        return QStringLiteral("Edition A (basic)");
    if (bit0 && bit1)
        return QStringLiteral("Edition B");
    if (!bit0 && bit1)
        return QStringLiteral("Edition C");
    return QStringLiteral("Edition D (full)");
}

QString ProtocolMismatchText(int unitProtocol)
{
    return QStringLiteral("  PC-%1, VRT-%2").arg(int(kLinkProtocol)).arg(unitProtocol);
}

void DecodeMonitorFrame(LinkContext &ctx, const uint8_t *f)
{
    if (f[0] != kMonitorFrameKind || !FrameCheckOk(f))
        return;

    LiveMembers &m = ctx.Live;
    LinkState &s = ctx.State;
    s.LinkWatchdog = 0;

    m.EditionBits[0] = uint8_t(GetMonBit141(f, 0));
    m.EditionBits[1] = uint8_t(GetMonBit141(f, 1));

    const uint8_t protocol = GetMonb(f, 150);
    if (protocol != kLinkProtocol) {
        m.VersionColour = tc::clRed;
        m.VersionCaption = ctx.Host.MessageSlot(msg::UnitVersionMismatch) + ProtocolMismatchText(protocol);
        m.StatusState = 1;
    } else {
        m.VersionCaption = EditionText(m.EditionBits[0], m.EditionBits[1]);
        m.VersionColour = tc::clWhite;
        m.StatusState = 2;
    }
    ctx.Host.MakeStatusTexts();

    // Status bits that the program keeps.
    m.TestRunning = uint8_t(GetMonBit141(f, 4));
    m.IgnLimiterActive = uint8_t(GetMonBit142(f, 2));
    m.JetLimiterActive = uint8_t(GetMonBit142(f, 3));
    m.RetardLimiterActive = uint8_t(GetMonBit142(f, 4));
    m.BaseAdvanceActive = uint8_t(GetMonBit143(f, 6));
    m.TpsSensorError = uint8_t(GetMonBit144(f, 1));
    m.ApSensorError = uint8_t(GetMonBit144(f, 2));

    // Derived values. The duty uses the rpm of the previous frame: this
    // frame's rpm is stored further down.
    const int adv1 = GetMonb(f, 121);
    const int adv2 = GetMonb(f, 122);
    m.LiveDerived[LdAdvance1] = 0;
    m.LiveDerived[LdAdvance2] = 0;
    if (m.BaseAdvanceActive) {
        const double base = double(int8_t(ctx.Image.Bytes[982]));
        m.LiveDerived[LdAdvance1] = base;
        m.LiveDerived[LdAdvance2] = base;
        m.LiveDerived[LdAdvanceMean] = base;
    } else {
        m.LiveDerived[LdAdvance1] = adv1;
        m.LiveDerived[LdAdvance2] = adv2;
        m.LiveDerived[LdAdvanceMean] = double((adv1 + adv2) / 2);
    }
    const int inj1 = GetMonb(f, 123);
    const int inj2 = GetMonb(f, 124);
    m.LiveDerived[LdInjTimeA] = double((inj1 + inj2) * 100 / 2);
    const long longer = inj1 > inj2 ? inj1 : inj2;
    m.LiveDerived[LdInjectorDuty] = double(long(m.LiveRpm) * longer / 12000);

    m.LiveCoolantTemp = GetMonb(f, 127);
    m.LiveAirTemp = GetMonb(f, 128);
    m.LiveGear = GetMonb(f, 129);
    uint16_t lambdaCount = GetMonb(f, 136);
    if (lambdaCount < 1)
        lambdaCount = 1;
    if (lambdaCount > 2)
        lambdaCount = 2;
    m.LambdaCount = lambdaCount;
    m.LiveAfr1 = GetMonb(f, 132);
    m.LiveAfr2 = GetMonb(f, 133);
    m.LiveLambda1Mv = GetMonw(f, 7);

    m.LiveRpm = GetMonw(f, 1);
    m.LiveAp10 = GetMonw(f, 6);
    m.LiveTps10 = GetMonw(f, 3);
    m.LiveTpsMv = GetMonw(f, 2);
    m.LiveTimeSinceStart = GetMonw(f, 17);
    s.BytesLeftToSave = GetMonw(f, 43);
    m.LiveRpmSpeedRatio = GetMonw(f, 30);

    ctx.Host.ShowLiveFrame(f, m);
    // After a coolant sensor error the program goes on with 80 degrees C.
    if (m.LiveCoolantTemp == 0)
        m.LiveCoolantTemp = 180;

    s.ChangedBlocks = GetMonw(f, 41);

    ctx.Host.UpdateLambdaBands();
    UpdateLiveValues(ctx, f);
    ctx.Host.UpdateTestButtons();
}

