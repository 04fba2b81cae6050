// Bilinear interpolation of map values: one point from four corners, and
// the refill of a block from its corners.
#include "mapdata/sheet.h"

#include <cmath>
#include <limits>

// Adds or subtracts 0.5 and then truncates: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2. NaN gives
// 0, and infinities saturate.
int RoundHalfAway(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = v >= 0.0 ? v + 0.5 : v - 0.5;
    // Saturate rather than overflow the conversion.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r); // truncates toward zero
}

namespace {

// Gives where v lies between v0 and v1 as 0..1. For example, v = 15 on 10..20 gives 0.5 and v = 25
// gives 1, so a point beyond the corners takes the nearer corner's values. Equal ends give the
// mean, so there is no division by zero.
double Fraction(int v, int v0, int v1)
{
    if (v1 == v0)
        return 0.5;
    double f = (double(v) - double(v0)) / (double(v1) - double(v0));
    if (f < 0.0)
        f = 0.0;
    if (f > 1.0)
        f = 1.0;
    return f;
}

} // namespace

int BilinearPoint(int x, int y, int x0, int y0, int x1, int y1, int q00, int q01, int q10,
                  int q11)
{
    const double fx = Fraction(x, x0, x1);
    const double fy = Fraction(y, y0, y1);
    // left and right blend along y on the x0 and x1 sides. With fx = 0.25, fy = 0, q00 = 0 and q10
    // = 100, the result is 25.
    const double left = fy * q01 + (1.0 - fy) * q00;
    const double right = fy * q11 + (1.0 - fy) * q10;
    return RoundHalfAway(fx * right + (1.0 - fx) * left);
}

void BilinearFillBlock(int *values, int stride, const int *columnPositions,
                       const int *rowPositions, int x0, int y0, int x1, int y1)
{
    if (!values || x0 > x1)
        return;
    auto at = [&](int i, int j) -> int & { return values[j * stride + i]; };
    // The corners are read before the loop because the loop rewrites them too; a is (x0, y0), b is
    // (x1, y0), c is (x0, y1) and d is (x1, y1).
    const double a = at(x0, y0);
    const double b = at(x1, y0);
    const double c = at(x0, y1);
    const double d = at(x1, y1);
    auto px = [&](int i) { return columnPositions ? double(columnPositions[i]) : double(i); };
    auto py = [&](int j) { return rowPositions ? double(rowPositions[j]) : double(j); };
    const double dx = px(x1) - px(x0);
    const double dy = py(y1) - py(y0);
    for (int i = x0; i <= x1; ++i) {
        const double fx = dx == 0.0 ? 0.5 : (px(i) - px(x0)) / dx;
        for (int j = y0; j <= y1; ++j) {
            const double fy = dy == 0.0 ? 0.5 : (py(j) - py(y0)) / dy;
            const double v = fx * (fy * d + (1.0 - fy) * b) + (1.0 - fx) * (fy * c + (1.0 - fy) * a);
            at(i, j) = RoundHalfAway(v);
        }
    }
}
