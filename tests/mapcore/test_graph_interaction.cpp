// The 2-D graph's pointer rules (nearest point, hover, drags of points, the
// base-advance and limiter lines, the pointer snap, wheel and right button)
// and the 3-D view's turning, wheel and key rules.
#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/tab_host.h"
#include "mapeditor/core/tab_key.h"
#include "support/with_field.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

struct CountingHost : TabHost {
    int changed = 0;
    void TabChanged(TTabCore *) override { ++changed; }
    void TabSelected(TTabCore *) override {}
};

// A core whose system pointer can be placed (as on a desktop that allows
// it) or not (as under Wayland or offscreen).
class PointerTab : public TTabCore {
public:
    PointerTab() : TTabCore(640, 400, CreateFlag::AllViews) {}
    using TTabCore::Hint;
    bool MovePointerTo(int x, int y) override
    {
        ++moves;
        lastX = x;
        lastY = y;
        return pointerMovable;
    }
    bool pointerMovable = false;
    int moves = 0, lastX = 0, lastY = 0;
};

StepEntry Step(double round)
{
    return StepEntry{1e9, round, round, 0.0, round};
}

class Graph2D : public ::testing::Test {
protected:
    void SetUp() override { tab.SetHost(&host); }

    // A sheet of `rows` curves over `columns` X points, X values 0, 10, ...
    CSheet &Make(int columns, int rows, SheetFlags flags = {}, const char *xName = "X")
    {
        const int i = tab.AddTable("T", xName, "Y", "Data", columns, rows, flags);
        CSheet &s = tab.Sheet(size_t(i));
        s.X().SetMin(0);
        s.X().SetMax(1000);
        s.Y().SetMin(0);
        s.Y().SetMax(1000);
        s.Data().SetMin(-1000);
        s.Data().SetMax(1000);
        s.X().AddStepEntry(Step(10));
        s.Data().AddStepEntry(Step(10));
        for (int c = 0; c < columns; ++c)
            s.X().Values()[size_t(c)] = 10 + c * 10;
        for (int r = 0; r < rows; ++r)
            s.Y().Values()[size_t(r)] = r * 10;
        if (rows == 1)
            s.Y().SetCollapsed(1);
        static_cast<TabCoreFace &>(tab).MakeCurrent(i);
        tab.SetViewMode(TabView::Graph2D);
        tab.UseSheetAxes();
        return s;
    }
    void SetRow(CSheet &s, int row, std::initializer_list<int> values)
    {
        int c = 0;
        for (int v : values)
            s.Data().Values()[size_t(row * kRowStride + c++)] = v;
    }
    void Layout()
    {
        tab.Graph().ComputeGraphScales();
        tab.Graph().LayoutGraph2D();
    }
    int Px(int curve, int point) const { return tab.Graph().PixelX()[size_t(curve * 50 + point)]; }
    int Py(int curve, int point) const { return tab.Graph().PixelY()[size_t(curve * 50 + point)]; }
    // Moves the pointer over the graph as the widget's move event does.
    void Move(int x, int y) { tab.SetMousePos(x, y); }
    void Flush()
    {
        for (int i = 0; i < 8; ++i) {
            tab.Tick();
        }
    }

    CountingHost host;
    PointerTab tab;
};

TEST_F(Graph2D, PointsStackAndFollowTheirCells)
{
    CSheet &s = Make(3, 2);
    SetRow(s, 0, {10, 20, 30});
    SetRow(s, 1, {10, 20, 30});
    Layout();
    const TTabGraph &g = tab.Graph();
    EXPECT_EQ(g.StrideAlong(), 1);
    EXPECT_EQ(g.StrideAcross(), 50);
    // Curve 0 lies above curve 1 by the curve offset at every point.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Px(0, i), Px(1, i));
        EXPECT_LT(Py(0, i), Py(1, i));
    }
    // Hit rectangles of 5 x 5 pixels at the cells' indices.
    const HitRect &r = g.GraphHits().Cells()[size_t(1 * 50 + 2)];
    EXPECT_EQ(r.Left, Px(1, 2) - 2);
    EXPECT_EQ(r.Bottom, Py(1, 2) + 2);
    int column = -9, row = -9;
    EXPECT_EQ(g.GraphHits().HitTest(Px(1, 2) + 2, Py(1, 2) - 2, column, row), 1);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    // One curve: the value labels stand left, the right margin is 15.
    EXPECT_EQ(g.PlotWidth(), 640 - 45 - 30);
    s.Y().SetCollapsed(1);
    tab.UseSheetAxes();
    Layout();
    EXPECT_EQ(g.PlotWidth(), 640 - 45 - 15);
}

