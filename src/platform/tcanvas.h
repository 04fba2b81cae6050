// Drawing on an off-screen QImage with the rules the program's pictures (map
// editor, external monitor) are drawn by, pixel for pixel, which QPainter does
// not share:
//  - Rectangle(x1, y1, x2, y2) covers x1 .. x2 - 1 and y1 .. y2 - 1, outline
//    (pen) included, the inside filled with the brush unless it is clear;
//  - MoveTo / LineTo paint the start point but not the end point;
//  - a pen of width 0 or 1 is one pixel wide; wider pens have round ends and
//    joins;
//  - dotted (3 on, 3 off) and dashed (18 on, 6 off) one-pixel pens leave
//    their gaps unpainted; the pattern runs on from one line to the next until
//    the style is set again, and restarts at each rectangle (wider pens draw
//    solid);
//  - TextOut places the text by its top-left corner and, with a solid brush,
//    fills the text's box with the brush colour first (opaque background);
//  - colours are TColor values 0x00BBGGRR; no antialiasing anywhere but in
//    the glyphs of texts (below).
// Texts are laid out by the font's own measures (TextWidth, MeasureTextWidth,
// the advances of its glyphs), and each glyph is drawn where that layout puts
// it (or up to half a pixel aside, where that puts a thin stem onto one
// column of pixels), smoothed in grey, its outline fitted to the pixel rows:
// a pixel a glyph covers in part takes the font's colour at that share over
// what is under it. The dots of i and j, and the marks over Latin letters
// (dots, diaereses, accents, rings, carons), keep a row of the ground clear
// between them and the letter under them at every size. CanvasTextInk names the pixels a text touches.
// Font sizes are in points at 96 pixels per inch (pixel height = size * 96 / 72),
// from 1 point to kMaxFontPoints (1000 pixels); a size outside is taken as the
// nearest of these.
//
// On a picture with a device pixel ratio above 1 (a scaled screen, a print)
// every coordinate, size and measure stays in the canvas's own pixels, the
// logical ones, and is drawn at the picture's resolution: the logical pixel
// v covers the picture's pixels from Device(v) up to Device(v + 1), so that
// a box, a straight line or a fill covers exactly what it covers at ratio 1,
// made of larger pixels, and boxes side by side stay side by side; slanted
// lines, curves, polygons and texts are drawn at the picture's resolution,
// one logical pixel thick. A picture drawn in parts (a clip) gets in each
// part exactly the pixels of the whole. At ratio 1 nothing of this differs
// from the rules above.
#pragma once

