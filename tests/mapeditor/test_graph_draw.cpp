// Pictures of the 2-D graph and the 3-D surface, checked by their pixels.
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/graph_draw.h"
#include "test_graph_scene.h"
#include "support/text_shades.h"
#include "support/with_field.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TColor At(const QImage &image, int x, int y)
{
    return platform::FromQColor(image.pixelColor(x, y));
}

// Pixels of a colour in a column (x) between two rows, or in a region.
int CountColumn(const QImage &image, int x, int y0, int y1, TColor c)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += At(image, x, y) == c;
    return n;
}
int CountRegion(const QImage &image, int x0, int y0, int x1, int y1, TColor c)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += At(image, x, y) == c;
    return n;
}

class Graph2DPicture : public ::testing::Test {
protected:
    TTabCore tab{640, 400, CreateFlag::AllViews};
};

TEST_F(Graph2DPicture, OneCurveWithLimiterZoneLiveLineAndMarkers)
{
    CSheet &s = graphscene::Build(tab, 15, 1, TabView::Graph2D);
    const TTabGraph &g = tab.Graph();
    ASSERT_EQ(g.CurveCount(), 1);
    const QImage image = graphscene::Render(tab);
    const int top = g.PlotBottom() - g.PlotHeight();
    const double hs = g.Scales()[0];
    const int xl = g.PlotLeft() + int((120 - s.X().GraphLow()) * hs);
    // Beyond the limiter the plot is grey, before it white.
    EXPECT_GT(CountColumn(image, xl + 3, top, g.PlotBottom(), 0xDDDDDD), g.PlotHeight() / 2);
    EXPECT_EQ(CountColumn(image, xl - 3, top, g.PlotBottom(), 0xDDDDDD), 0);
    EXPECT_GT(CountColumn(image, xl - 3, top, g.PlotBottom(), 0xFFFFFF), g.PlotHeight() / 2);
    // The live rpm (5000 = 50 stored) as a green line.
    const int xr = int(g.PlotLeft() + (50 - s.X().GraphLow()) * hs);
    EXPECT_GT(CountColumn(image, xr, top, g.PlotBottom(), 0x00FF00), g.PlotHeight() / 2);
    // The active curve is red, its markers yellow.
    EXPECT_GT(CountRegion(image, g.PlotLeft(), top, g.PlotLeft() + g.PlotWidth(), g.PlotBottom(), 0x0000FF), 100);
    EXPECT_EQ(At(image, g.PixelX()[7], g.PixelY()[7]), 0x00FFFFu);
    // The axes are black, two pixels wide.
    EXPECT_EQ(At(image, g.PlotLeft(), g.PlotBottom() - 10), 0x000000u);
    EXPECT_EQ(At(image, g.PlotLeft() - 1, g.PlotBottom() - 10), 0x000000u);
    EXPECT_EQ(At(image, g.PlotLeft() + 100, g.PlotBottom() + 1), 0x000000u);

    // No live values at all: no live line.
    tab.LiveCursor().SetLive(With(tab.LiveCursor().Live(), &TabLiveValues::Missing, livemissing::All));
    const QImage lost = graphscene::Render(tab);
    EXPECT_EQ(CountColumn(lost, xr, top, g.PlotBottom(), 0x00FF00), 0);
}

