/*
 * Sets up and applies the 3-D view's parallel projection, and converts view angles and palette
 * entries for drawing. PrepareProjection3D must run before Project3D. It rotates a unit basis by
 * the three view angles and normalises each basis vector. It then scales the vectors so every
 * dimension's span maps to the plot height, and stores the result with the origin and aspect in
 * the graph, where Project3D reads them.
 */
#include "mapeditor/core/graph3d_projection.h"

#include "mapeditor/core/tab_graph.h"

#include <cmath>
#include <numbers>

int WrapAngle3D(int angle)
{
    // Bring far-off values near the range first so the loops below stay short.
    if (angle < kAngleLow3D - 720 || angle > kAngleHigh3D + 720)
        angle %= 72;
    while (angle < kAngleLow3D)
        angle += 72;
    while (angle > kAngleHigh3D)
        angle -= 72;
    return angle;
}

uint32_t PaletteColour3D(int index)
{
    if (index < 0)
        index = 0;
    if (index >= kPaletteSize3D)
        index = kPaletteSize3D - 1;
    const uint32_t rgb = Palette3D[size_t(index)];
    // Swaps the red and blue bytes, so red 0xFF0000 becomes 0x0000FF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void ResetBasis3D(double b0[3], double b1[3], double b2[3])
{
    b0[0] = 1, b0[1] = 0, b0[2] = 0;
    b1[0] = 0, b1[1] = 1, b1[2] = 0;
    b2[0] = 0, b2[1] = 0, b2[2] = 1;
}

void RotateBasis3D(int axis, double b0[3], double b1[3], double b2[3], double angle)
{
    if (axis < 0 || axis > 2)
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double *vectors[3] = {b0, b1, b2};
    for (double *p : vectors) {
        // The old components are copied first because the first assignment overwrites one that the
        // second still needs.
        const double x = p[0], y = p[1], z = p[2];
        switch (axis) {
        case 0:
            p[1] = c * y - s * z;
            p[2] = s * y + c * z;
            break;
        case 1:
            p[0] = c * x - s * z;
            p[2] = s * x + c * z;
            break;
        default:
            p[0] = c * x - s * y;
            p[1] = s * x + c * y;
            break;
        }
    }
}

void TTabGraph::PrepareProjection3D(const Projection3DInput &in)
{
    const int left = GraphArea()[0];
    const int rightMargin = GraphArea()[1];
    const int top = GraphArea()[2];
    const int bottomMargin = GraphArea()[3];
    Projection3DState p = projection_;

    // The plot width is what is left after both margins, the value column with its 10-pixel gap,
    // and 10 more pixels.
    plotWidth_ = in.Width - left - rightMargin - (ValueColumnWidth() + 10) - 10;
    plotHeight_ = in.Height - top - bottomMargin - 10 - 10;
    // A control too small for a plot still gets a finite projection.
    const double plotW = PlotWidth() > 0 ? PlotWidth() : 1;
    const double plotH = PlotHeight() > 0 ? PlotHeight() : 1;
    p.Aspect3D = plotW / plotH;

    // One angle unit is 5 degrees (pi/36 radians), matching the readout's factor of 5.
    const double unit = std::numbers::pi * (1.0 / 36.0);
    ResetBasis3D(p.Basis3D[0], p.Basis3D[1], p.Basis3D[2]);
    // The rotations do not commute, so the order X, then XY, then XYZ fixes the view.
    RotateBasis3D(0, p.Basis3D[0], p.Basis3D[1], p.Basis3D[2], AngleX() * unit);
    RotateBasis3D(1, p.Basis3D[0], p.Basis3D[1], p.Basis3D[2], AngleXY() * unit);
    RotateBasis3D(2, p.Basis3D[0], p.Basis3D[1], p.Basis3D[2], AngleXYZ() * unit);

    for (int k = 0; k < 3; ++k) {
        const double *b = p.Basis3D[k];
        // Dividing by the sum of absolute components makes each row's magnitudes add up to 1, so
        // (0.6, 0.8, 0) becomes (3/7, 4/7, 0).
        double sum = std::fabs(b[0]) + std::fabs(b[1]) + std::fabs(b[2]);
        if (sum <= 0.0)
            sum = 1.0;
        for (int c = 0; c < 3; ++c)
            p.Projection3D[k][c] = b[c] / sum;
    }

    // A zero or negative span counts as 1, which keeps the scales finite.
    auto span = [](double s) { return s > 0.0 ? s : 1.0; };
    scales_[0] = PlotHeight() / span(in.SpanFirst);
    scales_[1] = PlotHeight() / span(in.SpanData);
    scales_[2] = PlotHeight() / span(in.SpanSecond);

    // The negative components give how far points inside the model box can project left of, or
    // below, the origin.
    double negX = 0.0, negY = 0.0;
    for (int c = 0; c < 3; ++c) {
        if (p.Projection3D[0][c] < 0.0)
            negX -= p.Projection3D[0][c];
        if (p.Projection3D[1][c] < 0.0)
            negY -= p.Projection3D[1][c];
    }
    p.Origin3DX = left + ValueColumnWidth() + 10;
    // plotW / Aspect3D equals plotH at this point, so the shift is negX plot heights.
    plotLeft_ = int(plotW / p.Aspect3D * negX);
    plotBottom_ = int(in.Height - bottomMargin - in.Margin - PlotHeight() * negY);

    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c)
            p.Projection3D[row][c] *= Scales()[c];
    p.Projection3D[2][0] *= Scales()[0];
    // The depth row ignores the data value, so drawing order depends only on table position.
    p.Projection3D[2][1] *= 0.0;
    p.Projection3D[2][2] *= Scales()[2];


    // The horizontal stretch shrinks by 5%, and a result within 6% of 1 snaps to 1: a ratio of
    // 1.04 gives 0.988, then 1.0.
    p.Aspect3D *= 0.95;
    if (p.Aspect3D > 0.94 && p.Aspect3D < 1.06)
        p.Aspect3D = 1.0;
    projection_ = p;
}

Point3D Project3D(const TTabGraph &g, double x, double v, double y)
{
    const Projection3DState &q = g.Projection();
    const double(*r)[3] = q.Projection3D;
    const double u = r[0][0] * x + r[0][1] * v + r[0][2] * y;
    const double w = r[1][0] * x + r[1][1] * v + r[1][2] * y;
    Point3D p;
    p.Depth = r[2][0] * x + r[2][1] * v + r[2][2] * y;
    // The origin stays unscaled; screen y grows downward, so w is taken from the bottom.
    p.X = q.Origin3DX + (g.PlotLeft() + u) * q.Aspect3D;
    p.Y = g.PlotBottom() - w;
    return p;
}

QString AngleReadout3D(const TTabGraph &g)
{
    return QStringLiteral("X:%1\u00B0  XY:%2\u00B0  XYZ:%3\u00B0")
        .arg(g.AngleX() * 5)
        .arg(g.AngleXY() * 5)
        .arg(g.AngleXYZ() * 5);
}
