// Graph ranges: rounding to the dimension's step, the host lines on "RPM"
// axes, stacked curves, percent step rows, orientation and tick labels.
#include "mapeditor/core/graph_scales.h"
#include "mapeditor/core/tab_core.h"
#include "support/with_field.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>

namespace {

// Builds a step entry from its span, rounding, grid and label steps, with the fourth field left at
// zero.
StepEntry Step(double span, double round, double grid, double label)
{
    return StepEntry{span, round, grid, 0.0, label};
}

// A control with sheets whose members the tests set by hand; Use() makes a
// sheet current the way the view set-up does for the graphs.
class GraphScales : public ::testing::Test {
protected:
    // Limits of ±100000 on every axis leave room for the test values. X and Y are filled with 0,
    // 10, 20 and so on by index.
    CSheet &Add(const char *xName, const char *yName, int xCount, int yCount, SheetFlags flags = {})
    {
        const int i = tab.AddTable("T", xName, yName, "Data", xCount, yCount, flags);
        CSheet &s = tab.Sheet(size_t(i));
        for (CAxe *a : {&s.X(), &s.Y(), &s.Data()}) {
            a->SetMin(-100000);
            a->SetMax(100000);
        }
        for (int c = 0; c < xCount; ++c)
            s.X().Values()[size_t(c)] = c * 10;
        for (int r = 0; r < yCount; ++r)
            s.Y().Values()[size_t(r)] = r * 10;
        return s;
    }
    // The steps run in order: make the sheet current, choose the shown views, then bind the
    // sheet's axes to the graph, before any ComputeGraphScales.
    void Use(int index, TabViews shownViews = TabView::Graph2D)
    {
        static_cast<TabCoreFace &>(tab).MakeCurrent(index);
        tab.SetViewMode(shownViews);
        tab.UseSheetAxes();
    }
    // Writes values from column 0 onward in one data row, using the kRowStride row layout. Columns
    // past the list keep their old values.
    static void SetRow(CSheet &s, int row, std::initializer_list<int> values)
    {
        int c = 0;
        for (int v : values)
            s.Data().Values()[size_t(row * kRowStride + c++)] = v;
    }

