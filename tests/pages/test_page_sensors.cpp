// The Sensors page on a real page control: its controls against the record
// and the image, the calibration buttons over the live throttle voltage,
// the lambda sensor kind with its default curve, and its four map editors.
#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_sensors.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A page control with only the Sensors page of its own, filled from a
// default parameter set.
using SensorsEnv = pagetest::SinglePageEnv<SensorsPage, PgSensors>;
using pagetest::Cell;

// Each row loads a value from the record into its control, then writes a different value from the
// control back, so every control is checked both ways against one field.
TEST(SensorsPage, ControlsCarryTheirFieldsBothWays)
{
    // One control under test: its record field, the value loaded from the record, a getter and
    // setter for the control, and the other value carried back.
    struct Row {
        const char *name;
        std::function<int &(ParamRecord &)> field;
        int value;
        std::function<int()> shown;
        std::function<void(int)> set;
        int other;
    };
    SensorsEnv env;
    using Access = std::pair<std::function<int()>, std::function<void(int)>>;
    // Wraps an up-down as an int getter and setter over its position, so up-downs, radio groups
    // and the check box all fit one Row shape.
    auto upDown = [&env](const char *name) {
        TUpDown *u = env.Ctl<TUpDown>(name);
        return Access([u] { return u->Position(); }, [u](int v) { u->SetPosition(v); });
    };
    auto radio = [&env](const char *name) {
        TRadioGroup *g = env.Ctl<TRadioGroup>(name);
        return Access([g] { return g->ItemIndex(); }, [g](int v) { g->SetItemIndex(v); });
    };
    const Access tps0 = upDown("UpDownTps0");
    const Access tps100 = upDown("UpDownTps100");
    const Access mid = upDown("UpDownTpsx");
    const Access midP = upDown("UpDownTpsx_p");
    const Access range = upDown("UpDownPotencRozsah");
    const Access lambda = radio("RadioGroupCidloLambda1Mode");
    const Access pot = radio("RadioGroupPotencMode");
    QCheckBox *threePoints = env.Ctl<QCheckBox>("CheckBoxTPS3pt");
    // The check box reads as 1 or 0, and any nonzero value ticks it, matching the int flag in the
    // record.
    const Access check{[threePoints] { return threePoints->isChecked() ? 1 : 0; },
                       [threePoints](int v) { threePoints->setChecked(v != 0); }};

    // The values sit inside the up-down ranges checked in the next test, so no clamp alters them:
    // 2490 is the top of TPS 0, 2510 the bottom of TPS 100, and 99 and 1 the ends of the middle
    // percentage.
    const Row rows[] = {
        {"TPS 0", [](ParamRecord &r) -> int & { return r.Tps0; }, 2490, tps0.first, tps0.second, 120},
        {"TPS 100", [](ParamRecord &r) -> int & { return r.Tps100; }, 2510, tps100.first, tps100.second, 4870},
        {"middle", [](ParamRecord &r) -> int & { return r.TpsMid; }, 1500, mid.first, mid.second, 4990},
        {"middle %", [](ParamRecord &r) -> int & { return r.TpsMidPercent; }, 99, midP.first, midP.second, 1},
        {"3 points", [](ParamRecord &r) -> int & { return r.Tps3ptOn; }, 1, check.first, check.second, 0},
        {"lambda kind", [](ParamRecord &r) -> int & { return r.Lambda1Type; }, 1, lambda.first, lambda.second, 0},
        {"pot mode", [](ParamRecord &r) -> int & { return r.Potentiometer[0]; }, 3, pot.first, pot.second, 2},
        {"pot range", [](ParamRecord &r) -> int & { return r.Potentiometer[1]; }, 60, range.first, range.second, 7},
    };
    SensorsPage &page = env.page();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.field(env.rec()) = row.value;
        page.RecordToPage();
        EXPECT_EQ(row.shown(), row.value);
        {
            // The control is set under the guard, so the change is not committed as an edit (the
            // undo count stays 0 below); only PageToRecord moves it into the record.
            UpdatingGuard quiet(*env.pages);
            row.set(row.other);
        }
        page.PageToRecord();
        EXPECT_EQ(row.field(env.rec()), row.other);
    }
    // Filling the page is not an edit: nothing was committed.
    EXPECT_EQ(env.host.undoSteps, 0);
    // All guards have ended, so the updating count is back at zero.
    EXPECT_EQ(env.pages->Updating(), 0);
}

