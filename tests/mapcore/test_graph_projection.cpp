// The 3-D view's palette, angles, projection set-up and readout.
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/tab_core.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The cases pin entries of Palette3D directly by index: entries at the ends of each run and
// entries between them, with the last two indices holding the same value.
TEST(GraphPalette, KeyColoursAndInterpolatedEntries)
{
    struct Case {
        int index;
        uint32_t rgb;
    } cases[] = {{0, 0x000055},  {7, 0x0000A4},  {15, 0x0000FF}, {20, 0x007F7F}, {25, 0x00FF00},
                 {32, 0xFFFF00}, {36, 0xE5E500}, {40, 0xCCCC00}, {46, 0xE56600}, {52, 0xFF0000},
                 {58, 0xFF00AA}, {61, 0xFF00FF}, {62, 0xFF00FF}};
    for (const Case &c : cases)
        EXPECT_EQ(Palette3D[size_t(c.index)], c.rgb) << c.index;
    // Drawing colours are the same entries with red and blue swapped;
    // indices beyond the table take its ends.
    EXPECT_EQ(PaletteColour3D(0), 0x550000u);
    // Entry 52 is stored as 0xFF0000, so after the red and blue bytes trade places it comes back
    // as 0x0000FF.
    EXPECT_EQ(PaletteColour3D(52), 0x0000FFu);
    // A negative index clamps to entry 0, and an index past the table clamps to its last entry.
    EXPECT_EQ(PaletteColour3D(-4), 0x550000u);
    EXPECT_EQ(PaletteColour3D(99), 0xFF00FFu);
}

// The expected outputs stay within -35 .. 36, so a full turn is 72 steps: 37 becomes 37 - 72 =
// -35, -36 becomes 36, and 1000000 leaves 64 after removing 13888 turns, which wraps to 64 - 72 =
// -8.
TEST(GraphAngles, WrapIntoTheSeventyTwoSteps)
{
    struct Case {
        int in, out;
    } cases[] = {{0, 0},    {36, 36},   {-35, -35}, {-36, 36},     {37, -35},
                 {-108, 36}, {108, 36}, {73, 1},    {1000000, -8}, {-1000000, 8}};
    for (const Case &c : cases)
        EXPECT_EQ(WrapAngle3D(c.in), c.out) << c.in;
}

class Projection : public ::testing::Test {
protected:
    // Builds an input whose client area leaves exactly plotW by plotH for the plot. Spans of 100,
    // 50 and 20 along the first, data and second axes make the scale factors easy to predict.
    Projection3DInput Input(int plotW, int plotH) const
    {
        // GraphArea (0, 0, 0, 0): the plot is the client minus the value
        // strip and the margins.
        Projection3DInput in;
        // With the default value column of 140, a 300 plot needs a client width of 300 + 140 + 10
        // + 10 = 460.
        in.Width = plotW + g.ValueColumnWidth() + 10 + 10;
        in.Height = plotH + 20;
        in.SpanFirst = 100;
        in.SpanData = 50;
        in.SpanSecond = 20;
        return in;
    }
    TTabCore tab{640, 400, CreateFlag::AllViews};
    TTabGraph &g = tab.Graph();
};

// The expected aspects equal 0.95 times width over height: 360 / 300 = 1.2 gives 1.14, and 200 /
// 400 = 0.5 gives 0.475. A ratio of 1.1 (330 by 300) is instead expected to come back as exactly
// 1.0.
TEST_F(Projection, AspectSnapsNearOne)
{
    struct Case {
        int w, h;
        double aspect;
    } cases[] = {{300, 300, 1.0}, {330, 300, 1.0}, {360, 300, 1.14}, {200, 400, 0.475}};
    for (const Case &c : cases) {
        g.PrepareProjection3D(Input(c.w, c.h));
        EXPECT_EQ(g.PlotWidth(), c.w);
        EXPECT_EQ(g.PlotHeight(), c.h);
        EXPECT_NEAR(g.Projection().Aspect3D, c.aspect, 1e-12) << c.w << "x" << c.h;
    }
}

// With every angle at zero, each scale is the plot side over the matching span: 300 / 100 = 3, 300
// / 50 = 6 and 300 / 20 = 15. The projection matrix holds them on its diagonal.
TEST_F(Projection, UnrotatedViewIsDiagonal)
{
    g.SetViewAngles(0, 0, 0);
    g.SetGraphArea(5, 0, 0, 7);
    Projection3DInput in = Input(300, 300);
    in.Width += 5;
    in.Height += 7;
    g.PrepareProjection3D(in);
    EXPECT_DOUBLE_EQ(g.Scales()[0], 3.0);
    EXPECT_DOUBLE_EQ(g.Scales()[1], 6.0);
    EXPECT_DOUBLE_EQ(g.Scales()[2], 15.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double want = r == c ? g.Scales()[c] : 0.0;
            if (r == 2 && c == 1)
                want = 0.0;
            if (r == 1 && c == 1)
                want = g.Scales()[1];
            EXPECT_NEAR(g.Projection().Projection3D[r][c], want, 1e-12) << r << "," << c;
        }
    // The origin is the graph area's left edge of 5, plus the 140 value column, plus the 10
    // margin.
    EXPECT_EQ(g.Projection().Origin3DX, 5 + 140 + 10);
    EXPECT_EQ(g.PlotLeft(), 0);
    // The plot bottom lies above the 7 reserved by the graph area at the bottom and the 10 margin.
    EXPECT_EQ(g.PlotBottom(), in.Height - 7 - 10);
    const Point3D o = Project3D(g, 0, 0, 0);
    EXPECT_DOUBLE_EQ(o.X, g.Projection().Origin3DX);
    EXPECT_DOUBLE_EQ(o.Y, g.PlotBottom());
    // The data axis points straight up, its span reaching the plot height.
    const Point3D top = Project3D(g, 0, 50, 0);
    EXPECT_DOUBLE_EQ(top.X, o.X);
    // 50 data units at a scale of 6 span 300 pixels. Screen Y decreases upward, so the top lies
    // 300 above the origin.
    EXPECT_DOUBLE_EQ(top.Y, o.Y - 300);
    // Depth does not depend on the data value.
    EXPECT_DOUBLE_EQ(Project3D(g, 10, 40, 5).Depth, Project3D(g, 10, 0, 5).Depth);
}

