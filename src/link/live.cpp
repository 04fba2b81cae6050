/*
 * Decodes the unit's live frame into LiveMembers and LinkState and passes it to the host's display
 * calls. DecodeMonitorFrame reads each field through LiveRaw and the rows of live_frame.cpp; the
 * accessors and text helpers serve it and the pages. The order of the host calls matters: status
 * texts after the version state, the live display before the coolant substitution, the live-value
 * table after the lambda bands.
 */
#include "link/live.h"

#include "link/host_frame.h"
#include "link/link_context.h"
#include "link/live_frame.h"
#include "link/live_values.h"
#include "link/unit_reply.h"
#include "params/device_image.h"
#include "texts/message_slots.h"

uint16_t GetMonw(const uint8_t *frame, int i)
{
    // Byte 2i is the low byte: bytes 0x34 and 0x12 at positions 6 and 7 give word 3 = 0x1234.
    return uint16_t(frame[2 * i] | (frame[2 * i + 1] << 8));
}

uint8_t GetMonb(const uint8_t *frame, int i) { return frame[i]; }

// Bit n (0 to 7) of one fixed status byte, as 0 or 1.
int GetMonBit141(const uint8_t *frame, int n) { return (frame[141] >> n) & 1; }
int GetMonBit142(const uint8_t *frame, int n) { return (frame[142] >> n) & 1; }
int GetMonBit143(const uint8_t *frame, int n) { return (frame[143] >> n) & 1; }
int GetMonBit144(const uint8_t *frame, int n) { return (frame[144] >> n) & 1; }
int GetMonBit145(const uint8_t *frame, int n) { return (frame[145] >> n) & 1; }

QString EditionText(uint8_t bit0, uint8_t bit1)
{
    // The two bits select one of four texts; with both bits clear the full edition is named.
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
    // Both the kind byte and the check byte must pass before anything, the watchdog included, is
    // touched.
    if (f[0] != kMonitorFrameKind || !FrameCheckOk(f))
        return;

    LiveMembers &m = ctx.Live;
    LinkState &s = ctx.State;
    // Only a good frame resets the link-lost watchdog.
    s.LinkWatchdog = 0;

    m.EditionBits[0] = uint8_t(LiveRaw(f, LiveField::EditionBit0));
    m.EditionBits[1] = uint8_t(LiveRaw(f, LiveField::EditionBit1));

    const auto protocol = uint8_t(LiveRaw(f, LiveField::Protocol));
    // A mismatching protocol changes only the version label and StatusState; the rest of the frame
    // is still taken in.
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
    m.TestRunning = uint8_t(LiveRaw(f, LiveField::TestRunning));
    m.IgnLimiterActive = uint8_t(LiveRaw(f, LiveField::IgnLimiter));
    m.JetLimiterActive = uint8_t(LiveRaw(f, LiveField::JetLimiter));
    m.RetardLimiterActive = uint8_t(LiveRaw(f, LiveField::RetardLimiter));
    m.BaseAdvanceActive = uint8_t(LiveRaw(f, LiveField::BaseAdvance));
    m.TpsSensorError = uint8_t(LiveRaw(f, LiveField::TpsError));
    m.ApSensorError = uint8_t(LiveRaw(f, LiveField::ApError));

    // Derived values. The duty uses the rpm of the previous frame: this
    // frame's rpm is stored further down.
    const int adv1 = LiveRaw(f, LiveField::Advance1);
    const int adv2 = LiveRaw(f, LiveField::Advance2);
    m.LiveDerived[LdAdvance1] = 0;
    m.LiveDerived[LdAdvance2] = 0;
    if (m.BaseAdvanceActive) {
        // The image byte is read as signed: 0xFB gives -5 degrees for both advances and the mean.
        const double base = double(int8_t(ctx.Image.Bytes[AdrbBaseAdvance]));
        m.LiveDerived[LdAdvance1] = base;
        m.LiveDerived[LdAdvance2] = base;
        m.LiveDerived[LdAdvanceMean] = base;
    } else {
        m.LiveDerived[LdAdvance1] = adv1;
        m.LiveDerived[LdAdvance2] = adv2;
        // Integer division truncates before the conversion: advances 10 and 13 give a mean of 11,
        // not 11.5.
        m.LiveDerived[LdAdvanceMean] = double((adv1 + adv2) / 2);
    }
    const int inj1 = LiveRaw(f, LiveField::Inj1A);
    const int inj2 = LiveRaw(f, LiveField::Inj2A);
    // The sum of the two raw times, times 100, halved in integer arithmetic: 12 and 15 give 1350.
    m.LiveDerived[LdInjTimeA] = double((inj1 + inj2) * 100 / 2);
    const long longer = inj1 > inj2 ? inj1 : inj2;
    // With a previous rpm of 6000 and a longer raw time of 50 the duty is 6000 x 50 / 12000 = 25,
    // truncated as an integer.
    m.LiveDerived[LdInjectorDuty] = double(long(m.LiveRpm) * longer / 12000);

    m.LiveCoolantTemp = uint16_t(LiveRaw(f, LiveField::Coolant));
    m.LiveAirTemp = uint16_t(LiveRaw(f, LiveField::Air));
    m.LiveGear = uint16_t(LiveRaw(f, LiveField::Gear));
    auto lambdaCount = uint16_t(LiveRaw(f, LiveField::LambdaCount));
    // The count is clamped to 1..2: 0 becomes 1 and 3 becomes 2.
    if (lambdaCount < 1)
        lambdaCount = 1;
    if (lambdaCount > 2)
        lambdaCount = 2;
    m.LambdaCount = lambdaCount;
    m.LiveAfr1 = uint16_t(LiveRaw(f, LiveField::Afr1));
    m.LiveAfr2 = uint16_t(LiveRaw(f, LiveField::Afr2));
    m.LiveLambda1Mv = uint16_t(LiveRaw(f, LiveField::Lambda1Mv));

    m.LiveRpm = uint16_t(LiveRaw(f, LiveField::Rpm));
    m.LiveAp10 = uint16_t(LiveRaw(f, LiveField::Ap));
    m.LiveTps10 = uint16_t(LiveRaw(f, LiveField::Tps));
    m.LiveTpsMv = uint16_t(LiveRaw(f, LiveField::TpsMv));
    m.LiveTimeSinceStart = uint16_t(LiveRaw(f, LiveField::TimeSinceStart));
    s.BytesLeftToSave = uint16_t(LiveRaw(f, LiveField::BytesLeft));
    m.LiveRpmSpeedRatio = uint16_t(LiveRaw(f, LiveField::RpmSpeedRatio));

    ctx.Host.ShowLiveFrame(f, m);
    // After a coolant sensor error the program goes on with 80 degrees C.
    if (m.LiveCoolantTemp == 0)
        m.LiveCoolantTemp = 180;

    // SendNextFrame picks its read-back block from this mask, so each good frame renews that
    // choice.
    s.ChangedBlocks = uint16_t(LiveRaw(f, LiveField::ChangedBlocks));

    ctx.Host.UpdateLambdaBands();
    UpdateLiveValues(ctx, f);
    ctx.Host.UpdateTestButtons();
}