// Checks each up-down's limits and step, then the middle button's caption, which is built from the
// middle percentage.
TEST(SensorsPage, UpDownRangesAndTheMiddleButtonCaption)
{
    SensorsEnv env;
    SensorsPage &page = env.page();
    struct Range {
        TUpDown *upDown;
        int min, max, increment;
    };
    // TPS 0 ends at 2490 and TPS 100 starts at 2510, so through the up-downs the two end points
    // stay at least 20 apart; the middle point runs from 10 to 4990.
    const Range ranges[] = {
        {env.Ctl<TUpDown>("UpDownTps0"), 0, 2490, 10},      {env.Ctl<TUpDown>("UpDownTps100"), 2510, 5000, 10},
        {env.Ctl<TUpDown>("UpDownTpsx"), 10, 4990, 10},      {env.Ctl<TUpDown>("UpDownTpsx_p"), 1, 99, 1},
        {env.Ctl<TUpDown>("UpDownPotencRozsah"), 0, 60, 1},
    };
    for (const Range &r : ranges) {
        EXPECT_EQ(r.upDown->Min(), r.min);
        EXPECT_EQ(r.upDown->Max(), r.max);
        EXPECT_EQ(r.upDown->Increment(), r.increment);
    }
    env.rec().TpsMidPercent = 50;
    page.RecordToPage();
    EXPECT_EQ(env.Ctl<QPushButton>("ButtonTpsx")->text(), QStringLiteral("<- 50%"));
}

// Sets the three throttle points on the up-downs without typing, commits, and reads the end points
// back as bytes and the middle as a word.
TEST(SensorsPage, CommitKeepsTheThrottlePointsInOrder)
{
    struct Case {
        int tps0, mid, tps100;
        int byte0, midWord, byte100;
    };
    // The commit holds the middle point at least 10 inside the end points: with ends 300 and 4500,
    // a middle of 300 or 100 is stored as 310 and one of 4500 as 4490, while 2000 is stored as is.
    const Case cases[] = {
        {300, 2000, 4500, 30, 2000, 200},
        {300, 300, 4500, 30, 310, 200},   // middle on the 0 % point
        {300, 4500, 4500, 30, 4490, 200}, // middle on the 100 % point
        {300, 100, 4500, 30, 310, 200},
    };
    for (const Case &c : cases) {
        SensorsEnv env;
        env.Ctl<TUpDown>("UpDownTps0")->SetPosition(c.tps0);
        env.Ctl<TUpDown>("UpDownTpsx")->SetPosition(c.mid);
        env.Ctl<TUpDown>("UpDownTps100")->SetPosition(c.tps100);
        env.pages->CommitEditNow();
        EXPECT_EQ(env.image().Byte(AdrbTps0), c.byte0);
        EXPECT_EQ(env.image().Word(AdrwTps3ptMiddle), c.midWord) << c.mid;
        EXPECT_EQ(env.image().Byte(AdrbTps100), c.byte100);
    }
}

// Each button takes the live voltage only within its own window and commits it as one undo step; a
// refused voltage changes nothing and records no step.
TEST(SensorsPage, EndPointButtonsTakeTheLiveVoltageInTheirRange)
{
    struct Case {
        bool zero; // the 0 % button, else the 100 % button
        int live;
        bool taken;
        int stored; // the point in the image after the commit
    };
    // The 0 % button takes 100 to 2500 mV and stores 2500 as 2490, its up-down's top; the 100 %
    // button takes 2500 to 4990 mV and stores 2500 as 2510, its up-down's bottom.
    const Case cases[] = {
        {true, 99, false, 0},     {true, 100, true, 100},    {true, 2500, true, 2490},
        {true, 2501, false, 0},   {false, 2499, false, 0},   {false, 2500, true, 2510},
        {false, 4990, true, 4990}, {false, 4991, false, 0},
    };
    for (const Case &c : cases) {
        SensorsEnv env;
        // The image points decoded back to millivolts: the 0 % byte counts tens (30 is 300), and
        // the 100 % byte counts tens above 2500 (200 is 4500).
        const int before0 = env.image().Byte(AdrbTps0) * 10;
        const int before100 = env.image().Byte(AdrbTps100) * 10 + 2500;
        env.live.LiveTpsMv = uint16_t(c.live);
        (c.zero ? env.Ctl<QPushButton>("ButtonTps0") : env.Ctl<QPushButton>("ButtonTps100"))->click();
        const int point0 = env.image().Byte(AdrbTps0) * 10;
        const int point100 = env.image().Byte(AdrbTps100) * 10 + 2500;
        SCOPED_TRACE(c.live);
        EXPECT_EQ(env.host.undoSteps, c.taken ? 1 : 0);
        if (c.zero)
            EXPECT_EQ(point0, c.taken ? c.stored : before0);
        else
            EXPECT_EQ(point100, c.taken ? c.stored : before100);
    }
}

