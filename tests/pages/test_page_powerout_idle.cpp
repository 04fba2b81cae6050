/*
 * Tests the Power out and Idle pages on the fixture's real page control. Typed values and checked
 * boxes must land in the parameter image at the expected bytes and scale. Filling a page from the
 * record must commit nothing and must leave the curves alone. The idle mode decides which rows,
 * tables and curve titles are shown. Live rpm and throttle values colour the idle range fields.
 * Each case changes `params.Record` or the image, then calls `RecordToPages` or a control setter,
 * and reads back widgets, image bytes or `host.Commits`.
 */
#include "test_page_monitor_fixture.h"

#include "pages/live_display.h"
#include "pages/page_idle.h"
#include "pages/page_powerout.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>

namespace windowpages {
namespace {

class PowerOutAndIdlePages : public WindowPagesFixture {};

TEST_F(PowerOutAndIdlePages, PowerOutValuesAndBitsGoIntoTheImage)
{
    auto *p = Page<PowerOutPage>(PgPowerOut);
    ASSERT_NE(p, nullptr);
    // Mode 2 is set on the second output and written to the image before the page is shown, so its
    // map checkboxes are present and enabled.
    params.Record.PowerOut[1].OutMode = 2;
    RecordToImage(params);
    pages->ShowPage(PgPowerOut);
    Type(Ctl<TUpDown>("UpDownPowerOutRpm1_1"), 9000);
    Type(Ctl<TUpDown>("UpDownPowerOutRpm2_3"), 25200);
    Type(Ctl<TUpDown>("UpDownPowerOutHyst2"), 2500);
    Type(Ctl<TUpDown>("UpDownPowerOutTps2_2"), 102);
    Ctl<QCheckBox>("CheckBoxPowerOut2_1_3")->setChecked(true);
    // All four typed values and the checkbox together are expected to add exactly one commit,
    // counted from the zero that `SetUp` left.
    EXPECT_EQ(host.Commits, 1);
    // The image holds scaled values. 9000 rpm is stored as 90 and 25200 as 252 (hundredths),
    // hysteresis 2500 as 250 (tenths), and throttle 102 unchanged. Byte 1378 reads 8, which is bit
    // 3 alone and matches the last index in the checkbox name.
    EXPECT_EQ(params.Image.Byte(1362), 90);
    EXPECT_EQ(params.Image.Byte(1367), 252);
    EXPECT_EQ(params.Image.Byte(1369), 250);
    EXPECT_EQ(params.Image.Byte(1373), 102);
    EXPECT_EQ(params.Image.Byte(1378), 8);
    EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxPowerOut2_1_3")->isChecked());
    // The up-down keeps the unscaled 9000 it was given.
    EXPECT_EQ(Ctl<TUpDown>("UpDownPowerOutRpm1_1")->StoredPosition(), 9000);
}

TEST_F(PowerOutAndIdlePages, MapGroupOnlyInTheSpecialSettingAndFillingCommitsNothing)
{
    auto *p = Page<PowerOutPage>(PgPowerOut);
    pages->ShowPage(PgPowerOut);
    for (int mode : {0, 1, 2}) {
        params.Record.PowerOut[0].OutMode = mode;
        // The masks 5, 0 and 15 set bits 0 and 2 in row 0 and bits 0 to 3 in row 2. That is why
        // box 1_0_2 is checked, 1_0_1 is not, and 1_2_3 is checked, in every mode.
        params.Record.PowerOut[0].OutMasks = {5, 0, 15};
        // The counter is cleared before each fill so that any commit made by `RecordToPages` would
        // show up.
        host.Commits = 0;
        pages->RecordToPages(PgPowerOut);
        EXPECT_EQ(host.Commits, 0);
        EXPECT_EQ(Ctl<QGroupBox>("GroupBoxPowerOutMap1")->isVisibleTo(p->Sheet()), mode == 2) << mode;
        EXPECT_EQ(Ctl<QCheckBox>("CheckBoxPowerOut1_0_0")->isEnabled(), mode == 2) << mode;
        EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupPowerOutMode1")->ItemIndex(), mode);
        EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxPowerOut1_0_2")->isChecked());
        EXPECT_FALSE(Ctl<QCheckBox>("CheckBoxPowerOut1_0_1")->isChecked());
        EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxPowerOut1_2_3")->isChecked());
    }
    // The first output offers three modes and the second four.
    EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupPowerOutMode1")->Items().size(), 3);
    EXPECT_EQ(Ctl<TRadioGroup>("RadioGroupPowerOutMode2")->Items().size(), 4);
}

TEST_F(PowerOutAndIdlePages, IdleTablesAndTheirDimensions)
{
    TTab *idle = pages->Map(PageMap::Idle);
    TTab *adv = pages->Map(PageMap::IdleAdvance);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(adv, nullptr);
    // The record's idle table pointers must address the sheets of the two tabs themselves: two
    // curves on the idle tab and one on the advance tab.
    EXPECT_EQ(params.Record.IdleTables[0], &idle->Sheet(0));
    EXPECT_EQ(params.Record.IdleTables[1], &idle->Sheet(1));
    EXPECT_EQ(params.Record.IdleTables[2], &adv->Sheet(0));
    const CSheet &a = adv->Sheet(0);
    EXPECT_EQ(a.Title(), QStringLiteral("Idle advance RPM desired"));
    EXPECT_EQ(a.Y().Count(), 9);
    EXPECT_EQ(a.Y().Code(), QStringLiteral("TW"));
    EXPECT_EQ(a.Data().Max(), 240);
    EXPECT_DOUBLE_EQ(a.Data().Scale(), 50.0);
    EXPECT_EQ(a.TitleFontSize(), 9);
    // The advance curve's nine rows run from -10 to 110 in steps of 15.
    const int temps[9] = {-10, 5, 20, 35, 50, 65, 80, 95, 110};
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(a.Y().Values()[size_t(r)], temps[r]);
    EXPECT_EQ(idle->Table().VisibleColumns(), 5);
    EXPECT_EQ(idle->Table().VisibleRows(), 9);
    EXPECT_EQ(idle->width(), 360);
    EXPECT_EQ(idle->y(), adv->y());
}

TEST_F(PowerOutAndIdlePages, IdleModeDecidesRowsAndTables)
{
    auto *i = Page<IdlePage>(PgIdle);
    ASSERT_NE(i, nullptr);
    pages->ShowPage(PgIdle);
    QWidget *sheet = i->Sheet();
    struct Case {
        int mode, advanceOn;
        bool tab, inverse, period, start, hyst, range, tabAdvance;
        int sheets;
    };
    // A `sheets` value of -1 skips the sheet-count check for that mode. In mode 0 the range fields
    // and the advance tab appear only while idle advance is on.
    const Case cases[] = {
        {0, 0, false, false, false, false, false, false, false, -1},
        {0, 1, false, false, false, false, false, true, true, -1},
        {1, 0, true, true, true, true, true, true, false, 1},
        {2, 0, true, true, true, false, false, false, false, 2},
    };
    for (const Case &c : cases) {
        params.Record.IdleMode = c.mode;
        params.Record.IdleAdvance[0] = c.advanceOn;
        pages->RecordToPages(PgIdle);
        EXPECT_EQ(pages->Map(PageMap::Idle)->isVisibleTo(sheet), c.tab) << c.mode;
        EXPECT_EQ(Ctl<QCheckBox>("CheckBoxIdleSmerReg")->isVisibleTo(sheet), c.inverse) << c.mode;
        EXPECT_EQ(Ctl<TEdit>("EditIdleStepPerioda")->isVisibleTo(sheet), c.period) << c.mode;
        EXPECT_EQ(Ctl<TEdit>("EditIdleStart")->isVisibleTo(sheet), c.start) << c.mode;
        EXPECT_EQ(Ctl<QLabel>("LabelIdleHyster")->isVisibleTo(sheet), c.hyst) << c.mode;
        // The range and band fields are checked against their group box rather than the page,
        // since visibility is relative to the given ancestor.
        EXPECT_EQ(Ctl<TEdit>("EditIdleRpmMez")->isVisibleTo(Ctl<QGroupBox>("GroupBoxIdleAdv")), c.range) << c.mode;
        EXPECT_EQ(Ctl<TEdit>("EditIdleControlBand")->isVisibleTo(Ctl<QGroupBox>("GroupBoxIdleAdv")), c.range) << c.mode;
        EXPECT_EQ(Ctl<TEdit>("EditIdleMaxAdv")->isVisibleTo(Ctl<QGroupBox>("GroupBoxIdleAdv")), c.advanceOn != 0) << c.mode;
        EXPECT_EQ(pages->Map(PageMap::IdleAdvance)->isVisibleTo(sheet), c.tabAdvance) << c.mode;
        if (c.sheets > 0) {
            EXPECT_EQ(pages->Map(PageMap::Idle)->SheetCount(), c.sheets) << c.mode;
        }
    }
    EXPECT_EQ(pages->Map(PageMap::Idle)->Sheet(0).Title(), QStringLiteral("TPS min [in steps of servo]"));
}

// The curve tabs take the width of their titles, also after the mode
// changed the titles (mode 1 shows one curve, mode 2 two).
TEST_F(PowerOutAndIdlePages, IdleCurveTabsAreAsWideAsTheirTitles)
{
    pages->ShowPage(PgIdle);
    TTab *idle = pages->Map(PageMap::Idle);
    ASSERT_NE(idle, nullptr);
    // The control measures the titles in its own font (at 9 points, not bold).
    TabCoreFace &measure = *idle;
    // Going 2, 1 and back to 2 changes the curve titles and then restores them, so tab widths must
    // follow each retitling.
    for (int mode : {2, 1, 2}) {
        params.Record.IdleMode = mode;
        pages->RecordToPages(PgIdle);
        for (int k = 0; k < idle->SheetCount(); ++k) {
            const CSheet &s = idle->Sheet(size_t(k));
            int widest = 0;
            for (unsigned language = 0; language < 4; ++language) {
                // Each title is measured in all four languages, and the tab must fit the widest of
                // them.
                const QString title = TranslateText(3, s.Title(), language);
                widest = std::max(widest, measure.MeasureStyledWidth(title, 9, false));
            }
            EXPECT_GE(s.TabWidth(), widest) << "mode " << mode << " " << s.Title().toStdString();
        }
    }
    EXPECT_EQ(idle->SheetCount(), 2);
    EXPECT_EQ(idle->Sheet(1).Title(), QString::fromLatin1(lng3::kTPSMinSTARTInStepsOfServo));
}

TEST_F(PowerOutAndIdlePages, ChoosingAnIdleModeWritesItsDefaultCurves)
{
    pages->ShowPage(PgIdle);
    // Choosing mode 1 stores 1 in byte 1133 and writes nine default words from word 55. They fall
    // from 1000 by 100 per row, down to 200 at row 8.
    Ctl<TRadioGroup>("RadioGroupIdleMode")->SetItemIndex(1);
    EXPECT_EQ(params.Image.Byte(1133), 1);
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(params.Image.Word(55 + r), 1000 - 100 * r) << r;
    EXPECT_EQ(pages->Map(PageMap::Idle)->Sheet(0).Title(), QStringLiteral("Desired RPM"));

    // Mode 2 writes 10 down to 2 into both curves, at words 55 and 375.
    Ctl<TRadioGroup>("RadioGroupIdleMode")->SetItemIndex(2);
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(params.Image.Word(55 + r), 10 - r) << r;
        EXPECT_EQ(params.Image.Word(375 + r), 10 - r) << r;
    }
    // Filling the page does not change the mode's curves.
    params.Image.SetWord(55, 77);
    ImageToRecord(params);
    params.Record.IdleMode = 1;
    const uint16_t before = params.Image.Word(56);
    pages->RecordToPages(PgIdle);
    EXPECT_EQ(params.Image.Word(56), before);
    EXPECT_EQ(params.Image.Byte(1133), 2);
}

TEST_F(PowerOutAndIdlePages, IdleLiveMarks)
{
    auto *i = Page<IdlePage>(PgIdle);
    params.Record.IdleRpmRange = 1500;
    params.Record.IdleTpsRange = 20;
    struct Case {
        int rpm, tps;
        bool rpmMark, tpsMark;
    };
    // With ranges 1500 rpm and 20 throttle, the cases fit an rpm mark for 1 to 1500 and a throttle
    // mark below 20. Zero rpm, 1501 rpm, and throttle of 20 or more stay unmarked.
    const Case cases[] = {{0, 0, false, true}, {1500, 20, true, false}, {1501, 19, false, true}, {800, 25, true, false}};
    for (const Case &c : cases) {
        live.LiveRpm = uint16_t(c.rpm);
        live.LiveTps10 = uint16_t(c.tps);
        i->ShowLive();
        // A marked control turns pure green, 0x00FF00. An unmarked edit keeps the window colour
        // and an unmarked label the face colour.
        EXPECT_EQ(ControlColour(Ctl<TEdit>("EditIdleRpmMez")), c.rpmMark ? 0x00FF00u : tc::clWindow) << c.rpm;
        EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelIdleRpmMez")), c.rpmMark ? 0x00FF00u : tc::clBtnFace) << c.rpm;
        EXPECT_EQ(ControlColour(Ctl<TEdit>("EditIdleTpsMez")), c.tpsMark ? 0x00FF00u : tc::clWindow) << c.tps;
        EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelIdleTpsMez")), c.tpsMark ? 0x00FF00u : tc::clBtnFace) << c.tps;
    }
}

TEST_F(PowerOutAndIdlePages, IdleCaptionsInGerman)
{
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QLabel>("LabelIdleStepPerioda")->text(), QStringLiteral("Schrittmotor Periode [ms]"));
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxIdleSmerReg")->text(), QStringLiteral("Umgekehrte Richtung"));
}

// The idle curves show their unit after each value in the table view, like
// the other small curve tables; the axes keep theirs.
TEST_F(PowerOutAndIdlePages, IdleCurvesShowTheirUnitAfterEachValue)
{
    TTab *idle = pages->Map(PageMap::Idle);
    TTab *adv = pages->Map(PageMap::IdleAdvance);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(adv, nullptr);
    ASSERT_GE(idle->SheetCount(), 2);
    for (const CSheet *s : {&idle->Sheet(0), &idle->Sheet(1), &adv->Sheet(0)}) {
        EXPECT_EQ(s->Data().ShowUnit(), 1) << s->Title().toStdString();
        EXPECT_EQ(s->Y().ShowUnit(), 1) << s->Title().toStdString();
    }
    // A change of the idle mode replaces the data settings but not this.
    for (int mode : {1, 2}) {
        params.Record.IdleMode = mode;
        pages->RecordToPages(PgIdle);
        EXPECT_EQ(idle->Sheet(0).Data().ShowUnit(), 1) << mode;
        EXPECT_EQ(idle->Sheet(1).Data().ShowUnit(), 1) << mode;
    }
}

} // namespace
} // namespace windowpages
