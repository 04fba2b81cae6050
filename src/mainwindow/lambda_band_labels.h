// Puts the lambda band layout onto the window's controls: the three band
// labels under the lambda gauge, the colour of the "Programming after
// change" check box and the camshaft pick-up label.
#pragma once

#include "mainwindow/core/lambda_band.h"

class QWidget;

struct LambdaBandControls {
    QWidget *CGaugeLambda1 = nullptr;
    QWidget *LabelLambda1Blue = nullptr;
    QWidget *LabelLambda1Green = nullptr;
    QWidget *LabelLambda1Red = nullptr;
    QWidget *CheckBoxProgHned = nullptr;
    QWidget *LabelSnimacCmps = nullptr;
};

// Lays the band labels out under the gauge from the four lambda-bar points
// and colours the check box by its checked state. Each label keeps its top
// and height; a band of negative width is shown empty. Null controls are
// skipped (without the gauge, nothing is laid out).
void UpdateLambdaBands(const std::array<uint8_t, 4> &points, bool progHnedChecked,
                       const LambdaBandControls &controls);
