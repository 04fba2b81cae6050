// The drawing surface the monitor items paint on: an off-screen QImage with
// the drawing rules of the class library the monitor layouts were designed
// for, which QPainter does not share:
//  - Rectangle(x1, y1, x2, y2) covers x1 .. x2 - 1 and y1 .. y2 - 1, outline
//    included, the inside filled with the brush unless the brush is clear;
//  - MoveTo / LineTo paint the start point but not the end point;
//  - a pen of width 0 or 1 is one pixel wide; wider pens have round ends;
//  - dotted and dashed one-pixel pens leave their gaps unpainted (the items
//    switch them on only with a clear brush);
//  - TextOut places the text by its top-left corner and, with a solid brush,
//    fills the text's box with the brush colour first;
//  - colours are TColor values 0x00BBGGRR; no antialiasing anywhere.
// Font sizes are in points at 96 pixels per inch.
#pragma once

#include "platform/tcolor.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

class MonCanvas {
public:
    enum class PenStyle { Solid, Dot, Dash, Clear };
    enum class BrushStyle { Solid, Clear };

    // Paints into image, which must outlive the canvas.
    explicit MonCanvas(QImage &image);
    ~MonCanvas();
    MonCanvas(const MonCanvas &) = delete;
    MonCanvas &operator=(const MonCanvas &) = delete;

    QImage &Image() { return *image_; }
    int Width() const { return image_->width(); }
    int Height() const { return image_->height(); }

    void SetPenColour(TColor c);
    TColor PenColour() const { return penColour_; }
    void SetPenWidth(int w);   // 0 and 1 both give a one-pixel pen
    int PenWidth() const { return penWidth_; }
    void SetPenStyle(PenStyle s);
    PenStyle GetPenStyle() const { return penStyle_; }

    void SetBrushColour(TColor c);
    TColor BrushColour() const { return brushColour_; }
    void SetBrushStyle(BrushStyle s);
    BrushStyle GetBrushStyle() const { return brushStyle_; }

    void SetFontSize(int points);
    int FontSize() const { return fontSize_; }
    void SetFontColour(TColor c) { fontColour_ = c; }
    TColor FontColour() const { return fontColour_; }
    void SetFontFamily(const QString &family);
    void SetFontBold(bool on);
    QFont CurrentFont() const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return pos_; }

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // Draws picture scaled to fill x1 .. x2 - 1, y1 .. y2 - 1.
    void StretchDraw(const QRect &target, const QImage &picture);

    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    TColor Pixel(int x, int y) const;

    static int PointsToPixels(int points);

private:
    void ApplyPen();
    void ApplyBrush();
    void ApplyFont();
    void PatternLine(QPoint from, QPoint to, bool withEnd);

    QImage *image_;
    QPainter painter_;
    TColor penColour_ = 0;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int patternPos_ = 0;
    TColor brushColour_ = 0xFFFFFF;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    int fontSize_ = 8;
    bool bold_ = false;
    TColor fontColour_ = 0;
    QString family_;
    QPoint pos_{0, 0};
};
