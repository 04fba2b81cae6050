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
    TTabGraph &g = graph_;
    Projection3DInput in;
    in.Width = width_;
    in.Height = height_;
    in.Margin = layout_.Margin;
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
    TTabGraph &g = graph_;
    if (pointer_.MouseX <= g.ValueColumnWidth)
        return false;
    g.Dragging = 1;
    g.StartRotation(pointer_.MouseX, pointer_.MouseY);
    return true;
}

void TTabCore::Graph3DMouseMove()
{
    TTabGraph &g = graph_;
    if (g.Dragging) {
        const int dx = pointer_.MouseX - g.DragAnchorX();
        const int dy = pointer_.MouseY - g.DragAnchorY();
        const int angleXY = WrapAngle3D(g.RotateStartAngleXY() + dx / 10);
        const int angleX = WrapAngle3D(g.RotateStartAngleX() - dy / 10);
        if (angleXY != g.AngleXY || angleX != g.AngleX) {
            redrawRequest_ |= RedrawFlag::Scales;
            g.AngleXY = angleXY;
            g.AngleX = angleX;
            zones_.Update3DPresetFlags();
        }
        g.HintTips &= ~kHintRotate;
    }
    g.GraphHint.clear();
    if (pointer_.MouseY > g.GraphArea[2] + 45) {
        if (pointer_.MouseX < g.ValueColumnWidth - 10) {
            const QString t = TranslateText(3, lng3::kSetActualValueMouseWheel);
            g.GraphHint = (g.HintTips & kHintValueWheel) ? t : QStringLiteral("|") + t;
        } else if (pointer_.MouseX > g.ValueColumnWidth + 20) {
            const QString t = TranslateText(3, lng3::kRotateHint);
            g.GraphHint = (g.HintTips & kHintRotate) ? t + QStringLiteral("|") + t
                                                     : QStringLiteral("|") + t;
        }
    }
}

bool TTabCore::Graph3DMouseUp()
{
    graph_.Dragging = 0;
    return true;
}

bool TTabCore::Graph3DRightDown()
{
    return false;
}

bool TTabCore::Graph3DWheel(int step)
{
    TTabGraph &g = graph_;
    if (pointer_.MouseX < g.ValueColumnWidth) {
        if (current_ != nullptr) {
            // The step goes to the live cursor cell, not to the selection.
            const int saved = current_->Sel.SelCount;
            current_->Sel.SelCount = 0;
            StepValue(step);
            current_->Sel.SelCount = saved;
        }
        g.HintTips &= ~kHintValueWheel;
        return true;
    }
    if (pointer_.CtrlDown) {
        g.GraphQuality = std::clamp(g.GraphQuality + step, 0, 5);
        redrawRequest_ |= RedrawFlag::Picture;
    } else if (pointer_.ShiftDown) {
        g.ValueLabelMode = std::clamp(g.ValueLabelMode + step, 0, 3);
        redrawRequest_ |= RedrawFlag::Picture;
    } else {
        g.AngleXYZ = WrapAngle3D(g.AngleXYZ + step);
        zones_.Update3DPresetFlags();
        redrawRequest_ |= RedrawFlag::Scales;
    }
    g.HintTips &= ~kHintRotate;
    return true;
}

bool TTabCore::Graph3DKey(int key)
{
    if (current_ == nullptr || key != 32)
        return false;
    graph_.ValueLabelMode = graph_.ValueLabelMode >= 3 ? 0 : graph_.ValueLabelMode + 1;
    redrawRequest_ |= RedrawFlag::Scales;
    return true;
}
