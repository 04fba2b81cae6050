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
    in.SpanFirst = span(g.firstAxis_);
    in.SpanData = span(g.dataAxis_);
    in.SpanSecond = span(g.secondAxis_);
    g.PrepareProjection3D(in);
}

bool TTabCore::Graph3DMouseDown()
{
    TTabGraph &g = graph_;
    if (pointer_.MouseX <= g.valueColumnWidth_)
        return false;
    g.dragging_ = 1;
    g.StartRotation(pointer_.MouseX, pointer_.MouseY);
    return true;
}

void TTabCore::Graph3DMouseMove()
{
    TTabGraph &g = graph_;
    if (g.dragging_) {
        const int dx = pointer_.MouseX - g.DragAnchorX();
        const int dy = pointer_.MouseY - g.DragAnchorY();
        const int angleXY = WrapAngle3D(g.RotateStartAngleXY() + dx / 10);
        const int angleX = WrapAngle3D(g.RotateStartAngleX() - dy / 10);
        if (angleXY != g.angleXY_ || angleX != g.angleX_) {
            redrawRequest_ |= RedrawFlag::Scales;
            g.angleXY_ = angleXY;
            g.angleX_ = angleX;
            zones_.Update3DPresetFlags();
        }
        g.hintTips_ &= ~kHintRotate;
    }
    g.graphHint_.clear();
    if (pointer_.MouseY > g.graphArea_[2] + 45) {
        if (pointer_.MouseX < g.valueColumnWidth_ - 10) {
            const QString t = TranslateText(3, lng3::kSetActualValueMouseWheel);
            g.graphHint_ = (g.hintTips_ & kHintValueWheel) ? t : QStringLiteral("|") + t;
        } else if (pointer_.MouseX > g.valueColumnWidth_ + 20) {
            const QString t = TranslateText(3, lng3::kRotateHint);
            g.graphHint_ = (g.hintTips_ & kHintRotate) ? t + QStringLiteral("|") + t
                                                     : QStringLiteral("|") + t;
        }
    }
}

bool TTabCore::Graph3DMouseUp()
{
    graph_.dragging_ = 0;
    return true;
}

bool TTabCore::Graph3DRightDown()
{
    return false;
}

bool TTabCore::Graph3DWheel(int step)
{
    TTabGraph &g = graph_;
    if (pointer_.MouseX < g.valueColumnWidth_) {
        if (current_ != nullptr) {
            // The step goes to the live cursor cell, not to the selection.
            const int saved = current_->Sel.SelCount();
            current_->Sel.SetSelCount(0);
            StepValue(step);
            current_->Sel.SetSelCount(saved);
        }
        g.hintTips_ &= ~kHintValueWheel;
        return true;
    }
    if (pointer_.CtrlDown) {
        g.graphQuality_ = std::clamp(g.graphQuality_ + step, 0, 5);
        redrawRequest_ |= RedrawFlag::Picture;
    } else if (pointer_.ShiftDown) {
        g.valueLabelMode_ = std::clamp(g.valueLabelMode_ + step, 0, 3);
        redrawRequest_ |= RedrawFlag::Picture;
    } else {
        g.angleXYZ_ = WrapAngle3D(g.angleXYZ_ + step);
        zones_.Update3DPresetFlags();
        redrawRequest_ |= RedrawFlag::Scales;
    }
    g.hintTips_ &= ~kHintRotate;
    return true;
}

bool TTabCore::Graph3DKey(int key)
{
    if (current_ == nullptr || key != 32)
        return false;
    graph_.valueLabelMode_ = graph_.valueLabelMode_ >= 3 ? 0 : graph_.valueLabelMode_ + 1;
    redrawRequest_ |= RedrawFlag::Scales;
    return true;
}
