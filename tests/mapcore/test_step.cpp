// Value stepping: the size of one step on geometric, percent and plain
// tables, what a step applies to, and how steps merge into host changes.
#include "mapeditor/core/step_grid.h"
#include "test_commands_support.h"
#include "test_table_fixture.h"
#include "support/with_field.h"

#include <gtest/gtest.h>

namespace {

// A starting cell value, a direction (±1 a single step, ±10 a large one) and the value expected
// after the step.
struct GeoCase {
    int value;
    int dir;
    int expected;
};

class GeometricStep : public ::testing::TestWithParam<GeoCase> {};

TEST_P(GeometricStep, LandsOnTheGrid)
{
    const GeoCase k = GetParam();
    TableShape shape;
    shape.sheetFlags = SheetFlag::LiveCursor | SheetFlag::GeometricSteps;
    auto tab = MakeTab(shape);
    Cell(*tab, 2, 3) = k.value;
    // ComputeStep returns the change, not the new value, so the test adds it to the cell.
    EXPECT_EQ(k.value + tab->ValueSteps().ComputeStep(2, 3, k.dir), k.expected)
        << "value " << k.value << " dir " << k.dir;
}

// Worked cases: 1000 goes up to 1010 and down to 990 in single steps, and to 1100 or 910 in large
// ones. 12345 moves to the nearest grid points, 12470 and 12220. A negative value moves away from
// zero on a positive direction, so -1000 steps to -1010.
INSTANTIATE_TEST_SUITE_P(
    Values, GeometricStep,
    ::testing::Values(GeoCase{1000, 1, 1010}, GeoCase{1000, -1, 990}, GeoCase{1000, 10, 1100},
                      GeoCase{1000, -10, 910}, GeoCase{10000, 1, 10100},
                      GeoCase{10000, -10, 9050}, GeoCase{12345, 1, 12470},
                      GeoCase{12345, -1, 12220}, GeoCase{111, 1, 110}, GeoCase{111, -1, 110},
                      GeoCase{-1000, 1, -1010}, GeoCase{-1000, -1, -990},
                      // Where the grid defines no step, the plain unit applies.
                      GeoCase{0, 1, 1}, GeoCase{0, -1, -1}, GeoCase{50, 1, 51},
                      GeoCase{99, 10, 109}, GeoCase{-40, 1, -39}, GeoCase{100, -1, 99},
                      GeoCase{105, -10, 95}, GeoCase{15181936, 1, 15181937},
                      GeoCase{2000000000, -1, 1999999999}));

TEST(GeometricStepGrid, FirstEntriesAndGrowth)
{
    // Each grid entry is 1% above the one before, so entry 10 is 100 × 1.01^10 ≈ 110.46.
    EXPECT_FLOAT_EQ(GeometricStepGrid[0], 100.0f);
    EXPECT_FLOAT_EQ(GeometricStepGrid[1], 101.0f);
    EXPECT_NEAR(GeometricStepGrid[10], 110.46, 0.01);
}

struct PercentCase {
    int base;
    int dir;
    int mode;
    int step;
};

class PercentStep : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentStep, OnePercentOfTheBase)
{
    const PercentCase k = GetParam();
    TableShape shape;
    shape.sheetFlags = SheetFlag::LiveCursor | SheetFlag::Percent;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    ASSERT_FALSE(s.BaseOnAxes().empty());
    s.SetMode(k.mode);
    // The base array is row-major with 50 values per row, so this sets the base for column 1, row
    // 4, the cell stepped below.
    s.BaseOnAxes()[size_t(4 * 50 + 1)] = k.base;
    EXPECT_EQ(tab->ValueSteps().ComputeStep(1, 4, k.dir), k.step) << "base " << k.base;
}

// In mode 0 the step is 1% of the base, rounded: 1234 gives 12, and ten steps give 123; 150 gives
// 2. A base of 40 or 0 still steps by at least 1, and a negative base reverses the sign. In mode 1
// the step is the direction itself.
INSTANTIATE_TEST_SUITE_P(Values, PercentStep,
                         ::testing::Values(PercentCase{1234, 1, 0, 12}, PercentCase{1234, -1, 0, -12},
                                           PercentCase{1234, 10, 0, 123},
                                           PercentCase{150, 1, 0, 2}, PercentCase{40, 1, 0, 1},
                                           PercentCase{40, -1, 0, -1}, PercentCase{0, 1, 0, 1},
                                           PercentCase{-1234, 1, 0, -12},
                                           PercentCase{1234, 1, 1, 1},
                                           PercentCase{1234, -10, 1, -10}));

