// Tables, their dimensions and the rules that keep their numbers valid.
#include "mapeditor/core/step_grid.h"
#include "mapeditor/core/tab_core.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// Copies the first n values. n must not exceed the size of the value array.
std::vector<int> AxisValues(const CAxe &a, int n)
{
    return std::vector<int>(a.Values().begin(), a.Values().begin() + n);
}

// Sets the count to the vector's size and writes from point 0. Points past the vector keep their
// old values, which the count-change test relies on.
void SetAxis(CAxe &a, std::vector<int> values)
{
    a.SetCount(int(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        a.Values()[i] = values[i];
}

// Sets the X axis of table 0 as a 0..100 axis with MinGap 1.
void PlainAxis(TTabCore &tab, int count)
{
    // Fields left out of the designated initializer keep the settings type's defaults. Max 100,
    // count, resize and cursor start -1 are the only ones given.
    tab.SetDimension(0, DimFlag::X,
                     {.Code = "RPM", .Unit = "rpm", .Max = 100, .Editable = 1, .NumericAxis = true,
                      .Count = count, .Resizable = 1, .CursorStart = -1});
}

} // namespace

// The band and head column sizes scale with pixels per inch and are cut to whole pixels: 15 * 120
// / 96 = 18.75 gives 18, and 65 * 1.25 = 81.25 gives 81. The visible counts stay 15 by 10 at both
// densities.
TEST(TabCore, ConstructorDefaults)
{
    for (auto [ppi, band, head] : {std::tuple{96, 15, 65}, std::tuple{120, 18, 81}}) {
        TTabCore tab(400, 300, CreateFlag::AllViews, ppi);
        EXPECT_EQ(tab.Table().Layout().BandSize, band);
        EXPECT_EQ(tab.Table().Layout().HeadColumnWidth, head);
        EXPECT_EQ(tab.Table().VisibleColumns(), 15);
        EXPECT_EQ(tab.Table().VisibleRows(), 10);
        // A new control has no current sheet, so the index is -1 and the pointer is null.
        EXPECT_EQ(tab.CurrentIndex(), -1);
        EXPECT_EQ(tab.Current(), nullptr);
        EXPECT_EQ(static_cast<const TabCoreFace &>(tab).ViewMode(), 1);
        EXPECT_EQ(tab.Zones().ZoneCount(), 30);
        // The work buffer holds 1500 values, 50 columns by 30 rows, the largest table AddTable
        // allows.
        EXPECT_EQ(tab.WorkBuffer().size(), 1500u);
        // The off-screen picture takes the control's own size.
        EXPECT_EQ(tab.OffScreen().width(), 400);
        EXPECT_EQ(tab.OffScreen().height(), 300);
        EXPECT_EQ(tab.Colours()[4], 0xFF8844u);
        EXPECT_EQ(tab.Colours()[10], 0x44F4F4u);
    }
    // Without the hot-zones flag the control makes no zones.
    TTabCore noZones(100, 100, CreateFlag::TableView | CreateFlag::Graph2D | CreateFlag::TitleLine);
    EXPECT_EQ(noZones.Zones().ZoneCount(), 0);
}

TEST(TabCore, GeometricStepGrid)
{
    // Built when the program is compiled, exactly as the recurrence gives it
    // when it runs.
    volatile double factor = 1.01;
    std::array<float, 1200> computed{};
    computed[0] = 100.0f;
    for (size_t i = 1; i < computed.size(); ++i)
        computed[i] = float(double(computed[i - 1]) * factor);
    EXPECT_FLOAT_EQ(GeometricStepGrid[0], 100.0f);
    EXPECT_FLOAT_EQ(GeometricStepGrid[1], 101.0f);
    // Rounding to float at each of 1199 steps keeps the last entry within 1e-4 of the exact 100 *
    // 1.01^1199.
    EXPECT_NEAR(GeometricStepGrid[1199] / (100.0 * std::pow(1.01, 1199)), 1.0, 1e-4);
    // Comparing the arrays as a whole checks every one of the 1200 entries exactly, with no float
    // tolerance.
    EXPECT_EQ(computed, GeometricStepGrid);
}

// Counts of 60 by 40 are cut to 50 by 30, and AddTable returns the new sheet's index, 0.
TEST(TabCore, AddTableCapsCountsAndRefusesNinth)
{
    TTabCore tab(400, 300, CreateFlag::AllViews);
    EXPECT_EQ(tab.AddTable("Advance", "RPM", "TPS", "Advance", 60, 40, SheetFlag::LiveCursor), 0);
    const CSheet &s = tab.Sheet(0);
    // Axis arrays are sized to the largest count, and the data array always holds 50 * 30 = 1500
    // cells.
    EXPECT_EQ(s.X().MaxCount(), 50);
    EXPECT_EQ(s.X().Count(), 50);
    EXPECT_EQ(s.Y().MaxCount(), 30);
    EXPECT_EQ(s.Y().Count(), 30);
    EXPECT_EQ(s.X().ShowUnit(), 1);
    EXPECT_EQ(s.Y().ShowUnit(), 1);
    // Axes show their unit and the data does not.
    EXPECT_EQ(s.Data().ShowUnit(), 0);
    EXPECT_EQ(s.X().Values().size(), 50u);
    EXPECT_EQ(s.Y().Values().size(), 30u);
    EXPECT_EQ(s.Data().Values().size(), 1500u);
    EXPECT_TRUE(s.BaseValues().empty()); // no percent flag
    EXPECT_GT(s.TabWidth(), 15);

    // Percent sheets also get 1500-cell base arrays. An eighth sheet is the last taken: the ninth
    // returns -1 and the count stays 8.
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(tab.AddTable("T", "X", "Y", "D", 5, 5, SheetFlag::Percent), i);
    EXPECT_EQ(tab.Sheet(1).BaseValues().size(), 1500u);
    EXPECT_EQ(tab.Sheet(1).BaseOnAxes().size(), 1500u);
    EXPECT_EQ(tab.AddTable("Ninth", "X", "Y", "D", 5, 5, SheetFlag::None), -1);
    EXPECT_EQ(tab.SheetCount(), 8);
}

TEST(TabCore, AddTableCutsTexts)
{
    TTabCore tab(400, 300, CreateFlag::None);
    // 80 characters is longer than every limit checked below.
    const QString longText(80, u'n');
    tab.AddTable(longText, longText, longText, longText, 5, 5, SheetFlag::None);
    // Titles are cut to 47 characters and names to 31.
    EXPECT_EQ(tab.Sheet(0).Title().size(), 47);
    EXPECT_EQ(tab.Sheet(0).X().Name().size(), 31);
    EXPECT_EQ(tab.Sheet(0).Data().Name().size(), 31);
    tab.SetDimension(0, DimFlag::Data,
                     {.Code = "ABCDEFGHIJ", .Unit = "millisec", .Max = 10, .Editable = 1, .Colour = 0});
    // Codes and units are cut to 7 characters.
    EXPECT_EQ(tab.Sheet(0).Data().Code(), "ABCDEFG");
    EXPECT_EQ(tab.Sheet(0).Data().Unit(), "millise");
    // A null text keeps what is there.
    tab.SetDimension(0, DimFlag::Data, {.Max = 10, .Editable = 1, .Colour = 0});
    EXPECT_EQ(tab.Sheet(0).Data().Code(), "ABCDEFG");
    // Out-of-range indices change nothing.
    tab.SetTableTitle(5, "Other");
    // Neither sheet 5 nor sheet -1 exists, so the title stays the 47-character one.
    tab.SetDimension(-1, DimFlag::All, {.Code = "X", .Unit = "Y", .Max = 1, .Colour = 0});
    EXPECT_EQ(tab.Sheet(0).Title().size(), 47);
}

// Counts are kept within 1..largest count, and a count below the minimum is raised to it. For
// example, minimum 3 with count 1 gives 3. Count 99 on an X of 15 gives 15. Minimum 20 gives 15
// for both. Negatives give 1.
TEST(TabCore, SetDimensionCounts)
{
    struct Case {
        int minCount, count, wantMin, wantCount;
    };
    for (const Case &c : {Case{3, 1, 3, 3}, Case{0, 5, 1, 5}, Case{2, 99, 2, 15},
                          Case{20, 10, 15, 15}, Case{-4, -4, 1, 1}}) {
        TTabCore tab(400, 300, CreateFlag::None);
        tab.AddTable("T", "X", "Y", "D", 15, 10, SheetFlag::None);
        // The same settings go to both axes. The table was made 15 by 10, so Y caps at 10.
        tab.SetDimension(0, DimFlag::X | DimFlag::Y,
                         {.Code = "RPM", .Unit = "rpm", .Max = 200, .Scale = 100.0, .MinGap = 2,
                          .Editable = 1, .NumericAxis = true, .MinCount = c.minCount,
                          .Count = c.count, .UseOption = 1, .Resizable = 1, .CursorStart = -1,
                          .ScaleGroup = 0x100, .Colour = 0x123456});
        const CSheet &s = tab.Sheet(0);
        EXPECT_EQ(s.X().MinCount(), c.wantMin) << c.minCount << " " << c.count;
        EXPECT_EQ(s.X().Count(), c.wantCount) << c.minCount << " " << c.count;
        EXPECT_EQ(s.Y().MinCount(), std::min(c.wantMin, 10));
        EXPECT_EQ(s.Y().Count(), std::min(c.wantCount, 10));
        // Gap, scale, group and colour are stored as given.
        EXPECT_EQ(s.X().MinGap(), 2);
        EXPECT_EQ(s.X().Scale(), 100.0);
        EXPECT_EQ(s.X().ScaleGroup(), 0x100);
        EXPECT_EQ(s.X().Colour(), 0x123456u);
    }
}

TEST(TabCore, SetDimensionFlagsPerDimension)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "X", "Y", "D", 15, 10, SheetFlag::None);
    // FullRange3D only: axes lose NumericAxis, the data keeps it; all get FullRange3D.
    tab.SetDimension(0, DimFlag::All,
                     {.Code = "C", .Unit = "u", .Min = -5, .Max = 5, .Scale = 0.5, .MinGap = 3,
                      .FullRange3D = true, .MinCount = 2, .Count = 4, .UseOption = 2,
                      .Collapsed = 1, .CursorStart = -3, .Colour = 0});
    // With FullRange3D, both axes lose the numeric flag while the data keeps it.
    const CSheet &s = tab.Sheet(0);
    EXPECT_EQ(s.X().NumericAxis(), 0);
    EXPECT_EQ(s.Y().NumericAxis(), 0);
    EXPECT_EQ(s.Data().NumericAxis(), 1);
    EXPECT_EQ(s.Data().FullRange3D(), 1);
    EXPECT_EQ(s.X().Collapsed(), 1);
    EXPECT_EQ(s.X().CursorStart(), -3);
    EXPECT_EQ(s.X().UseOption(), 2);
    // The data dimension takes none of the axis-only settings.
    EXPECT_EQ(s.Data().Count(), 1);
    EXPECT_EQ(s.Data().MinGap(), 1);
    EXPECT_EQ(s.Data().Collapsed(), 0);
    EXPECT_EQ(s.Data().Editable(), 0);
    EXPECT_EQ(s.Data().Min(), -5);
}

