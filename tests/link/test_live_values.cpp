/*
 * These tests cover the global live-value table: its rows after a reset, lookups by id and name,
 * localized names and full paths, and what UpdateLiveValues writes into the rows. UpdateLiveValues
 * takes a host frame, the device image and LiveMembers and produces smoothed values, ranges and
 * alarm flags, and it reports changes to a recording host. Because the table is shared state that
 * every update writes into, the fixture resets it before and after each test and restarts
 * smoothing. Its Update helper builds a live frame with only the rpm word and byte 123 set. Update
 * returns whether any row changed.
 */
#include "link/live.h"
#include "link/live_values.h"
#include "link_fixture.h"

#include <cmath>
#include <set>

namespace {

class LiveValuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both calls run before each test, so every row starts from its reset value and the first
        // update of each test primes smoothing afresh.
        ResetLiveValueTable();
        InitSmoothing();
    }
    void TearDown() override
    {
        // The reset is repeated on exit so that values and flags written here do not leak into
        // other suites that read the same table.
        ResetLiveValueTable();
    }
    // The rpm is written low byte first at bytes 2 and 3, the word the live frame keeps it in.
    // Byte 0 holds the live-frame kind 0xB0.
    bool Update(uint16_t rpm, uint8_t inj1 = 0)
    {
        HostFrame f{};
        f[0] = 0xB0;
        f[2] = uint8_t(rpm & 0xFF);
        f[3] = uint8_t(rpm >> 8);
        f[123] = inj1;
        return UpdateLiveValues(f.data(), image, live, &host);
    }
    DeviceImage image;
    LiveMembers live;
    RecordingHost host;
};

QString FullName(uint32_t id, int language, bool units)
{
    // The string starts as "x" to show that GetDefFullName appends to what is already there
    // instead of replacing it. Every expected path therefore begins with "x/".
    QString s = QStringLiteral("x");
    GetDefFullName(s, id, language, units);
    return s;
}

} // namespace

TEST_F(LiveValuesTest, TableShape)
{
    // Row 0 is the not-found row with id 0. Failed lookups return it, so ids from row 1 on must be
    // nonzero and unique.
    EXPECT_EQ(LiveValueTable[0].Id(), 0u);
    std::set<uint32_t> ids;
    for (int i = 1; i < kLiveValueRows; ++i) {
        const LiveValueDef &r = LiveValueTable[i];
        EXPECT_NE(r.Id(), 0u) << i;
        EXPECT_TRUE(ids.insert(r.Id()).second) << "duplicate id " << r.Id();
        // After a reset every row has Flags 1. This is the bit 0 that stays set under the alarm
        // values 0x41 and 0xC1 further down.
        EXPECT_EQ(r.Flags, 1);
        EXPECT_EQ(r.Value, 0);
        // Every parent is a group row of the table.
        if (r.ParentId != 0) {
            const LiveValueDef *p = GetDef(r.ParentId);
            EXPECT_NE(p, &LiveValueTable[0]) << r.Id();
            // Group rows have SourceIndex 0. A parent must resolve to such a row and not to the
            // not-found row.
            EXPECT_EQ(p->SourceIndex, 0) << r.Id();
        }
    }
    // A row serves as its CLngStr.
    EXPECT_EQ(reinterpret_cast<const CLngStr *>(GetDef(1160))->id, 1160u);
    // A few rows in full.
    const LiveValueDef *tps = GetDef(1020);
    EXPECT_EQ(tps->SourceKind, LiveSourceKind::Word);
    EXPECT_EQ(tps->SourceIndex, 3);
    EXPECT_DOUBLE_EQ(tps->Scale, 0.1);
    EXPECT_EQ(tps->Decimals, 1);
    EXPECT_EQ(tps->Width, 5);
    const LiveValueDef *inj2b = GetDef(9022);
    EXPECT_EQ(inj2b->SourceKind, LiveSourceKind::Byte);
    EXPECT_EQ(inj2b->SourceIndex, 126);
    EXPECT_EQ(inj2b->Mask, 2);
    // Rows differ in their starting smoothing state. 9022 starts from 0.0, while rpm row 1010
    // starts unprimed and takes its first value unchanged.
    EXPECT_EQ(inj2b->SmoothState, 0.0);
    EXPECT_EQ(GetDef(9212)->SourceKind, LiveSourceKind::Derived);
    EXPECT_EQ(GetDef(9212)->SourceIndex, 22);
    EXPECT_EQ(GetDef(3010)->DisplayKind, LiveDisplayKind::Running);
    EXPECT_EQ(GetDef(1090)->Max, 1);
    EXPECT_EQ(GetDef(9020)->Max, 0);
    EXPECT_EQ(GetDef(1010)->SmoothState, SmoothUnprimed);
}