    TTabCore tab{640, 400, CreateFlag::AllViews};
};

// Each end moves out to the next multiple of the step, and an end already on a multiple moves one
// full step further. For example, 0 .. 40 gives high 45, and with k 0.1 the stored step is 50, so
// 100 .. 250 gives 50 .. 300. An end at zero stays at zero.
TEST(GraphRounding, RoundsOutwardWithoutCrossingZero)
{
    struct Case {
        int low, high;
        double s, k;
        int wantLow, wantHigh;
    } cases[] = {
        {12, 47, 5, 1.0, 10, 50},
        {0, 40, 5, 1.0, 0, 45},     // no negative margin below a non-negative minimum
        {-40, 0, 5, 1.0, -45, 0},   // no positive margin above a non-positive maximum
        {100, 250, 5, 0.1, 50, 300}, // displayed 10 .. 25
        {0, 0, 5, 1.0, 0, 0},
        {-3, 7, 0, 1.0, -3, 7},     // no step: left as it is
        {INT_MIN + 1, INT_MAX, 5, 1.0, INT_MIN, INT_MAX}, // saturates instead of overflowing
    };
    for (const Case &c : cases) {
        int low = c.low, high = c.high;
        RoundGraphRange(low, high, c.s, c.k);
        EXPECT_EQ(low, c.wantLow) << c.low << ".." << c.high;
        EXPECT_EQ(high, c.wantHigh) << c.low << ".." << c.high;
    }
}

TEST(GraphRounding, StepInStoredUnitsIsAtLeastOne)
{
    EXPECT_EQ(StepInStoredUnits(5, 1.0), 5);
    EXPECT_EQ(StepInStoredUnits(5, 0.1), 50);
    EXPECT_EQ(StepInStoredUnits(5, 10.0), 1);
    EXPECT_EQ(StepInStoredUnits(0, 1.0), 1);
    EXPECT_EQ(StepInStoredUnits(5, 0.0), 1);
}

// The cases set the row boundaries by span: up to 10 uses 1 and 2, 11 to 30 uses 5 and 5, 31 to
// 100 uses 10 and 20, and larger spans use 50 and 100.
TEST(GraphRounding, PercentStepRows)
{
    struct Case {
        int span;
        double grid, label;
    } cases[] = {{0, 1, 2}, {10, 1, 2}, {11, 5, 5}, {25, 5, 5}, {30, 5, 5},
                 {31, 10, 20}, {100, 10, 20}, {101, 50, 100}, {5000, 50, 100}};
    for (const Case &c : cases) {
        const PercentStepRow &row = SelectPercentStepRow(c.span);
        EXPECT_EQ(row.GridStep, c.grid) << c.span;
        EXPECT_EQ(row.LabelStep, c.label) << c.span;
    }
}

TEST(GraphTickLabel, PrecisionAndSuffixFollowTheLabelStep)
{
    struct Case {
        double step, value;
        const char *text;
    } cases[] = {
        {0.0005, 0.0015, "1.50m"}, {0.005, 0.005, "5m"},   {0.05, 0.25, "0.25"},
        {0.5, 2.5, "2.5"},         {1, 25, "25"},          {1000, 15000, "15k"},
        {1000000, 3000000, "3M"},  {0.001, 0.003, "3m"},   {999, -40, "-40"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatTickLabel(c.step, c.value), QString::fromLatin1(c.text)) << c.step;
}

// Each case builds a new control so that no earlier range carries over. Collapsing Y leaves one
// curve, so DataTop matches the data axis's graph high.
TEST_F(GraphScales, DataRangeOfOneCurve)
{
    struct Case {
        int lo, hi;
        double scale;
        int wantLow, wantHigh;
    } cases[] = {
        {12, 47, 1.0, 10, 50},
        {0, 40, 1.0, 0, 45},
        {-40, 0, 1.0, -45, 0},
        {100, 250, 0.1, 50, 300},
        {0, 0, 1.0, 0, 5},  // an empty range gets one step
        {0, 0, 0.1, 0, 50}, // ... in stored units
        {0, 0, 10.0, 0, 1}, // ... and never less than one stored unit
    };
    for (const Case &c : cases) {
        TTabCore fresh{640, 400, CreateFlag::AllViews};
        const int i = fresh.AddTable("T", "X", "Y", "Data", 4, 1, SheetFlag::None);
        CSheet &s = fresh.Sheet(size_t(i));
        s.Y().SetCollapsed(1);
        s.Data().SetScale(c.scale);
        s.Data().AddStepEntry(Step(1e9, 5, 5, 5));
        for (int k = 0; k < 4; ++k)
            s.X().Values()[size_t(k)] = k;
        s.Data().Values()[0] = c.lo;
        s.Data().Values()[1] = c.hi;
        s.Data().Values()[2] = c.lo;
        s.Data().Values()[3] = c.hi;
        // The call order matters: make the sheet current, take its axes into the graph, use them,
        // and only then compute the scales.
        static_cast<TabCoreFace &>(fresh).MakeCurrent(i);
        fresh.Graph().TakeSheetAxes();
        fresh.UseSheetAxes();
        fresh.Graph().ComputeGraphScales();
        EXPECT_EQ(s.Data().GraphLow(), c.wantLow) << c.lo << ".." << c.hi << " x" << c.scale;
        EXPECT_EQ(s.Data().GraphHigh(), c.wantHigh) << c.lo << ".." << c.hi << " x" << c.scale;
        EXPECT_EQ(fresh.Graph().DataTop(), c.wantHigh);
        EXPECT_EQ(fresh.Graph().CurveCount(), 1);
    }
}

// The rise of row 1 over row 0 is max(15 - 10, 18 - 20) = 5. Row 0's high of 20 sits on a step, so
// the first curve top is 25, and DataTop is 25 + 10 = 35. With two curves, the Y range is the row
// indices 0 .. 1.
TEST_F(GraphScales, StackedCurvesKeepApart)
{
    CSheet &s = Add("X", "Y", 2, 2);
    s.Data().AddStepEntry(Step(1e9, 5, 5, 5));
    SetRow(s, 0, {10, 20});
    SetRow(s, 1, {15, 18});
    Use(0);
    tab.Graph().ComputeGraphScales();
    const TTabGraph &g = tab.Graph();
    EXPECT_EQ(g.CurveOffset(), 10); // rise 5 plus half a step, in whole steps
    EXPECT_EQ(g.FirstCurveTop(), 25);
    EXPECT_EQ(g.DataTop(), 35);
    EXPECT_EQ(s.Y().GraphLow(), 0);
    EXPECT_EQ(s.Y().GraphHigh(), 1);
    EXPECT_EQ(g.CurveCount(), 2);
    EXPECT_EQ(g.HorizontalAxis(), &s.X());
    EXPECT_EQ(g.CurveAxis(), &s.Y());

    // Rows that never rise still stand one step apart.
    SetRow(s, 1, {5, 8});
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(g.CurveOffset(), 5);
}

// With only the 3-D view shown, Y spans its values 100 .. 300, widened by the step of 50 to 50 ..
// 350. With the 2-D view shown, it spans the row indices 0 .. 2 instead.
TEST_F(GraphScales, CurveIndexRangeOnlyWithTheTwoDimensionalGraph)
{
    CSheet &s = Add("X", "Y", 3, 3);
    s.Y().Values()[0] = 100;
    s.Y().Values()[1] = 200;
    s.Y().Values()[2] = 300;
    s.Y().AddStepEntry(Step(1e9, 50, 50, 50));
    Use(0, TabView::Graph3D); // only the 3-D view
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.Y().GraphLow(), 50);
    EXPECT_EQ(s.Y().GraphHigh(), 350);
    Use(0, TabView::Graph2D);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.Y().GraphLow(), 0);
    EXPECT_EQ(s.Y().GraphHigh(), 2);
}

