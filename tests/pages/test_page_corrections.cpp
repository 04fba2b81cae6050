// The Corrections page on a real page control: its edit rows against the
// record and the image, its three map editors and the pinned points of the
// starting corrections.
#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_corrections.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_file.h"
#include "params/param_set.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page control with only the Corrections page of its own, filled from a
// default parameter set.
using CorrectionsEnv = pagetest::SinglePageEnv<CorrectionsPage, PgCorrections>;
using pagetest::Cell;

// One edit/up-down pair of the page. The test finds both controls by putting "Edit" and "UpDown"
// before control, checks the up-down's range and step against min, max and increment, and uses
// field to reach the record member the pair shows.
struct EditRow {
    const char *name;
    const char *control; // the name after "Edit" and "UpDown"
    // Returns a reference, so the same accessor can set the record before RecordToPage and read it
    // back after PageToRecord.
    std::function<int &(ParamRecord &)> field;
    int min, max, increment;
    int value; // a value inside the range, other than the default
};

// Each value lies inside min..max and differs from the default. A matching position after
// RecordToPage therefore shows the value was really copied and not merely left as it was.
const EditRow kRows[] = {
    {"start injection", "StartJet",
     [](ParamRecord &r) -> int & { return r.StartInj; }, 0, 50, 1, 37},
    {"threshold", "AkcelPrah",
     [](ParamRecord &r) -> int & { return r.AccelThreshold; }, 10, 2500, 10, 1230},
    {"size", "AkcelJet",
     [](ParamRecord &r) -> int & { return r.AccelSize; }, 0, 7500, 50, 7450},
    {"enrichment", "AccKPlus",
     [](ParamRecord &r) -> int & { return r.AccCorr[0]; }, 0, 30000, 1, 29999},
    {"enleanment", "AccKMinus",
     [](ParamRecord &r) -> int & { return r.AccCorr[1]; }, 0, 30000, 1, 17},
    {"time constant TPS 100", "AccT100",
     [](ParamRecord &r) -> int & { return r.AccCorr[2]; }, 10, 30000, 10, 450},
    {"time constant TPS 0", "AccT0",
     [](ParamRecord &r) -> int & { return r.AccCorr[3]; }, 10, 30000, 10, 12340},
};

TEST(CorrectionsPage, EditRowsCarryTheirFieldBothWays)
{
    // One environment serves all rows, so every row is filled and read back on the same record and
    // controls.
    CorrectionsEnv env;
    CorrectionsPage &page = env.page();
    for (const EditRow &row : kRows) {
        SCOPED_TRACE(row.name);
        TUpDown *ud = env.Ctl<TUpDown>(QStringLiteral("UpDown") + row.control);
        TEdit *edit = env.Ctl<TEdit>(QStringLiteral("Edit") + row.control);
        EXPECT_EQ(ud->Min(), row.min);
        EXPECT_EQ(ud->Max(), row.max);
        EXPECT_EQ(ud->Increment(), row.increment);
        EXPECT_EQ(ud->Associate(), edit);

        // Writing straight into the record and then calling RecordToPage tests the
        // record-to-control direction on its own; the up-down must show exactly the value written.
        row.field(env.rec()) = row.value;
        page.RecordToPage();
        EXPECT_EQ(ud->Position(), row.value);

        // A value typed into the edit is read back through the up-down,
        // held inside its range.
        edit->setText(QString::number(row.max + 1000));
        page.PageToRecord();
        EXPECT_EQ(row.field(env.rec()), row.max);
        // Typing min afterwards checks the lower bound as well: a value at the bound passes
        // through unchanged.
        edit->setText(QString::number(row.min));
        page.PageToRecord();
        EXPECT_EQ(row.field(env.rec()), row.min);
    }
    // All the refreshes and read-backs above must leave the page control's Updating count back at
    // zero.
    EXPECT_EQ(env.pages->Updating(), 0);
}

