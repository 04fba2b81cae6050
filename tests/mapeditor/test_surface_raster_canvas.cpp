// The surface rasterizer next to the canvas it stands in for: its lines are
// the canvas's lines pixel for pixel, its triangles the canvas's polygons
// drawn with pen and brush in one colour, up to a corner pixel now and then.
#include "mapeditor/core/graph3d_surface.h"
#include "mapeditor/graph_draw.h"
#include "platform/tcanvas.h"
#include "test_graph_scene.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr TColor kInk = 0x0000FF;

QImage Paper(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int Differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(SurfaceRasterAndCanvas, LinesAreTheCanvasLines)
{
    struct Ends {
        QPoint from, to;
    };
    std::vector<Ends> lines = {
        {{3, 3}, {20, 3}},   {{20, 3}, {3, 3}},    {{5, 2}, {5, 17}},    {{5, 17}, {5, 2}},
        {{2, 2}, {17, 17}},  {{17, 2}, {2, 17}},   {{1, 4}, {28, 9}},    {{28, 9}, {1, 4}},
        {{4, 1}, {9, 18}},   {{9, 18}, {4, 1}},    {{7, 7}, {7, 7}},     {{-10, -6}, {35, 25}},
        {{-40, 10}, {60, 12}}, {{12, -30}, {14, 50}}, {{29, 19}, {31, 21}}, {{0, 0}, {1, 0}},
    };
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i)
        lines.push_back({{int(rng() % 50) - 10, int(rng() % 40) - 10}, {int(rng() % 50) - 10, int(rng() % 40) - 10}});
    for (const Ends &l : lines) {
        QImage canvasPicture = Paper(30, 20), rasterPicture = Paper(30, 20);
        {
            TCanvas canvas(canvasPicture);
            canvas.SetPenColour(kInk);
            canvas.MoveTo(l.from.x(), l.from.y());
            canvas.LineTo(l.to.x(), l.to.y());
        }
        SurfaceRaster(rasterPicture).Line(l.from, l.to, kInk);
        EXPECT_EQ(Differing(canvasPicture, rasterPicture), 0)
            << l.from.x() << "," << l.from.y() << " to " << l.to.x() << "," << l.to.y();
    }
}

// Small triangles like the shading's, thin and collinear ones, ones with a
// repeated corner and ones cut by the picture's border.
TEST(SurfaceRasterAndCanvas, TrianglesAreTheCanvasPolygons)
{
    std::mt19937 rng(8);
    int identical = 0, total = 0;
    for (int i = 0; i < 6000; ++i) {
        QPoint p[3];
        const int kind = i % 4;
        const int span = kind == 0 ? 4 : kind == 1 ? 12 : 40;
        const QPoint base(int(rng() % 36) - 8, int(rng() % 26) - 8);
        for (QPoint &c : p)
            c = base + QPoint(int(rng() % unsigned(span)), int(rng() % unsigned(span)));
        if (kind == 3) { // on one line, or with a corner repeated
            const QPoint step(int(rng() % 5) - 2, int(rng() % 5) - 2);
            p[1] = p[0] + step * int(rng() % 4);
            p[2] = p[0] + step * (int(rng() % 4) - 1);
        }
        QImage canvasPicture = Paper(30, 20), rasterPicture = Paper(30, 20);
        {
            TCanvas canvas(canvasPicture);
            CanvasSurfacePainter(canvas).FillTriangle(p[0], p[1], p[2], kInk);
        }
        SurfaceRaster(rasterPicture).FillTriangle(p[0], p[1], p[2], kInk);
        const int d = Differing(canvasPicture, rasterPicture);
        EXPECT_LE(d, 1) << p[0].x() << "," << p[0].y() << " " << p[1].x() << "," << p[1].y() << " "
                        << p[2].x() << "," << p[2].y();
        identical += d == 0;
        ++total;
    }
    EXPECT_GE(identical, total * 98 / 100);
}

// A picture whose pixels cannot be written directly gets the polygons.
TEST(SurfaceRasterAndCanvas, OtherPicturesGetThePolygons)
{
    TTabCore tab{400, 300, CreateFlag::AllViews};
    graphscene::Build(tab, 8, 5, TabView::Graph3D);
    tab.Graph().SetGraphQuality(5);
    auto render = [&](SurfaceRenderer renderer) {
        QImage image(tab.Width(), tab.Height(), QImage::Format_RGB888);
        image.fill(Qt::white);
        TCanvas canvas(image);
        canvas.SetFontSize(8);
        DrawGraph3D(tab, canvas, renderer);
        return image;
    };
    EXPECT_EQ(render(SurfaceRenderer::Raster), render(SurfaceRenderer::Polygons));
}

} // namespace
