#include "mapeditor/draw_prims.h"

#include <algorithm>
#include <map>
#include <tuple>

bool BoxOutside(const TCanvas &canvas, int x, int y, int w, int h)
{
    const int m = canvas.PenWidth() + 2;
    return canvas.Outside(QRect(x - m, y - m, w + 2 * m + 1, h + 2 * m + 1));
}

namespace {

// Where a box lies wholly outside the area being drawn again, nothing of it
// would show: the canvas is only left as drawing the box leaves it. True
// when the box is passed by so.
bool PassedByOutside(TCanvas &canvas, int x, int y, int w, int h, int pressed, TColor fill, TColor shadow,
                     TColor light)
{
    if (!BoxOutside(canvas, x, y, w, h))
        return false;
    canvas.SetBrushColour(fill);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenColour(pressed ? light : shadow);
    canvas.MoveTo(x + w, y + h);
    return true;
}

} // namespace

void DrawBevelBox(TCanvas &canvas, int x, int y, int w, int h, int pressed, TColor fill,
                  TColor shadow, TColor light)
{
    if (PassedByOutside(canvas, x, y, w, h, pressed, fill, shadow, light))
        return;
    canvas.SetPenColour(fill);
    canvas.SetBrushColour(fill);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.Rectangle(x, y, x + w, y + h);
    canvas.SetPenColour(pressed ? shadow : light);
    canvas.MoveTo(x, y);
    canvas.LineTo(x + w - 1, y);
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + h - 1);
    canvas.SetPenColour(pressed ? light : shadow);
    canvas.MoveTo(x, y + h);
    canvas.LineTo(x + w, y + h);
    canvas.MoveTo(x + w, y);
    canvas.LineTo(x + w, y + h);
}

void DrawButtonBox(TCanvas &canvas, int x, int y, int w, int h, int pressed, TColor fill,
                   TColor shadow, TColor light)
{
    if (PassedByOutside(canvas, x, y, w, h, pressed, fill, shadow, light))
        return;
    canvas.SetPenColour(fill);
    canvas.SetBrushColour(fill);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.Rectangle(x, y, x + w, y + h);
    canvas.SetPenColour(pressed ? shadow : light);
    canvas.MoveTo(x, y);
    canvas.LineTo(x + w, y);
    if (pressed) {
        canvas.MoveTo(x + 1, y + 1);
        canvas.LineTo(x + w - 1, y + 1);
    }
    canvas.MoveTo(x, y);
    canvas.LineTo(x, y + h);
    if (pressed) {
        canvas.MoveTo(x + 1, y + 1);
        canvas.LineTo(x + 1, y + h - 1);
    }
    canvas.SetPenColour(pressed ? light : shadow);
    canvas.MoveTo(x, y + h);
    canvas.LineTo(x + w, y + h);
    if (!pressed) {
        canvas.MoveTo(x + 1, y + h - 1);
        canvas.LineTo(x + w - 1, y + h - 1);
    }
    canvas.MoveTo(x + w, y);
    canvas.LineTo(x + w, y + h);
    if (!pressed) {
        canvas.MoveTo(x + w - 1, y + 1);
        canvas.LineTo(x + w - 1, y + h - 1);
    }
}

void DrawSolidRect(TCanvas &canvas, int x, int y, int w, int h, TColor colour)
{
    canvas.SetPenColour(colour);
    canvas.SetBrushColour(colour);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.Rectangle(x, y, x + w, y + h);
}

void DrawCornerMarks(TCanvas &canvas, int x, int y, int w, int h, int mask, TColor colour)
{
    if (mask == 0)
        return;
    canvas.SetPenColour(colour);
    canvas.SetBrushColour(colour);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    const int s = std::min(w, h);
    const int r = x + w - 1, b = y + h - 1;
    if (mask & 1)
        canvas.Polygon({QPoint(x, y), QPoint(x, y + s), QPoint(x + s, y)});
    if (mask & 2)
        canvas.Polygon({QPoint(r, y), QPoint(r, y + s), QPoint(r - s, y)});
    if (mask & 4)
        canvas.Polygon({QPoint(x, b), QPoint(x, b - s), QPoint(x + s, b)});
    if (mask & 8)
        canvas.Polygon({QPoint(r, b), QPoint(r, b - s), QPoint(r - s, b)});
}

namespace {

QImage &Checker()
{
    static QImage image;
    if (image.isNull()) {
        image = QImage(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    return image;
}

} // namespace

void MakeCheckerBrush(TColor a, TColor b)
{
    QImage &image = Checker();
    const QRgb ca = platform::ToQColor(a).rgb(), cb = platform::ToQColor(b).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x + y) & 1) ? cb : ca);
}

const QImage &CheckerBitmap()
{
    return Checker();
}