TEST_F(Graph2D, FiftyCurvesOfThirtyPointsFitTheBuffers)
{
    // Curves over X values (graph over Y): 50 curves of 30 points each.
    CSheet &s = Make(50, 30, SheetFlag::GraphOverY);
    ASSERT_EQ(tab.Graph().FirstAxis(), &s.Y());
    ASSERT_EQ(tab.Graph().SecondAxis(), &s.X());
    for (int k = 0; k < kMaxCells; ++k)
        s.Data().Values()[size_t(k)] = k % 97;
    Layout();
    const TTabGraph &g = tab.Graph();
    EXPECT_EQ(g.HorizontalAxis(), &s.Y());
    EXPECT_EQ(g.CurveCount(), 50);
    EXPECT_EQ(g.StrideAlong(), 50);
    EXPECT_EQ(g.StrideAcross(), 1);
    // The last point of the last curve is cell (column 49, row 29).
    EXPECT_EQ(GraphPointCell(g, 49, 29), 29 * 50 + 49);
    const HitRect &r = g.GraphHits().Cells()[size_t(29 * 50 + 49)];
    EXPECT_EQ(r.Left, Px(49, 29) - 2);
    EXPECT_EQ(r.Top, Py(49, 29) - 2);
}

TEST_F(Graph2D, NearestPointPicksTheCurveAndHoversWithinFivePixels)
{
    CSheet &s = Make(3, 2);
    SetRow(s, 0, {10, 50, 90});
    SetRow(s, 1, {0, 40, 80});
    s.Data().SetUnit(QStringLiteral("%"));
    Layout();
    // Near the second curve's last point, 3 right and 4 down: distance 5.
    Move(Px(1, 2) + 3, Py(1, 2) + 4);
    EXPECT_EQ(tab.Graph().ActiveCurve(), 1);
    EXPECT_EQ(tab.Graph().Hover(), TTabGraph::HoverOf(TTabGraph::HoverMark::None));
    Move(Px(1, 2) + 3, Py(1, 2) + 3); // distance 4
    EXPECT_EQ(tab.Graph().Hover(), 1 * 50 + 2);
    // Each name = value, a unit after its value where the dimension has one.
    EXPECT_EQ(tab.Graph().GraphHint(), QStringLiteral("%1 = 10; %2 = 30; %3 = 80 %")
                                           .arg(TranslateText(3, "Y"), TranslateText(3, "X"), TranslateText(3, "Data")));
    // Far from everything, the nearest curve still becomes active.
    Move(Px(0, 0), Py(0, 0) - 200);
    EXPECT_EQ(tab.Graph().ActiveCurve(), 0);
    EXPECT_EQ(tab.Graph().Hover(), TTabGraph::HoverOf(TTabGraph::HoverMark::None));
    // Outside the graph area nothing changes, beside curve 1 as it may be.
    Move(tab.Graph().GraphArea()[0] - 1, Py(1, 1));
    EXPECT_EQ(tab.Graph().ActiveCurve(), 0);
}

TEST(GraphMovedSet, ShiftCtrlAndSelectionWidenTheDrag)
{
    // 3 curves x 4 points; selected: (1, 0) and (3, 2).
    auto selected = [](int i, int c) { return (i == 1 && c == 0) || (i == 3 && c == 2); };
    auto none = [](int, int) { return false; };
    struct Case {
        int hx, hy;
        bool shift, ctrl, useSel;
        const char *rows; // curve 0, curve 1, curve 2; '1' moves
    } cases[] = {
        {2, 1, false, false, false, "0000 0010 0000"},
        {2, 1, true, false, false, "0000 1111 0000"},
        {2, 1, false, true, false, "0010 0010 0010"},
        {2, 1, true, true, false, "1111 1111 1111"},
        {2, 1, false, false, true, "0000 0010 0000"}, // grabbed point not selected
        {1, 0, false, false, true, "0100 0000 0001"},
        {1, 0, true, false, true, "1111 0000 1111"},
        {1, 0, false, true, true, "0101 0101 0101"},
    };
    for (const Case &c : cases) {
        GraphPointMask out;
        if (c.useSel)
            GraphMovedSet(3, 4, c.hx, c.hy, c.shift, c.ctrl, selected, out);
        else
            GraphMovedSet(3, 4, c.hx, c.hy, c.shift, c.ctrl, none, out);
        std::string got;
        for (int curve = 0; curve < 3; ++curve) {
            if (curve)
                got += ' ';
            for (int i = 0; i < 4; ++i)
                got += out[size_t(curve * 50 + i)] ? '1' : '0';
        }
        EXPECT_EQ(got, c.rows) << c.hx << "," << c.hy << " shift " << c.shift << " ctrl " << c.ctrl;
    }
}