TEST(PlainStep, DirItselfAndZero)
{
    auto tab = MakeTab();
    EXPECT_EQ(tab->ValueSteps().ComputeStep(0, 0, 1), 1);
    EXPECT_EQ(tab->ValueSteps().ComputeStep(0, 0, -10), -10);
    EXPECT_EQ(tab->ValueSteps().ComputeStep(0, 0, 0), 0);
    // Column 50 lies outside the table, so the step is 0.
    EXPECT_EQ(tab->ValueSteps().ComputeStep(50, 0, 1), 0); // outside the table
}

TEST(StepValue, SelectionStepsEveryEditableValueInOneChange)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    SelectCells(*tab, 1, 1, 2, 2);
    const int before = Cell(*tab, 1, 1);
    tab->ValueSteps().StepValue(1);
    EXPECT_EQ(Cell(*tab, 1, 1), before + 1);
    // Fixture cells start at row × 100 + column, so cell (2,2) holds 202 before the step.
    EXPECT_EQ(Cell(*tab, 2, 2), 2 * 100 + 2 + 1);
    EXPECT_EQ(Cell(*tab, 3, 3), 3 * 100 + 3); // not selected
    EXPECT_TRUE(tab->RedrawRequest() & RedrawFlag::Scales);
    // A second step of another single-cell selection merges: the key names
    // only the selected count.
    SelectCells(*tab, 5, 5, 5, 5);
    tab->ValueSteps().StepValue(1);
    SelectCells(*tab, 6, 6, 6, 6);
    tab->ValueSteps().StepValue(1);
    EXPECT_EQ(host.changed, 1); // the 4-cell change ended when the 1-cell one began
    // Six idle ticks close the pending merged change and report it to the host.
    RunTicks(*tab, 6);
    EXPECT_EQ(host.changed, 2);
}

TEST(StepValue, StepOverTheLimitEndsAtTheLimit)
{
    auto tab = MakeTab();
    tab->Current()->Data().SetMax(105);
    Cell(*tab, 1, 1) = 105;
    SelectCells(*tab, 1, 1, 1, 1);
    tab->ValueSteps().StepValue(10);
    // A large step that would pass the maximum leaves the value at the maximum.
    EXPECT_EQ(Cell(*tab, 1, 1), 105);
}

TEST(StepValue, LockedAxisSelectionChangesNothing)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    tab->Current()->X().SetEditable(0);
    SelectAxis(*tab, true, 2, 4);
    const int before = tab->Current()->X().Values()[3];
    tab->ValueSteps().StepValue(1);
    RunTicks(*tab, 10);
    EXPECT_EQ(tab->Current()->X().Values()[3], before);
    // A selection of locked values changes nothing and reports no change to the host, even after
    // the ticks.
    EXPECT_EQ(host.changed, 0);
}

TEST(StepValue, WithoutSelectionOrLiveCursorNothingHappens)
{
    CountingHost host;
    TableShape shape;
    shape.sheetFlags = SheetFlag::None;
    auto tab = MakeTab(shape, &host);
    tab->Current()->SetLiveState(1);
    tab->Current()->SetLiveColumn(2);
    tab->Current()->SetLiveRow(2);
    tab->ValueSteps().StepValue(1);
    RunTicks(*tab, 10);
    // Without the LiveCursor flag, a live state set by hand is ignored and the cell keeps its
    // fixture value.
    EXPECT_EQ(Cell(*tab, 2, 2), 202);
    EXPECT_EQ(host.changed, 0);
}

