// The surface rasterizer on its own: triangles that share edges leave no gap,
// a triangle cut by the picture's border keeps the part inside, and corners
// and line ends far off the picture never reach past it.
#include "mapeditor/core/graph3d_surface.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

constexpr TColor kInk = 0x0000FF;     // red as TColor
constexpr QRgb kInkPixel = 0xFFFF0000; // the same as a pixel
constexpr QRgb kPaper = 0xFFFFFFFF;

QImage Paper(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

int Count(const QImage &image, QRgb c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == c;
    return n;
}

// A square cut into a fan of triangles around an inner point, its border
// into pieces at rounded points as the shading's midpoints are: every pixel
// of the square is painted.
TEST(SurfaceRaster, TrianglesSharingEdgesLeaveNoGap)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        QImage image = Paper(40, 40);
        SurfaceRaster raster(image);
        const int x0 = 5, y0 = 6, x1 = 5 + 3 + int(rng() % 25), y1 = 6 + 3 + int(rng() % 25);
        const QPoint centre(x0 + 1 + int(rng() % unsigned(x1 - x0 - 1)), y0 + 1 + int(rng() % unsigned(y1 - y0 - 1)));
        std::vector<QPoint> ring;
        auto side = [&](QPoint from, QPoint to) {
            ring.push_back(from);
            const int cuts = int(rng() % 3);
            for (int k = 1; k <= cuts; ++k)
                ring.push_back(from + (to - from) * k / (cuts + 1));
        };
        side({x0, y0}, {x1, y0});
        side({x1, y0}, {x1, y1});
        side({x1, y1}, {x0, y1});
        side({x0, y1}, {x0, y0});
        for (size_t i = 0; i < ring.size(); ++i)
            raster.FillTriangle(ring[i], ring[(i + 1) % ring.size()], centre, kInk);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ASSERT_EQ(image.pixel(x, y), kInkPixel) << "round " << round << " at " << x << "," << y;
        // Nothing farther out than one pixel (where the outline of a corner
        // overshoots, as the painter's does).
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                outside += image.pixel(x, y) == kInkPixel &&
                           (x < x0 - 1 || x > x1 + 1 || y < y0 - 1 || y > y1 + 1);
        EXPECT_EQ(outside, 0) << "round " << round;
    }
}

// Whether image has colour c at (x, y), or anywhere in the 3 x 3 block
// around it (near).
bool Has(const QImage &image, int x, int y, QRgb c)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) == c;
}
bool HasNear(const QImage &image, int x, int y, QRgb c)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Has(image, x + dx, y + dy, c))
                return true;
    return false;
}

// Cut by the picture's border, a line paints inside the picture exactly what
// it paints of a larger picture, and a triangle does up to its outline (which
// the painter steps from where the border cuts it): every pixel inside the
// shape is painted, nothing farther out than one pixel.
TEST(SurfaceRaster, BorderKeepsThePartInside)
{
    constexpr int kW = 30, kH = 20, kOff = 50; // the small picture lies at (kOff, kOff) of the large
    std::mt19937 rng(5);
    for (int round = 0; round < 500; ++round) {
        QPoint p[3];
        for (QPoint &c : p)
            c = QPoint(int(rng() % 60) - 15, int(rng() % 50) - 15);
        QImage small = Paper(kW, kH), large = Paper(kW + 2 * kOff, kH + 2 * kOff);
        const QPoint off(kOff, kOff);
        const bool line = round % 2 == 1;
        if (line) {
            SurfaceRaster(small).Line(p[0], p[1], kInk);
            SurfaceRaster(large).Line(p[0] + off, p[1] + off, kInk);
        } else {
            SurfaceRaster(small).FillTriangle(p[0], p[1], p[2], kInk);
            SurfaceRaster(large).FillTriangle(p[0] + off, p[1] + off, p[2] + off, kInk);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool painted = small.pixel(x, y) == kInkPixel;
                if (line) {
                    // A line's pixels are the same.
                    ASSERT_EQ(painted, Has(large, x + kOff, y + kOff, kInkPixel))
                        << "line, round " << round << " at " << x << "," << y;
                    continue;
                }
                bool inside = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        inside = inside && Has(large, x + kOff + dx, y + kOff + dy, kInkPixel);
                if (inside) {
                    ASSERT_TRUE(painted) << "round " << round << " at " << x << "," << y;
                }
                if (painted) {
                    ASSERT_TRUE(HasNear(large, x + kOff, y + kOff, kInkPixel))
                        << "round " << round << " at " << x << "," << y;
                }
            }
    }
}

TEST(SurfaceRaster, FarCornersAndEndsStayInsideThePicture)
{
    QImage image = Paper(24, 16);
    SurfaceRaster raster(image);
    // A triangle round the whole picture covers every pixel.
    raster.FillTriangle({INT_MIN, INT_MIN}, {INT_MAX, 8}, {-5, INT_MAX}, kInk);
    EXPECT_EQ(Count(image, kInkPixel), 24 * 16);
    // Triangles and lines wholly off the picture paint nothing.
    image.fill(kPaper);
    raster.FillTriangle({-100, -100}, {-50, -300}, {-1, -1}, kInk);
    raster.FillTriangle({INT_MAX, 0}, {INT_MAX, 10}, {INT_MAX - 5, 5}, kInk);
    raster.Line({-1000000000, -3}, {1000000000, -3}, kInk);
    raster.Line({30, 0}, {30, 15}, kInk);
    EXPECT_EQ(Count(image, kInkPixel), 0);
    // A line across the picture from far away paints its whole row.
    raster.Line({-1000000000, 5}, {1000000000, 5}, kInk);
    EXPECT_EQ(Count(image, kInkPixel), 24);
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(image.pixel(x, 5), kInkPixel);
}

TEST(SurfaceRaster, WritesOnlyThirtyTwoBitPicturesOfItsOwn)
{
    const QImage rgb32(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(SurfaceRaster::Supports(rgb32));
    EXPECT_TRUE(SurfaceRaster::Supports(QImage(4, 4, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_FALSE(SurfaceRaster::Supports(QImage(4, 4, QImage::Format_RGB888)));
    EXPECT_FALSE(SurfaceRaster::Supports(QImage()));
    const QImage shared = rgb32; // writing its pixels would need a copy first
    EXPECT_FALSE(SurfaceRaster::Supports(rgb32));
}

} // namespace