TEST(GraphDragArithmetic, PixelsToStoredValues)
{
    EXPECT_EQ(GraphDragAxisValue(25, 2.5, 100), 110);
    EXPECT_EQ(GraphDragAxisValue(-3.75, 2.5, 100), 99); // -1.5 rounds half up to -1
    EXPECT_EQ(GraphDragAxisValue(3.75, 2.5, 100), 102);
    EXPECT_EQ(GraphDragAxisValue(7, 0.0, 100), 100);    // no scale, no move
    EXPECT_EQ(GraphDragDataValue(-10, 2, 0, 0), 5);     // 10 px up = 5 units
    EXPECT_EQ(GraphDragDataValue(-10, 2, 5, 0), 0);     // minus the curve's raise
    EXPECT_EQ(GraphDragDataValue(10, 2, 0, -20), -25);
}

TEST_F(Graph2D, DraggingAPointChangesItsValueInOneChange)
{
    CSheet &s = Make(4, 1);
    SetRow(s, 0, {10, 20, 30, 40});
    Layout();
    const double vs = tab.Graph().Scales()[1];
    const int x0 = Px(0, 1), y0 = Py(0, 1);
    Move(x0, y0);
    ASSERT_EQ(tab.Graph().Hover(), 1);
    EXPECT_EQ(tab.Graph().Graph2DMouseDown(), 1);
    EXPECT_EQ(tab.Graph().Dragging(), 1);
    EXPECT_EQ(tab.Change().PendingKind(), changekind::Open);
    // Up by 5 units' worth of pixels (the range stays, so does the scale).
    Move(x0, y0 - int(5 * vs + 0.5));
    EXPECT_EQ(s.Data().Values()[1], 25);
    EXPECT_EQ(tab.Graph().Scales()[1], vs);
    EXPECT_TRUE(tab.Graph().GraphHint().startsWith("Dragging: "));
    Move(x0, y0 - int(8 * vs + 0.5));
    EXPECT_EQ(s.Data().Values()[1], 28);
    EXPECT_EQ(s.X().Values()[1], 20); // no sideways move, no axis change
    EXPECT_EQ(host.changed, 0);
    EXPECT_EQ(tab.Graph().Graph2DMouseUp(), 1);
    EXPECT_EQ(tab.Graph().Dragging(), 0);
    Flush();
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(s.Data().Values()[0], 10);
    EXPECT_EQ(s.Data().Values()[2], 30);
}

TEST_F(Graph2D, ShiftMovesTheWholeCurveAndEachAxisPointOnce)
{
    CSheet &s = Make(3, 2);
    SetRow(s, 0, {100, 110, 120});
    SetRow(s, 1, {0, 10, 20});
    Layout();
    const double hs = tab.Graph().Scales()[0], vs = tab.Graph().Scales()[1];
    Move(Px(1, 1), Py(1, 1));
    ASSERT_EQ(tab.Graph().Hover(), 50 + 1);
    tab.SetKeyState(TTabCore::KeyShift);
    tab.Graph().Graph2DMouseDown();
    Move(Px(1, 1) + int(2 * hs + 0.5), Py(1, 1) - int(4 * vs + 0.5));
    EXPECT_EQ(s.Data().Values()[size_t(50 + 0)], 4);
    EXPECT_EQ(s.Data().Values()[size_t(50 + 1)], 14);
    EXPECT_EQ(s.Data().Values()[size_t(50 + 2)], 24);
    EXPECT_EQ(s.Data().Values()[0], 100); // the other curve stays
    EXPECT_EQ(s.X().Values()[0], 12);
    EXPECT_EQ(s.X().Values()[1], 22);
    EXPECT_EQ(s.X().Values()[2], 32);
    tab.Graph().Graph2DMouseUp();
}

