/*
 * These tests run DecodeMonitorFrame against a LinkRig and check the raw frame accessors and the
 * rejection of frames with a bad check byte or the wrong kind. They also check the LiveMembers and
 * link-state values taken from an accepted frame, the clamping and substitutions applied to some
 * of them, the edition and protocol captions, and the derived advance and injection slots.
 * LiveFrame builds each input as a well-formed live frame that the tests then vary. The table is
 * reset around each test because decoding also updates the live-value rows.
 */
#include "link/live.h"
#include "link/live_values.h"
#include "link_fixture.h"

namespace {

struct LiveFrame {
    HostFrame f{};
    LiveFrame()
    {
        f[0] = 0xB0;
        // Protocol 90 is the one the program expects. The mismatch test sets 89 and gets the
        // "PC-90, VRT-89" caption.
        f[150] = 90;
    }
    LiveFrame &W(int i, uint16_t v)
    {
        // Word i occupies bytes 2i and 2i + 1, low byte first, so W(1) is the rpm at bytes 2 and
        // 3.
        f[2 * i] = uint8_t(v & 0xFF);
        f[2 * i + 1] = uint8_t(v >> 8);
        return *this;
    }
    LiveFrame &B(int i, uint8_t v)
    {
        f[i] = v;
        return *this;
    }
    HostFrame Done() const
    {
        HostFrame out = f;
        // The check byte is computed last, after every W and B call, so that it covers the final
        // contents. Working on a copy leaves the builder unchanged.
        out[151] = FrameCheckByte(out.data());
        return out;
    }
};

class MonitorFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLiveValueTable();
    }
    void TearDown() override
    {
        ResetLiveValueTable();
    }
    void Decode(const HostFrame &f) { DecodeMonitorFrame(rig.ctx, f.data()); }
    LinkRig rig;
};

} // namespace

TEST_F(MonitorFrameTest, AccessorsReadLittleEndianUnsigned)
{
    // Bits are counted from the least significant one: 0b10100101 gives 1, 0, 1, 0, 0, 1, 0, 1 for
    // bits 0 to 7.
    const HostFrame f = LiveFrame().W(1, 0xFEDC).B(141, 0b10100101).Done();
    EXPECT_EQ(GetMonw(f.data(), 1), 0xFEDC);
    // GetMonb counts bytes while GetMonw counts words, so word 1 is bytes 2 and 3, holding 0xDC
    // and 0xFE.
    EXPECT_EQ(GetMonb(f.data(), 2), 0xDC);
    EXPECT_EQ(GetMonb(f.data(), 3), 0xFE);
    const int expected[8] = {1, 0, 1, 0, 0, 1, 0, 1};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(GetMonBit141(f.data(), n), expected[n]) << n;
    const HostFrame g = LiveFrame().B(142, 0x04).B(143, 0x40).B(144, 0x02).B(145, 0x80).Done();
    EXPECT_EQ(GetMonBit142(g.data(), 2), 1);
    EXPECT_EQ(GetMonBit143(g.data(), 6), 1);
    EXPECT_EQ(GetMonBit144(g.data(), 1), 1);
    EXPECT_EQ(GetMonBit145(g.data(), 7), 1);
    EXPECT_EQ(GetMonBit145(g.data(), 6), 0);
}

TEST_F(MonitorFrameTest, RejectedFramesChangeNothing)
{
    // The watchdog is preset to 11 so that any write to it by a rejected frame would show.
    rig.state.LinkWatchdog = 11;
    HostFrame bad = LiveFrame().W(1, 5000).Done();
    bad[151] ^= 0x01;
    Decode(bad);
    // The check byte here is valid because Done runs after the kind is changed. The frame is still
    // refused, so the kind must be 0xB0.
    HostFrame notLive = LiveFrame().W(1, 5000).B(0, 0xB1).Done();
    Decode(notLive);
    EXPECT_EQ(rig.state.LinkWatchdog, 11);
    EXPECT_EQ(rig.live.LiveRpm, 0);
    EXPECT_EQ(rig.live.StatusState, 0);
    EXPECT_TRUE(rig.host.calls.isEmpty());
}

TEST_F(MonitorFrameTest, MembersFromFrame)
{
    rig.state.LinkWatchdog = 11;
    // Word 41 is bytes 82 and 83, holding the changed-block mask, and word 43 is bytes 86 and 87,
    // holding the bytes left to save.
    const HostFrame f = LiveFrame()
                            .W(1, 6000).W(2, 1234).W(3, 456).W(6, 1013).W(7, 450).W(17, 77)
                            .W(30, 123).W(41, 0x0401).W(43, 1500)
                            .B(127, 185).B(128, 125).B(129, 3).B(132, 147).B(133, 151).B(136, 2)
                            .B(141, 0b00010011).B(142, 0b00011100).B(143, 0x40).B(144, 0b110)
                            .Done();
    Decode(f);
    const LiveMembers &m = rig.live;
    // An accepted frame resets the watchdog to 0.
    EXPECT_EQ(rig.state.LinkWatchdog, 0);
    EXPECT_EQ(m.LiveRpm, 6000);
    EXPECT_EQ(m.LiveTpsMv, 1234);
    EXPECT_EQ(m.LiveTps10, 456);
    EXPECT_EQ(m.LiveAp10, 1013);
    EXPECT_EQ(m.LiveLambda1Mv, 450);
    EXPECT_EQ(m.LiveTimeSinceStart, 77);
    EXPECT_EQ(m.LiveRpmSpeedRatio, 123);
    EXPECT_EQ(rig.state.ChangedBlocks, 0x0401);  // blocks 1 and 11
    EXPECT_EQ(rig.state.BytesLeftToSave, 1500);
    EXPECT_EQ(m.LiveCoolantTemp, 185);
    EXPECT_EQ(m.LiveAirTemp, 125);
    EXPECT_EQ(m.LiveGear, 3);
    EXPECT_EQ(m.LiveAfr1, 147);
    EXPECT_EQ(m.LiveAfr2, 151);
    EXPECT_EQ(m.LambdaCount, 2);
    EXPECT_EQ(m.EditionBits[0], 1);
    EXPECT_EQ(m.EditionBits[1], 1);
    EXPECT_EQ(m.TestRunning, 1);
    EXPECT_EQ(m.IgnLimiterActive, 1);
    EXPECT_EQ(m.JetLimiterActive, 1);
    EXPECT_EQ(m.RetardLimiterActive, 1);
    EXPECT_EQ(m.BaseAdvanceActive, 1);
    EXPECT_EQ(m.TpsSensorError, 1);
    EXPECT_EQ(m.ApSensorError, 1);
    EXPECT_EQ(m.StatusState, 2);
    EXPECT_EQ(m.VersionCaption, "Edition B");
    EXPECT_EQ(m.VersionColour, tc::clWhite);
    EXPECT_TRUE(rig.host.calls.contains("ShowLiveFrame"));
}

