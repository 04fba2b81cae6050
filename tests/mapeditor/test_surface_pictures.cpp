// The 3-D surface drawn straight into the picture's scan lines is the picture
// the canvas polygons draw: fixed surfaces of several sizes, view angles and
// colouring modes, rendered both ways and compared pixel by pixel. Both
// pictures and their difference are kept next to the test executable (in
// surface_pictures/) with a summary of the shares.
#include "test_graph_scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct PictureCase {
    int columns, rows;
    int angleX, angleXY, angleXYZ;
    int quality;
};

std::string CaseName(const PictureCase &c)
{
    char name[96];
    std::snprintf(name, sizeof name, "%dx%d_x%d_xy%d_xyz%d_q%d", c.columns, c.rows, c.angleX,
                  c.angleXY, c.angleXYZ, c.quality);
    for (char *p = name; *p; ++p)
        if (*p == '-')
            *p = 'm';
    return name;
}

// Whether colour c occurs within two pixels of (x, y) in image.
bool Near(const QImage &image, int x, int y, QRgb c)
{
    for (int py = std::max(y - 2, 0); py <= std::min(y + 2, image.height() - 1); ++py)
        for (int px = std::max(x - 2, 0); px <= std::min(x + 2, image.width() - 1); ++px)
            if (image.pixel(px, py) == c)
                return true;
    return false;
}

struct Difference {
    int pixels = 0;  // differing pixels
    int offEdge = 0; // of them, not along an edge
    int blocks = 0;  // 2 x 2 blocks of differing pixels: an area, not an edge
    QImage picture;  // the reference in grey, differing pixels in red (off an edge: magenta)
};

// A difference lies along an edge when it is one pixel thin (no 2 x 2 block
// of differing pixels) and every differing pixel either shows a colour the
// reference has within two pixels of it (a boundary between two colours moved
// by a pixel) or stands alone (the corner pixel of a sliver one pixel wide,
// painted by one renderer and not by the other).
Difference Compare(const QImage &reference, const QImage &raster)
{
    Difference d;
    const int w = reference.width(), h = reference.height();
    std::vector<char> differs(size_t(w * h), 0);
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && differs[size_t(y * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differs[size_t(y * w + x)] = reference.pixel(x, y) != raster.pixel(x, y);
    d.picture = reference.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!at(x, y))
                continue;
            ++d.pixels;
            d.blocks += at(x + 1, y) && at(x, y + 1) && at(x + 1, y + 1);
            bool alone = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    alone = alone && ((dx == 0 && dy == 0) || !at(x + dx, y + dy));
            const bool edge = alone || Near(reference, x, y, raster.pixel(x, y));
            d.offEdge += !edge;
            d.picture.setPixel(x, y, edge ? qRgb(255, 0, 0) : qRgb(255, 0, 255));
        }
    return d;
}

class SurfacePictures : public ::testing::Test {
protected:
    static QString Folder()
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/surface_pictures");
        QDir().mkpath(dir);
        return dir;
    }
};

TEST_F(SurfacePictures, RasterDrawsThePolygonPicture)
{
    constexpr int kEvery = -1; // every colouring mode 0 .. 5
    struct Family {
        int columns, rows;
        int angleX, angleXY, angleXYZ;
        int quality; // or kEvery
    };
    const Family families[] = {
        {15, 10, -5, 24, 0, kEvery}, // the initial view
        {15, 10, -5, 4, 0, kEvery},  // from the front
        {15, 10, -18, 0, 0, 4},      // from the top
        {15, 10, 7, -20, 3, 5},      // from below, turned the other way
        {15, 10, -12, 30, -4, 5},
        {15, 10, -5, -24, 0, 4},
        {50, 30, -5, 24, 0, 4},
        {50, 30, -5, 24, 0, 5},
        {50, 30, -8, -15, 2, 5},
        {50, 30, -18, 0, 0, 5},
        {6, 4, -5, 24, 0, kEvery},
        {6, 4, 20, 10, 0, 5},
        {1, 1, -5, 24, 0, 5},
        {3, 12, -3, 33, 1, 3},
    };
    std::vector<PictureCase> cases;
    for (const Family &f : families) {
        const int q0 = f.quality == kEvery ? 0 : f.quality, q1 = f.quality == kEvery ? 5 : f.quality;
        for (int q = q0; q <= q1; ++q)
            cases.push_back({f.columns, f.rows, f.angleX, f.angleXY, f.angleXYZ, q});
    }

    const QString folder = Folder();
    QFile summaryFile(folder + QStringLiteral("/summary.txt"));
    ASSERT_TRUE(summaryFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream summary(&summaryFile);
    double worst = 0;
    for (const PictureCase &c : cases) {
        const std::string name = CaseName(c);
        SCOPED_TRACE(name);
        TTabCore tab{800, 500, CreateFlag::AllViews};
        CSheet &s = graphscene::Build(tab, c.columns, c.rows, TabView::Graph3D);
        // A selection with a corner, so that edges in both selection colours
        // and labels in every colour are drawn.
        if (c.columns >= 4 && c.rows >= 3) {
            s.Sel().CellFlagAt(1 * kRowStride + 2) = TSel::FlagSelected | TSel::FlagCorner;
            s.Sel().CellFlagAt(1 * kRowStride + 3) = TSel::FlagSelected;
            s.Sel().CellFlagAt(2 * kRowStride + 2) = TSel::FlagSelected;
            s.Sel().SetSelCount(3);
        }
        tab.Graph().SetViewAngles(c.angleX, c.angleXY, c.angleXYZ);
        tab.Graph().SetGraphQuality(c.quality);
        tab.Graph().SetValueLabelMode(2);
        graphscene::Relayout(tab);
        const QImage reference = graphscene::Render(tab, SurfaceRenderer::Polygons);
        const QImage raster = graphscene::Render(tab, SurfaceRenderer::Raster);
        const Difference d = Compare(reference, raster);
        const double share = double(d.pixels) / (reference.width() * reference.height());
        worst = std::max(worst, share);
        const QString base = folder + QLatin1Char('/') + QString::fromStdString(name);
        reference.save(base + QStringLiteral("_polygons.png"));
        raster.save(base + QStringLiteral("_raster.png"));
        d.picture.save(base + QStringLiteral("_difference.png"));
        summary << QString::fromStdString(name)
                << QStringLiteral(": %1 pixels differ (%2 %), %3 off an edge, %4 blocks\n")
                       .arg(d.pixels)
                       .arg(share * 100, 0, 'f', 3)
                       .arg(d.offEdge)
                       .arg(d.blocks);
        EXPECT_LT(share, 0.005);
        EXPECT_EQ(d.offEdge, 0);
        EXPECT_EQ(d.blocks, 0);
    }
    summary << QStringLiteral("worst: %1 %\n").arg(worst * 100, 0, 'f', 3);
}

} // namespace
