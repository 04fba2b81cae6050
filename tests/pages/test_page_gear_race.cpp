/*
 * Drives the Gear and Race pages through a full window-pages fixture. Each test sets the gear
 * system and count in the parameter record, copies the record into the image and into every page,
 * then types into up-downs, clicks buttons or feeds live values. It reads the result back from the
 * image, the controls' stored positions, their visibility or their colours. SetGears runs before a
 * page is shown or typed into, since the rows shown and what the learn button takes depend on
 * system and count. The test that swaps the message handler and sets the link-lost flag restores
 * both at its end.
 */
#include "test_page_monitor_fixture.h"

#include "pages/live_display.h"
#include "pages/page_gear.h"
#include "pages/page_race.h"
#include "platform/messages.h"
#include "texts/lngkeys.h"

namespace windowpages {
namespace {

class GearAndRacePages : public WindowPagesFixture {
protected:
    // Changes the record, copies it into the image, then refills every page (-1), so the image and
    // all the controls agree on the new system and count.
    void SetGears(int system, int count)
    {
        params.Record.GearSystem = system;
        params.Record.GearCount = count;
        RecordToImage(params);
        pages->RecordToPages(-1);
    }
};

TEST_F(GearAndRacePages, GearValuesGoIntoTheImage)
{
    auto *g = Page<GearPage>(PgGear);
    ASSERT_NE(g, nullptr);
    SetGears(0, 6);
    pages->ShowPage(PgGear);
    // The expected bytes trace the scaling: advance corrections of -20 and 20 are stored 100
    // higher, as 80 and 120, and 25000 rpm as 250, one unit per 100.
    Type(Ctl<TUpDown>("UpDownGearAdvanceCorr1"), -20);
    Type(Ctl<TUpDown>("UpDownGearAdvanceCorr6"), 20);
    Type(Ctl<TUpDown>("UpDownGearInjectionCorr3"), 250);
    Type(Ctl<TUpDown>("UpDownGearRatio2"), 32000);
    Type(Ctl<TUpDown>("UpDownGearAutoRpm"), 25000);
    Type(Ctl<TUpDown>("UpDownPulsuProSpeed"), 3000);
    pages->CommitEditNow();
    EXPECT_EQ(params.Image.Byte(1059), 80);
    EXPECT_EQ(params.Image.Byte(1064), 120);
    EXPECT_EQ(params.Image.Byte(1067), 250);
    EXPECT_EQ(params.Image.Word(6), 32000);
    EXPECT_EQ(params.Image.Byte(1054), 250);
    EXPECT_EQ(params.Image.Word(4), 3000);
    // Stored positions keep the typed values; the scaling applies only to the image.
    EXPECT_EQ(Ctl<TUpDown>("UpDownGearAdvanceCorr1")->StoredPosition(), -20);
    EXPECT_EQ(Ctl<TUpDown>("UpDownGearAutoRpm")->StoredPosition(), 25000);
}

TEST_F(GearAndRacePages, RowsFollowTheGearSystemAndCount)
{
    auto *r = Page<RacePage>(PgRace);
    pages->ShowPage(PgGear);
    window->show();
    // System 2 with six gears leaves only the first advance correction and the first clutch time
    // visible, and hides the ratio group, the automatic-gear group and the correction labels.
    SetGears(2, 6);
    EXPECT_FALSE(Ctl<QGroupBox>("GroupBoxRpmSpeedProGear")->isVisibleTo(window.get()));
    EXPECT_FALSE(Ctl<QGroupBox>("GroupBoxMonAutoGear")->isVisibleTo(window.get()));
    EXPECT_FALSE(Ctl<TEdit>("EditPocetGear")->isVisibleTo(window.get()));
    EXPECT_FALSE(Ctl<QLabel>("LabelGearKor1")->isVisibleTo(window.get()));
    EXPECT_TRUE(Ctl<TEdit>("EditGearAdvanceCorr1")->isVisibleTo(window.get()));
    EXPECT_FALSE(Ctl<TEdit>("EditGearAdvanceCorr2")->isVisibleTo(window.get()));
    // Race page controls are tested against the race sheet rather than the window, since the Gear
    // page is the one shown.
    EXPECT_FALSE(Ctl<QLabel>("LabelRaceGear1")->isVisibleTo(r->Sheet()));
    EXPECT_TRUE(Ctl<TEdit>("EditClutchTime1")->isVisibleTo(r->Sheet()));
    EXPECT_FALSE(Ctl<TEdit>("EditClutchTime2")->isVisibleTo(r->Sheet()));

    EXPECT_FALSE(Ctl<QLabel>("LabelMonPomerRpmSpeed")->isVisibleTo(window.get()));

    // System 1 brings back the automatic-gear group and its rpm/speed ratio label, but not the
    // per-gear ratio group.
    SetGears(1, 6);
    EXPECT_FALSE(Ctl<QGroupBox>("GroupBoxRpmSpeedProGear")->isVisibleTo(window.get()));
    EXPECT_TRUE(Ctl<QGroupBox>("GroupBoxMonAutoGear")->isVisibleTo(window.get()));
    EXPECT_TRUE(Ctl<QLabel>("LabelMonPomerRpmSpeed")->isVisibleTo(window.get()));

    // With system 0 and four gears, each per-gear row on both pages is visible exactly for gears 1
    // to 4 and hidden for 5 and 6.
    SetGears(0, 4);
    EXPECT_TRUE(Ctl<QGroupBox>("GroupBoxRpmSpeedProGear")->isVisibleTo(window.get()));
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(Ctl<TEdit>("EditGearRatio", k)->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(Ctl<QPushButton>("ButtonGear", k)->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(Ctl<TEdit>("EditGearInjectionCorr", k)->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(Ctl<TEdit>("EditShiftLight2_", k)->isVisibleTo(r->Sheet()), k <= 4) << k;
        EXPECT_EQ(Ctl<QLabel>("LabelRaceGear", k)->isVisibleTo(r->Sheet()), k <= 4) << k;
    }
}

TEST_F(GearAndRacePages, LearnButtonTakesTheLiveRatioOnlyWithLearnedRatios)
{
    // The live ratio 250 differs from the stored 100, so the image word shows which of the two the
    // button took.
    live.LiveRpmSpeedRatio = 250;
    for (int system : {0, 1}) {
        SetGears(system, 6);
        params.Record.GearRatios[2] = 100;
        RecordToImage(params);
        pages->ShowPage(PgGear);
        // The commit counter is reset for each system, showing that one click commits once whether
        // or not the ratio was learned.
        host.Commits = 0;
        Ctl<QPushButton>("ButtonGear3")->click();
        EXPECT_EQ(host.Commits, 1) << system;
        EXPECT_EQ(params.Image.Word(7), system == 0 ? 250 : 100) << system;
    }
}

TEST_F(GearAndRacePages, LearnWithoutALiveRatioLearnsNothingAndSaysWhy)
{
    std::vector<platform::MessageRequest> boxes;
    // The handler records every box and answers Ok; the previous handler is put back at the end of
    // the test.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        boxes.push_back(r);
        return platform::MsgResult::Ok;
    });
    struct Case {
        const char *name;
        uint16_t ratio;
        bool linkLost;
    };
    // A standing vehicle gives a live ratio of 0 and a lost link gives no live data; both must
    // refuse to learn.
    for (const Case &c : {Case{"standing", 0, false}, Case{"no link", 250, true}}) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        live.LiveRpmSpeedRatio = c.ratio;
        host.Lost = c.linkLost;
        SetGears(0, 6);
        params.Record.GearRatios[2] = 666;
        RecordToImage(params);
        pages->RecordToPages(-1);
        pages->ShowPage(PgGear);
        host.Commits = 0;
        Ctl<QPushButton>("ButtonGear3")->click();
        // The stored ratio 666 must survive in the image and in the up-down, no commit may follow,
        // and exactly one box must give the reason.
        EXPECT_EQ(params.Image.Word(7), 666);
        EXPECT_EQ(Ctl<TUpDown>("UpDownGearRatio3")->StoredPosition(), 666);
        EXPECT_EQ(host.Commits, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, TranslateText(1, lng1::kNoLiveGearRatio));
    }
    // Shared state goes back to a live link and the previous message handler for later tests.
    host.Lost = false;
    platform::SetMessageHandler(previous);
}

TEST_F(GearAndRacePages, FillingTheGearPageCommitsNothing)
{
    SetGears(1, 3);
    pages->ShowPage(PgGear);
    host.Commits = 0;
    // The record is changed but not copied to the image. Filling the page from it must not commit,
    // so the checked image byte keeps the value 1.
    params.Record.GearSystem = 2;
    params.Record.SpeedMode = 1;
    pages->RecordToPages(PgGear);
    EXPECT_EQ(host.Commits, 0);
    EXPECT_EQ(params.Image.Byte(1050), 1);
}

TEST_F(GearAndRacePages, LiveGearIsMarkedGreen)
{
    auto *g = Page<GearPage>(PgGear);
    auto *r = Page<RacePage>(PgRace);
    SetGears(0, 6);
    // Gears 0 and 7 fall outside 1..6 and so mark no row; gear 2 marks only its own row.
    for (int gear : {0, 2, 7}) {
        live.LiveGear = uint16_t(gear);
        g->ShowLive();
        r->ShowLive();
        for (int k = 1; k <= 6; ++k) {
            const bool mark = gear == k;
            EXPECT_EQ(ControlColour(Ctl<TEdit>("EditGearRatio", k)), mark ? 0x00FF00u : tc::clWindow);
            EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelGearKor", k)), mark ? 0x00FF00u : tc::clBtnFace);
            // With system 0 the automatic-gear labels stay in the button face colour for every
            // gear.
            EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelMonGearAuto", k)), tc::clBtnFace);  // system 0
            EXPECT_EQ(Ctl<QPushButton>("ButtonGear", k)->font().bold(), mark);
            EXPECT_EQ(ControlColour(Ctl<TEdit>("EditClutchPause", k)), mark ? 0x00FF00u : tc::clWindow);
            EXPECT_EQ(ControlColour(Ctl<QLabel>("LabelRaceGear", k)), mark ? 0x00FF00u : tc::clBtnFace);
        }
    }
}

TEST_F(GearAndRacePages, RaceValuesGoIntoTheImage)
{
    auto *r = Page<RacePage>(PgRace);
    ASSERT_NE(r, nullptr);
    SetGears(0, 6);
    pages->ShowPage(PgRace);
    // Race values scale as follows: clutch time 1250 to 250, one unit per 5; clutch pause 2500 to
    // 250, per 10; shift lights 12500 and 25000 to 125 and 250, per 100; -60 degrees to the signed
    // byte 0xC4; and 600 rpm to 6.
    Type(Ctl<TUpDown>("UpDownClutchTime1"), 1250);
    Type(Ctl<TUpDown>("UpDownClutchPause2"), 2500);
    Type(Ctl<TUpDown>("UpDownShiftLight1_3"), 12500);
    Type(Ctl<TUpDown>("UpDownShiftLight2_4"), 25000);
    Type(Ctl<TUpDown>("UpDownClutchAdv"), -60);
    Type(Ctl<TUpDown>("UpDownPitMinAdv"), -60);
    Type(Ctl<TUpDown>("UpDownPitMinRpm"), 600);
    Ctl<QCheckBox>("CheckBoxTempDisplay")->setChecked(true);
    // Only one commit has taken place by the time the check box is set.
    EXPECT_EQ(host.Commits, 1);
    EXPECT_EQ(params.Image.Byte(1035), 250);
    EXPECT_EQ(params.Image.Byte(1042), 250);
    EXPECT_EQ(params.Image.Byte(1024), 125);
    EXPECT_EQ(params.Image.Byte(1031), 250);
    EXPECT_EQ(params.Image.Byte(1049), 0xC4);
    EXPECT_EQ(params.Image.Byte(1131), 0xC4);
    EXPECT_EQ(params.Image.Byte(1132), 6);
    EXPECT_EQ(params.Image.Byte(1021), 1);
    EXPECT_EQ(Ctl<TUpDown>("UpDownClutchAdv")->StoredPosition(), -60);
    EXPECT_EQ(Ctl<TUpDown>("UpDownShiftLight1_3")->StoredPosition(), 12500);
}

TEST_F(GearAndRacePages, CaptionsInCzech)
{
    LanguageIndex = LangCzech;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QPushButton>("ButtonGear1")->text(), QStringLiteral("<- Převod 1"));
    EXPECT_EQ(Ctl<QLabel>("LabelPilotLight")->text(), QStringLiteral("Kontrolka řazení [rpm]"));
    // The Czech caption is longer, so the label must have grown to at least its size hint.
    EXPECT_GE(Ctl<QLabel>("LabelClutchTime")->width(), Ctl<QLabel>("LabelClutchTime")->sizeHint().width());
}

} // namespace
} // namespace windowpages