TEST_F(Graph2DPicture, StackedCurvesHighlightTheActiveBand)
{
    graphscene::Build(tab, 15, 10, TabView::Graph2D);
    const TTabGraph &g = tab.Graph();
    ASSERT_EQ(g.CurveCount(), 10);
    tab.Graph().SetActiveCurve(9); // the lowest curve, not raised
    const QImage image = graphscene::Render(tab);
    const int x = g.PlotLeft() + 3;
    // Near the bottom the active band is white, near the top the plot's tint.
    EXPECT_EQ(At(image, x + 1, g.PlotBottom() - 2), 0xFFFFFFu);
    EXPECT_EQ(At(image, x + 1, g.PlotBottom() - g.PlotHeight() + 1), 0xF0FBFFu);
    // Only one curve is red; the others grey.
    int red = CountRegion(image, g.PlotLeft(), g.PlotBottom() - g.PlotHeight(), g.PlotLeft() + g.PlotWidth(),
                          g.PlotBottom(), 0x0000FF);
    int grey = CountRegion(image, g.PlotLeft(), g.PlotBottom() - g.PlotHeight(), g.PlotLeft() + g.PlotWidth(),
                           g.PlotBottom(), 0x808080);
    EXPECT_GT(red, 100);
    EXPECT_GT(grey, 5 * red);
}

TEST_F(Graph2DPicture, CurvesInRangeStopAtTheirLastPoint)
{
    CSheet &s = graphscene::Build(tab, 10, 1, TabView::Graph2D, SheetFlag::CurvesInRange);
    const TTabGraph &g = tab.Graph();
    const QImage image = graphscene::Render(tab);
    const int lastX = g.PixelX()[size_t(s.X().Count() - 1)];
    ASSERT_LT(lastX + 12, g.PlotLeft() + g.PlotWidth());
    EXPECT_EQ(CountRegion(image, lastX + 8, g.PlotBottom() - g.PlotHeight(), g.PlotLeft() + g.PlotWidth(),
                          g.PlotBottom(), 0x0000FF),
              0);
    // Without the flag the curve runs on to the right edge.
    s.SetFlags(SheetFlag::None);
    const QImage open = graphscene::Render(tab);
    EXPECT_GT(CountRegion(open, lastX + 8, g.PlotBottom() - g.PlotHeight(), g.PlotLeft() + g.PlotWidth(),
                          g.PlotBottom(), 0x0000FF),
              10);
}

TEST_F(Graph2DPicture, ZeroStepsAndDegenerateRangesStillDraw)
{
    CSheet &s = graphscene::Build(tab, 5, 3, TabView::Graph2D);
    for (CAxe *a : {&s.X(), &s.Y(), &s.Data()}) {
        a->SetStepTable(nullptr);
        a->AddStepEntry(StepEntry{1e9, 0, 0, 0, 0});
    }
    for (int k = 0; k < kMaxCells; ++k)
        s.Data().Values()[size_t(k)] = 7;
    graphscene::Relayout(tab);
    const QImage image = graphscene::Render(tab);
    EXPECT_FALSE(image.isNull());
    // A tiny control leaves no room for a plot.
    TTabCore small{30, 20, CreateFlag::AllViews};
    graphscene::Build(small, 5, 3, TabView::Graph2D);
    EXPECT_FALSE(graphscene::Render(small).isNull());
}

TEST_F(Graph2DPicture, HoverFramesShowTheMovedSet)
{
    graphscene::Build(tab, 8, 3, TabView::Graph2D);
    const TTabGraph &g = tab.Graph();
    // Point 4 of curve 1 is dragged (frames in blue while dragging), with
    // Ctrl: point 4 of every curve goes with it.
    tab.SetKeyState(TTabCore::KeyCtrl);
    tab.SetMousePos(g.PixelX()[size_t(1 * 50 + 4)], g.PixelY()[size_t(1 * 50 + 4)]);
    tab.Graph().Graph2DMouseDown();
    ASSERT_EQ(g.Hover(), 1 * 50 + 4);
    ASSERT_EQ(g.Dragging(), 1);
    const QImage image = graphscene::Render(tab);
    for (int c = 0; c < 3; ++c) {
        const int x = g.PixelX()[size_t(c * 50 + 4)], y = g.PixelY()[size_t(c * 50 + 4)];
        EXPECT_EQ(At(image, x - 5, y), 0xFF0000u) << c; // left side of the frame
    }
    const int x = g.PixelX()[size_t(1 * 50 + 3)], y = g.PixelY()[size_t(1 * 50 + 3)];
    EXPECT_NE(At(image, x - 5, y), 0xFF0000u);
}