// Raising point 0 to 25 pushes point 1 up to 26. Lowering point 0 to 5 brings point 1 back to 20,
// because the pass remembers the push.
TEST(SheetRules, SpacingPushesAndReturns)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 3, 1, SheetFlag::None);
    PlainAxis(tab, 3);
    CAxe &x = tab.Sheet(0).X();
    SetAxis(x, {10, 20, 30});
    // As the next test shows, a pass with moved point -3 orders the whole axis and keeps no pushes
    // to undo.
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    x.SetMovedPoint(0); // the last edit moved point 0

    // Only the value is changed. The pass finds which point moved by comparing with the values it
    // last saw.
    x.Values()[0] = 25;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{25, 26, 30}));
    x.Values()[0] = 5;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{5, 20, 30}));
}

// The whole-axis pass raises 20 to 26 but records no push, so lowering point 0 leaves 26 in place.
TEST(SheetRules, SpacingAfterFullValidationRemembersNothing)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 3, 1, SheetFlag::None);
    PlainAxis(tab, 3);
    CAxe &x = tab.Sheet(0).X();
    SetAxis(x, {25, 20, 30});
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{25, 26, 30}));
    x.Values()[0] = 5;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{5, 26, 30}));
}

// A change to point 2 drops the memory of point 1's push, so point 0's return leaves 26.
TEST(SheetRules, SpacingEditingAnotherPointForgetsPushes)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 3, 1, SheetFlag::None);
    PlainAxis(tab, 3);
    CAxe &x = tab.Sheet(0).X();
    SetAxis(x, {10, 20, 30});
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    x.SetMovedPoint(0);
    x.Values()[0] = 25; // pushes point 1 to 26
    x.EnforceSpacing();
    x.Values()[2] = 40; // another point: the memory goes
    x.EnforceSpacing();
    x.Values()[0] = 5;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{5, 26, 40}));
}