// The middle button takes a voltage only strictly between the end points: with ends 300 and 4500,
// those two values are refused, while 301 and 4499 are taken.
TEST(SensorsPage, MiddleButtonTakesOnlyVoltagesBetweenTheEndPoints)
{
    const struct {
        int live;
        bool taken;
    } cases[] = {{300, false}, {301, true}, {2222, true}, {4499, true}, {4500, false}};
    for (const auto &c : cases) {
        SensorsEnv env;
        SensorsPage &page = env.page();
        env.rec().Tps0 = 300;
        env.rec().Tps100 = 4500;
        // The middle starts at 1000, which no case's live voltage equals, so the check can tell a
        // taken voltage from an untouched one.
        env.rec().Tps3ptOn = 1;
        env.rec().TpsMid = 1000;
        page.RecordToPage();
        env.live.LiveTpsMv = uint16_t(c.live);
        env.Ctl<QPushButton>("ButtonTpsx")->click();
        EXPECT_EQ(env.host.undoSteps, c.taken ? 1 : 0) << c.live;
        EXPECT_EQ(env.rec().TpsMid, c.taken ? c.live : 1000) << c.live;
    }
}

// Switching the lambda sensor kind writes that kind's default six-point curve into the image and
// the record in the same commit, so the kind and its curve count as one undo step.
TEST(SensorsPage, LambdaKindWritesItsDefaultCurveInTheKindsOwnStep)
{
    struct Case {
        int kind;
        int afr[6];
        int mv[6];
    };
    // Kind 1's millivolts rise from 0 to 5000 across the six points, while kind 0's fall from 900
    // to 0; the second AFR point differs too, 120 against 130.
    const Case cases[] = {
        {1, {100, 120, 140, 150, 160, 180}, {0, 1190, 2500, 3125, 3750, 5000}},
        {0, {100, 130, 140, 150, 160, 180}, {900, 840, 760, 100, 50, 0}},
    };
    for (const Case &c : cases) {
        SensorsEnv env;
        SensorsPage &page = env.page();
        // The record starts at the other kind, so the click is a real change.
        env.rec().Lambda1Type = 1 - c.kind;
        page.RecordToPage();
        env.Ctl<TRadioGroup>("RadioGroupCidloLambda1Mode")->Button(c.kind)->click();
        EXPECT_EQ(env.image().Byte(AdrbLambda1Type), c.kind);
        EXPECT_EQ(env.host.undoSteps, 1);
        // The curve is also checked in the record's sheet: its rows carry the AFR values and its
        // single column the millivolts.
        CSheet &curve = *env.rec().Lambda1Table;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(env.image().Byte(AdrbLambda1Afr + i), c.afr[i]);
            EXPECT_EQ(env.image().Word(AdrwLambda1Mv + i), c.mv[i]);
            EXPECT_EQ(curve.Y().Values()[size_t(i)], c.afr[i]);
            EXPECT_EQ(Cell(curve, 0, i), c.mv[i]);
        }
    }
}

