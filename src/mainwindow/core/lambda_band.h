// The scale under the lambda gauge of sensor 1: three thin labels, blue for
// the rich band, green for the good band and red for the lean band, whose
// borders are the four lambda-bar points of the parameter image; and the
// colour of the "Programming after change" check box.
#pragma once

#include "platform/tcolor.h"

#include <array>
#include <cstdint>

struct DeviceImage;

// Left edge and width of one band label, in the window's pixels.
struct BandBounds {
    int Left = 0;
    int Width = 0;
};

struct LambdaBands {
    BandBounds Blue;   // LabelLambda1Blue: the rich band
    BandBounds Green;  // LabelLambda1Green: the good band
    BandBounds Red;    // LabelLambda1Red: the lean band, up to the gauge's end
    TColor ProgHnedColour = tc::clBtnFace; // CheckBoxProgHned's background
    bool LabelSnimacCmpsVisible = true;
};

// The four lambda-bar points (AFR x 10): the scale's beginning, the
// blue/green border, the green/red border and the scale's end.
std::array<uint8_t, 4> LambdaBarPoints(const DeviceImage &image);

// The band layout for a gauge at gaugeLeft with gaugeWidth pixels. Signed
// 32-bit arithmetic truncated toward zero; a scale of no length (first and
// last point equal) is taken as 1 long. Points that are not ascending (a
// set shown before it was clamped) give bands of negative width, which the
// window shows as empty.
LambdaBands LambdaBandLayout(const std::array<uint8_t, 4> &points, int gaugeLeft, int gaugeWidth,
                             bool progHnedChecked);
LambdaBands LambdaBandLayout(const DeviceImage &image, int gaugeLeft, int gaugeWidth,
                             bool progHnedChecked);

// The hook that follows the live display of the active page; it does nothing.
void AfterShowLive();
