// The Injection page on a real page control: its map editor's three tables,
// the injection modes (titles, visibility, edit rights, coupling sign), the
// coupled map following "Inj. 1", folding the compensation into the maps,
// and the resampling and copying that the mode menu runs.
#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/core/coupling_sign.h"
#include "pages/page_injection.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "platform/messages.h"
#include "texts/image_cache.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A page control with only the Injection page of its own, filled from a
// default parameter set in the given injection mode.
struct InjectionEnv : pagetest::SinglePageEnv<InjectionPage, PgInjection> {
    // Writes the injection mode into the image before the page is filled, so the page starts in
    // that mode.
    explicit InjectionEnv(int mode = 0)
        : SinglePageEnv([mode](ParamSet &p) { p.Image.SetByte(AdrbInjectionMode, uint8_t(mode)); })
    {
    }

    // The three sheets come in a fixed order: Inj. 1, Inj. 2, then compensation.
    TTab &tab() { return *pages->Map(PageMap::Injection); }
    CSheet &inj1() { return tab().Sheet(0); }
    CSheet &inj2() { return tab().Sheet(1); }
    CSheet &comp() { return tab().Sheet(2); }
    // Loads the image into the record again (as a commit does).
    void Reload()
    {
        ImageToRecord(*params);
        pages->RecordToPages(PgInjection);
    }
};

using pagetest::Cell;

// Answers every message box with a fixed result and remembers the request.
struct MessageAnswer {
    // The last request seen and how many boxes were asked for, for the test to check after the
    // click.
    platform::MessageRequest asked;
    int count = 0;
    platform::MessageHandler previous;
    explicit MessageAnswer(platform::MsgResult result)
    {
        // Installs the handler at construction and restores the previous one in the destructor, so
        // each answer lasts only for its scope.
        previous = platform::SetMessageHandler([this, result](const platform::MessageRequest &r) {
            asked = r;
            ++count;
            return result;
        });
    }
    ~MessageAnswer() { platform::SetMessageHandler(previous); }
};

