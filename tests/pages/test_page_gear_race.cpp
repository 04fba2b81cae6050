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
    Type(g->UpDownGearAdvanceCorr[0], -20);
    Type(g->UpDownGearAdvanceCorr[5], 20);
    Type(g->UpDownGearInjectionCorr[2], 250);
    Type(g->UpDownGearRatio[1], 32000);
    Type(g->UpDownGearAutoRpm, 25000);
    Type(g->UpDownPulsuProSpeed, 3000);
    pages->CommitEditNow();
    EXPECT_EQ(params.Image.Byte(1059), 80);
    EXPECT_EQ(params.Image.Byte(1064), 120);
    EXPECT_EQ(params.Image.Byte(1067), 250);
    EXPECT_EQ(params.Image.Word(6), 32000);
    EXPECT_EQ(params.Image.Byte(1054), 250);
    EXPECT_EQ(params.Image.Word(4), 3000);
    EXPECT_EQ(g->UpDownGearAdvanceCorr[0]->StoredPosition(), -20);
    EXPECT_EQ(g->UpDownGearAutoRpm->StoredPosition(), 25000);
}

TEST_F(GearAndRacePages, RowsFollowTheGearSystemAndCount)
{
    auto *g = Page<GearPage>(PgGear);
    auto *r = Page<RacePage>(PgRace);
    pages->ShowPage(PgGear);
    window->show();
    SetGears(2, 6);
    EXPECT_FALSE(g->GroupBoxRpmSpeedProGear->isVisibleTo(window.get()));
    EXPECT_FALSE(g->GroupBoxMonAutoGear->isVisibleTo(window.get()));
    EXPECT_FALSE(g->EditPocetGear->isVisibleTo(window.get()));
    EXPECT_FALSE(g->LabelGearKor[0]->isVisibleTo(window.get()));
    EXPECT_TRUE(g->EditGearAdvanceCorr[0]->isVisibleTo(window.get()));
    EXPECT_FALSE(g->EditGearAdvanceCorr[1]->isVisibleTo(window.get()));
    EXPECT_FALSE(r->LabelRaceGear[0]->isVisibleTo(r->Sheet()));
    EXPECT_TRUE(r->EditClutchTime[0]->isVisibleTo(r->Sheet()));
    EXPECT_FALSE(r->EditClutchTime[1]->isVisibleTo(r->Sheet()));

    EXPECT_FALSE(g->LabelMonPomerRpmSpeed->isVisibleTo(window.get()));

    SetGears(1, 6);
    EXPECT_FALSE(g->GroupBoxRpmSpeedProGear->isVisibleTo(window.get()));
    EXPECT_TRUE(g->GroupBoxMonAutoGear->isVisibleTo(window.get()));
    EXPECT_TRUE(g->LabelMonPomerRpmSpeed->isVisibleTo(window.get()));

    SetGears(0, 4);
    EXPECT_TRUE(g->GroupBoxRpmSpeedProGear->isVisibleTo(window.get()));
    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        EXPECT_EQ(g->EditGearRatio[i]->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(g->ButtonGear[i]->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(g->EditGearInjectionCorr[i]->isVisibleTo(window.get()), k <= 4) << k;
        EXPECT_EQ(r->EditShiftLight2[i]->isVisibleTo(r->Sheet()), k <= 4) << k;
        EXPECT_EQ(r->LabelRaceGear[i]->isVisibleTo(r->Sheet()), k <= 4) << k;
    }
}

TEST_F(GearAndRacePages, LearnButtonTakesTheLiveRatioOnlyWithLearnedRatios)
{
    auto *g = Page<GearPage>(PgGear);
    live.LiveRpmSpeedRatio = 250;
    for (int system : {0, 1}) {
        SetGears(system, 6);
        params.Record.GearRatios[2] = 100;
        RecordToImage(params);
        pages->ShowPage(PgGear);
        host.Commits = 0;
        g->ButtonGear[2]->click();
        EXPECT_EQ(host.Commits, 1) << system;
        EXPECT_EQ(params.Image.Word(7), system == 0 ? 250 : 100) << system;
    }
}

TEST_F(GearAndRacePages, LearnWithoutALiveRatioLearnsNothingAndSaysWhy)
{
    auto *g = Page<GearPage>(PgGear);
    std::vector<platform::MessageRequest> boxes;
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest &r) {
        boxes.push_back(r);
        return platform::MsgResult::Ok;
    });
    struct Case {
        const char *name;
        uint16_t ratio;
        bool linkLost;
    };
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
        g->ButtonGear[2]->click();
        EXPECT_EQ(params.Image.Word(7), 666);
        EXPECT_EQ(g->UpDownGearRatio[2]->StoredPosition(), 666);
        EXPECT_EQ(host.Commits, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, TranslateText(1, lng1::kNoLiveGearRatio));
    }
    host.Lost = false;
    platform::SetMessageHandler(previous);
}

