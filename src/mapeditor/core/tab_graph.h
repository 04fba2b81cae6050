// State of the two graph views of a map editor control (the 2-D curves and
// the shaded 3-D surface): which axes they use, the geometry and point
// positions of the 2-D plot, the 3-D view angles and projection, the drag
// and hover state of both views and the hint text they produce; and what
// the graphs do: their scales, the 2-D layout, the 3-D projection and the
// input of both views, which the control's dispatch hands them. The state
// is private: others read it and change only the view settings.
#pragma once

#include "mapdata/hit_grid.h"
#include "mapeditor/core/tab_text.h"

#include <QString>

#include <array>
#include <vector>

class CAxe;
struct Projection3DInput;
class TSel;
class TabCoreFace;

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

    // What the 2-D graph's pointer is over when it is not a point, and so
    // what a drag there grabs: the base advance line at the left edge, the
    // limiter line, the start limiter line (which does not move) or nothing.
    // The hover holds a point (curve * kCurveStride + point, from 0 up) or
    // the number of one of these, the number it has always had.
    enum class HoverMark : int {
        LeftEdge = -1,
        Limiter = -2,
        StartLimiter = -3,
        None = -100,
    };
    static constexpr int HoverOf(HoverMark mark) { return int(mark); }

    // The 3-D view presets.
    struct AnglePreset {
        int AngleX, AngleXY, AngleXYZ;
    };
    static constexpr AnglePreset kPresetTop{-18, 0, 0};
    static constexpr AnglePreset kPresetIso1{-5, 4, 0};
    static constexpr AnglePreset kPresetIso2{-5, 24, 0};

    // The graphs of a control: they read and change its sheets, pointer and
    // redraw requests.
    explicit TTabGraph(TabCoreFace &core);
    ~TTabGraph();
    TTabGraph(const TTabGraph &) = delete;
    TTabGraph &operator=(const TTabGraph &) = delete;

    // Which axes the graphs use (1 the first, 2 the second, 3 both) and
    // what they are: the first and second axis of the sheet, its data, the
    // 2-D graph's horizontal axis and the axis its curves run over.
    int AxesInUse() const { return axesInUse_; }
    CAxe *FirstAxis() const { return firstAxis_; }
    CAxe *SecondAxis() const { return secondAxis_; }
    CAxe *DataAxis() const { return dataAxis_; }
    CAxe *HorizontalAxis() const { return horizontalAxis_; }
    CAxe *CurveAxis() const { return curveAxis_; }
    TSel *Selection() const { return selection_; }
    const HitGrid &GraphHits() const { return graphHits_; }
    // The 2-D plot: the pixel position of every point (curve * 50 + point),
    // the left ends of the curves, pixels per unit (along, up, 3-D value),
    // the margins of the graph area (left, right, top, bottom) and the plot.
    const std::array<int, kPointCount> &PixelX() const { return pixelX_; }
    const std::array<int, kPointCount> &PixelY() const { return pixelY_; }
    const std::array<int, kMaxCurves> &LeftPixelY() const { return leftPixelY_; }
    const std::array<double, 3> &Scales() const { return scales_; }
    const std::array<int, 4> &GraphArea() const { return graphArea_; }
    int PlotLeft() const { return plotLeft_; }
    int PlotBottom() const { return plotBottom_; }
    int PlotWidth() const { return plotWidth_; }
    int PlotHeight() const { return plotHeight_; }
    int CurveOffset() const { return curveOffset_; }
    int FirstCurveTop() const { return firstCurveTop_; }
    int DataTop() const { return dataTop_; }
    int StrideAlong() const { return strideAlong_; }
    int StrideAcross() const { return strideAcross_; }
    int CurveBase() const { return curveBase_; }
    int CurveCount() const { return curveCount_; }
    int ActiveCurve() const { return activeCurve_; }
    // The 3-D view's angles and the settings the popup menu changes.
    int AngleX() const { return angleX_; }
    int AngleXY() const { return angleXY_; }
    int AngleXYZ() const { return angleXYZ_; }
    int GraphQuality() const { return graphQuality_; }
    int ValueLabelMode() const { return valueLabelMode_; }
    int ValueColumnWidth() const { return valueColumnWidth_; }
    void SetViewAngles(int angleX, int angleXY, int angleXYZ)
    {
        angleX_ = angleX;
        angleXY_ = angleXY;
        angleXYZ_ = angleXYZ;
    }
    void SetGraphQuality(int quality) { graphQuality_ = quality; }
    void SetValueLabelMode(int mode) { valueLabelMode_ = mode; }
    // The margins the control's layout leaves around the graph area.
    void SetGraphArea(int left, int right, int top, int bottom) { graphArea_ = {left, right, top, bottom}; }
    // The graphs take the current sheet's axes (Y first on a sheet graphed
    // over Y) and selection, and use both axes (3) or only the first (1) or
    // the second (2). Without a current sheet they keep what they had.
    void TakeSheetAxes();
    void SetAxesInUse(int axes) { axesInUse_ = axes; }
    // Nothing is hovered (another sheet became current); no hint shows.
    void ForgetHover() { hover_ = HoverOf(HoverMark::None); }
    void ClearGraphHint() { graphHint_.clear(); }
    // The curve the 2-D graph's band and keys are on.
    void SetActiveCurve(int curve) { activeCurve_ = curve; }
    // Which of the 3-D view's hints still show as tooltips (bits).
    int HintTips() const { return hintTips_; }
    // A drag in progress, the hovered element (a point index or one of the
    // kHover values) and the hint text the views produce.
    int Dragging() const { return dragging_; }
    int Hover() const { return hover_; }
    const QString &GraphHint() const { return graphHint_; }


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
        rotateStartAngleX_ = angleX_;
        rotateStartAngleXY_ = angleXY_;
    }
    // Sets the projection (Aspect3D, Basis3D, Projection3D, Origin3DX),
    // Scales, PlotWidth, PlotHeight, PlotLeft and PlotBottom from the angles
    // and GraphArea; an empty span counts as one stored unit
    // (graph3d_projection.cpp).
    void PrepareProjection3D(const Projection3DInput &in);
    // The 3-D projection; PrepareProjection3D sets it.
    const Projection3DState &Projection() const { return projection_; }
    void SetProjection(const Projection3DState &projection) { projection_ = projection; }

    int DragAnchorX() const { return dragAnchorX_; }
    int DragAnchorY() const { return dragAnchorY_; }
    int DragCurve() const { return dragCurve_; }
    int RotateStartAngleX() const { return rotateStartAngleX_; }
    int RotateStartAngleXY() const { return rotateStartAngleXY_; }

    // Ranges of the graph axes and the data over the current sheet and the
    // sheets sharing its scale groups, rounded to the dimensions' steps
    // (graph_scales.cpp).
    void ComputeGraphScales();
    void ScanAxisRange(int which, int &low, int &high);
    // 2-D graph: plot geometry and the pixel position of every point; the
    // preview of the hovered selection rectangle over every cell's value in
    // the control's work buffer, true when it is shown (graph2d_layout.cpp).
    void LayoutGraph2D();
    bool FillGraphPreview();
    // 2-D graph input: the control's dispatch calls them while the 2-D graph
    // is shown (graph2d_input.cpp).
    void Graph2DMouseMove();
    int Graph2DMouseDown();
    int Graph2DMouseUp();
    int Graph2DRightDown();
    int Graph2DWheel(int d);
    int Graph2DKey(int key);
    // 3-D view: projection set-up and input (graph3d_input.cpp).
    void PrepareGraph3D();
    bool Graph3DMouseDown();
    void Graph3DMouseMove();
    bool Graph3DMouseUp();
    bool Graph3DRightDown();
    bool Graph3DWheel(int step);
    bool Graph3DKey(int key);
    // Their texts (tab_texts.cpp), in the control's fonts: the tick labels
    // and curve labels of the 2-D graph as laid out by LayoutGraph2D; the
    // name box of a 3-D axis ending at (endX, endY), clear of the view preset
    // buttons; the name boxes of the three 3-D axes as PrepareGraph3D
    // projects them.
    std::vector<TabText> Graph2DTexts();
    TabText AxisNameText(double endX, double endY, const CAxe &axis);
    std::vector<TabText> Graph3DAxisNames();