TEST(InjectionPage, MapEditorHoldsTheThreeTables)
{
    InjectionEnv env;
    TTab &t = env.tab();
    ASSERT_EQ(t.SheetCount(), 3);
    // The record points at the sheets themselves, so code working on the record reaches the live
    // tables.
    EXPECT_EQ(env.rec().InjTables[0], &env.inj1());
    EXPECT_EQ(env.rec().InjTables[1], &env.inj2());
    EXPECT_EQ(env.rec().CompTable, &env.comp());
    EXPECT_EQ(t.CreateFlags(), 0x71);
    EXPECT_EQ(t.width(), kSheetClientWidth);
    EXPECT_EQ(t.height(), kSheetClientHeight - 30);
    EXPECT_EQ(t.CurrentIndex(), 0);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const CSheet &s = t.Sheet(size_t(k));
        // Both injection maps share one flag set and the compensation sheet has another; all three
        // share the RPM axis and a fixed 10-row TPS axis ending at 100.
        EXPECT_EQ(s.Flags(), k < 2 ? 0x4651 : 0x4601);
        EXPECT_EQ(s.X().Name(), QStringLiteral("RPM"));
        EXPECT_EQ(s.X().Code(), QStringLiteral("RPM"));
        EXPECT_EQ(s.X().Min(), 1);
        EXPECT_EQ(s.X().Max(), 250);
        EXPECT_DOUBLE_EQ(s.X().Scale(), 100.0);
        EXPECT_EQ(s.X().ScaleGroup(), 256);
        EXPECT_EQ(s.Y().Code(), QStringLiteral("TPS"));
        EXPECT_EQ(s.Y().Editable(), 0);
        EXPECT_EQ(s.Y().Count(), 10);
        EXPECT_EQ(s.Y().Values()[9], 100);
    }
    for (CSheet *s : {&env.inj1(), &env.inj2()}) {
        EXPECT_EQ(s->Data().Code(), QStringLiteral("INJ"));
        EXPECT_EQ(s->Data().Unit(), QStringLiteral("ms"));
        // Cells hold tenths of the image word: a quantum of 10 moves them in whole image units,
        // and 65535 * 10 = 655350 is the greatest cell.
        EXPECT_EQ(s->Data().Max(), 655350);
        EXPECT_DOUBLE_EQ(s->Data().Scale(), 0.0001);
        EXPECT_DOUBLE_EQ(s->Data().Quantum(), 10.0);
        EXPECT_EQ(s->Data().ScaleGroup(), 256);
        EXPECT_EQ(s->X().Resizable(), 1);
    }
    EXPECT_EQ(env.comp().Data().Code(), QStringLiteral("Comp"));
    EXPECT_EQ(env.comp().Data().ScaleGroup(), 0);
    EXPECT_EQ(env.comp().X().Editable(), 0);

    // The control row just below the map (the map is 30 pixels shorter
    // than the sheet).
    const int y = kSheetClientHeight - 30;
    // The control row sits just below the map, at the map's own height.
    EXPECT_EQ(env.Ctl<QLabel>("CouplingImage")->geometry(), QRect(10, y, 128, 24));
    EXPECT_EQ(env.Ctl<QPushButton>("ButtonMoveCompensations")->geometry().topLeft(), QPoint(200, y));
    EXPECT_GE(env.Ctl<QPushButton>("ButtonMoveCompensations")->width(), 250);
    EXPECT_EQ(env.Ctl<TEdit>("EditCompLimit")->geometry().top(), y);
    EXPECT_GE(env.Ctl<TEdit>("EditCompLimit")->x(), env.Ctl<QPushButton>("ButtonMoveCompensations")->geometry().right());
    EXPECT_EQ(env.Ctl<TUpDown>("UpDownCompLimit")->Max(), 100);
    EXPECT_EQ(env.Ctl<QLabel>("LabelCompLimit")->text(), QStringLiteral("Compensation limit"));
}