#include "platform/tcolor.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TCanvas {
public:
    enum class PenStyle { Solid, Dot, Dash, Clear };
    enum class BrushStyle { Solid, Clear, Pattern };

    // Paints into image (32 bits per pixel expected) at its device pixel
    // ratio (below 1 taken as 1); the image must outlive the canvas and is
    // not to be detached (copied on a write elsewhere) while the canvas
    // paints it.
    explicit TCanvas(QImage &image);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    QImage &Image() { return *image_; }
    const QImage &Image() const { return *image_; }
    // The painter with the canvas's pen, brush and font; what is set on it
    // directly holds for the canvas's drawing until the canvas sets its own
    // pen, brush or font again. A save and restore on it is to enclose
    // drawing on the painter only, not the canvas's own. It draws in the
    // picture's own pixels (at a ratio above 1 not the canvas's).
    QPainter &Painter();
    // The picture's size in the canvas's pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The picture's pixels for each of the canvas's, 1 or more.
    double Ratio() const { return ratio_; }
    bool Scaled() const { return scaled_; }
    // The picture's pixel where the canvas's coordinate v begins:
    // floor(v * ratio + 1/2).
    int Device(int v) const;
    QRect DeviceRect(const QRect &r) const;
    QRegion DeviceRegion(const QRegion &area) const;

    // Draws only into area from now on, pixel for pixel as everywhere (a
    // picture drawn again where it changed); texts wholly outside it are
    // not laid out at all.
    void SetClip(const QRegion &area);
    // Draws everywhere again.
    void ClearClip();
    bool Clipped() const { return clipped_; }
    const QRegion &Clip() const { return clip_; }
    // True when a clip is set and r lies wholly outside it: what is drawn
    // in r would not show.
    bool Outside(const QRect &r) const { return clipped_ && !clip_.intersects(r); }

    // Pen.
    void SetPenColour(TColor c);
    TColor PenColour() const { return penColour_; }
    void SetPenWidth(int w); // 0 and 1 both give a one-pixel pen
    int PenWidth() const { return penWidth_; }
    void SetPenStyle(PenStyle s); // also restarts the dot/dash pattern
    PenStyle GetPenStyle() const { return penStyle_; }

    // Brush. A pattern brush tiles the given image from the canvas origin;
    // setting a brush colour returns a pattern brush to solid.
    void SetBrushColour(TColor c);
    TColor BrushColour() const { return brushColour_; }
    void SetBrushStyle(BrushStyle s);
    BrushStyle GetBrushStyle() const { return brushStyle_; }
    void SetBrushPattern(const QImage *pattern);

    // Font. An empty family means the default face.
    static constexpr int kMaxFontPixels = 1000;
    static constexpr int kMaxFontPoints = kMaxFontPixels * 72 / 96;
    void SetFontSize(int points);
    int FontSize() const { return fontSize_; }
    void SetFontBold(bool on);
    bool FontBold() const { return bold_; }
    void SetFontItalic(bool on);
    bool FontItalic() const { return italic_; }
    void SetFontColour(TColor c) { fontColour_ = c; }
    TColor FontColour() const { return fontColour_; }
    // Tenths of a degree, counter-clockwise (900 reads upward).
    void SetFontOrientation(int tenths) { orientation_ = tenths; }
    int FontOrientation() const { return orientation_; }
    void SetFontFamily(const QString &family);
    QString FontFamily() const { return family_; }
    QFont CurrentFont() const;

    // Lines.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return pos_; }

    // Shapes, all with exclusive right and bottom edges.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2); // brush only, no outline
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const std::vector<QPoint> &points);
    // A box with rounded corners of cw x ch, outline and fill as Ellipse.
    void RoundRect(int x1, int y1, int x2, int y2, int cw, int ch);
    // Every other pixel of the box set to colour, in a checker pattern that
    // starts at x on even rows, at x + 1 on odd ones (of the picture's
    // pixels at a ratio above 1); the box is cut to the picture first.
    void StippleRect(int x, int y, int w, int h, TColor colour);
    void SetPixel(int x, int y, TColor c);
    // The colour at (x, y): at a ratio above 1 of the first of the
    // picture's pixels the canvas's pixel covers.
    TColor Pixel(int x, int y) const;

    // Text.
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    // Pictures. A picture covers its size divided by its own device pixel
    // ratio; at a ratio above 1 one of the same ratio is copied pixel for
    // pixel, another is scaled without smoothing.
    void Draw(int x, int y, const QImage &picture);
    // Draws picture scaled to fill target (its right and bottom edges exclusive).
    void StretchDraw(const QRect &target, const QImage &picture);
    // Copies the part src of picture to the rectangle of the same size at (x, y).
    void CopyRect(int x, int y, const QImage &picture, const QRect &src);

    // Pixel size of a font of the given points.
    static int PointsToPixels(int points);