// A pass after the count changed spaces the whole axis: the values the
// last pass saw past a smaller count are no measure of what moved, so a
// disorder away from the one point that differs from them is still mended.
TEST(SheetRules, SpacingAfterACountChangeTakesTheWholeAxis)
{
    // Max is raised to 1000 so that 110 fits on the axis.
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 10, 1, SheetFlag::None);
    PlainAxis(tab, 10);
    CAxe &x = tab.Sheet(0).X();
    x.SetMax(1000);
    SetAxis(x, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    // The count drops to 1 with point 0 at 60. Points 1..9 keep 20..100 in the array.
    SetAxis(x, {60});
    x.EnforceSpacing();
    // Only point 9 differs from what the passes saw last.
    SetAxis(x, {60, 20, 30, 40, 50, 60, 70, 80, 90, 110});
    // Back at 10 points, 60 pushes points 1..5 to 61..65, and 70 onward is already in order.
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 10), (std::vector<int>{60, 61, 62, 63, 64, 65, 70, 80, 90, 110}));
    // The same count again: one moved point pushes its neighbours and they
    // come back with it, as ever.
    x.Values()[1] = 70;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 4), (std::vector<int>{60, 70, 71, 72}));
    x.Values()[1] = 61;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 4), (std::vector<int>{60, 61, 62, 63}));
}