TEST_F(GearAndRacePages, FillingTheGearPageCommitsNothing)
{
    SetGears(1, 3);
    pages->ShowPage(PgGear);
    host.Commits = 0;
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
    for (int gear : {0, 2, 7}) {
        live.LiveGear = uint16_t(gear);
        g->ShowLive();
        r->ShowLive();
        for (int k = 1; k <= 6; ++k) {
            const size_t i = size_t(k - 1);
            const bool mark = gear == k;
            EXPECT_EQ(ControlColour(g->EditGearRatio[i]), mark ? 0x00FF00u : tc::clWindow);
            EXPECT_EQ(ControlColour(g->LabelGearKor[i]), mark ? 0x00FF00u : tc::clBtnFace);
            EXPECT_EQ(ControlColour(g->LabelMonGearAuto[i]), tc::clBtnFace);  // system 0
            EXPECT_EQ(g->ButtonGear[i]->font().bold(), mark);
            EXPECT_EQ(ControlColour(r->EditClutchPause[i]), mark ? 0x00FF00u : tc::clWindow);
            EXPECT_EQ(ControlColour(r->LabelRaceGear[i]), mark ? 0x00FF00u : tc::clBtnFace);
        }
    }
}

TEST_F(GearAndRacePages, RaceValuesGoIntoTheImage)
{
    auto *r = Page<RacePage>(PgRace);
    ASSERT_NE(r, nullptr);
    SetGears(0, 6);
    pages->ShowPage(PgRace);
    Type(r->UpDownClutchTime[0], 1250);
    Type(r->UpDownClutchPause[1], 2500);
    Type(r->UpDownShiftLight1[2], 12500);
    Type(r->UpDownShiftLight2[3], 25000);
    Type(r->UpDownClutchAdv, -60);
    Type(r->UpDownPit[3], -60);
    Type(r->UpDownPit[4], 600);
    r->CheckBoxTempDisplay->setChecked(true);
    EXPECT_EQ(host.Commits, 1);
    EXPECT_EQ(params.Image.Byte(1035), 250);
    EXPECT_EQ(params.Image.Byte(1042), 250);
    EXPECT_EQ(params.Image.Byte(1024), 125);
    EXPECT_EQ(params.Image.Byte(1031), 250);
    EXPECT_EQ(params.Image.Byte(1049), 0xC4);
    EXPECT_EQ(params.Image.Byte(1131), 0xC4);
    EXPECT_EQ(params.Image.Byte(1132), 6);
    EXPECT_EQ(params.Image.Byte(1021), 1);
    EXPECT_EQ(r->UpDownClutchAdv->StoredPosition(), -60);
    EXPECT_EQ(r->UpDownShiftLight1[2]->StoredPosition(), 12500);
}

TEST_F(GearAndRacePages, CaptionsInCzech)
{
    LanguageIndex = 3;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    auto *g = Page<GearPage>(PgGear);
    auto *r = Page<RacePage>(PgRace);
    EXPECT_EQ(g->ButtonGear[0]->text(), QStringLiteral("<- Převod 1"));
    EXPECT_EQ(r->LabelPilotLight->text(), QStringLiteral("Kontrolka řazení [rpm]"));
    EXPECT_GE(r->LabelClutchTime->width(), r->LabelClutchTime->sizeHint().width());
}

} // namespace
} // namespace windowpages