TEST_F(Graph2D, LockedDimensionsLimitWhatADragMoves)
{
    CSheet &s = Make(3, 1);
    SetRow(s, 0, {10, 20, 30});
    s.Data().SetEditable(0);
    Layout();
    const double hs = tab.Graph().Scales()[0], vs = tab.Graph().Scales()[1];
    Move(Px(0, 1), Py(0, 1));
    ASSERT_EQ(tab.Graph().Graph2DMouseDown(), 1);
    ASSERT_EQ(tab.Graph().Dragging(), 1);
    Move(Px(0, 1) + int(3 * hs + 0.5), Py(0, 1) - int(5 * vs + 0.5));
    EXPECT_EQ(s.Data().Values()[1], 20);
    EXPECT_EQ(s.X().Values()[1], 23);
    tab.Graph().Graph2DMouseUp();

    // Both locked: the press is taken but starts no drag.
    s.X().SetEditable(0);
    Move(Px(0, 2), Py(0, 2));
    ASSERT_EQ(tab.Graph().Hover(), 2);
    EXPECT_EQ(tab.Graph().Graph2DMouseDown(), 1);
    EXPECT_EQ(tab.Graph().Dragging(), 0);
}

TEST_F(Graph2D, IndexAxisValuesAreNotPositionsToDrag)
{
    // Text ids along X: the points are spaced by index, a sideways drag
    // must not write an index over an id.
    CSheet &s = Make(3, 1);
    s.X().SetNumericAxis(0);
    s.X().SetTextIds(1);
    s.X().Values()[0] = 10010;
    s.X().Values()[1] = 10020;
    s.X().Values()[2] = 10030;
    s.X().SetMax(20000);
    SetRow(s, 0, {10, 20, 30});
    Layout();
    const double hs = tab.Graph().Scales()[0], vs = tab.Graph().Scales()[1];
    const int x0 = Px(0, 1), y0 = Py(0, 1);
    Move(x0, y0);
    tab.Graph().Graph2DMouseDown();
    Move(x0 + int(hs + 0.5), y0 - int(3 * vs + 0.5));
    EXPECT_EQ(s.Data().Values()[1], 23);
    EXPECT_EQ(s.X().Values()[1], 10020);
    tab.Graph().Graph2DMouseUp();
    // With the data locked as well there is nothing to drag.
    s.Data().SetEditable(0);
    Move(Px(0, 2), Py(0, 2));
    tab.Graph().Graph2DMouseDown();
    EXPECT_EQ(tab.Graph().Dragging(), 0);
}

// A drag held at a limit: the moves that change nothing leave the hint as
// the last move that changed something wrote it, through the control's own
// dispatch, for as long as the drag lasts.
TEST_F(Graph2D, ADragHeldAtALimitKeepsItsHint)
{
    CSheet &s = Make(3, 1);
    SetRow(s, 0, {10, 20, 990});
    Layout();
    const int x = Px(0, 2), y = Py(0, 2);
    Move(x, y);
    tab.Graph().Graph2DMouseDown();
    Move(x, y - 40); // past the maximum: clamped to it
    ASSERT_EQ(s.Data().Values()[2], 1000);
    const QString kept = tab.Graph().GraphHint();
    ASSERT_TRUE(kept.startsWith("Dragging: ")) << kept.toStdString();
    ASSERT_TRUE(kept.endsWith("= 1 000")) << kept.toStdString();
    tab.ClearRedrawRequest();
    for (int dy : {50, 60, 70, 200}) {
        Move(x + 1, y - dy); // held at the maximum
        EXPECT_EQ(s.Data().Values()[2], 1000);
        EXPECT_EQ(tab.Graph().GraphHint(), kept) << dy;
        EXPECT_TRUE(tab.ShowHint()) << dy;
        EXPECT_EQ(tab.Hint(), kept) << dy;
    }
    EXPECT_EQ(tab.RedrawRequest(), 0); // nothing moved, nothing to draw
    tab.Graph().Graph2DMouseUp();
}