TEST(InjectionPage, ModesSetTitlesVisibilityAndEditRights)
{
    struct Case {
        int mode;
        const char *sign;
        TColor colour;
        bool inj2Hidden;
        const char *title0;
        const char *title2;
        int linkGroup;
        int inj2Editable;
        int compEditable;
        int compXResizable;
    };
    const Case cases[] = {
        {0, "", 0, false, "Inj. 1", "Compensation", 0, 1, 1, 1},
        {1, "1 -> 2", 0x00FFFF, false, "Inj. 1", "Compensation", 1, 0, 0, 0},
        {2, "1 = 2", 0xFFFF00, true, "Injection TPS united", "Compensation TPS united", 0, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        InjectionEnv env(c.mode);
        InjectionPage &page = env.page();
        int checks = -1;
        // The callback packs the three menu checks into bits, so 1 << mode means only the mode's
        // own entry is checked.
        page.SetModeMenuChecks([&checks](bool n, bool k, bool s) { checks = n * 1 + k * 2 + s * 4; });
        env.pages->RecordToPages(PgInjection);

        // The coupling sign depends on the cylinder count as well, so the default of 2 is checked
        // first.
        EXPECT_EQ(env.rec().CylinderCount, 2);
        EXPECT_EQ(checks, 1 << c.mode);
        EXPECT_EQ(CouplingSignFor(c.mode, env.rec().CylinderCount).Text, QString::fromLatin1(c.sign));
        QLabel *sign = env.Ctl<QLabel>("CouplingImage");
        EXPECT_EQ(sign->isHidden(), c.mode == 0);
        if (c.mode != 0) {
            // Only the top-left pixel is compared; it must carry the sign's colour.
            EXPECT_EQ(QColor(sign->pixmap().toImage().pixel(0, 0)), platform::ToQColor(c.colour));
        }
        EXPECT_EQ(env.inj1().Hidden(), 0);
        EXPECT_EQ(env.inj2().Hidden() != 0, c.inj2Hidden);
        EXPECT_EQ(env.inj1().Title(), QString::fromLatin1(c.title0));
        EXPECT_EQ(env.inj2().Title(), QStringLiteral("Inj. 2"));
        EXPECT_EQ(env.comp().Title(), QString::fromLatin1(c.title2));
        // In mode 1 Inj. 2 joins link group 1 of Inj. 1 and loses its editing rights, and the
        // compensation data loses them too.
        EXPECT_EQ(env.inj1().LinkGroup(), c.linkGroup);
        EXPECT_EQ(env.inj2().LinkMember(), c.linkGroup);
        EXPECT_EQ(env.inj2().X().Editable(), c.inj2Editable);
        EXPECT_EQ(env.inj2().X().Resizable(), c.inj2Editable);
        EXPECT_EQ(env.inj2().Data().Editable(), c.inj2Editable);
        EXPECT_EQ(env.comp().Data().Editable(), c.compEditable);
        EXPECT_EQ(env.comp().X().Resizable(), c.compXResizable);
        EXPECT_EQ(env.comp().X().Editable(), 0);
    }
}

TEST(InjectionPage, HidingTheCurrentTableSelectsTheFirst)
{
    InjectionEnv env(0);
    // Table 1 is selected and reported first, so the mode change below hides the current table.
    env.tab().SelectTable(1);
    env.pages->MapChanged(&env.tab());
    EXPECT_EQ(env.tab().CurrentIndex(), 1);
    env.image().SetByte(AdrbInjectionMode, 2);
    env.Reload();
    EXPECT_NE(env.inj2().Hidden(), 0);
    EXPECT_EQ(env.tab().CurrentIndex(), 0);
}

TEST(InjectionPage, CompensationRowAndLimitFollowTheCurrentTable)
{
    InjectionEnv env(0);
    const QWidget *row[] = {env.Ctl<QPushButton>("ButtonMoveCompensations"), env.Ctl<TEdit>("EditCompLimit"), env.Ctl<TUpDown>("UpDownCompLimit"),
                            env.Ctl<QLabel>("LabelCompLimit")};
    // Ending on table 0 again shows the row is hidden once more after being shown.
    for (int table : {0, 1, 2, 0}) {
        env.tab().SelectTable(table);
        env.pages->MapChanged(&env.tab());
        for (const QWidget *w : row)
            EXPECT_EQ(!w->isHidden(), table == 2) << table;
    }
    // The limit bounds the compensation cells and goes to the image.
    env.tab().SelectTable(2);
    env.Ctl<TUpDown>("UpDownCompLimit")->SetPosition(20);
    env.pages->CommitEditNow();
    EXPECT_EQ(env.image().Byte(AdrbTuningCompLimitMap), 20);
    EXPECT_EQ(env.rec().CompLimit, 20);
    // A limit of 20 bounds the compensation cells to 100 - 20 = 80 and 100 + 20 = 120.
    EXPECT_EQ(env.comp().Data().Min(), 80);
    EXPECT_EQ(env.comp().Data().Max(), 120);
    EXPECT_EQ(env.Ctl<TUpDown>("UpDownCompLimit")->Position(), 20);
    EXPECT_EQ(env.host.undoSteps, 1);
}

TEST(InjectionPage, CoupledMapFollowsChangesOfTheFirst)
{
    struct Case {
        int remembered; // image word of the "Inj. 1" cell before the change
        int inj2Word;
        int inj1Now;    // the "Inj. 1" cell after the change (tenths)
        int expected;   // the "Inj. 2" cell afterwards (tenths)
    };
    // Inj. 2 is scaled by the new cell over the remembered one, in tenths. 2200 / 2000 = 1.1 takes
    // 3000 to 3300, and 1000 / 2000 = 0.5 takes it to 1500. A remembered 0 gives no ratio and 3000
    // stays. 655350 / 10 would take 600000 far above the data maximum, so it is held at 655350.
    const Case cases[] = {
        {200, 300, 2200, 3300},        // ratio 1.1
        {200, 300, 1000, 1500},        // ratio 0.5
        {0, 300, 2200, 3000},          // no ratio from a remembered 0
        {1, 60000, 655350, 655350},    // held inside the data range
    };
    for (const Case &c : cases) {
        InjectionEnv env(1);
        env.image().SetWord(AdrwJet1A + 7, uint16_t(c.remembered));
        env.image().SetWord(AdrwJet2A + 7, uint16_t(c.inj2Word));
        env.Reload();
        ASSERT_EQ(Cell(env.inj2(), 7, 0), c.inj2Word * 10);
        // A cell away from the change is kept to show it does not move.
        const int untouched = Cell(env.inj2(), 3, 4);
        Cell(env.inj1(), 7, 0) = c.inj1Now;
        env.pages->MapChanged(&env.tab());
        EXPECT_EQ(Cell(env.inj2(), 7, 0), c.expected) << c.remembered << " " << c.inj1Now;
        EXPECT_EQ(Cell(env.inj2(), 3, 4), untouched);
        // The change is remembered: reporting again changes nothing more.
        env.pages->MapChanged(&env.tab());
        EXPECT_EQ(Cell(env.inj2(), 7, 0), c.expected);
    }
}

TEST(InjectionPage, CoupledMapTakesTheAxesOfTheFirst)
{
    InjectionEnv env(1);
    env.inj1().X().Values()[4] = 61;
    // Changing one value and the count shows Inj. 2 takes the whole axis, not just the values.
    env.inj1().X().SetCount(12);
    env.pages->MapChanged(&env.tab());
    EXPECT_EQ(env.inj2().X().Count(), 12);
    EXPECT_EQ(env.inj2().X().Values()[4], 61);
    EXPECT_EQ(env.rec().Inj1CopyColumns, 12);
    // Outside the coupled mode the second map keeps its own axis.
    InjectionEnv normal(0);
    // The own value is read first so the changed Inj. 1 value is sure to differ from it.
    const int own = normal.inj2().X().Values()[4];
    normal.inj1().X().Values()[4] = own + 1;
    normal.pages->MapChanged(&normal.tab());
    EXPECT_EQ(normal.inj2().X().Values()[4], own);
}

TEST(InjectionPage, MoveCompensationsMultipliesAndClears)
{
    struct Case {
        int mode;
        bool answerOk;
        bool inj1Changed;
        bool inj2Changed;
    };
    const Case cases[] = {
        {0, true, true, true},
        {1, true, true, false},
        {2, true, true, true},
        {0, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        InjectionEnv env(c.mode);
        // The question's text is set here so the test can check which slot the button asks with.
        env.lang.MessageSlots[msg::MoveCompensations] = QStringLiteral("transfer?");
        env.tab().SelectTable(2);
        env.pages->MapChanged(&env.tab());
        // Compensations of 110, 95, 250 and 100 percent per column; 100 must leave its column as
        // it was, apart from the whole-unit read-back.
        Cell(env.comp(), 0, 0) = 110;
        Cell(env.comp(), 1, 0) = 95;
        Cell(env.comp(), 2, 0) = 250;
        Cell(env.comp(), 3, 0) = 100;
        for (CSheet *s : {&env.inj1(), &env.inj2()}) {
            Cell(*s, 0, 0) = 1500;
            Cell(*s, 1, 0) = 1234;
            Cell(*s, 2, 0) = 600000;
            Cell(*s, 3, 0) = 4321;
        }
        // The answer is installed only after the tables are filled and goes out of scope at the
        // end of each case.
        MessageAnswer answer(c.answerOk ? platform::MsgResult::Ok : platform::MsgResult::Cancel);
        env.Ctl<QPushButton>("ButtonMoveCompensations")->click();
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.asked.text, QStringLiteral("transfer?"));
        EXPECT_EQ(answer.asked.caption, QStringLiteral("Warning"));
        EXPECT_EQ(answer.asked.buttons, platform::MsgButtons::OkCancel);
        EXPECT_EQ(answer.asked.defaultButton, platform::MsgResult::Cancel) << "Enter keeps the maps";
        EXPECT_EQ(answer.asked.icon, platform::MsgIcon::Question);

        // In mode 1 Inj. 2 is coupled and not editable, so the move leaves its cells as they were,
        // apart from the whole-unit read-back.
        const bool changed[2] = {c.inj1Changed, c.inj2Changed};
        CSheet *maps[2] = {&env.inj1(), &env.inj2()};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            CSheet &s = *maps[k];
            if (!c.answerOk) {
                EXPECT_EQ(Cell(s, 1, 0), 1234);
                EXPECT_EQ(Cell(s, 3, 0), 4321);
                continue;
            }
            // Read back after the commit: the image keeps whole units, so
            // 95 % of 1234 (trunc(1172.3 + 0.5) = 1172) comes back as 1170,
            // and 250 % of 600000 is held at the greatest cell.
            EXPECT_EQ(Cell(s, 0, 0), changed[k] ? 1650 : 1500);
            EXPECT_EQ(Cell(s, 1, 0), changed[k] ? 1170 : 1230);
            EXPECT_EQ(Cell(s, 2, 0), changed[k] ? 655350 : 600000);
            EXPECT_EQ(Cell(s, 3, 0), 4320);
        }
        if (c.answerOk) {
            EXPECT_EQ(env.host.undoSteps, 1);
            // After the move every compensation byte is back at 100, so the same compensation is
            // not applied a second time.
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(env.image().Byte(AdrbJetKomp1 + col), 100);
        } else {
            EXPECT_EQ(env.host.undoSteps, 0);
            EXPECT_EQ(Cell(env.comp(), 0, 0), 110);
        }
    }
}