// The range controls show only for modes 1 and 2; a click on the mode group commits at once and
// hides them again for mode 3, with no separate RecordToPage call.
TEST(SensorsPage, PotentiometerModeShowsTheRangeOnlyForInjectionAndAdvance)
{
    SensorsEnv env;
    SensorsPage &page = env.page();
    for (int mode = 0; mode < 4; ++mode) {
        env.rec().Potentiometer[0] = mode;
        page.RecordToPage();
        const bool shown = mode == 1 || mode == 2;
        EXPECT_EQ(!env.Ctl<TEdit>("EditPotencRozsah")->isHidden(), shown) << mode;
        EXPECT_EQ(!env.Ctl<TUpDown>("UpDownPotencRozsah")->isHidden(), shown) << mode;
        EXPECT_EQ(!env.Ctl<QLabel>("LabelPotencRozsah")->isHidden(), shown) << mode;
    }
    // A click on the group commits at once.
    env.Ctl<TRadioGroup>("RadioGroupPotencMode")->Button(3)->click();
    EXPECT_EQ(env.host.undoSteps, 1);
    EXPECT_EQ(env.image().Byte(AdrbPotMode), 3);
    EXPECT_TRUE(env.Ctl<TEdit>("EditPotencRozsah")->isHidden());
}

// The three-point box shows the seven controls of the middle row and hides the two-point label,
// and the reverse when it is off; a click on the box commits the flag.
TEST(SensorsPage, ThreePointsShowsTheMiddleRow)
{
    SensorsEnv env;
    SensorsPage &page = env.page();
    const QWidget *middle[] = {env.Ctl<TEdit>("EditTpsx"),   env.Ctl<TUpDown>("UpDownTpsx"), env.Ctl<TEdit>("EditTpsx_p"), env.Ctl<TUpDown>("UpDownTpsx_p"),
                               env.Ctl<QLabel>("LabelTPSx1"), env.Ctl<QLabel>("LabelTPSx2"), env.Ctl<QPushButton>("ButtonTpsx")};
    for (int on : {0, 1}) {
        env.rec().Tps3ptOn = on;
        page.RecordToPage();
        for (const QWidget *w : middle)
            EXPECT_EQ(!w->isHidden(), on == 1) << w->objectName().toStdString();
        EXPECT_EQ(!env.Ctl<QLabel>("LabelTPS2pt")->isHidden(), on == 0);
    }
    // Ticking the box commits and shows the row.
    env.Ctl<QCheckBox>("CheckBoxTPS3pt")->click();
    EXPECT_EQ(env.host.undoSteps, 1);
    // The loop left the box ticked, so the first click unticks it and the commit stores 0; the
    // second click stores 1.
    EXPECT_EQ(env.image().Byte(AdrbTps3ptOn), 0);
    env.Ctl<QCheckBox>("CheckBoxTPS3pt")->click();
    EXPECT_EQ(env.image().Byte(AdrbTps3ptOn), 1);
    EXPECT_FALSE(env.Ctl<TEdit>("EditTpsx")->isHidden());
}

// When the pressure curve's two points share a voltage, MapChanged recolours the curve and asks
// for a picture redraw; a later change that separates them restores the usual colour.
TEST(SensorsPage, EqualPressureVoltagesTurnTheCurveRed)
{
    SensorsEnv env;
    TPages &p = *env.pages;
    CSheet &pressure = *env.rec().PressureTable;
    // The map editor's first sheet is the record's table itself, so cells written through the
    // record are what MapChanged sees.
    ASSERT_EQ(&pressure, &p.Map(PageMap::PressureSensor)->Sheet(0));
    Cell(pressure, 0, 0) = 2000;
    Cell(pressure, 0, 1) = 2000;
    // Any pending redraw request is cleared first, so the flag checked afterwards must come from
    // MapChanged.
    p.Map(PageMap::PressureSensor)->ClearRedrawRequest();
    p.MapChanged(p.Map(PageMap::PressureSensor));
    EXPECT_EQ(pressure.Data().Colour(), SensorsPage::kPressureEqualColour);
    EXPECT_NE(p.Map(PageMap::PressureSensor)->RedrawRequest() & RedrawFlag::Picture, 0);
    Cell(pressure, 0, 1) = 4000;
    p.MapChanged(p.Map(PageMap::PressureSensor));
    EXPECT_EQ(pressure.Data().Colour(), SensorsPage::kPressureColour);
}