// A drag far above the top widens the range and changes the scale; the
// pointer is put back onto the point only where it can be moved.
void WideningDrag(PointerTab &tab, CSheet &s, bool movable)
{
    tab.pointerMovable = movable;
    const int top = s.Data().GraphHigh();
    const int x = tab.Graph().PixelX()[2], y = tab.Graph().PixelY()[2];
    tab.SetMousePos(x, y);
    ASSERT_EQ(tab.Graph().Hover(), 2);
    tab.Graph().Graph2DMouseDown();
    tab.ClearRedrawRequest();
    tab.SetMousePos(x, y - 150);
    EXPECT_GT(s.Data().GraphHigh(), top);
    EXPECT_EQ(tab.moves, 1);
    EXPECT_EQ(tab.Pointer().SkipMouseMove, movable ? 1 : 0);
    EXPECT_EQ(bool(tab.RedrawRequest() & RedrawFlag::Scales), movable);
    if (movable) {
        EXPECT_EQ(tab.Pointer().MouseY, tab.lastY);
        EXPECT_EQ(tab.lastY, tab.Graph().PixelY()[2]); // back on the dragged point
    } else {
        EXPECT_EQ(tab.Pointer().MouseY, y - 150); // the real position stays
    }
    // Either way the next move keeps dragging: where the pointer was put
    // back, down is down; where it stayed, the point catches up with it.
    const int before = s.Data().Values()[2];
    if (movable)
        static_cast<TabCoreFace &>(tab).MouseMove(); // the move the pointer's jump sends is skipped
    EXPECT_EQ(tab.Pointer().SkipMouseMove, 0);
    tab.SetMousePos(x, tab.Pointer().MouseY + 30);
    EXPECT_EQ(tab.Graph().Dragging(), 1);
    if (movable)
        EXPECT_LT(s.Data().Values()[2], before);
    else
        EXPECT_NE(s.Data().Values()[2], before);
    tab.Graph().Graph2DMouseUp();
}

TEST_F(Graph2D, PointerFollowsAWideningDragWhereItCanMove)
{
    CSheet &s = Make(3, 1);
    SetRow(s, 0, {10, 20, 30});
    Layout();
    WideningDrag(tab, s, true);
}

TEST_F(Graph2D, DragWorksWhereThePointerCannotBeMoved)
{
    CSheet &s = Make(3, 1);
    SetRow(s, 0, {10, 20, 30});
    Layout();
    WideningDrag(tab, s, false);
}

TEST_F(Graph2D, BaseAdvanceAndLimiterLines)
{
    CSheet &s = Make(3, 1, SheetFlag::BaseAdvanceLine | SheetFlag::LimiterLine, "RPM");
    s.X().Values()[0] = 8;
    s.X().Values()[1] = 40;
    s.X().Values()[2] = 80;
    s.X().SetMin(5);
    s.X().SetMax(130);
    SetRow(s, 0, {10, 20, 30});
    tab.SetHostLines(With(tab.HostLines(), &HostLine::BaseAdvance, 15));
    tab.SetHostLines(With(tab.HostLines(), &HostLine::Limiter, 100));
    Layout();
    const TTabGraph &g = tab.Graph();
    const double hs = g.Scales()[0], vs = g.Scales()[1];
    // The left-edge point sits at the base advance.
    EXPECT_EQ(g.LeftPixelY()[0], int(g.PlotBottom() - (15 - s.Data().GraphLow()) * vs));
    Move(g.PlotLeft() + 1, g.LeftPixelY()[0] + 1);
    EXPECT_EQ(g.Hover(), TTabGraph::HoverOf(TTabGraph::HoverMark::LeftEdge));
    tab.Graph().Graph2DMouseDown();
    Move(g.PlotLeft() + 1, g.LeftPixelY()[0] + 1 - int(5 * vs + 0.5));
    EXPECT_EQ(tab.HostLines().BaseAdvance, 20);
    EXPECT_TRUE(g.GraphHint().contains("Base advance"));
    tab.Graph().Graph2DMouseUp();

    // The limiter line: hovered within 5 pixels, dragged, clamped to the
    // X dimension's range.
    const int lx = int(g.PlotLeft() + (100 - s.X().GraphLow()) * hs);
    Move(lx + 3, g.PlotBottom() - 20);
    EXPECT_EQ(g.Hover(), TTabGraph::HoverOf(TTabGraph::HoverMark::Limiter));
    tab.Graph().Graph2DMouseDown();
    Move(lx + 3 + int(10 * hs + 0.5), g.PlotBottom() - 20);
    EXPECT_EQ(tab.HostLines().Limiter, 110);
    EXPECT_TRUE(g.GraphHint().contains("Limiter"));
    Move(lx + 3 + 2000, g.PlotBottom() - 20);
    EXPECT_EQ(tab.HostLines().Limiter, 130);
    tab.Graph().Graph2DMouseUp();
}