// A pinned first point refuses any value given to it, and the refusal
// pushes nothing; the other points still push it in no way, as it stays
// where the lowest value may be.
TEST(SheetRules, SpacingKeepsAPinnedFirstPoint)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 3, 1, SheetFlag::None);
    PlainAxis(tab, 3);
    CAxe &x = tab.Sheet(0).X();
    // Point 0 is pinned at 0.
    x.PinFirstPoint(0);
    SetAxis(x, {0, 20, 30});
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    // Values above the pin, above point 1, and below Min are all refused, and points 1 and 2 stay
    // 20 and 30.
    for (int typed : {25, 50, -5}) {
        x.Values()[0] = typed;
        x.EnforceSpacing();
        EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{0, 20, 30})) << typed;
    }
    // A point 1 of 0 is raised to 1, one gap above the pin, instead of pushing point 0 down.
    x.Values()[1] = 0;
    x.EnforceSpacing();
    EXPECT_EQ(AxisValues(x, 3), (std::vector<int>{0, 1, 30}));
}

// Points 80..94 are set with Max 100.
TEST(SheetRules, SpacingLastPointAboveMax)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 15, 1, SheetFlag::None);
    PlainAxis(tab, 15);
    CAxe &x = tab.Sheet(0).X();
    std::vector<int> v;
    for (int i = 0; i < 15; ++i)
        v.push_back(80 + i); // 80..94
    SetAxis(x, v);
    x.SetMovedPoint(-3);
    x.EnforceSpacing();
    // 500 and then 101 are both cut to Max 100.
    x.Values()[14] = 500;
    x.EnforceSpacing();
    EXPECT_EQ(x.Values()[14], 100);
    x.Values()[14] = 101;
    x.EnforceSpacing();
    EXPECT_EQ(x.Values()[14], 100);
    // Fifteen points with a gap of 1 need at least 0..14, so the pushed points stay at or above
    // their index.
    x.Values()[14] = 0; // dragged far down: pushes the rest, all stay >= Min with gaps
    x.EnforceSpacing();
    for (int i = 0; i < 15; ++i) {
        EXPECT_GE(x.Values()[size_t(i)], 0 + i);
        if (i > 0) {
            EXPECT_GE(x.Values()[size_t(i)] - x.Values()[size_t(i - 1)], 1);
        }
    }
}