void DrawHatchedRect(TCanvas &canvas, int x, int y, int w, int h)
{
    const TCanvas::PenStyle pen = canvas.GetPenStyle();
    canvas.SetBrushPattern(&Checker());
    canvas.SetPenStyle(TCanvas::PenStyle::Clear);
    canvas.Rectangle(x, y, x + w, y + h);
    canvas.SetPenStyle(pen == TCanvas::PenStyle::Clear ? TCanvas::PenStyle::Solid : pen);
    canvas.SetBrushPattern(nullptr);
}

void DrawShadeFrame(TCanvas &canvas, int x, int y, int w, int h, TColor colour)
{
    // The strokes are drawn without smoothing, so that their pixels are
    // the same wherever the rings go: they are drawn once for each size and
    // colour on a clear picture, which is laid over the canvas. Wholly
    // outside the area being drawn again, nothing is laid; either way the
    // canvas is left as the rings leave it.
    const int m = kShadeFrameMargin;
    if (!canvas.Outside(QRect(x - m, y - m, w + 2 * m + 1, h + 2 * m + 1)))
        canvas.Draw(x - m, y - m, ShadeFramePicture(w, h, colour, canvas.Ratio()));
    canvas.SetPenColour(colour);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenWidth(1);
}

void DrawShadeFrameStrokes(TCanvas &canvas, int x, int y, int w, int h, TColor colour)
{
    const TColor shadow = (colour >> 1) & 0x7F7F7F;
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.SetPenWidth(3);
    canvas.SetPenColour(shadow);
    canvas.Ellipse(x + 4, y + 3, x + w, y + h - 1);
    canvas.SetPenColour(colour);
    canvas.Ellipse(x + 2, y + 2, x + w - 2, y + h - 2);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenWidth(1);
}

const QImage &ShadeFramePicture(int w, int h, TColor colour, double ratio)
{
    struct Key {
        int w, h;
        TColor colour;
        double ratio;
        bool operator<(const Key &o) const
        {
            return std::tie(w, h, colour, ratio) < std::tie(o.w, o.h, o.colour, o.ratio);
        }
    };
    // A few sizes and colours come up (the live cell, its heads, the step
    // buttons' ring): the pictures are kept, and all dropped should many
    // pile up.
    static std::map<Key, QImage> pictures;
    ratio = ratio > 1.0 ? ratio : 1.0;
    const Key key{w, h, colour, ratio};
    auto it = pictures.find(key);
    if (it != pictures.end())
        return it->second;
    if (pictures.size() >= 64)
        pictures.clear();
    const int m = kShadeFrameMargin;
    QImage picture = MakeCanvasPicture(std::max(w, 0) + 2 * m + 1, std::max(h, 0) + 2 * m + 1, ratio,
                                       QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    {
        TCanvas c(picture);
        DrawShadeFrameStrokes(c, m, m, w, h, colour);
    }
    return pictures.emplace(key, std::move(picture)).first->second;
}

void DrawTiledBitmap(TCanvas &canvas, const QImage &bitmap, int x0, int y0, int x1, int y1, int ox,
                     int oy)
{
    const int W = bitmap.width(), H = bitmap.height();
    if (W <= 0 || H <= 0 || x1 <= x0 || y1 <= y0)
        return;
    // Offsets are brought into 0..W-1 / 0..H-1 so that the modulo below
    // never sees a negative position.
    ox = ((ox % W) + W) % W;
    oy = ((oy % H) + H) % H;
    int y = y0;
    int sy = y0 + oy;
    while (sy < y1 + oy) {
        const int top = ((sy % H) + H) % H;
        int height = H - top;
        if (sy + height > y1 + oy)
            height = y1 + oy - sy;
        int x = x0;
        int sx = x0 + ox;
        while (sx < x1 + ox) {
            const int left = ((sx % W) + W) % W;
            int width = W - left;
            if (sx + width > x1 + ox)
                width = x1 + ox - sx;
            canvas.CopyRect(x, y, bitmap, QRect(left, top, width, height));
            x += width;
            sx += width;
        }
        y += height;
        sy += height;
    }
}

namespace {

// Brings a stipple rectangle inside a 32-bit picture; false when the picture
// has another depth or no pixel of the rectangle lies in it.
bool ClipStippleRect(const QImage &image, int &x, int &y, int &w, int &h)
{
    if (image.depth() != 32)
        return false;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x >= image.width() || y >= image.height())
        return false;
    w = std::min(w, image.width() - x);
    h = std::min(h, image.height() - y);
    return w > 0 && h > 0;
}

} // namespace

void DrawStippleRect(QImage &bitmap, int x, int y, int w, int h, uint32_t pixel)
{
    if (!ClipStippleRect(bitmap, x, y, w, h))
        return;
    for (int j = y; j < y + h; ++j) {
        auto *line = reinterpret_cast<uint32_t *>(bitmap.scanLine(j));
        for (int i = x + (j % 2); i <= x + w - 1; i += 2)
            line[i] = pixel;
    }
}

void DrawStippleRect(TCanvas &canvas, int x, int y, int w, int h, TColor colour)
{
    canvas.StippleRect(x, y, w, h, colour);
}
