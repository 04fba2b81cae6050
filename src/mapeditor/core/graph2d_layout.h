// Widget-free arithmetic of the 2-D graph: which data cell a point shows,
// the nearest point to the pointer, the set of points a drag moves and the
// values a drag position stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TTabGraph;
class CAxe;
class TSel;

// Sheet cell index of point i of curve c, or -1 outside the sheet's cells.
int GraphPointCell(const TTabGraph &graph, int curve, int point);

// Raise of curve c above the last curve (the stacking of several curves).
int GraphCurveRaise(const TTabGraph &graph, int curve);

struct GraphNearest {
    bool Found = false;
    int Curve = 0;
    int Point = 0; // -1 for the left-edge point
    int Distance = 0;
};

// The first point with the smallest truncated distance to (x, y), curves in
// order and points from the left edge (-1, only when leftEdge) up.
GraphNearest FindNearestGraphPoint(const TTabGraph &graph, int pointCount, bool leftEdge, int x,
                                   int y);

// Marks (curve * 50 + point) of every point that moves with a drag of point
// (hx, hy). selected tells whether a point's cell is selected.
using GraphPointMask = std::array<uint8_t, 2500>;
template <typename Selected>
void GraphMovedSet(int curveCount, int pointCount, int hx, int hy, bool shift, bool ctrl,
                   Selected selected, GraphPointMask &out)
{
    out.fill(0);
    auto inRange = [&](int i, int c) { return i >= 0 && i < pointCount && c >= 0 && c < curveCount; };
    for (int c = 0; c < curveCount; ++c)
        for (int i = 0; i < pointCount; ++i)
            if ((i == hx || shift) && (c == hy || ctrl))
                out[size_t(c * 50 + i)] = 1;
    if (!inRange(hx, hy) || !selected(hx, hy))
        return;
    std::array<uint8_t, 50> curveHasSel{};
    std::array<uint8_t, 50> pointHasSel{};
    for (int c = 0; c < curveCount; ++c)
        for (int i = 0; i < pointCount; ++i)
            if (selected(i, c)) {
                out[size_t(c * 50 + i)] = 1;
                curveHasSel[size_t(c)] = 1;
                pointHasSel[size_t(i)] = 1;
            }
    for (int c = 0; c < curveCount; ++c)
        for (int i = 0; i < pointCount; ++i)
            if ((shift && curveHasSel[size_t(c)]) || (ctrl && pointHasSel[size_t(i)]))
                out[size_t(c * 50 + i)] = 1;
}

// Stored axis value at a pointer offset d (pixels from the plot's left edge
// minus the grab anchor); scale is pixels per stored unit.
int GraphDragAxisValue(double d, double scale, int low);
// Stored data value at a pointer offset dy (pixels from the plot's bottom
// minus the anchor) for a curve raised by raise.
int GraphDragDataValue(double dy, double scale, int raise, int low);