// The whole-axis pass raises 10 and 20 to 31 and 32 above the first point, then resets the moved
// point to 0.
TEST(SheetRules, ValidateAllPointsRaisesOutOfOrder)
{
    TTabCore tab(400, 300, CreateFlag::None);
    tab.AddTable("T", "RPM", "Y", "D", 3, 1, SheetFlag::None);
    PlainAxis(tab, 3);
    CSheet &s = tab.Sheet(0);
    SetAxis(s.X(), {30, 10, 20});
    tab.ValidateSheet(&s, DimFlag::X | DimFlag::AllPoints);
    EXPECT_EQ(AxisValues(s.X(), 3), (std::vector<int>{30, 31, 32}));
    EXPECT_EQ(s.X().MovedPoint(), 0);
}

// X and Y run 50, 40, 30, so a spacing pass makes point 1 equal 51. The data cell 500 becomes 100
// once the data is clamped.
TEST(SheetRules, ValidateMaskBits)
{
    // Each bit acts on its own dimension only.
    struct Case {
        DimMask mask;
        bool x, y, data;
    };
    // AllMoved acts on all three dimensions. AllPoints alone selects none of them.
    for (const Case &c : {Case{DimFlag::X, true, false, false}, Case{DimFlag::Y, false, true, false},
                          Case{DimFlag::Data, false, false, true},
                          Case{DimFlag::AllMoved, true, true, true},
                          Case{DimFlag::AllPoints, false, false, false}}) {
        TTabCore tab(400, 300, CreateFlag::None);
        tab.AddTable("T", "X", "Y", "D", 3, 3, SheetFlag::None);
        tab.SetDimension(0, DimFlag::All,
                         {.Max = 100, .Editable = 1, .NumericAxis = true, .Count = 3,
                          .Resizable = 1, .CursorStart = -1, .Colour = 0});
        CSheet &s = tab.Sheet(0);
        SetAxis(s.X(), {50, 40, 30});
        SetAxis(s.Y(), {50, 40, 30});
        s.Data().Values()[0] = 500;
        s.X().SetMovedPoint(-3);
        s.Y().SetMovedPoint(-3);
        tab.ValidateSheet(&s, c.mask);
        EXPECT_EQ(s.X().Values()[1] == 51, c.x) << c.mask;
        EXPECT_EQ(s.Y().Values()[1] == 51, c.y) << c.mask;
        EXPECT_EQ(s.Data().Values()[0] == 100, c.data) << c.mask;
    }
}