TEST(CorrectionsPage, CommitStoresTheScaledBytes)
{
    // address is an image offset, read as a word or a byte according to word; stored is the raw
    // value expected there after the commit.
    struct Case {
        const char *upDown;
        int value;
        int address;
        int stored;
        bool word;
    };
    // The byte cases are divided by their up-down's increment: 2500 / 10 = 250 and 7450 / 50 =
    // 149, while the increment-1 start injection and every word case are stored as set.
    const Case cases[] = {
        {"UpDownAkcelPrah", 2500, AdrbAccelThreshold, 250, false},
        {"UpDownAkcelJet", 7450, AdrbAccelSize, 149, false},
        {"UpDownStartJet", 50, AdrbStartInj, 50, false},
        {"UpDownAccKPlus", 30000, AdrwAccCorr, 30000, true},
        {"UpDownAccT100", 990, AdrwAccTime100, 990, true},
        {"UpDownAccT0", 20, AdrwAccTime0, 20, true},
    };
    for (const Case &c : cases) {
        // A fresh environment per case keeps each commit's undo count at exactly one.
        CorrectionsEnv env;
        env.Ctl<TUpDown>(c.upDown)->SetPosition(c.value);
        env.pages->CommitEditNow();
        const int stored = c.word ? env.image().Word(c.address) : env.image().Byte(c.address);
        EXPECT_EQ(stored, c.stored) << "address " << c.address;
        // The position is checked after the commit too, so scaling the stored byte must not round
        // the control's own value.
        EXPECT_EQ(env.Ctl<TUpDown>(c.upDown)->Position(), c.value);
        EXPECT_EQ(env.host.undoSteps, 1);
    }
}

TEST(CorrectionsPage, UpDownClicksCommitFiveTicksAfterTheLast)
{
    CorrectionsEnv env;
    // The threshold steps by 10, so 500 plus two clicks gives 520, which is stored as 52.
    env.Ctl<TUpDown>("UpDownAkcelPrah")->SetPosition(500);
    env.Ctl<TUpDown>("UpDownAkcelPrah")->ClickStep(+1);
    env.link.TickCount += 2;
    env.Ctl<TUpDown>("UpDownAkcelPrah")->ClickStep(+1);
    // Four ticks after the second click the edit is still pending. The two ticks before that click
    // do not count, so the wait starts over with each click.
    env.link.TickCount += 4;
    env.pages->PollDeferredEdit();
    EXPECT_EQ(env.host.undoSteps, 0);
    // The fifth tick after the last click releases a single commit covering both clicks.
    env.link.TickCount += 1;
    env.pages->PollDeferredEdit();
    EXPECT_EQ(env.host.undoSteps, 1);
    EXPECT_EQ(env.image().Byte(AdrbAccelThreshold), 52);
}