private:
    void ScanDataRange(int &low, int &high, int &rise, int &firstTop);
    void BuildGraphPoints();
    void Graph2DStatusText();
    void Graph2DSnapPointer(int x, int value, int curve, bool moveX, bool moveY);
    // The steps the 2-D handlers share (graph2d_input.cpp).
    struct Graph2DSteps;

    TabCoreFace &core_;

    int axesInUse_ = 0;
    CAxe *firstAxis_ = nullptr;
    CAxe *secondAxis_ = nullptr;
    CAxe *dataAxis_ = nullptr;
    CAxe *horizontalAxis_ = nullptr;
    CAxe *curveAxis_ = nullptr;
    HitGrid graphHits_;
    TSel *selection_ = nullptr;
    std::array<int, kPointCount> pixelX_{};
    std::array<int, kPointCount> pixelY_{};
    std::array<int, kMaxCurves> leftPixelY_{};
    std::array<double, 3> scales_{};
    std::array<int, 4> graphArea_{};
    int plotLeft_ = 0;
    int plotBottom_ = 0;
    int plotWidth_ = 0;
    int plotHeight_ = 0;
    int angleX_ = kPresetIso2.AngleX;
    int angleXY_ = kPresetIso2.AngleXY;
    int angleXYZ_ = kPresetIso2.AngleXYZ;
    int graphQuality_ = 5;
    int valueLabelMode_ = 0;
    int valueColumnWidth_ = 140;
    int hintTips_ = 3;
    int curveOffset_ = 0;
    int firstCurveTop_ = 0;
    int dataTop_ = 0;
    int strideAlong_ = 0;
    int strideAcross_ = 0;
    int curveBase_ = 0;
    int dragging_ = 0;
    // Nothing is hovered until the pointer first comes near an element.
    int hover_ = HoverOf(HoverMark::None);
    int activeCurve_ = 0;
    int curveCount_ = 0;
    QString graphHint_;

    Projection3DState projection_;
    int dragCurve_ = 0;
    int dragAnchorX_ = 0;
    int dragAnchorY_ = 0;
    int rotateStartAngleX_ = 0;
    int rotateStartAngleXY_ = 0;
};