// Each host line is clamped only under its own flag, and only when the X name is exactly "RPM". A
// lower-case "rpm" clamps none of them.
TEST(SheetRules, ValidateClampsHostLinesOnRpmTables)
{
    struct Case {
        SheetFlags flags;
        const char *xName;
        int wantBase, wantLimiter, wantStart;
    };
    // Lines start out of range: base 99 (data 0..40), limiter 200 and start
    // limiter -5 (X 10..150).
    const SheetFlags lines = SheetFlag::BaseAdvanceLine | SheetFlag::LimiterLines;
    for (const Case &c : {Case{lines, "RPM", 40, 150, 10},
                          Case{SheetFlag::BaseAdvanceLine, "RPM", 40, 200, -5},
                          Case{SheetFlag::LimiterLines, "RPM", 99, 150, 10},
                          Case{lines, "rpm", 99, 200, -5}, Case{SheetFlag::None, "RPM", 99, 200, -5}}) {
        TTabCore tab(400, 300, CreateFlag::None);
        tab.AddTable("T", c.xName, "Y", "D", 3, 3, c.flags);
        tab.SetDimension(0, DimFlag::X,
                         {.Min = 10, .Max = 150, .Editable = 1, .NumericAxis = true, .Count = 3,
                          .Resizable = 1, .CursorStart = -1, .Colour = 0});
        tab.SetDimension(0, DimFlag::Data,
                         {.Max = 40, .Editable = 1, .NumericAxis = true, .Count = 3,
                          .Resizable = 1, .CursorStart = -1, .Colour = 0});
        // The three host lines are given in the order base advance, limiter, start limiter.
        tab.SetHostLines({99, 200, -5});
        // With an empty mask no dimension is validated, but the host lines are still clamped.
        tab.ValidateSheet(&tab.Sheet(0), DimFlag::None);
        EXPECT_EQ(tab.HostLines().BaseAdvance, c.wantBase) << c.flags << c.xName;
        EXPECT_EQ(tab.HostLines().Limiter, c.wantLimiter) << c.flags << c.xName;
        EXPECT_EQ(tab.HostLines().StartLimiter, c.wantStart) << c.flags << c.xName;
    }
}

// Data cells are stored in rows of 50. ClampValues touches only the given columns and rows: here
// 15 by 10, the cells up to row 9, column 14.
TEST(SheetRules, ClampValuesOnlyInsideBlock)
{
    CSheet s;
    s.AllocData();
    s.Data().SetMin(0);
    s.Data().SetMax(100);
    s.Data().Values()[0] = -5;
    s.Data().Values()[9 * 50 + 14] = 300;
    // Column 20 and row 10 both lie outside the 15 by 10 block, so those cells keep 999 and -999.
    s.Data().Values()[20] = 999;          // column 20, row 0
    s.Data().Values()[10 * 50 + 3] = -999; // row 10
    CSheet::ClampValues(s.Data(), 15, 10);
    EXPECT_EQ(s.Data().Values()[0], 0);
    EXPECT_EQ(s.Data().Values()[9 * 50 + 14], 100);
    EXPECT_EQ(s.Data().Values()[20], 999);
    EXPECT_EQ(s.Data().Values()[10 * 50 + 3], -999);
    // Min above Max: Max wins.
    s.Data().SetMin(50);
    s.Data().SetMax(10);
    CSheet::ClampValues(s.Data(), 1, 1);
    EXPECT_EQ(s.Data().Values()[0], 10);
    // Counts beyond the arrays stay inside them.
    CSheet::ClampValues(s.Data(), 500, 500);
}