TEST(CorrectionsPage, MapEditorsHoldTheirTables)
{
    CorrectionsEnv env;
    TPages &p = *env.pages;
    // All three map editors must exist before their tabs are used in the expected table below.
    ASSERT_NE(p.Map(PageMap::CorrInjection), nullptr);
    ASSERT_NE(p.Map(PageMap::CorrAdvance), nullptr);
    ASSERT_NE(p.Map(PageMap::CorrStart), nullptr);
    EXPECT_EQ(p.TabsOfPage(PgCorrections).size(), 3u);

    // Expected settings of one map editor. width is only a lower bound, scaled from the sheet's
    // client width, since a long title may make the editor wider.
    struct Expect {
        TTab *tab;
        const char *title;
        const char *dataCode;
        int dataMin, dataMax;
        int columns, rows;
        int flags;
        int width;
    };
    const int W = kSheetClientWidth;
    const Expect expected[] = {
        {p.Map(PageMap::CorrInjection), "Temperature corrections of injection", "INJ", 0, 200, 2, 5, 3,
         W * 155 / 609},
        {p.Map(PageMap::CorrAdvance), "Temperature corrections of advance", "ADV", -60, 60, 1, 5, 0x703,
         W * 135 / 609},
        {p.Map(PageMap::CorrStart), "Starting corrections", "COR", 100, 350, 1, 5, 0x4703, W * 140 / 609},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.title);
        ASSERT_EQ(e.tab->SheetCount(), 1);
        ASSERT_EQ(e.tab->Current(), &e.tab->Sheet(0));
        const CSheet &s = e.tab->Sheet(0);
        EXPECT_EQ(s.Title(), QString::fromUtf8(e.title));
        EXPECT_EQ(s.Flags(), e.flags);
        EXPECT_EQ(s.Data().Code(), QString::fromLatin1(e.dataCode));
        EXPECT_EQ(s.Data().Min(), e.dataMin);
        EXPECT_EQ(s.Data().Max(), e.dataMax);
        EXPECT_EQ(s.Data().ShowUnit(), 1);
        EXPECT_EQ(s.X().Count(), e.columns);
        EXPECT_EQ(s.Y().Count(), e.rows);
        EXPECT_EQ(s.TitleFontSize(), 9);
        EXPECT_EQ(e.tab->Table().VisibleColumns(), 2);
        EXPECT_EQ(e.tab->Table().VisibleRows(), 5);
        EXPECT_GE(e.tab->width(), e.width); // wider where its title asks for it
        EXPECT_EQ(e.tab->height(), 200);
        EXPECT_EQ(e.tab->y(), 5);
    }
    // Only the starting corrections use the smaller label font; the injection table keeps 12.
    EXPECT_EQ(p.Map(PageMap::CorrStart)->Sheet(0).LabelFontSize(), 9);
    EXPECT_EQ(p.Map(PageMap::CorrInjection)->Sheet(0).LabelFontSize(), 12);
    EXPECT_EQ(p.Map(PageMap::CorrStart)->x(), 5);
    // The advance map is aligned to the right, ten pixels in from the sheet's client width,
    // whatever width it ended up with.
    EXPECT_EQ(p.Map(PageMap::CorrAdvance)->x(), W - p.Map(PageMap::CorrAdvance)->width() - 10);
    // Side by side and apart: starting, injection, advance corrections.
    EXPECT_LT(p.Map(PageMap::CorrStart)->geometry().right(), p.Map(PageMap::CorrInjection)->x());
    EXPECT_LT(p.Map(PageMap::CorrInjection)->geometry().right(), p.Map(PageMap::CorrAdvance)->x());

    // The temperature tables name their columns by the sensors' text ids
    // and show the fixed temperatures whatever the image holds.
    const CSheet &inj = p.Map(PageMap::CorrInjection)->Sheet(0);
    EXPECT_EQ(inj.X().TextIds(), 1);
    EXPECT_EQ(inj.X().Values()[0], 10010);
    EXPECT_EQ(inj.X().Values()[1], 10020);
    EXPECT_EQ(p.Map(PageMap::CorrAdvance)->Sheet(0).X().Values()[0], 10010);
    for (const CSheet *s : std::initializer_list<const CSheet *>{&inj, &p.Map(PageMap::CorrAdvance)->Sheet(0)}) {
        EXPECT_EQ(s->Y().Editable(), 0);
        const int points[5] = {-10, 20, 50, 80, 110};
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(s->Y().Values()[size_t(r)], points[r]);
    }
    const CSheet &start = p.Map(PageMap::CorrStart)->Sheet(0);
    // The starting corrections have a single collapsed column and an editable time axis coded Tst,
    // unlike the fixed temperature rows of the other two tables.
    EXPECT_EQ(start.X().Collapsed(), 1);
    EXPECT_EQ(start.X().UseOption(), 2);
    EXPECT_EQ(start.Y().Code(), QStringLiteral("Tst"));
    EXPECT_EQ(start.Y().Editable(), 1);
}