TEST(StepValue, LiveCellAndBaseAdvance)
{
    CountingHost host;
    TableShape shape;
    shape.sheetFlags = SheetFlag::LiveCursor | SheetFlag::BaseAdvanceLine;
    auto tab = MakeTab(shape, &host);
    CSheet &s = *tab->Current();
    s.SetLiveState(1);
    s.SetLiveColumn(3);
    s.SetLiveRow(1);
    tab->ValueSteps().StepValue(-1);
    // Cell (3,1) starts at 103, and one step down gives 102.
    EXPECT_EQ(Cell(*tab, 3, 1), 102);
    // Below the first rpm point the base-advance line moves, not the cells.
    tab->SetHostLines(With(tab->HostLines(), &HostLine::BaseAdvance, 10));
    s.SetLiveColumn(-1);
    tab->ValueSteps().StepValue(1);
    EXPECT_EQ(tab->HostLines().BaseAdvance, 11);
    EXPECT_EQ(Cell(*tab, 0, 1), 100);
}

TEST(StepSelection, BurstsOnOneTargetMergeAndAnotherTargetEndsThem)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    // The spin buttons aim at cell (2,3). Three steps two ticks apart merge into one change, which
    // the host sees only after six quiet ticks.
    tab->Spin().Aim(2, 3, 1);
    for (int i = 0; i < 3; ++i) {
        tab->ValueSteps().StepSelection(1);
        RunTicks(*tab, 2);
    }
    EXPECT_EQ(Cell(*tab, 2, 3), 302 + 3);
    EXPECT_EQ(host.changed, 0);
    RunTicks(*tab, 6);
    EXPECT_EQ(host.changed, 1);

    tab->ValueSteps().StepSelection(1);
    tab->Spin().Aim(2, 5, 1);
    tab->ValueSteps().StepSelection(1);
    EXPECT_EQ(host.changed, 2); // the other cell ended the first change at once
    RunTicks(*tab, 6);
    EXPECT_EQ(host.changed, 3);
}

TEST(StepSelection, SelectedTargetStepsItsWholeKind)
{
    auto tab = MakeTab();
    SelectAxis(*tab, false, 1, 3);
    // Column -1 aims at Y value 2. Because Y values 1 to 3 are selected, all three step down by
    // one, while Y value 4 stays at 50.
    tab->Spin().Aim(-1, 2, 1);
    tab->ValueSteps().StepSelection(-1);
    EXPECT_EQ(tab->Current()->Y().Values()[1], 19);
    EXPECT_EQ(tab->Current()->Y().Values()[3], 39);
    EXPECT_EQ(tab->Current()->Y().Values()[4], 50);
    // An unselected X value steps alone; a locked one not at all.
    tab->Spin().Aim(4, -1, 1);
    tab->ValueSteps().StepSelection(1);
    EXPECT_EQ(tab->Current()->X().Values()[4], 501);
    tab->Current()->X().SetEditable(0);
    tab->ValueSteps().StepSelection(1);
    EXPECT_EQ(tab->Current()->X().Values()[4], 501);
    // Hidden buttons step nothing.
    tab->Spin().Hide();
    tab->Current()->X().SetEditable(1);
    tab->ValueSteps().StepSelection(1);
    EXPECT_EQ(tab->Current()->X().Values()[4], 501);
}

TEST(SelectionKind, CountsAndCollapsedAxes)
{
    TableShape shape;
    shape.yCollapsed = true;
    auto tab = MakeTab(shape);
    const int row = tab->Current()->Y().CursorIndex();
    // With Y collapsed, only selected cells on the cursor row count, so the third cell, on another
    // row, is left out.
    SelectCellList(*tab, {{1, row}, {2, row}, {3, row == 0 ? 1 : 0}});
    int count = -1, editable = -1;
    EXPECT_EQ(tab->ValueSteps().SelectionKind(&count, &editable), 1);
    EXPECT_EQ(count, 2); // only the cursor row counts
    EXPECT_EQ(editable, 2);
    tab->Current()->Data().SetEditable(0);
    EXPECT_EQ(tab->ValueSteps().SelectionKind(&count, &editable), 1);
    EXPECT_EQ(editable, 0);
    SelectAxis(*tab, false, 0, 1);
    // SelectionKind returns 0 both for a Y-value selection on a collapsed Y axis and for an empty
    // selection; count is 0 only in the empty case checked.
    EXPECT_EQ(tab->ValueSteps().SelectionKind(&count, &editable), 0); // Y values of a collapsed Y axis
    tab->Current()->Sel().Clear();
    EXPECT_EQ(tab->ValueSteps().SelectionKind(&count, &editable), 0);
    EXPECT_EQ(count, 0);
}

} // namespace