class Graph3DPicture : public ::testing::Test {
protected:
    // Distinct palette colours in the plot (right of the value strip).
    int PaletteColours(const QImage &image)
    {
        std::set<TColor> palette;
        for (int i = 0; i < kPaletteSize3D; ++i)
            palette.insert(PaletteColour3D(i));
        std::set<TColor> seen;
        for (int y = 50; y < image.height(); y += 2)
            for (int x = tab.Graph().ValueColumnWidth() + 20; x < image.width(); x += 2) {
                const TColor c = At(image, x, y);
                if (palette.count(c))
                    seen.insert(c);
            }
        return int(seen.size());
    }
    int Count(const QImage &image, TColor c)
    {
        return CountRegion(image, tab.Graph().ValueColumnWidth() + 20, 50, image.width(), image.height(), c);
    }
    TTabCore tab{640, 400, CreateFlag::AllViews};
};

TEST_F(Graph3DPicture, QualityChoosesTheColouring)
{
    graphscene::Build(tab, 15, 10, TabView::Graph3D);
    tab.Graph().SetGraphQuality(0);
    const QImage wire = graphscene::Render(tab);
    EXPECT_EQ(Count(wire, 0xFF8888), 0);
    EXPECT_LE(PaletteColours(wire), 1); // only stray matches of black
    EXPECT_GT(Count(wire, 0x000000), 200);

    tab.Graph().SetGraphQuality(1);
    const QImage flat = graphscene::Render(tab);
    EXPECT_GT(Count(flat, 0xFF8888), 1000);
    EXPECT_GT(Count(flat, 0xFFFFFF), 200); // outlines

    tab.Graph().SetGraphQuality(5);
    const QImage shaded = graphscene::Render(tab);
    EXPECT_GT(PaletteColours(shaded), 15);
    EXPECT_EQ(Count(shaded, 0xFF8888), 0);
}

TEST_F(Graph3DPicture, ColourBarAndReadout)
{
    graphscene::Build(tab, 15, 10, TabView::Graph3D);
    const QImage image = graphscene::Render(tab);
    const int B = tab.Height(), T = 0;
    EXPECT_EQ(At(image, 60, B - 1), PaletteColour3D(0));
    EXPECT_EQ(At(image, 60, T + 46), PaletteColour3D(60));
    // Entry 30's band (ticks of the scale may cross it).
    const int y30 = int(B - double(B - (T + 45)) * 30 / 61);
    const int y31 = int(B - double(B - (T + 45)) * 31 / 61);
    EXPECT_GT(CountColumn(image, 60, y31, y30, PaletteColour3D(30)), 0);
    // The angle readout is written in black in the strip's top, on its ground.
    const TColor ground = At(image, 0, 20);
    int strokes = 0;
    for (int y = 20; y < 45; ++y)
        for (int x = 0; x < 140; ++x)
            strokes += testsupport::StrokeOf(At(image, x, y), 0x000000, ground);
    EXPECT_GT(strokes, 10);
}

TEST_F(Graph3DPicture, EveryViewAndLabelModeDraws)
{
    CSheet &s = graphscene::Build(tab, 15, 10, TabView::Graph3D);
    const TTabGraph &g = tab.Graph();
    s.Sel().CellFlagAt(2 * 50 + 3) = TSel::FlagSelected | TSel::FlagCorner;
    s.Sel().CellFlagAt(2 * 50 + 4) = TSel::FlagSelected;
    s.Sel().SetSelCount(2);
    for (int mode = 0; mode <= 3; ++mode)
        for (int x = -35; x <= 36; x += 9)
            for (int xy = -35; xy <= 36; xy += 11) {
                tab.Graph().SetValueLabelMode(mode);
                tab.Graph().SetViewAngles(x, xy, g.AngleXYZ());
                tab.Graph().SetGraphQuality((x + 35) % 6);
                graphscene::Relayout(tab);
                EXPECT_FALSE(graphscene::Render(tab).isNull());
            }
    // The view from the top.
    tab.Graph().SetViewAngles(TTabGraph::kPresetTop.AngleX, 0, 0);
    tab.Graph().SetValueLabelMode(2);
    graphscene::Relayout(tab);
    const QImage top = graphscene::Render(tab);
    EXPECT_GT(PaletteColours(top), 10);
}

