// Turning the 3-D surface with the pointer and the wheel, its colouring and
// value labels, and the hints of the view.

#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/tab_core.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>

namespace {

constexpr int kHintRotate = 1;     // HintTips bit: rotation hint still a tooltip
constexpr int kHintValueWheel = 2; // HintTips bit: value-wheel hint still a tooltip

} // namespace

void TTabCore::PrepareGraph3D()
{
    TTabGraph &g = Graph;
    Projection3DInput in;
    in.Width = Width;
    in.Height = Height;
    in.Margin = Layout.Margin;
    auto span = [](const CAxe *axis) {
        return axis ? double(axis->GraphHigh) - double(axis->GraphLow) : 1.0;
    };
    in.SpanFirst = span(g.FirstAxis);
    in.SpanData = span(g.DataAxis);
    in.SpanSecond = span(g.SecondAxis);
    PrepareProjection3D(g, in);
}

bool TTabCore::Graph3DMouseDown()
{
    TTabGraph &g = Graph;
    if (Pointer.MouseX <= g.ValueColumnWidth)
        return false;
    g.Dragging = 1;
    g.StartRotation(Pointer.MouseX, Pointer.MouseY);
    return true;
}

void TTabCore::Graph3DMouseMove()
{
    TTabGraph &g = Graph;
    if (g.Dragging) {
        const int dx = Pointer.MouseX - g.DragAnchorX();
        const int dy = Pointer.MouseY - g.DragAnchorY();
        const int angleXY = WrapAngle3D(g.RotateStartAngleXY() + dx / 10);
        const int angleX = WrapAngle3D(g.RotateStartAngleX() - dy / 10);
        if (angleXY != g.AngleXY || angleX != g.AngleX) {
            RedrawRequest |= RedrawFlag::Scales;
            g.AngleXY = angleXY;
            g.AngleX = angleX;
            zones_.Update3DPresetFlags();
        }
        g.HintTips &= ~kHintRotate;
    }
    g.GraphHint.clear();
    if (Pointer.MouseY > g.GraphArea[2] + 45) {
        if (Pointer.MouseX < g.ValueColumnWidth - 10) {
            const QString t = TranslateText(3, lng3::kSetActualValueMouseWheel);
            g.GraphHint = (g.HintTips & kHintValueWheel) ? t : QStringLiteral("|") + t;
        } else if (Pointer.MouseX > g.ValueColumnWidth + 20) {
            const QString t = TranslateText(3, lng3::kRotateHint);
            g.GraphHint = (g.HintTips & kHintRotate) ? t + QStringLiteral("|") + t
                                                     : QStringLiteral("|") + t;
        }
    }
}

bool TTabCore::Graph3DMouseUp()
{
    Graph.Dragging = 0;
    return true;
}

bool TTabCore::Graph3DRightDown()
{
    return false;
}

bool TTabCore::Graph3DWheel(int step)
{
    TTabGraph &g = Graph;
    if (Pointer.MouseX < g.ValueColumnWidth) {
        if (Current != nullptr) {
            // The step goes to the live cursor cell, not to the selection.
            const int saved = Current->Sel.SelCount;
            Current->Sel.SelCount = 0;
            StepValue(step);
            Current->Sel.SelCount = saved;
        }
        g.HintTips &= ~kHintValueWheel;
        return true;
    }
    if (Pointer.CtrlDown) {
        g.GraphQuality = std::clamp(g.GraphQuality + step, 0, 5);
        RedrawRequest |= RedrawFlag::Picture;
    } else if (Pointer.ShiftDown) {
        g.ValueLabelMode = std::clamp(g.ValueLabelMode + step, 0, 3);
        RedrawRequest |= RedrawFlag::Picture;
    } else {
        g.AngleXYZ = WrapAngle3D(g.AngleXYZ + step);
        zones_.Update3DPresetFlags();
        RedrawRequest |= RedrawFlag::Scales;
    }
    g.HintTips &= ~kHintRotate;
    return true;
}

bool TTabCore::Graph3DKey(int key)
{
    if (Current == nullptr || key != 32)
        return false;
    Graph.ValueLabelMode = Graph.ValueLabelMode >= 3 ? 0 : Graph.ValueLabelMode + 1;
    RedrawRequest |= RedrawFlag::Scales;
    return true;
}