TEST(CorrectionsPage, TablesFollowTheImageAndGoBack)
{
    CorrectionsEnv env;
    TPages &p = *env.pages;
    for (int r = 0; r < 5; ++r) {
        // Rising values in one column and falling ones in the other show that each column is read
        // from its own run of bytes.
        env.image().SetByte(AdrbInjCorrWater + r, 90 + r);
        env.image().SetByte(AdrbInjCorrAir + r, 110 - r);
    }
    env.image().SetByte(AdrbAdvanceCorr, 40);      // -60 degrees
    env.image().SetByte(AdrbAdvanceCorr + 4, 160); // +60 degrees
    env.image().SetByte(AdrbChokeTime, 3);
    env.image().SetByte(AdrbChokeValue, 150);      // 250 %
    // The tables are checked only after RefreshPages has read the image again.
    p.RefreshPages();

    CSheet &inj = p.Map(PageMap::CorrInjection)->Sheet(0);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(Cell(inj, 0, r), 90 + r);
        EXPECT_EQ(Cell(inj, 1, r), 110 - r);
    }
    CSheet &adv = p.Map(PageMap::CorrAdvance)->Sheet(0);
    EXPECT_EQ(Cell(adv, 0, 0), -60);
    EXPECT_EQ(Cell(adv, 0, 4), 60);
    CSheet &start = p.Map(PageMap::CorrStart)->Sheet(0);
    // The choke time lands in the second point of the time axis; the first point is held at zero,
    // as the next tests show.
    EXPECT_EQ(start.Y().Values()[1], 3);
    EXPECT_EQ(Cell(start, 0, 0), 250);

    // Going back uses the same offsets: -7 degrees is stored as 93, 100 above the value, and the
    // air correction 123 as it is.
    Cell(adv, 0, 2) = -7;
    Cell(inj, 1, 3) = 123;
    p.CommitEditNow();
    EXPECT_EQ(env.image().Byte(AdrbAdvanceCorr + 2), 93);
    EXPECT_EQ(env.image().Byte(AdrbInjCorrAir + 3), 123);
}

TEST(CorrectionsPage, StartingCorrectionsKeepTheirFirstTimeAndLastCell)
{
    struct Case {
        int firstTime;
        int lastCell;
        bool redraw;
    };
    // The first time is always forced back to 0 and the last cell to 100. Only the last case
    // already holds those values, so only it leaves the Scales redraw request unset.
    const Case cases[] = {{5, 100, true}, {0, 150, true}, {7, 120, true}, {0, 100, false}};
    for (const Case &c : cases) {
        CorrectionsEnv env;
        TPages &p = *env.pages;
        CSheet &start = p.Map(PageMap::CorrStart)->Sheet(0);
        start.Y().Values()[0] = c.firstTime;
        Cell(start, 0, 4) = c.lastCell;
        // Clearing the request first means any Scales bit seen afterwards was raised by
        // MapChanged.
        p.Map(PageMap::CorrStart)->ClearRedrawRequest();
        p.MapChanged(p.Map(PageMap::CorrStart));
        EXPECT_EQ(start.Y().Values()[0], 0);
        EXPECT_EQ(Cell(start, 0, 4), 100);
        EXPECT_EQ((p.Map(PageMap::CorrStart)->RedrawRequest() & RedrawFlag::Scales) != 0, c.redraw)
            << c.firstTime << " " << c.lastCell;
    }
}

