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

// The 3-D view's projection as the layout last computed it: the rotated
// basis, the projection rows (screen x, screen y, depth) scaled to the plot,
// the horizontal stretch and the screen x of the plot's origin.
struct Projection3DState {
    double Basis3D[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double Projection3D[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double Aspect3D = 1.0;
    int Origin3DX = 0;
};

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
    double Scales[3] = {0.0, 0.0, 0.0};
    int GraphArea[4] = {0, 0, 0, 0};
    int PlotLeft = 0;
    int PlotBottom = 0;
    int PlotWidth = 0;
    int PlotHeight = 0;
    int AngleX = kPresetIso2.AngleX;
    int AngleXY = kPresetIso2.AngleXY;
    int AngleXYZ = kPresetIso2.AngleXYZ;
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
    // Nothing is hovered until the pointer first comes near an element.
    int Hover = kHoverNone;
    int ActiveCurve = 0;
    int CurveCount = 0;
    QString GraphHint;

    // A 2-D drag grabs a point, the left edge or a limiter: anchor is where
    // the pointer sits off the grabbed element, curve the curve it belongs to.
    void GrabElement(int anchorX, int anchorY, int curve)
    {
        dragAnchorX_ = anchorX;
        dragAnchorY_ = anchorY;
        dragCurve_ = curve;
    }
    // A 3-D rotation starts at the pointer from the present view angles.
    void StartRotation(int pointerX, int pointerY)
    {
        dragAnchorX_ = pointerX;
        dragAnchorY_ = pointerY;
        rotateStartAngleX_ = AngleX;
        rotateStartAngleXY_ = AngleXY;
    }
    // The 3-D projection; PrepareProjection3D sets it.
    const Projection3DState &Projection() const { return projection_; }
    void SetProjection(const Projection3DState &projection) { projection_ = projection; }

    int DragAnchorX() const { return dragAnchorX_; }
    int DragAnchorY() const { return dragAnchorY_; }
    int DragCurve() const { return dragCurve_; }
    int RotateStartAngleX() const { return rotateStartAngleX_; }
    int RotateStartAngleXY() const { return rotateStartAngleXY_; }

    // Notes the Shift and Ctrl keys as a tick reads them; true when either
    // differs from the last tick's.
    bool NoteModifiers(int shift, int ctrl)
    {
        const bool changed = shift != lastShift_ || ctrl != lastCtrl_;
        lastShift_ = shift;
        lastCtrl_ = ctrl;
        return changed;
    }

private:
    Projection3DState projection_;
    int lastShift_ = 0;
    int lastCtrl_ = 0;
    int dragCurve_ = 0;
    int dragAnchorX_ = 0;
    int dragAnchorY_ = 0;
    int rotateStartAngleX_ = 0;
    int rotateStartAngleXY_ = 0;
};