// On an "RPM" axis with the base-advance flag, X starts at 0 and the data range must reach the
// host line of 30. Since 30 sits on a step, the high becomes 35 instead of the 25 that data of 10
// .. 20 would give.
TEST_F(GraphScales, BaseAdvanceOnRpmAxis)
{
    CSheet &s = Add("RPM", "Y", 3, 1, SheetFlag::BaseAdvanceLine);
    s.Y().SetCollapsed(1);
    s.X().Values()[0] = 8;
    s.X().Values()[1] = 20;
    s.X().Values()[2] = 40;
    s.X().AddStepEntry(Step(1e9, 10, 10, 10));
    s.Data().AddStepEntry(Step(1e9, 5, 5, 5));
    SetRow(s, 0, {10, 15, 20});
    tab.SetHostLines(With(tab.HostLines(), &HostLine::BaseAdvance, 30));
    Use(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.X().GraphLow(), 0);
    EXPECT_GE(s.Data().GraphHigh(), 30);
    EXPECT_EQ(s.Data().GraphHigh(), 35);
    EXPECT_EQ(tab.Graph().FirstCurveTop(), 35);

    // Not an "RPM" axis: nothing moves to zero.
    s.X().SetName("rpm");
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.X().GraphLow(), 0); // 8 - 2 rounds down to 0 anyway
    EXPECT_EQ(s.Data().GraphHigh(), 25);
}

