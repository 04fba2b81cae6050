// Bilinear interpolation of map values and the rounding it uses.
#pragma once

// Rounds half away from zero to an int, saturating at the int range.
int RoundHalfAway(double v);

// Interpolates the value at (x, y) from q00 at (x0, y0), q01 at (x0, y1),
// q10 at (x1, y0) and q11 at (x1, y1). Both fractions are clamped to 0..1
// (0.5 when the two points coincide); the result is rounded half away from
// zero.
int BilinearPoint(int x, int y, int x0, int y0, int x1, int y1, int q00, int q01, int q10,
                  int q11);

// Refills columns x0..x1, rows y0..y1 of values (column i, row j at
// values[j * stride + i]) from the block's four corner values. A null
// position array places each point at its index.
void BilinearFillBlock(int *values, int stride, const int *columnPositions,
                       const int *rowPositions, int x0, int y0, int x1, int y1);