TEST_F(LiveValuesTest, Lookups)
{
    const LiveValueDef *none = &LiveValueTable[0];
    // An unknown id and id 0 both give the not-found row. Name lookup is exact, including case.
    EXPECT_EQ(GetDef(4711), none);
    EXPECT_EQ(GetDef(0), none);
    EXPECT_EQ(FindDefByName("Nothing of that name"), none);
    EXPECT_EQ(FindDefByName("rpm"), none);  // case-sensitive
    EXPECT_EQ(FindDefByName("RPM"), GetDef(1010));
    // Two rows are named "Advance": the first wins.
    EXPECT_EQ(FindDefByName(QStringLiteral("Advance")), GetDef(1210));
    // The not-found text is the same in all four languages.
    for (int lang = 0; lang < 4; ++lang)
        EXPECT_EQ(GetDefName(none, lang), "?ID not found?");

    // Where a language has no text of its own, the language 0 text is given, as shown by "Basic"
    // for 1000 and "Gear" for 1170 in language 2.
    struct Case {
        uint32_t id;
        int lang;
        const char *name;
    } cases[] = {
        {1160, 2, "Vitesse"}, {1020, 1, "TPS"}, {1160, 1, "Geschwindigkeit"},
        {1000, 3, "Základní"}, {1000, 2, "Basic"}, {9200, 3, "Předstih"},
        {1210, 1, "Vorzündung"}, {1170, 3, "Rychl. stupeň"}, {1170, 2, "Gear"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetDefName(GetDef(c.id), c.lang), QString::fromUtf8(c.name)) << c.id;
}

TEST_F(LiveValuesTest, FullNames)
{
    // The unit is added in brackets to the last element only when asked for. Group row 1000 has no
    // unit, and for 9211 the unit sits on its parent "Advance" with the row's own name "1" after
    // it.
    EXPECT_EQ(FullName(1020, 0, true), "x/Basic/TPS [%]");
    EXPECT_EQ(FullName(1020, 0, false), "x/Basic/TPS");
    EXPECT_EQ(FullName(1000, 0, true), "x/Basic");
    EXPECT_EQ(FullName(9211, 0, true), QString::fromUtf8("x/Advance [°]/1"));
    EXPECT_EQ(FullName(9011, 3, true), QString::fromUtf8("x/Vstřikování/Vstřik. čas A [ms]/1A"));
    EXPECT_EQ(FullName(4711, 1, true), "x/?ID not found?");

    // The longest path of the table, with units, has 49 characters.
    int longest = 0;
    // Here s starts empty, so the length measured is the path alone. The loop covers all rows,
    // including row 0, in all four languages.
    for (const LiveValueDef &r : LiveValueTable) {
        for (int lang = 0; lang < 4; ++lang) {
            QString s;
            GetDefFullName(s, r.Id(), lang, true);
            longest = std::max(longest, int(s.size()));
        }
    }
    EXPECT_EQ(longest, 49);
}

TEST_F(LiveValuesTest, RpmRangeFromRevLimits)
{
    // Image bytes 963 to 965 are the rev limits. The rpm row's Max becomes the largest of them
    // times 100, so 111 gives 11100.
    image.Bytes[963] = 108;
    image.Bytes[964] = 111;
    image.Bytes[965] = 111;
    Update(0);
    EXPECT_EQ(GetDef(1010)->Max, 11100);
    image.Bytes[963] = image.Bytes[964] = image.Bytes[965] = 0;
    // With all limits at 0 the range is not kept from the previous update but falls back to 0.
    Update(0);
    EXPECT_EQ(GetDef(1010)->Max, 0);
}

TEST_F(LiveValuesTest, SmoothingPrimesThenAveragesBySixths)
{
    LiveValueDef *rpm = GetDef(1010);
    // The first update primes the row with the raw value. After that, each update gives (5 × old +
    // new) / 6, so (5 × 3000 + 3600) / 6 = 3100.
    Update(3000);
    EXPECT_EQ(rpm->Value, 3000);
    Update(3000);
    EXPECT_EQ(rpm->Value, 3000);
    Update(3600);
    EXPECT_EQ(rpm->Value, 3100);

    // A row that starts at 0 rises from 0 (2A: byte 124 x 0.1 ms).
    LiveValueDef *twoA = GetDef(9012);
    HostFrame f{};
    f[124] = 60;
    // A null host is accepted, so values are updated without marking anything.
    UpdateLiveValues(f.data(), image, live, nullptr);
    // This row starts at 0 instead of unprimed. A raw 6 ms gives (5 × 0 + 6) / 6 = 1, and the next
    // update gives (5 × 1 + 6) / 6 = 1 + 5/6.
    EXPECT_DOUBLE_EQ(twoA->Value, 1.0);
    UpdateLiveValues(f.data(), image, live, nullptr);
    EXPECT_NEAR(twoA->Value, 1.0 + 5.0 / 6.0, 1e-9);

    // Display kind 3 rows are not smoothed.
    live.LiveDerived[2] = 1;
    UpdateLiveValues(f.data(), image, live, nullptr);
    EXPECT_EQ(GetDef(3010)->Value, 1);
}

TEST_F(LiveValuesTest, Alarms)
{
    // Bit 0 stays set while the row is on. The alarm bits 0x40 and 0x80 are added on top according
    // to which limiters are active.
    struct Case {
        uint8_t ign, jet, retard;
        int flags;
    } cases[] = {{0, 0, 0, 0x01}, {1, 0, 0, 0x41}, {0, 1, 1, 0x41}, {1, 1, 1, 0xC1}};
    for (const Case &c : cases) {
        live.IgnLimiterActive = c.ign;
        live.JetLimiterActive = c.jet;
        live.RetardLimiterActive = c.retard;
        Update(5000);
        EXPECT_EQ(GetDef(1010)->Flags, c.flags);
    }
    // A row switched off (Flags 0) gets no alarm.
    GetDef(1010)->Flags = 0;
    live.IgnLimiterActive = 1;
    Update(5000);
    EXPECT_EQ(GetDef(1010)->Flags, 0);
}

TEST_F(LiveValuesTest, InjectorDutyAlarm)
{
    // LiveDerived slot 8 feeds duty row 1220. The alarm bit 0x10 follows the smoothed value and
    // not the input, so an input of 60 still leaves 110 flagged.
    live.LiveDerived[8] = 120;
    Update(5000);  // the first value passes unsmoothed
    EXPECT_EQ(GetDef(1220)->Value, 120);
    EXPECT_EQ(GetDef(1220)->Flags, 0x11);
    live.LiveDerived[8] = 60;
    Update(5000);  // (600 + 60) / 6 = 110
    EXPECT_EQ(GetDef(1220)->Value, 110);
    EXPECT_EQ(GetDef(1220)->Flags, 0x11);
    for (int i = 0; i < 20; ++i)
        Update(5000);
    // With a steady input of 60 the value sinks below 100 and the 0x10 bit clears, leaving only
    // bit 0.
    EXPECT_LT(GetDef(1220)->Value, 100);
    EXPECT_EQ(GetDef(1220)->Flags, 0x01);
}

TEST_F(LiveValuesTest, MonitorMarkedOnlyOnChange)
{
    // Rows that start at 0 stay there while their inputs are 0, so after a
    // steady rpm nothing changes.
    EXPECT_TRUE(Update(3000));
    // The first update moves rpm from 0 to 3000 and marks the monitor once. The identical second
    // update changes nothing, so it returns false and does not mark.
    EXPECT_EQ(host.markCount, 1);
    EXPECT_FALSE(Update(3000));
    EXPECT_EQ(host.markCount, 1);
    // A NaN counts as a change every time.
    live.LiveDerived[20] = std::nan("");
    EXPECT_TRUE(Update(3000));
    EXPECT_TRUE(Update(3000));
}
