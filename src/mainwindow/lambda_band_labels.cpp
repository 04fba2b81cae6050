/*
 * Turns the four lambda-bar points and the gauge's x and width into a layout with
 * LambdaBandLayout, then applies it to the controls. The check box colour and the label's
 * visibility are set even without a gauge; the band geometry is set only when the gauge exists.
 */
#include "mainwindow/lambda_band_labels.h"

#include "pages/live_display.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace {

void PlaceBand(QWidget *label, const BandBounds &bounds)
{
    if (label)
        label->setGeometry(bounds.Left, label->y(), std::max(0, bounds.Width), label->height());
}

} // namespace

void UpdateLambdaBands(const std::array<uint8_t, 4> &points, bool progHnedChecked,
                       const LambdaBandControls &controls)
{
    const QWidget *gauge = controls.CGaugeLambda1;
    // With no gauge, the layout is worked out from x 0 and width 0, so its colour and visibility
    // still apply.
    const LambdaBands bands = LambdaBandLayout(points, gauge ? gauge->x() : 0,
                                               gauge ? gauge->width() : 0, progHnedChecked);
    SetControlColour(controls.CheckBoxProgHned, bands.ProgHnedColour);
    if (controls.LabelSnimacCmps)
        controls.LabelSnimacCmps->setVisible(bands.LabelSnimacCmpsVisible);
    if (!gauge)
        return;
    PlaceBand(controls.LabelLambda1Blue, bands.Blue);
    PlaceBand(controls.LabelLambda1Green, bands.Green);
    PlaceBand(controls.LabelLambda1Red, bands.Red);
}
