// Turning the 3-D surface with the pointer and the wheel, its colouring and
// value labels, and the hints of the view.

#include "mapeditor/core/graph3d_projection.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_value_steps.h"
#include "mapeditor/core/tab_zones.h"
#include "mapeditor/core/tab_key.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>

namespace {

constexpr int kHintRotate = 1;     // HintTips bit: rotation hint still a tooltip
constexpr int kHintValueWheel = 2; // HintTips bit: value-wheel hint still a tooltip

} // namespace

void TTabGraph::PrepareGraph3D()
{
    // An axis that is missing counts as a span of 1.0.
    Projection3DInput in;
    in.Width = core_.Width();
    in.Height = core_.Height();
    in.Margin = core_.Table().Layout().Margin;
    auto span = [](const CAxe *axis) {
        return axis ? double(axis->GraphHigh()) - double(axis->GraphLow()) : 1.0;
    };
    in.SpanFirst = span(firstAxis_);
    in.SpanData = span(dataAxis_);
    in.SpanSecond = span(secondAxis_);
    PrepareProjection3D(in);
}

bool TTabGraph::Graph3DMouseDown()
{
    // A press in the value column does not start rotating.
    if (core_.Pointer().MouseX <= valueColumnWidth_)
        return false;
    dragging_ = 1;
    StartRotation(core_.Pointer().MouseX, core_.Pointer().MouseY);
    return true;
}

void TTabGraph::Graph3DMouseMove()
{
    if (dragging_) {
        const int dx = core_.Pointer().MouseX - DragAnchorX();
        const int dy = core_.Pointer().MouseY - DragAnchorY();
        // One angle step per 10 pixels, truncated toward zero, so dx 25 gives +2 and dx -25 gives
        // -2. The redraw and preset flags are updated only when an angle really changes.
        const int angleXY = WrapAngle3D(RotateStartAngleXY() + dx / 10);
        const int angleX = WrapAngle3D(RotateStartAngleX() - dy / 10);
        if (angleXY != angleXY_ || angleX != angleX_) {
            core_.RequestRedraw(RedrawFlag::Scales);
            angleXY_ = angleXY;
            angleX_ = angleX;
            core_.Zones().Update3DPresetFlags();
        }
        // Dragging clears the rotation tooltip bit.
        hintTips_ &= ~kHintRotate;
    }
    graphHint_.clear();
    // Hints appear only below graphArea_[2] + 45. The value column gives the wheel hint and the
    // area right of it gives the rotation hint, with no hint in the 30-pixel band between.
    if (core_.Pointer().MouseY > graphArea_[2] + 45) {
        if (core_.Pointer().MouseX < valueColumnWidth_ - 10) {
            const QString t = TranslateText(3, lng3::kSetActualValueMouseWheel);
            graphHint_ = (hintTips_ & kHintValueWheel) ? t : QStringLiteral("|") + t;
        } else if (core_.Pointer().MouseX > valueColumnWidth_ + 20) {
            const QString t = TranslateText(3, lng3::kRotateHint);
            graphHint_ = (hintTips_ & kHintRotate) ? t + QStringLiteral("|") + t
                                                     : QStringLiteral("|") + t;
        }
    }
}

bool TTabGraph::Graph3DMouseUp()
{
    dragging_ = 0;
    return true;
}

bool TTabGraph::Graph3DRightDown()
{
    return false;
}

bool TTabGraph::Graph3DWheel(int step)
{
    if (core_.Pointer().MouseX < valueColumnWidth_) {
        if (core_.Current() != nullptr) {
            // The step goes to the live cursor cell, not to the selection.
            const int saved = core_.Current()->Sel().SelCount();
            core_.Current()->Sel().SetSelCount(0);
            core_.ValueSteps().StepValue(step);
            core_.Current()->Sel().SetSelCount(saved);
        }
        // Using the wheel over the value column clears the value-wheel tooltip bit.
        hintTips_ &= ~kHintValueWheel;
        return true;
    }
    // Ctrl changes quality (0..5), Shift the value label mode (0..3), and a plain wheel turns the
    // view.
    if (core_.Pointer().CtrlDown) {
        graphQuality_ = std::clamp(graphQuality_ + step, 0, 5);
        core_.RequestRedraw(RedrawFlag::Picture);
    } else if (core_.Pointer().ShiftDown) {
        valueLabelMode_ = std::clamp(valueLabelMode_ + step, 0, 3);
        core_.RequestRedraw(RedrawFlag::Picture);
    } else {
        angleXYZ_ = WrapAngle3D(angleXYZ_ + step);
        core_.Zones().Update3DPresetFlags();
        core_.RequestRedraw(RedrawFlag::Scales);
    }
    hintTips_ &= ~kHintRotate;
    return true;
}

bool TTabGraph::Graph3DKey(int key)
{
    if (core_.Current() == nullptr || key != KeyCode(Key::Space))
        return false;
    // Space cycles the label mode 0, 1, 2, 3, then back to 0.
    valueLabelMode_ = valueLabelMode_ >= 3 ? 0 : valueLabelMode_ + 1;
    core_.RequestRedraw(RedrawFlag::Scales);
    return true;
}
