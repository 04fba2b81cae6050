// State of the two graph views of a map editor control (the 2-D curves and
// the shaded 3-D surface): which axes they use, the geometry and point
// positions of the 2-D plot, the 3-D view angles and projection, the drag
// and hover state of both views and the hint text they produce.
#pragma once

#include "mapdata/hit_grid.h"

#include <QString>

#include <array>

class CAxe;
struct TSel;

class TTabGraph {
public:
    // Point buffers hold curve * 50 + point. The largest sheet has 50 curves
    // (curves over X values when the graph runs over Y) of up to 50 points,
    // so the buffers are sized for 50 * 50 entries.
    static constexpr int kCurveStride = 50;
    static constexpr int kMaxCurves = 50;
    static constexpr int kPointCount = kCurveStride * kMaxCurves;

    // Hover values other than a point index.
    static constexpr int kHoverLeftEdge = -1;
    static constexpr int kHoverLimiter = -2;
    static constexpr int kHoverStartLimiter = -3;
    static constexpr int kHoverNone = -100;

    // The 3-D view presets.
    struct AnglePreset {
        int AngleX, AngleXY, AngleXYZ;
    };
    static constexpr AnglePreset kPresetTop{-18, 0, 0};
    static constexpr AnglePreset kPresetIso1{-5, 4, 0};
    static constexpr AnglePreset kPresetIso2{-5, 24, 0};

    TTabGraph();
    ~TTabGraph();
    TTabGraph(const TTabGraph &) = delete;
    TTabGraph &operator=(const TTabGraph &) = delete;

    int AxesInUse = 0;
    CAxe *FirstAxis = nullptr;
    CAxe *SecondAxis = nullptr;
    CAxe *DataAxis = nullptr;
    CAxe *HorizontalAxis = nullptr;
    CAxe *CurveAxis = nullptr;
    HitGrid GraphHits;
    TSel *Selection = nullptr;
    std::array<int, kPointCount> PixelX{};
    std::array<int, kPointCount> PixelY{};
    std::array<int, kMaxCurves> LeftPixelY{};
    int LastShift = 0;
    int LastCtrl = 0;
    double Scales[3] = {0.0, 0.0, 0.0};
    int GraphArea[4] = {0, 0, 0, 0};
    int PlotLeft = 0;
    int Origin3DX = 0;
    int PlotBottom = 0;
    int PlotWidth = 0;
    int PlotHeight = 0;
    int AngleX = kPresetIso2.AngleX;
    int AngleXY = kPresetIso2.AngleXY;
    int AngleXYZ = kPresetIso2.AngleXYZ;
    double Basis3D[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double Projection3D[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double Aspect3D = 1.0;
    int GraphQuality = 5;
    int ValueLabelMode = 0;
    int ValueColumnWidth = 140;
    int HintTips = 3;
    int CurveOffset = 0;
    int FirstCurveTop = 0;
    int DataTop = 0;
    int StrideAlong = 0;
    int StrideAcross = 0;
    int CurveBase = 0;
    int Dragging = 0;
    int DragCurve = 0;
    int DragAnchorX = 0;
    int DragAnchorY = 0;
    int RotateStartAngleX = 0;
    int RotateStartAngleXY = 0;
    // Nothing is hovered until the pointer first comes near an element.
    int Hover = kHoverNone;
    int ActiveCurve = 0;
    int CurveCount = 0;
    QString GraphHint;
};
