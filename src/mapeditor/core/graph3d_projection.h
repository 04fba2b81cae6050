// The 3-D view's parallel projection, its view angles and the height palette.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class TTabGraph;

// View angles are kept in 5-degree units in -35 .. 36 (-175 .. +180 degrees).
constexpr int kAngleLow3D = -35;
constexpr int kAngleHigh3D = 36;
int WrapAngle3D(int angle);

// 63 colours in red-green-blue order (red in bits 16..23); index 0 is the low
// end of the colour range, 61 its high end, 62 repeats 61: seven key colours
// with the entries between them blended. Built when the program is compiled.
constexpr int kPaletteSize3D = 63;
constexpr int kPaletteTop3D = 61;
constexpr std::array<uint32_t, kPaletteSize3D> MakePalette3D()
{
    constexpr int keyIndex[7] = {0, 15, 25, 32, 40, 52, 61};
    constexpr uint32_t keyColour[7] = {0x000055, 0x0000FF, 0x00FF00, 0xFFFF00,
                                       0xCCCC00, 0xFF0000, 0xFF00FF};
    std::array<uint32_t, kPaletteSize3D> palette{};
    for (int i = 0; i < 6; ++i) {
        const int a = keyIndex[i];
        const int b = keyIndex[i + 1];
        for (int k = a; k < b; ++k) {
            const double t = double(k - a) / double(b - a);
            uint32_t colour = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const double c0 = double((keyColour[i] >> shift) & 0xFF);
                const double c1 = double((keyColour[i + 1] >> shift) & 0xFF);
                const uint32_t channel = uint32_t(c0 * (1.0 - t) + c1 * t);
                colour |= (channel & 0xFF) << shift;
            }
            palette[std::size_t(k)] = colour;
        }
    }
    palette[61] = keyColour[6];
    palette[62] = keyColour[6];
    return palette;
}
inline constexpr std::array<uint32_t, kPaletteSize3D> Palette3D = MakePalette3D();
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