TEST_F(Graph2D, RightButtonAndWheelUseThePointUnderThePointer)
{
    CSheet &s = Make(3, 2);
    SetRow(s, 0, {10, 20, 30});
    SetRow(s, 1, {0, 5, 10});
    Layout();
    Move(Px(1, 2), Py(1, 2));
    ASSERT_EQ(tab.Graph().Hover(), 52);
    EXPECT_EQ(tab.Graph().Graph2DRightDown(), 0);
    EXPECT_EQ(s.Sel().SelKind(), TSel::KindCells);
    EXPECT_EQ(s.Sel().SelCount(), 1);
    EXPECT_NE(s.Sel().CellFlags()[size_t(1 * 50 + 2)], 0);
    // A selected point keeps the selection.
    tab.Graph().Graph2DRightDown();
    EXPECT_EQ(s.Sel().SelCount(), 1);
    // Empty plot clears it.
    Move(Px(0, 0), Py(0, 0) - 150);
    ASSERT_LT(tab.Graph().Hover(), 0);
    tab.Graph().Graph2DRightDown();
    EXPECT_EQ(s.Sel().SelCount(), 0);
    // Nothing selected and no point: the wheel is not used.
    EXPECT_EQ(tab.Graph().Graph2DWheel(1), 0);
    // While dragging the wheel does nothing.
    Move(Px(0, 1), Py(0, 1));
    tab.Graph().Graph2DMouseDown();
    EXPECT_EQ(tab.Graph().Graph2DWheel(1), 0);
    tab.Graph().Graph2DMouseUp();
    // Over a point the wheel steps that point, leaving the spin state alone.
    tab.Spin().Aim(7, 8, 0);
    EXPECT_EQ(tab.Graph().Graph2DWheel(1), 1);
    EXPECT_EQ(tab.Spin().SpinColumn(), 7);
    EXPECT_EQ(tab.Spin().SpinRow(), 8);
    EXPECT_EQ(tab.Spin().SpinShown(), 0);
}

TEST_F(Graph2D, PressOnEmptyPlotStartsABandThatSelectsPoints)
{
    CSheet &s = Make(4, 1);
    SetRow(s, 0, {10, 20, 30, 40});
    Layout();
    const TTabGraph &g = tab.Graph();
    Move(g.PlotLeft() + 1, g.PlotBottom() - g.PlotHeight() + 1);
    ASSERT_EQ(g.Hover(), TTabGraph::HoverOf(TTabGraph::HoverMark::None));
    EXPECT_EQ(tab.Graph().Graph2DMouseDown(), 1);
    EXPECT_TRUE(s.Sel().Kind() & TSel::BandInGraph);
    // Across the middle two points, dragged past the plot's bottom edge.
    Move((Px(0, 2) + Px(0, 3)) / 2, g.PlotBottom() + 50);
    EXPECT_EQ(s.Sel().PointY(), g.PlotBottom() - 1);
    EXPECT_EQ(tab.Graph().Graph2DMouseUp(), 0);
    EXPECT_EQ(s.Sel().Kind(), 0u);
    EXPECT_EQ(s.Sel().SelCount(), 3);
    EXPECT_EQ(s.Sel().CellFlags()[3], 0);
}

// ---- 3-D view ----

class Graph3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int i = tab.AddTable("T", "X", "Y", "Data", 3, 3, SheetFlag::None);
        static_cast<TabCoreFace &>(tab).MakeCurrent(i);
        tab.SetViewMode(TabView::Graph3D);
    }
    void Press(int x, int y)
    {
        tab.SetMousePos(x, y);
        tab.Graph().Graph3DMouseDown();
    }
    void Drag(int x, int y)
    {
        tab.SetMousePos(x, y);
    }
    TTabCore tab{640, 400, CreateFlag::AllViews};
};

TEST_F(Graph3D, DraggingTurnsByOneStepPerTenPixels)
{
    struct Case {
        int dx, dy;
        int wantX, wantXY;
    } cases[] = {
        {25, 0, -5, 26}, {9, 0, -5, 24}, {-25, 0, -5, 22}, {0, -30, -2, 24}, {0, 19, -6, 24},
    };
    for (const Case &c : cases) {
        tab.Graph().SetViewAngles(-5, 24, tab.Graph().AngleXYZ());
        Press(300, 200);
        ASSERT_EQ(tab.Graph().Dragging(), 1);
        tab.ClearRedrawRequest();
        Drag(300 + c.dx, 200 + c.dy);
        EXPECT_EQ(tab.Graph().AngleX(), c.wantX) << c.dx << "," << c.dy;
        EXPECT_EQ(tab.Graph().AngleXY(), c.wantXY) << c.dx << "," << c.dy;
        const bool turned = c.wantX != -5 || c.wantXY != 24;
        EXPECT_EQ(bool(tab.RedrawRequest() & RedrawFlag::Scales), turned);
        EXPECT_TRUE(tab.Graph().Graph3DMouseUp());
        EXPECT_EQ(tab.Graph().Dragging(), 0);
    }
    EXPECT_EQ(tab.Graph().HintTips() & 1, 0);
    // Upward past 36 wraps to -35.
    tab.Graph().SetViewAngles(36, tab.Graph().AngleXY(), tab.Graph().AngleXYZ());
    Press(300, 200);
    Drag(300, 190);
    EXPECT_EQ(tab.Graph().AngleX(), -35);
}