TEST(SheetRules, StepTables)
{
    // The fourth entry ends the table, so three entries are taken. The first field is the span
    // limit and the third the grid step.
    const StepEntry table[] = {{10, 1, 2, 0, 5}, {100, 10, 20, 0, 50}, {1000, 100, 200, 0, 500},
                               {0, 0, 0, 0, 0}};
    CAxe a;
    a.SetStepTable(table);
    EXPECT_EQ(a.StepCount(), 3);
    // SelectStep picks the first entry whose span limit is at least the value, and the last entry
    // past every limit. So 5000 gives 200, 100 and 11 give 20, and 0 gives 2.
    a.SelectStep(5000);
    EXPECT_EQ(a.Step().GridStep, 200);
    a.SelectStep(100);
    EXPECT_EQ(a.Step().GridStep, 20);
    a.SelectStep(11);
    EXPECT_EQ(a.Step().GridStep, 20);
    a.SelectStep(0);
    EXPECT_EQ(a.Step().GridStep, 2);

    // A sixth entry and every further one overwrite the fifth.
    CAxe b;
    // Of seven entries only five are kept, and the fifth ends up holding the seventh's grid step
    // of 7.
    for (int i = 1; i <= 7; ++i)
        b.AddStepEntry({double(i), 0, double(i), 0, 0});
    EXPECT_EQ(b.StepCount(), 5);
    EXPECT_EQ(b.Steps()[4].GridStep, 7);

    // No table, or an axis by index: every step is 1 and the limit stays.
    CAxe c;
    // With no table, selection keeps the span limit of 42 and sets the round and label steps to 1.
    c.UseStep({42, 0, 0, 0, 0});
    c.SetStepTable(nullptr);
    c.SelectStep(3);
    EXPECT_EQ(c.Step().SpanLimit, 42);
    EXPECT_EQ(c.Step().RoundStep, 1.0);
    EXPECT_EQ(c.Step().LabelStep, 1.0);
    // Once the axis stops being numeric, the grid step is 1 even with a table set.
    a.SetNumericAxis(0);
    a.SelectStep(3);
    EXPECT_EQ(a.Step().GridStep, 1.0);
}