TEST(InjectionPage, NothingMovesWhileUpdating)
{
    InjectionEnv env(2);
    env.tab().SelectTable(2);
    Cell(env.comp(), 0, 0) = 110;
    MessageAnswer answer(platform::MsgResult::Ok);
    {
        // While the guard holds the control in its updating state the click does nothing: no
        // question is asked and no cell changes.
        UpdatingGuard updating(*env.pages);
        env.Ctl<QPushButton>("ButtonMoveCompensations")->click();
    }
    EXPECT_EQ(answer.count, 0);
    EXPECT_EQ(Cell(env.comp(), 0, 0), 110);
}

TEST(InjectionPage, ResampleTakesTheSecondMapOntoTheAxesOfTheFirst)
{
    InjectionEnv env(0);
    CSheet &a = env.inj1();
    CSheet &b = env.inj2();
    // "Inj. 2": cells rising with rpm (10 per rpm step) and throttle.
    b.X().SetCount(4);
    b.Y().SetCount(3);
    const int bx[4] = {20, 40, 60, 80};
    const int by[3] = {0, 50, 100};
    for (int c = 0; c < 4; ++c)
        b.X().Values()[size_t(c)] = bx[c];
    for (int r = 0; r < 3; ++r)
        b.Y().Values()[size_t(r)] = by[r];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            Cell(b, c, r) = bx[c] * 10 + by[r];
    // "Inj. 1": other axes, partly outside those of "Inj. 2".
    a.X().SetCount(3);
    a.Y().SetCount(2);
    const int ax[3] = {10, 50, 90};
    const int ay[2] = {25, 100};
    for (int c = 0; c < 3; ++c)
        a.X().Values()[size_t(c)] = ax[c];
    for (int r = 0; r < 2; ++r)
        a.Y().Values()[size_t(r)] = ay[r];

    // Inside the old axes the cells are linear blends. rpm 50 lies midway between 40 and 60,
    // giving 500, and throttle 25 midway between 0 and 50, giving 25. rpm 10 and 90 lie outside
    // 20..80 and take the edge values 200 and 800.
    env.page().ResampleInjectionMap();
    EXPECT_EQ(b.X().Count(), 3);
    EXPECT_EQ(b.Y().Count(), 2);
    const int expected[2][3] = {
        {200 + 25, 500 + 25, 800 + 25}, // rpm 10 and 90 take the edge columns
        {200 + 100, 500 + 100, 800 + 100},
    };
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(b.Y().Values()[size_t(r)], ay[r]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(b.X().Values()[size_t(c)], ax[c]);
            EXPECT_EQ(Cell(b, c, r), expected[r][c]) << r << "," << c;
        }
    }
}