private:
    // The pen, brush and font reach the painter only when something drawn
    // takes them, once each time they are set (setting what the painter
    // already holds costs nothing).
    struct Applied {
        bool pending = true; // set since the painter last took it
        bool held = false;   // the painter holds the canvas's own
        void Changed(bool differs)
        {
            if (differs)
                held = false;
            if (!held)
                pending = true;
        }
    };
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    void TakePen()
    {
        if (pen_.pending)
            ApplyPen();
    }
    void TakeBrush()
    {
        if (brush_.pending)
            ApplyBrush();
    }
    void TakeFont()
    {
        if (font_.pending)
            ApplyFont();
    }
    void FontChanged(bool differs);
    void BrushChanged(BrushStyle style, TColor colour, const QImage *pattern);
    const QFont &Font() const;
    const QFontMetrics &Metrics() const;
    // The current font as the picture's pixels draw it, and its metrics
    // there: the font itself at ratio 1.
    const QFont &DrawFont() const;
    const QFontMetrics &DrawMetrics() const;
    // A text in the current font at the picture's resolution: what the
    // measured advances and the kept pixels are kept by (Scale: the
    // picture's pixels for a thousand of the canvas's, 1000 for the
    // advances, which are the canvas's).
    struct TextKey {
        QString Family;
        int Size, DpmX, DpmY, Scale;
        bool Bold, Italic;
        QString Text;
        bool operator<(const TextKey &o) const;
    };
    TextKey KeyOf(const QString &text, bool drawn = false) const;
    // The text's advance in the current font, measured once for each font,
    // picture resolution and text.
    int Advance(const QString &text) const;
    // A row of pixels a text's glyphs touch, from the text's top left, with
    // the share of each that they cover (255: all of it).
    struct InkRun {
        int16_t X, Y, Width;
        int32_t Cover; // where the run's shares begin in Covers
    };
    struct Ink {
        QRect Box; // round all the runs
        std::vector<InkRun> Runs;
        std::vector<uint8_t> Covers;
    };
    // The pixels of the text in the current font, kept; null where the
    // painter must draw it.
    const Ink *InkOf(const QString &text) const;
    // The same for a text in a font at the picture's size, kept by key.
    static const Ink *KeptInk(const TextKey &key, const QFont &font, const QString &text);
    static std::optional<Ink> MeasureInk(const QFont &font, const QString &text);
    // Blends the opaque colour (a QRgb) into the picture's pixels of ink
    // from the picture's pixel (x, y), each by its share, inside the clip,
    // as the painter blends a glyph.
    void PaintInk(const Ink &ink, int x, int y, QRgb colour);
    // The same through the painter, with what is set on it, from its origin.
    void PaintInkByPainter(const Ink &ink, QRgb colour);
    friend QRect CanvasTextInk(const QString &text, int points, bool bold, bool italic, double ratio);
    // The current font's height and widest character on the image.
    int FontHeight() const;
    int FontMaxWidth() const;
    QPen MakePen() const;
    // Fills the rectangle of the canvas's pixels with an opaque colour as
    // the painter does.
    void Fill(int x, int y, int w, int h, TColor colour);
    // The same for a rectangle of the picture's pixels.
    void FillDevice(const QRect &box, TColor colour);
    // The parts of a rectangle of the picture's pixels that lie inside the
    // clip.
    QVarLengthArray<QRect, 4> ClipParts(const QRect &box) const;
    // A one-pixel line in the pen's colour and style; withEnd paints `to` too.
    void ThinLine(QPoint from, QPoint to, bool withEnd);
    // The same at a ratio above 1.
    void ScaledThinLine(QPoint from, QPoint to, bool withEnd);
    // At a ratio above 1: where on the picture a stroke through the canvas's
    // pixel v runs (its middle, for a pen of the canvas's width), and the
    // pen that strokes it; the canvas's pixel the picture's pixel d lies in.
    double StrokeAt(int v) const;
    QPen StrokePen() const;
    int LogicalAt(int d) const;
    // At a ratio above 1 shapes are filled and stroked apart: the fill of
    // what `path` makes of a scale (the fill at ratio, the stroke through
    // the pixels' middles), then the stroke.
    void ScaledShape(const std::function<void(QPainter &, bool stroke)> &path);
    // An ellipse's or a rounded box's corners put in order; false when the
    // box is too small to draw or lies, with its pen, wholly outside the clip.
    bool ShapeBoxToDraw(int &x1, int &y1, int &x2, int &y2) const;

    QImage *image_;
    // At a ratio above 1 the painter paints the picture's pixels through a
    // picture of ratio 1 on the same pixels.
    QImage view_;
    double ratio_ = 1.0;
    bool scaled_ = false;
    int width_ = 0, height_ = 0;
    QPainter painter_;
    TColor penColour_ = 0;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int patternPos_ = 0;
    TColor brushColour_ = 0xFFFFFF;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    const QImage *pattern_ = nullptr;
    QImage patternImage_; // *pattern_ as the brush was last set
    int fontSize_ = 8;
    bool bold_ = false;
    bool italic_ = false;
    TColor fontColour_ = 0;
    int orientation_ = 0;
    QString family_;
    QPoint pos_{0, 0};
    std::vector<QPoint> points_; // a line's pixels on their way to the painter
    bool clipped_ = false;
    QRegion clip_;
    QRegion deviceClip_; // the clip on the picture's pixels
    Applied pen_, brush_, font_;
    // The picture's pixels, written straight by Fill while only the canvas
    // has set up the painter (no transform, no other clip or composition);
    // null where the painter fills.
    uchar *bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    // The current font and its metrics on the image, made when first asked
    // for after a change.
    mutable std::optional<QFont> currentFont_;
    mutable std::optional<QFontMetrics> metrics_;
    mutable std::optional<QFont> drawFont_;
    mutable std::optional<QFontMetrics> drawMetrics_;
    mutable std::optional<int> fontHeight_;
    mutable std::optional<int> fontMaxWidth_;
};