// The first time point is refused whatever is typed into it, and the
// refusal moves no other point: the file's CHOKE line stays as it was. A
// later point typed stays the user's.
TEST(CorrectionsPage, AFirstTimeTypedIsRefusedAndMovesNothingElse)
{
    // Returns the CHOKE line of the written parameter file with its whitespace collapsed, or an
    // empty array if the file has no such line.
    auto chokeLine = [](const ParamSet &set) {
        for (const QByteArray &line : WriteParamFile(set).split('\n'))
            if (line.startsWith("CHOKE"))
                return line.simplified();
        return QByteArray();
    };
    struct Case {
        int row;
        const char *typed;
        std::vector<int> times; // the five points afterwards
    };
    const Case cases[] = {
        {0, "5", {0, 5, 10, 15, 20}},
        {0, "12", {0, 5, 10, 15, 20}},
        {2, "7", {0, 5, 7, 15, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " typed " + c.typed);
        CorrectionsEnv env;
        TPages &p = *env.pages;
        TTab *t = p.Map(PageMap::CorrStart);
        CSheet &start = t->Sheet(0);
        // The default time points must be 0, 5, 10, 15, 20 before typing, or the expected results
        // of the cases would not hold.
        ASSERT_EQ(std::vector<int>(start.Y().Values().begin(), start.Y().Values().begin() + 5),
                  (std::vector<int>{0, 5, 10, 15, 20}));
        const QByteArray before = chokeLine(*env.params);
        // The CHOKE line starts with the four later time points, so a change to any of them shows
        // up when the line is compared.
        ASSERT_TRUE(before.startsWith("CHOKE 5 10 15 20")) << before.constData();
        // The user types into the time head of the row, then Enter; the
        // window reports the ended change to the page and commits.
        t->Table().MoveCursorCell(9999, 10000 + c.row, 0);
        QTest::keyClicks(t, QString::fromLatin1(c.typed));
        QTest::keyClick(t, Qt::Key_Return);
        p.MapChanged(t);
        p.CommitEditNow();
        EXPECT_EQ(std::vector<int>(start.Y().Values().begin(), start.Y().Values().begin() + 5), c.times);
        // A refused first time must leave the parameter set's CHOKE line exactly as it was, while
        // an accepted later point must change it.
        if (c.row == 0)
            EXPECT_EQ(chokeLine(*env.params), before);
        else
            EXPECT_NE(chokeLine(*env.params), before);
    }
}

TEST(CorrectionsPage, LiveCorrectionLabelsAreFoundByName)
{
    CorrectionsEnv env;
    for (const char *name : {"LabelKorVodaJet", "LabelKorVzduch", "LabelKorTlak", "LabelKorSytic",
                             "LabelKorNapeti", "LabelKorPotencJet", "LabelKorAccJet",
                             "LabelKorVodaIgn", "LabelKorPotencIgn", "LabelIdleKorAdv"}) {
        QWidget *label = env.pages->FindControl(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        // Each label must sit on the Corrections sheet itself, not merely somewhere inside the
        // page control.
        EXPECT_TRUE(env.pages->Sheet(PgCorrections)->isAncestorOf(label)) << name;
    }
    // Refreshing the page leaves them as the live display wrote them.
    auto *label = qobject_cast<QLabel *>(env.pages->FindControl(QStringLiteral("LabelKorAccJet")));
    // The text is written as a live display would write it; RefreshPages must not replace it with
    // a caption.
    label->setText(QStringLiteral("Acc. corr = 12.5 %"));
    env.pages->RefreshPages();
    EXPECT_EQ(label->text(), QStringLiteral("Acc. corr = 12.5 %"));
}

TEST(CorrectionsPage, CaptionsFollowTheLanguage)
{
    CorrectionsEnv env;
    // LanguageIndex is global; the test switches to German and back to English, and each switch
    // only shows after ApplyLanguageCaptions.
    LanguageIndex = LangGerman;
    env.pages->ApplyLanguageCaptions();
    EXPECT_EQ(env.Ctl<QGroupBox>("GroupBoxStartJet")->title(), QStringLiteral("Starteinspritzung"));
    EXPECT_EQ(env.Ctl<QLabel>("LabelAkcelPrah")->text(), QStringLiteral("Schwelle [%/s]"));
    EXPECT_EQ(env.tabs.tabText(PgCorrections), QStringLiteral("Korrekturen"));
    LanguageIndex = LangEnglish;
    env.pages->ApplyLanguageCaptions();
    EXPECT_EQ(env.Ctl<QGroupBox>("GroupBoxAccK")->title(), QStringLiteral("Acceleration Enrichment/Enleanment"));
    EXPECT_EQ(env.Ctl<QLabel>("LabelAccT0")->text(), QStringLiteral("Time constant by TPS 0% [10ms]"));
}

} // namespace