TEST_F(Graph3DPicture, SinglePointExtendsFlatOverThePlane)
{
    CSheet &s = graphscene::Build(tab, 1, 1, TabView::Graph3D, SheetFlag::None);
    s.Data().Values()[0] = 20;
    graphscene::Relayout(tab);
    tab.Graph().SetGraphQuality(1);
    const QImage image = graphscene::Render(tab);
    EXPECT_GT(Count(image, 0xFF8888), 1000);
}

TEST_F(Graph3DPicture, LivePointerBelowTheBar)
{
    CSheet &s = graphscene::Build(tab, 6, 4, TabView::Graph3D);
    s.Data().SetFullRange3D(1);
    s.Data().SetMin(0);
    s.Data().SetMax(1); // a colour range far narrower than the values
    const int cell = s.LiveRow() * 50 + s.LiveColumn();
    s.Data().Values()[size_t(cell)] = -2000000000;
    graphscene::Relayout(tab);
    const QImage image = graphscene::Render(tab);
    // The pointer lies off the picture; the bar is drawn as usual.
    EXPECT_EQ(At(image, 60, tab.Height() - 1), PaletteColour3D(0));
    EXPECT_EQ(CountRegion(image, 60, 45, 100, tab.Height(), 0x44F444), 0);
}

TEST_F(Graph3DPicture, EmptyColourRangeAndIndexAxes)
{
    CSheet &s = graphscene::Build(tab, 5, 4, TabView::Graph3D, SheetFlag::None);
    s.X().SetNumericAxis(0);
    s.Data().SetFullRange3D(1);
    s.Data().SetMax(30); // no colour range at all
    s.Data().SetMin(30);
    graphscene::Relayout(tab);
    EXPECT_FALSE(graphscene::Render(tab).isNull());
    // Step tables with zero steps: the value scale still ends.
    s.Data().SetFullRange3D(0);
    for (CAxe *a : {&s.X(), &s.Y(), &s.Data()}) {
        a->SetStepTable(nullptr);
        a->AddStepEntry(StepEntry{1e9, 0, 0, 0, 0});
    }
    graphscene::Relayout(tab);
    EXPECT_FALSE(graphscene::Render(tab).isNull());
}

} // namespace

// The first picture of the 2-D graph, before the pointer was ever over it.
namespace first_picture {

TEST(GraphFirstPicture, NoHoverFrameBeforeThePointerCame)
{
    TTabCore tab{640, 400, CreateFlag::AllViews};
    tab.Graph().SetActiveCurve(1); // curve 0 grey, so red there can only be a frame
    graphscene::Build(tab, 15, 4, TabView::Graph2D);
    const TTabGraph &g = tab.Graph();
    ASSERT_EQ(g.ActiveCurve(), 1);
    const QImage image = graphscene::Render(tab);
    // Around every point of curve 0 nothing is drawn in the frame colour.
    for (int i = 0; i < 15; ++i) {
        const int x = g.PixelX()[size_t(i)], y = g.PixelY()[size_t(i)];
        int red = 0;
        for (int py = y - 5; py <= y + 5; ++py)
            for (int px = x - 5; px <= x + 5; ++px)
                red += platform::FromQColor(image.pixelColor(px, py)) == 0x0000FFu;
        EXPECT_EQ(red, 0) << "point " << i;
    }
}

} // namespace first_picture