// The font a canvas draws with at the default face, for measuring; with a
// ratio, as a picture of that device pixel ratio draws it (its pixel size
// the canvas's times the ratio, rounded).
QFont CanvasFont(int points, bool bold, bool italic = false);
QFont CanvasFont(int points, bool bold, bool italic, double ratio);
// The picture's pixel where a canvas's coordinate v begins at that ratio
// (1 or more): floor(v * ratio + 1/2).
int DevicePixel(int v, double ratio);
// A picture for a canvas of width x height of its pixels at a device pixel
// ratio (below 1 taken as 1): DevicePixel(width) x DevicePixel(height)
// pixels in format, filled with fill.
QImage MakeCanvasPicture(int width, int height, double ratio, QImage::Format format = QImage::Format_RGB32,
                         const QColor &fill = Qt::white);
// Paints part (in the canvas's pixels) of a picture a canvas drew with its top
// left corner at at (in the painter's logical pixels): the picture's own
// pixels of the part, pixel for pixel where the painter's pixels are the
// picture's (a screen of the picture's ratio).
void DrawPicturePart(QPainter &painter, QPoint at, const QImage &picture, const QRect &part);
// Text measuring with a canvas's font rules but without an image, for layout.
int MeasureTextWidth(const QString &text, int points, bool bold, bool italic = false);
int MeasureTextHeight(const QString &text, int points, bool bold, bool italic = false);
// The pixels round a text's top-left corner that a canvas's glyphs of it
// touch, drawn upright in the default face: every pixel of the canvas that
// the text changes lies inside (at a ratio above 1 wherever the text
// stands); empty for a text that sets no pixel. Where the canvas leaves a
// text to the painter (one too large to keep), two ems round its box.
QRect CanvasTextInk(const QString &text, int points, bool bold, bool italic = false, double ratio = 1.0);

// The largest font size from size down to 1 at which a text fits into
// width x height pixels, with widthAt and heightAt its width and height at a
// font size: a first guess by the ratio of the widths, then down one size at
// a time. Every picture that draws a text smaller where it does not fit its
// room takes the size from here.
int LargestFittingFontSize(int size, int width, int height, const std::function<int(int)> &widthAt,
                           const std::function<int(int)> &heightAt);