TEST_F(Graph3D, PressOnTheValueStripStartsNoDrag)
{
    Press(140, 200);
    EXPECT_EQ(tab.Graph().Dragging(), 0);
    Press(141, 200);
    EXPECT_EQ(tab.Graph().Dragging(), 1);
    EXPECT_EQ(tab.Graph().RotateStartAngleXY(), 24);
    EXPECT_FALSE(tab.Graph().Graph3DRightDown());
}

TEST_F(Graph3D, WheelWithModifiersAndTheSpaceKey)
{
    const TTabGraph &g = tab.Graph();
    tab.SetMousePos(300, tab.Pointer().MouseY);
    tab.SetKeyState(TTabCore::KeyCtrl);
    tab.Graph().SetGraphQuality(5);
    EXPECT_TRUE(tab.Graph().Graph3DWheel(1));
    EXPECT_EQ(g.GraphQuality(), 5);
    EXPECT_TRUE(tab.Graph().Graph3DWheel(-1));
    EXPECT_EQ(g.GraphQuality(), 4);
    tab.SetKeyState(TTabCore::KeyShift);
    tab.Graph().SetValueLabelMode(0);
    tab.Graph().Graph3DWheel(-1);
    EXPECT_EQ(g.ValueLabelMode(), 0);
    tab.Graph().Graph3DWheel(1);
    EXPECT_EQ(g.ValueLabelMode(), 1);
    tab.SetKeyState(0);

    // The plain wheel turns the third angle and keeps the presets' checks.
    tab.Zones().Update3DPresetFlags();
    EXPECT_EQ(tab.Zones().Zone(18).Down(), 1);
    tab.Graph().Graph3DWheel(1);
    EXPECT_EQ(g.AngleXYZ(), 1);
    EXPECT_EQ(tab.Zones().Zone(18).Down(), 0);
    tab.Graph().Graph3DWheel(-1);
    EXPECT_EQ(tab.Zones().Zone(18).Down(), 1);
    EXPECT_EQ(tab.Zones().Zone(16).Down() + tab.Zones().Zone(17).Down(), 0);

    tab.Graph().SetValueLabelMode(3);
    EXPECT_TRUE(tab.Graph().Graph3DKey(KeyCode(Key::Space)));
    EXPECT_EQ(g.ValueLabelMode(), 0);
    EXPECT_FALSE(tab.Graph().Graph3DKey(KeyCode(Key::Enter)));
    static_cast<TabCoreFace &>(tab).MakeCurrent(-1);
    EXPECT_FALSE(tab.Graph().Graph3DKey(KeyCode(Key::Space)));
}

TEST_F(Graph3D, WheelOverTheValueStripLeavesTheSelection)
{
    tab.Current()->Sel().SetSelCount(3);
    tab.SetMousePos(100, tab.Pointer().MouseY);
    EXPECT_TRUE(tab.Graph().Graph3DWheel(1));
    EXPECT_EQ(tab.Current()->Sel().SelCount(), 3);
    EXPECT_EQ(tab.Graph().HintTips() & 2, 0);
    EXPECT_EQ(tab.Graph().AngleXYZ(), 0);
}

TEST_F(Graph3D, HintsByPointerZone)
{
    struct Case {
        int x, y;
        const char *starts; // "" none, "S" value wheel, "R" rotation
    } cases[] = {{135, 200, ""}, {150, 200, ""}, {129, 200, "S"}, {161, 200, "R"}, {161, 40, ""}};
    for (const Case &c : cases) {
        Drag(c.x, c.y);
        const QString &h = tab.Graph().GraphHint();
        if (*c.starts == 0)
            EXPECT_TRUE(h.isEmpty()) << c.x << "," << c.y;
        else if (*c.starts == 'S')
            EXPECT_EQ(h, "Set actual value - mouse wheel");
        else
            EXPECT_TRUE(h.startsWith("Rotate: ") && h.contains("|Rotate: ")) << c.x;
    }
    // Once used (the wheel over the value strip and over the plot), the
    // hints go to the status line only.
    tab.SetMousePos(100, 200);
    tab.Graph().Graph3DWheel(1);
    tab.SetMousePos(300, 200);
    tab.Graph().Graph3DWheel(-1);
    ASSERT_EQ(tab.Graph().HintTips(), 0);
    Drag(129, 200);
    EXPECT_EQ(tab.Graph().GraphHint(), "|Set actual value - mouse wheel");
    Drag(161, 200);
    EXPECT_TRUE(tab.Graph().GraphHint().startsWith("|Rotate: "));
}