TEST(InjectionPage, CopyOneToTwoReachesTheImage)
{
    InjectionEnv env(2);
    env.inj1().X().Values()[14] = 133;
    // Row 9 is the last TPS row, so the copy reaches the far end of the table.
    Cell(env.inj1(), 14, 9) = 4560;
    Cell(env.inj1(), 0, 0) = 120;
    const int countBefore = env.inj2().X().Count();
    env.page().CopyInjection1To2();
    EXPECT_EQ(env.inj2().X().Values()[14], 133);
    EXPECT_EQ(Cell(env.inj2(), 14, 9), 4560);
    EXPECT_EQ(env.inj2().X().Count(), countBefore);
    // The cell of 120 tenths reaches the image as the word 12, and the axis value 133 as its byte.
    EXPECT_EQ(env.image().Word(AdrwJet2A), 12);
    EXPECT_EQ(env.image().Byte(AdrbRpmJet2A + 14), 133);
}

TEST(InjectionPage, LookFollowsTheSettingAndTheFirstTick)
{
    InjectionEnv env(0);
    InjectionPage &page = env.page();
    EXPECT_EQ(env.inj1().Data().Background(), nullptr); // no pictures before the first tick
    env.rec().GreenInjectionLook = 1;
    // Background pictures are set only once the link has ticked, so TickCount is raised to 1
    // before the look is applied.
    env.link.TickCount = 1;
    page.SetInjectionMapLook();
    for (CSheet *s : {&env.inj1(), &env.inj2()}) {
        EXPECT_EQ(s->Data().Colour(), 0xF4FEE4u);
        EXPECT_EQ(s->X().Colour(), 0xF4FEE4u);
        EXPECT_EQ(s->Data().Background(), LoadJpegResource("BGINJG"));
        EXPECT_EQ(s->X().Background(), nullptr);
    }
    EXPECT_EQ(env.comp().Data().Colour(), 0xFCF2E4u);
    EXPECT_EQ(env.comp().Data().Background(), LoadJpegResource("BGINJB"));
    // With the green look cleared, the injection maps take the same colour and picture as the
    // compensation sheet.
    env.rec().GreenInjectionLook = 0;
    page.SetInjectionMapLook();
    EXPECT_EQ(env.inj1().Data().Colour(), 0xFCF2E4u);
    EXPECT_EQ(env.inj1().Data().Background(), LoadJpegResource("BGINJB"));
}

TEST(InjectionPage, CaptionsFollowTheLanguage)
{
    InjectionEnv env(0);
    LanguageIndex = LangGerman;
    env.pages->ApplyLanguageCaptions();
    EXPECT_EQ(env.Ctl<QPushButton>("ButtonMoveCompensations")->text(),
              QStringLiteral("Kompensationen in Einspritztabelle übernehmen"));
    EXPECT_EQ(env.tabs.tabText(PgInjection), QStringLiteral("Einspritzung"));
    // The limit's label is the same in every language.
    EXPECT_EQ(env.Ctl<QLabel>("LabelCompLimit")->text(), QStringLiteral("Compensation limit"));
}

} // namespace
