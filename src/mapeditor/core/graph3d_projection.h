// The 3-D view's parallel projection, its view angles and the height palette.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class TTabGraph;

// View angles are kept in 5-degree units in -35 .. 36 (-175 .. +180 degrees).
constexpr int kAngleLow3D = -35;
constexpr int kAngleHigh3D = 36;
int WrapAngle3D(int angle);

// 63 colours in red-green-blue order (red in bits 16..23); index 0 is the low
// end of the colour range, 61 its high end, 62 repeats 61. Shared by every
// control; BuildPalette3D fills it (always with the same values).
constexpr int kPaletteSize3D = 63;
constexpr int kPaletteTop3D = 61;
extern std::array<uint32_t, kPaletteSize3D> Palette3D;
void BuildPalette3D();
// A palette entry as a 0x00BBGGRR colour.
uint32_t PaletteColour3D(int index);

void ResetBasis3D(double b0[3], double b1[3], double b2[3]);
// Rotates the three vectors about model axis 0, 1 or 2 by angle radians;
// any other axis leaves them unchanged.
void RotateBasis3D(int axis, double b0[3], double b1[3], double b2[3], double angle);

// The geometry the projection set-up needs from the control: its client size,
// its base margin and the spans (GraphHigh - GraphLow) of the first axis, the
// data dimension and the second axis.
struct Projection3DInput {
    int Width = 0;
    int Height = 0;
    int Margin = 10;
    double SpanFirst = 1.0;
    double SpanData = 1.0;
    double SpanSecond = 1.0;
};

// Sets Aspect3D, Basis3D, Projection3D, Scales, PlotWidth, PlotHeight,
// PlotLeft, PlotBottom and Origin3DX from the angles and GraphArea, then
// builds the palette. An empty span counts as one stored unit.
void PrepareProjection3D(TTabGraph &graph, const Projection3DInput &in);

struct Point3D {
    double X = 0.0;     // screen x
    double Y = 0.0;     // screen y
    double Depth = 0.0; // drawn in ascending order
};

// Projects the model point (x along the first axis, v the data value, y along
// the second axis; each measured from its dimension's GraphLow).
Point3D Project3D(const TTabGraph &graph, double x, double v, double y);

// The angle readout "X:..°  XY:..°  XYZ:..°" in degrees.
QString AngleReadout3D(const TTabGraph &graph);