// In the top preset, the data axis projects onto the origin to within a thousandth of a pixel, so
// the value height has no effect on the screen position.
TEST_F(Projection, TopPresetCollapsesTheDataAxis)
{
    g.SetViewAngles(TTabGraph::kPresetTop.AngleX, TTabGraph::kPresetTop.AngleXY,
                    TTabGraph::kPresetTop.AngleXYZ);
    g.PrepareProjection3D(Input(300, 300));
    const Point3D o = Project3D(g, 0, 0, 0);
    const Point3D up = Project3D(g, 0, 50, 0);
    EXPECT_NEAR(up.X, o.X, 0.001);
    EXPECT_NEAR(up.Y, o.Y, 0.001);
}

// Uses the default view angles. There is no graph area here, so the bottom is the client height
// less the 10 margin.
TEST_F(Projection, IsoViewFitsTheSquareOfThePlot)
{
    // Every corner of the model box lands inside the square of side
    // PlotHeight left-aligned at Origin3DX (before the stretch), give or take
    // the pixel that truncating the offsets costs.
    g.PrepareProjection3D(Input(300, 300));
    const int bottom = Input(300, 300).Height - 10;
    for (double x : {0.0, 100.0})
        for (double v : {0.0, 50.0})
            for (double y : {0.0, 20.0}) {
                const Point3D p = Project3D(g, x, v, y);
                EXPECT_GE(p.X, g.Projection().Origin3DX - 1.0);
                // The right edge of the square is stretched by Aspect3D, and the 1.0 allows for
                // one pixel of truncation.
                EXPECT_LE(p.X, g.Projection().Origin3DX + 300 * g.Projection().Aspect3D + 1.0);
                EXPECT_LE(p.Y, bottom + 1.0);
                EXPECT_GE(p.Y, bottom - 300 - 1.0);
            }
}

// The client is smaller than the 140 value column, two spans are zero and one is negative. Scales,
// aspect and projected points must still come out finite.
TEST_F(Projection, EmptySpansAndTinyPlotsStayFinite)
{
    Projection3DInput in;
    in.Width = 50;
    in.Height = 10;
    in.SpanFirst = 0;
    in.SpanData = 0;
    in.SpanSecond = -3;
    g.PrepareProjection3D(in);
    for (double s : g.Scales())
        EXPECT_TRUE(std::isfinite(s));
    EXPECT_TRUE(std::isfinite(g.Projection().Aspect3D));
    const Point3D p = Project3D(g, 1, 1, 1);
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Depth));
}

// The default angles of -5, 24 and 0 read as -25°, 120° and 0°, which gives 5 degrees per step.
// Setting 36, -35 and 1 therefore reads 180°, -175° and 5°.
TEST(GraphAngles, ReadoutInDegrees)
{
    TTabCore tab{640, 400, CreateFlag::AllViews};
    TTabGraph &g = tab.Graph();
    EXPECT_EQ(AngleReadout3D(g), QString::fromUtf8("X:-25°  XY:120°  XYZ:0°"));
    g.SetViewAngles(36, -35, 1);
    EXPECT_EQ(AngleReadout3D(g), QString::fromUtf8("X:180°  XY:-175°  XYZ:5°"));
}

// A new control starts at angles -5, 24 and 0, quality 5, value labels off and a 140-pixel value
// column.
TEST(GraphState, InitialValues)
{
    // The graphs of a new control.
    TTabCore tab{640, 400, CreateFlag::AllViews};
    const TTabGraph &g = tab.Graph();
    EXPECT_EQ(g.AngleX(), -5);
    EXPECT_EQ(g.AngleXY(), 24);
    EXPECT_EQ(g.AngleXYZ(), 0);
    EXPECT_EQ(g.GraphQuality(), 5);
    EXPECT_EQ(g.ValueLabelMode(), 0);
    EXPECT_EQ(g.ValueColumnWidth(), 140);
    EXPECT_EQ(g.HintTips(), 3);
    EXPECT_EQ(g.ActiveCurve(), 0);
    EXPECT_TRUE(g.GraphHint().isEmpty());
    // Fifty curves of fifty points fit the point buffers.
    EXPECT_GE(g.PixelX().size(), size_t(50 * 50));
    EXPECT_GE(g.LeftPixelY().size(), size_t(50));
}

} // namespace