// Checks each of the four map editors against the record table it edits, its sheet settings, its
// visible size and its height, then where the lambda and pressure editors stand.
TEST(SensorsPage, MapEditorsHoldTheFourCurves)
{
    SensorsEnv env;
    TPages &p = *env.pages;
    struct Expect {
        TTab *tab;
        CSheet *inRecord;
        const char *title;
        int flags;
        int columns, rows;
        const char *dataCode;
        int dataMax;
        int visibleColumns, visibleRows;
        int height;
    };
    // Visible sizes need not equal the axis counts: the lambda curve has one column and shows two,
    // and the fuel curve has one row and shows two.
    const Expect expected[] = {
        {p.Map(PageMap::TempSensors), env.rec().TempSensorTable, "Characteristic of temperature sensors",
         0x4003, 2, 9, "U", 5000, 2, 9, 288},
        {p.Map(PageMap::Lambda1), env.rec().Lambda1Table, "Lambda 1 sensor", 0x703, 1, 6, "U", 5000, 2, 6, 222},
        {p.Map(PageMap::PressureSensor), env.rec().PressureTable, "Pressure sensor - AP", 0x723, 2, 2, "U",
         5000, 2, 2, 130},
        {p.Map(PageMap::FuelSensor), env.rec().FuelSensorTable, "Fuel sensor calibration", 0x701, 5, 1,
         "Fuel", 100, 5, 2, 150},
    };
    EXPECT_EQ(p.TabsOfPage(PgSensors).size(), 4u);
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.title);
        ASSERT_NE(e.tab, nullptr);
        ASSERT_EQ(e.tab->SheetCount(), 1);
        EXPECT_EQ(e.inRecord, &e.tab->Sheet(0));
        EXPECT_EQ(e.tab->Current(), &e.tab->Sheet(0));
        const CSheet &s = e.tab->Sheet(0);
        EXPECT_EQ(s.Title(), QString::fromUtf8(e.title));
        EXPECT_EQ(s.Flags(), e.flags);
        EXPECT_EQ(s.X().Count(), e.columns);
        EXPECT_EQ(s.Y().Count(), e.rows);
        EXPECT_EQ(s.Data().Code(), QString::fromUtf8(e.dataCode));
        EXPECT_EQ(s.Data().Max(), e.dataMax);
        EXPECT_EQ(s.Data().ShowUnit(), 1);
        EXPECT_EQ(s.TitleFontSize(), 9);
        EXPECT_EQ(e.tab->Table().VisibleColumns(), e.visibleColumns);
        EXPECT_EQ(e.tab->Table().VisibleRows(), e.visibleRows);
        EXPECT_EQ(e.tab->height(), e.height);
    }
    // The lambda curve stands just above its radio group.
    EXPECT_EQ(p.Map(PageMap::Lambda1)->x(), env.Ctl<TRadioGroup>("RadioGroupCidloLambda1Mode")->x());
    // The lambda editor shares its radio group's left edge and ends 10 above it; the pressure
    // editor starts 2 below GroupBoxSetTps.
    EXPECT_EQ(p.Map(PageMap::Lambda1)->y() + p.Map(PageMap::Lambda1)->height() + 10, env.Ctl<TRadioGroup>("RadioGroupCidloLambda1Mode")->y());
    EXPECT_EQ(p.Map(PageMap::PressureSensor)->y(), env.Ctl<QGroupBox>("GroupBoxSetTps")->y() + env.Ctl<QGroupBox>("GroupBoxSetTps")->height() + 2);

    // The temperature curves: two named columns over nine fixed points
    // that cannot be edited.
    const CSheet &temp = p.Map(PageMap::TempSensors)->Sheet(0);
    EXPECT_EQ(temp.X().TextIds(), 1);
    EXPECT_EQ(temp.X().Values()[0], 10010);
    EXPECT_EQ(temp.X().Values()[1], 10020);
    EXPECT_EQ(temp.Y().Editable(), 0);
    EXPECT_EQ(temp.X().Editable(), 0);
    // The nine fixed row points run from -10 to 110 in steps of 15.
    const int points[9] = {-10, 5, 20, 35, 50, 65, 80, 95, 110};
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(temp.Y().Values()[size_t(r)], points[r]);
    EXPECT_DOUBLE_EQ(p.Map(PageMap::FuelSensor)->Sheet(0).X().Scale(), 0.02);
    EXPECT_DOUBLE_EQ(p.Map(PageMap::Lambda1)->Sheet(0).Y().Scale(), 0.1);
}