// X values 10 .. 110 with a step of 10 give a high of 120. A limiter line at 120 on "RPM" pushes
// it to 130, and a start limiter at 150 pushes it to 160. A "TPS" axis ignores the limiter.
TEST_F(GraphScales, LimiterWidensTheRpmAxis)
{
    struct Case {
        SheetFlags flags;
        const char *name;
        int wantHigh;
    } cases[] = {
        {SheetFlag::None, "RPM", 120},
        {SheetFlag::LimiterLine, "RPM", 130},
        {SheetFlag::LimiterLine, "TPS", 120},
        {SheetFlag::StartLimiterLine, "RPM", 160},
    };
    for (const Case &c : cases) {
        TTabCore fresh{640, 400, CreateFlag::AllViews};
        const int i = fresh.AddTable("T", c.name, "Y", "Data", 2, 1, c.flags);
        CSheet &s = fresh.Sheet(size_t(i));
        s.X().SetMax(1000);
        s.Y().SetCollapsed(1);
        s.X().Values()[0] = 10;
        s.X().Values()[1] = 110;
        s.X().AddStepEntry(Step(1e9, 10, 10, 10));
        fresh.SetHostLines(With(fresh.HostLines(), &HostLine::Limiter, 120));
        fresh.SetHostLines(With(fresh.HostLines(), &HostLine::StartLimiter, 150));
        static_cast<TabCoreFace &>(fresh).MakeCurrent(i);
        fresh.Graph().TakeSheetAxes();
        fresh.UseSheetAxes();
        fresh.Graph().ComputeGraphScales();
        EXPECT_EQ(s.X().GraphHigh(), c.wantHigh) << c.flags << " " << c.name;
    }
}

// The axis drawn horizontally and the number of curves follow the collapsed axes and the
// graph-over-Y flag.
TEST_F(GraphScales, HorizontalAxisFollowsTheAxesInUse)
{
    // Graphed over Y with X collapsed: Y runs horizontally, one curve.
    CSheet &a = Add("X", "Y", 4, 5, SheetFlag::GraphOverY);
    a.X().SetCollapsed(1);
    Use(0);
    EXPECT_EQ(tab.Graph().AxesInUse(), 2);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(tab.Graph().HorizontalAxis(), &a.Y());
    EXPECT_EQ(tab.Graph().CurveCount(), 1);

    // Both collapsed: the first axis stays horizontal.
    a.Y().SetCollapsed(1);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(tab.Graph().HorizontalAxis(), &a.Y());

    // Over X with Y collapsed.
    CSheet &b = Add("X", "Y", 4, 5);
    b.Y().SetCollapsed(1);
    Use(1);
    EXPECT_EQ(tab.Graph().AxesInUse(), 1);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(tab.Graph().HorizontalAxis(), &b.X());
    EXPECT_EQ(tab.Graph().CurveAxis(), &b.Y());
    EXPECT_EQ(tab.Graph().CurveCount(), 1);

    // Over Y, X collapsed, first axis collapsed with one axis in use swaps.
    CSheet &c = Add("X", "Y", 4, 5, SheetFlag::GraphOverY);
    c.Y().SetCollapsed(1);
    Use(2);
    EXPECT_EQ(tab.Graph().AxesInUse(), 1);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(tab.Graph().HorizontalAxis(), &c.X());
}