TEST_F(Graph3D, PresetChecksFollowTheAngles)
{
    struct Case {
        TTabGraph::AnglePreset angles;
        int checked; // zone, 0 none
    } cases[] = {{TTabGraph::kPresetTop, 16},
                 {TTabGraph::kPresetIso1, 17},
                 {TTabGraph::kPresetIso2, 18},
                 {{-5, 24, 1}, 0}};
    for (const Case &c : cases) {
        tab.Graph().SetViewAngles(c.angles.AngleX, c.angles.AngleXY, c.angles.AngleXYZ);
        tab.Zones().Update3DPresetFlags();
        for (int z = 16; z <= 18; ++z)
            EXPECT_EQ(tab.Zones().Zone(z).Down(), z == c.checked ? 1 : 0) << z;
    }
}

} // namespace

// The 2-D graph's right button and wheel after the current sheet changed
// while the pointer stood still: the hover left from the other sheet must not
// reach cells outside the new sheet's table.
namespace stale_hover {

class StaleHover : public ::testing::Test {
protected:
    CSheet &Add(int columns, int rows)
    {
        const int i = tab.AddTable("T", "X", "Y", "Data", columns, rows, SheetFlag::None);
        CSheet &s = tab.Sheet(size_t(i));
        s.X().SetMax(1000);
        s.Y().SetMax(1000);
        s.Data().SetMin(-1000);
        s.Data().SetMax(1000);
        s.X().AddStepEntry(StepEntry{1e9, 10, 10, 0, 10});
        s.Data().AddStepEntry(StepEntry{1e9, 10, 10, 0, 10});
        for (int c = 0; c < columns; ++c)
            s.X().Values()[size_t(c)] = 10 + c * 10;
        for (int r = 0; r < rows; ++r)
            s.Y().Values()[size_t(r)] = r * 10;
        return s;
    }
    // Makes a sheet current for the 2-D graph the way the view set-up does
    // and lays the graph out (Hover is left as it was).
    void Show(CSheet &s)
    {
        static_cast<TabCoreFace &>(tab).MakeCurrent(int(&s - &tab.Sheet(0)));
        tab.SetViewMode(TabView::Graph2D);
        tab.UseSheetAxes();
        tab.Graph().ComputeGraphScales();
        tab.Graph().LayoutGraph2D();
    }
    void HoverPoint(int curve, int point)
    {
        const TTabGraph &g = tab.Graph();
        tab.SetMousePos(g.PixelX()[size_t(curve * 50 + point)], g.PixelY()[size_t(curve * 50 + point)]);
    }

    TTabCore tab{640, 400, CreateFlag::AllViews};
};

TEST_F(StaleHover, RightButtonAndWheelIgnoreAPointPastTheNewSheet)
{
    CSheet &wide = Add(15, 3);
    CSheet &small = Add(4, 2);
    Show(wide);
    HoverPoint(2, 14);
    ASSERT_EQ(tab.Graph().Hover(), 2 * 50 + 14);
    Show(small);
    ASSERT_EQ(tab.Graph().Hover(), 2 * 50 + 14);

    const size_t outside = size_t(2 * kRowStride + 14);
    small.Data().Values()[outside] = 7;
    // The right button selects nothing outside the table.
    EXPECT_EQ(tab.Graph().Graph2DRightDown(), 0);
    EXPECT_EQ(small.Sel().SelCount(), 0);
    EXPECT_EQ(small.Sel().CellFlags()[outside], 0);
    // The wheel, with nothing selected, is not used and steps no cell.
    EXPECT_EQ(tab.Graph().Graph2DWheel(1), 0);
    EXPECT_EQ(small.Data().Values()[outside], 7);

    // A point of the new sheet under the pointer still works as before.
    HoverPoint(1, 3);
    ASSERT_EQ(tab.Graph().Hover(), 1 * 50 + 3);
    const int before = small.Data().Values()[size_t(1 * kRowStride + 3)];
    EXPECT_EQ(tab.Graph().Graph2DWheel(1), 1);
    EXPECT_NE(small.Data().Values()[size_t(1 * kRowStride + 3)], before);
}

} // namespace stale_hover