// Values set in the image reach the record's curves on RefreshPages, and a cell edited in the
// record reaches the image on the commit.
TEST(SensorsPage, CurvesGoThroughTheImage)
{
    SensorsEnv env;
    TPages &p = *env.pages;
    // Water sensor words fill column 0 and air sensor words fill column 1, each indexed by row:
    // word 3 lands in cell (0, 3).
    env.image().SetWord(AdrwWaterTempSensor + 3, 3210);
    env.image().SetWord(AdrwAirTempSensor + 8, 456);
    // The fuel curve takes its column points from the AdrbFuelU bytes and its cells from the
    // AdrbFuelPerc bytes, both indexed by column.
    env.image().SetByte(AdrbFuelU + 2, 125);
    env.image().SetByte(AdrbFuelPerc + 2, 55);
    p.RefreshPages();
    CSheet &temp = *env.rec().TempSensorTable;
    EXPECT_EQ(Cell(temp, 0, 3), 3210);
    EXPECT_EQ(Cell(temp, 1, 8), 456);
    CSheet &fuel = *env.rec().FuelSensorTable;
    EXPECT_EQ(fuel.X().Values()[2], 125);
    EXPECT_EQ(Cell(fuel, 2, 0), 55);
    // Temperatures stay the fixed points after the load.
    EXPECT_EQ(temp.Y().Values()[8], 110);

    // The cell at column 4 is changed only in the record; the commit carries it to the fifth
    // AdrbFuelPerc byte.
    Cell(fuel, 4, 0) = 77;
    p.CommitEditNow();
    EXPECT_EQ(env.image().Byte(AdrbFuelPerc + 4), 77);
}

// Switching the language rewrites the page's captions without committing anything.
TEST(SensorsPage, CaptionsFollowTheLanguage)
{
    SensorsEnv env;
    LanguageIndex = LangGerman;
    env.pages->ApplyLanguageCaptions();
    EXPECT_EQ(env.Ctl<QLabel>("LabelTPS2pt")->text(), QStringLiteral("3 Punkte"));
    EXPECT_EQ(env.Ctl<TRadioGroup>("RadioGroupPotencMode")->Items().value(3), QStringLiteral("Startbegrenzer"));
    EXPECT_EQ(env.Ctl<TRadioGroup>("RadioGroupCidloLambda1Mode")->title(), QStringLiteral("Typ der Lambdasonde 1"));
    EXPECT_EQ(env.host.undoSteps, 0);
}

} // namespace

// The temperature curves' values keep the table's font size, whole in their
// cells, in every language; the map keeps clear of its neighbours inside
// the sheet.
TEST(SensorsPage, TheTemperatureValuesKeepTheirFontSize)
{
    SensorsEnv env;
    TTab *map = env.pages->Map(PageMap::TempSensors);
    ASSERT_NE(map, nullptr);
    // The widest values the cells show.
    Cell(map->Sheet(0), 0, 0) = 4999;
    Cell(map->Sheet(0), 1, 8) = 1;
    for (unsigned language : {LangEnglish, LangGerman, LangFrench, LangCzech}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        LanguageIndex = language;
        env.pages->ApplyLanguageCaptions();
        int cells = 0;
        for (const TabText &t : TablePictureTexts(*map)) {
            if (t.Kind != tabtext::Kind::Cell)
                continue;
            ++cells;
            EXPECT_GE(t.FontSize, 9) << t.Text.toStdString();
            EXPECT_TRUE(t.Fits()) << t.Text.toStdString();
        }
        // Two columns by nine rows give 18 cells.
        EXPECT_EQ(cells, 18);
        const QRect sheet(0, 0, kSheetClientWidth, kSheetClientHeight);
        // Every visible direct child of the map's parent must lie within the sheet's client area,
        // and none other than the map may overlap the map.
        for (QWidget *w : map->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            EXPECT_TRUE(sheet.contains(w->geometry())) << w->objectName().toStdString();
            if (w != map) {
                EXPECT_FALSE(w->geometry().intersects(map->geometry())) << w->objectName().toStdString();
            }
        }
    }
}