// X uses index ranges, so sharing group bit 1 takes the longer sheet's 8 points. The data groups 2
// and 2|4 share bit 2, so their values -20 .. 90 combine and round out to -25 .. 95.
TEST_F(GraphScales, GroupedSheetsShareTheirRanges)
{
    CSheet &a = Add("X", "Y", 5, 1);
    CSheet &b = Add("X", "Y", 8, 1);
    b.Y().SetCollapsed(1);
    a.Y().SetCollapsed(1);
    b.X().SetNumericAxis(0);
    a.X().SetNumericAxis(0);
    b.X().SetScaleGroup(1);
    a.X().SetScaleGroup(1);
    a.Data().SetScaleGroup(2);
    b.Data().SetScaleGroup(2 | 4);
    a.Data().AddStepEntry(Step(1e9, 5, 5, 5));
    SetRow(a, 0, {10, 11, 12, 13, 14});
    SetRow(b, 0, {-20, 0, 0, 0, 0, 0, 0, 90});
    Use(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(a.X().GraphLow(), 0);
    EXPECT_EQ(a.X().GraphHigh(), 7); // the longer sheet's last index
    EXPECT_EQ(a.Data().GraphLow(), -25);
    EXPECT_EQ(a.Data().GraphHigh(), 95);

    // Without a shared bit only the current sheet counts.
    b.X().SetScaleGroup(2);
    b.Data().SetScaleGroup(1);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(a.X().GraphHigh(), 4);
    EXPECT_EQ(a.Data().GraphHigh(), 15);
}

// In mode 1 the percent span of 90 .. 115 is 25, which selects the 5 / 5 row, and both ends sit on
// a step, so the range becomes 85 .. 120. In mode 0 the axis's own entry, with a grid of 100,
// applies.
TEST_F(GraphScales, PercentSheetUsesItsOwnStepRows)
{
    CSheet &s = Add("X", "Y", 3, 1, SheetFlag::Percent);
    s.Y().SetCollapsed(1);
    s.SetMode(1);
    s.Data().SetScale(0.5); // ignored for the percents
    s.Data().AddStepEntry(Step(1e9, 100, 100, 100));
    SetRow(s, 0, {90, 100, 115});
    Use(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.Data().Step().GridStep, 5);
    EXPECT_EQ(s.Data().Step().LabelStep, 5);
    EXPECT_EQ(s.Data().GraphLow(), 85);
    EXPECT_EQ(s.Data().GraphHigh(), 120);

    s.SetMode(0); // absolute cells: the data's own table
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.Data().Step().GridStep, 100);
}

// With no points and zero steps, the graph high must still exceed the graph low, and the curve
// offset must be at least 1, so later divisions stay finite.
TEST_F(GraphScales, EmptyAxesAndZeroStepsStayFinite)
{
    CSheet &s = Add("X", "Y", 1, 1);
    s.X().SetCount(0); // no points at all
    s.Y().SetCollapsed(1);
    s.X().AddStepEntry(Step(1e9, 0, 0, 0)); // a table with zero steps
    s.Data().AddStepEntry(Step(1e9, 0, 0, 0));
    Use(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.X().GraphLow(), 0);
    EXPECT_GT(s.X().GraphHigh(), s.X().GraphLow());
    EXPECT_GT(s.Data().GraphHigh(), s.Data().GraphLow());
    EXPECT_GE(tab.Graph().CurveOffset(), 1);

    // An index axis of one point still gets a range to divide by.
    s.X().SetCount(1);
    s.X().SetNumericAxis(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.X().GraphLow(), 0);
    EXPECT_EQ(s.X().GraphHigh(), 1);
}

// The step of 5 at scale 0.1 is 50 stored units. The empty range 0 .. 0 then gets one step.
TEST_F(GraphScales, AxisRangeOfAScaledAxisWidensByADisplayedStep)
{
    CSheet &s = Add("X", "Y", 2, 1);
    s.Y().SetCollapsed(1);
    s.X().SetScale(0.1);
    s.X().Values()[0] = 0;
    s.X().Values()[1] = 0;
    s.X().AddStepEntry(Step(1e9, 5, 5, 5));
    Use(0);
    tab.Graph().ComputeGraphScales();
    EXPECT_EQ(s.X().GraphLow(), 0);
    EXPECT_EQ(s.X().GraphHigh(), 50); // 5 displayed = 50 stored
}

// Selectors 0 and 3 leave low and high as they were, while selector 1 reads the X values 0, 10 and
// 20.
TEST_F(GraphScales, ScanAxisRangeIgnoresOtherSelectors)
{
    Add("X", "Y", 3, 2);
    Use(0);
    int low = 7, high = 9;
    tab.Graph().ScanAxisRange(0, low, high);
    tab.Graph().ScanAxisRange(3, low, high);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 9);
    tab.Graph().ScanAxisRange(1, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 20);
}

} // namespace