// A lambda count of 0 is raised to 1, and any count above 2 is lowered to 2.
TEST_F(MonitorFrameTest, LambdaCountClampedAndSensorErrors)
{
    struct Case {
        uint8_t count;
        uint16_t expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 2}};
    for (const Case &c : cases) {
        Decode(LiveFrame().B(136, c.count).Done());
        EXPECT_EQ(rig.live.LambdaCount, c.expected) << int(c.count);
    }
    // Coolant sensor error: shown, then the program goes on with 80 C.
    // Air sensor error stays 0.
    Decode(LiveFrame().B(127, 0).B(128, 0).Done());
    // The coolant is stored with an offset of 100, as the field table reads 120 as 20. A reading
    // of 0 is replaced by 180, which is 80 °C, while air keeps its 0.
    EXPECT_EQ(rig.live.LiveCoolantTemp, 180);
    EXPECT_EQ(rig.live.LiveAirTemp, 0);
}

TEST_F(MonitorFrameTest, EditionTexts)
{
    struct Case {
        uint8_t bits;
        const char *letter;
    } cases[] = {{0b01, "A"}, {0b11, "B"}, {0b10, "C"}, {0b00, "D"}};
    for (const Case &c : cases) {
        Decode(LiveFrame().B(141, c.bits).Done());
        EXPECT_TRUE(rig.live.VersionCaption.contains(QStringLiteral("Edition %1").arg(c.letter)))
            << rig.live.VersionCaption.toStdString();
    }
    EXPECT_TRUE(EditionText(1, 0).contains("basic"));
    EXPECT_TRUE(EditionText(0, 0).contains("full"));
}

TEST_F(MonitorFrameTest, ProtocolMismatchShownAndValuesStillTaken)
{
    // Protocol 89 against the expected 90 sets state 1, a red caption naming both numbers, and
    // still decodes the frame into the members and the rpm row.
    Decode(LiveFrame().B(150, 89).W(1, 4200).Done());
    EXPECT_EQ(rig.live.StatusState, 1);
    EXPECT_EQ(rig.live.VersionColour, tc::clRed);
    EXPECT_EQ(rig.live.VersionCaption,
              "Unmatched version of PC and Ignition programs!  PC-90, VRT-89");
    EXPECT_EQ(rig.live.LiveRpm, 4200);
    EXPECT_EQ(GetDef(1010)->Value, 4200);
}

TEST_F(MonitorFrameTest, DerivedAdvanceAndInjection)
{
    // Compares the table with the frame. Rows with SourceIndex 0 and derived rows are skipped
    // because they have no place in the frame. Every other row must match exactly one field of the
    // same width and position, so a row can neither be missing a field nor match two.
    Decode(LiveFrame().W(1, 6000).B(121, 30).B(122, 25).B(123, 40).B(124, 50).Done());
    EXPECT_EQ(rig.live.LiveDerived[21], 30);
    EXPECT_EQ(rig.live.LiveDerived[22], 25);
    // Slot 20 is the mean of the two advances, (30 + 25) / 2 = 27.5, stored as 27.
    EXPECT_EQ(rig.live.LiveDerived[20], 27);
    EXPECT_EQ(rig.live.LiveDerived[10], 4500);
    // The duty uses the rpm of the frame before: 0 on the first frame.
    EXPECT_EQ(rig.live.LiveDerived[8], 0);
    Decode(LiveFrame().W(1, 3000).B(123, 40).B(124, 50).Done());
    // The second frame pairs the first frame's rpm of 6000 with byte 124: 6000 × 50 / 12000 = 25.
    // The third pairs 3000 with byte 123: 3000 × 255 / 12000 = 63.
    EXPECT_EQ(rig.live.LiveDerived[8], 6000 * 50 / 12000);
    Decode(LiveFrame().W(1, 3000).B(123, 255).B(124, 10).Done());
    EXPECT_EQ(rig.live.LiveDerived[8], 3000 * 255 / 12000);
}

TEST_F(MonitorFrameTest, BaseAdvanceReplacesAdvance)
{
    // 251 read as a signed byte is −5. With bit 6 of byte 143 set, this image value replaces all
    // three advance slots, overriding bytes 121 and 122.
    rig.image.Bytes[982] = 251;  // -5 degrees
    Decode(LiveFrame().B(121, 30).B(122, 25).B(143, 0x40).Done());
    EXPECT_EQ(rig.live.LiveDerived[20], -5);
    EXPECT_EQ(rig.live.LiveDerived[21], -5);
    EXPECT_EQ(rig.live.LiveDerived[22], -5);
}