TEST(SheetRules, PercentToValues)
{
    CSheet s;
    s.SetFlags(SheetFlag::Percent);
    s.AllocData();
    s.SetMode(1);
    struct Case {
        int percent, base, want;
    };
    // Results are base times percent over 100, rounded to the nearest whole, with halves away from
    // zero. For example, 33 * -20 / 100 = -6.6 gives -7, and 3 * 150 / 100 = 4.5 gives 5.
    const Case cases[] = {{-20, 33, -7}, {20, 33, 7}, {100, 0, 1}, {20, -33, -7},
                          {-20, -33, 7}, {150, 3, 5}, {0, -5, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        s.Data().Values()[i] = cases[i].percent;
        // The cells are filled in storage order, columns 0..6 of row 0.
        s.BaseOnAxes()[i] = cases[i].base;
    }
    s.PercentToValues();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(s.AbsValues()[i], cases[i].want) << cases[i].percent << " of " << cases[i].base;

    // Mode 0: the cells are absolute already.
    s.SetMode(0);
    s.Data().Values()[1499] = 1234;
    s.PercentToValues();
    EXPECT_EQ(s.AbsValues()[0], -20);
    EXPECT_EQ(s.AbsValues()[1499], 1234);

    // A table without the percent flag is left alone.
    CSheet plain;
    plain.AllocData();
    plain.PercentToValues();
    EXPECT_TRUE(plain.AbsValues().empty());
}

TEST(SheetRules, ResampleBase)
{
    CSheet s;
    s.SetFlags(SheetFlag::Percent);
    s.AllocData();
    // Base: 2 x 2 points, X 10 and 20, Y 0 and 100; values 0, 100 (row 0),
    // 200, 300 (row 1).
    s.SetBaseXCount(2);
    s.SetBaseYCount(2);
    s.BaseX()[0] = 10;
    s.BaseX()[1] = 20;
    s.BaseY()[0] = 0;
    s.BaseY()[1] = 100;
    s.BaseValues()[0] = 0;
    s.BaseValues()[1] = 100;
    s.BaseValues()[50] = 200;
    s.BaseValues()[51] = 300;
    // Own axes: X 5 (before), 15 (inside), 30 (beyond); Y 50.
    s.X().SetCount(3);
    s.X().Values()[0] = 5;
    s.X().Values()[1] = 15;
    s.X().Values()[2] = 30;
    s.Y().SetCount(2);
    s.Y().Values()[0] = 50;
    s.Y().Values()[1] = 200;
    // The base is interpolated onto the own axes and cut at its ends. At Y = 50, halfway between
    // the rows, X 10 gives (0 + 200) / 2 = 100 and X 20 gives 200, so X 15 gives 150. A Y of 200
    // lies past the last row, which gives 200, 250 and 300.
    s.ResampleBase();
    EXPECT_EQ(s.BaseOnAxes()[0], 100); // first column's values
    EXPECT_EQ(s.BaseOnAxes()[1], 150);
    EXPECT_EQ(s.BaseOnAxes()[2], 200); // last column's values
    EXPECT_EQ(s.BaseOnAxes()[50], 200);
    EXPECT_EQ(s.BaseOnAxes()[51], 250);
    EXPECT_EQ(s.BaseOnAxes()[52], 300);

    // A base of one point gives that point everywhere.
    s.SetBaseXCount(1);
    s.SetBaseYCount(1);
    s.ResampleBase();
    EXPECT_EQ(s.BaseOnAxes()[51], 0);

    // Counts from outside that name no points change nothing.
    s.BaseOnAxes()[0] = 77;
    // Counts of 0, -3 and 1000 are each refused, so the 77 set by hand survives both calls.
    s.SetBaseXCount(0);
    s.ResampleBase();
    s.SetBaseXCount(-3);
    s.SetBaseYCount(1000);
    s.ResampleBase();
    EXPECT_EQ(s.BaseOnAxes()[0], 77);

    // Without the base arrays nothing happens.
    CSheet plain;
    plain.AllocData();
    plain.SetBaseXCount(2);
    // The sheet has no percent flag, so it has no base arrays and the resample does nothing.
    plain.ResampleBase();
    EXPECT_TRUE(plain.BaseOnAxes().empty());
}

TEST(SheetRules, ResampleBaseLargeCountsStayInArrays)
{
    CSheet s;
    s.SetFlags(SheetFlag::Percent);
    s.AllocData();
    // Counts past the arrays are cut to 50 and 30. With own axes equal to the base axes, the last
    // cell gives back its base value, 29 * 50 + 49 = 1499.
    s.SetBaseXCount(51);
    s.SetBaseYCount(31);
    s.X().SetCount(999);
    s.Y().SetCount(999);
    for (int i = 0; i < 50; ++i) {
        s.BaseX()[size_t(i)] = i * 10;
        s.X().Values()[size_t(i)] = i * 10;
    }
    for (int j = 0; j < 30; ++j) {
        s.BaseY()[size_t(j)] = j;
        s.Y().Values()[size_t(j)] = j;
    }
    for (int k = 0; k < 1500; ++k)
        s.BaseValues()[size_t(k)] = k;
    s.ResampleBase();
    EXPECT_EQ(s.BaseOnAxes()[29 * 50 + 49], 29 * 50 + 49);
}

TEST(SheetRules, FreeDataTwiceIsHarmless)
{
    CSheet s;
    s.SetFlags(SheetFlag::Percent);
    s.AllocData();
    // A second FreeData on emptied arrays leaves them empty.
    s.FreeData();
    s.FreeData();
    EXPECT_TRUE(s.X().Values().empty());
    EXPECT_TRUE(s.BaseValues().empty());
    // Rules on a table without arrays do nothing.
    s.X().EnforceSpacing();
    CSheet::ClampValues(s.Data(), 15, 10);
}
