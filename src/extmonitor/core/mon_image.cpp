/*
 * Draws the picture item stretched over its scaled rectangle, and runs the control-strip buttons.
 * A button's caption is placed by its alignments; a push button is down only while pressed, and a
 * toggle button shows the flipped state on press and commits it on release. The pin is a glyph of
 * lines that shifts when down and fills its head when its state is set.
 */
#include "extmonitor/core/mon_image.h"

#include <cstdlib>

qint64 MonPicturePixels(QSize size)
{
    // Sides are taken as 64-bit magnitudes so a negative BMP height still counts: QSize(640, -480)
    // gives 307200.
    const qint64 w = std::abs(qint64(size.width())), h = std::abs(qint64(size.height()));
    if (w < 1 || h < 1 || w > kMonMaxImageSide || h > kMonMaxImageSide)
        return -1;
    return w * h;
}

void CMyImage::Draw()
{
    if (canvas() && bitmap_ && !bitmap_->isNull()) {
        // Both corners are scaled, and the size is taken as their difference, so the picture's
        // edges land where the item's scaled edges do.
        const int l = Sc(Left()), t = Sc(Top());
        canvas()->StretchDraw(QRect(l, t, Sc(Left() + Width()) - l, Sc(Top() + Height()) - t), *bitmap_);
    }
    CMyObj::Draw();
}

CMyButt::CMyButt()
{
    SetFocusable(1);
}

void CMyButt::Draw()
{
    CMyComponent::Draw();
    if (!canvas())
        return;
    MonCanvas &c = *canvas();
    c.SetFontColour(TextColor());
    const QString caption = PickLanguageText(s(), LanguageIndex);
    const int tw = c.TextWidth(caption), th = c.TextHeight(caption);
    int x, y;
    // AlignV steers x: 0 centres (Width 60, tw 20 gives Left + 20), negative leaves 3 pixels at
    // the left, positive 2 at the right.
    if (AlignV() == 0)
        x = Left() + (Width() - tw) / 2;
    else if (AlignV() < 0)
        x = Left() + 3;
    else
        x = Left() + Width() - tw - 2;
    if (AlignH() == 0)
        y = Top() + (Height() - th) / 2;
    else if (AlignH() < 0)
        y = Top();
    else
        y = Top() + Height() - th;
    // A pressed button's caption moves one pixel right.
    if (Down())
        x += 1;
    c.SetBrushStyle(MonCanvas::BrushStyle::Clear);
    c.TextOut(Sc(x), Sc(y), caption);
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
}

void CMyButt::MouseDown()
{
    if (!hot())
        return;
    if (mode_ == Push) {
        SetDown(1);
        Invalidate(DirtyItem);
    } else if (mode_ == Toggle) {
        // A toggle shows the opposite of its committed state while pressed; MouseUp commits it.
        SetDown(state_ == 0 ? 1 : 0);
        Invalidate(DirtyItem);
    }
}

void CMyButt::MouseUp()
{
    if (!hot())
        return;
    if (mode_ == Push) {
        SetDown(0);
        Invalidate(DirtyItem);
    } else if (mode_ == Toggle) {
        state_ = Down();
        Invalidate(DirtyItem);
    }
}

void CMyButt::MouseLeave()
{
    // Leaving while pressed puts the shown state back to the committed one, so the toggle is
    // cancelled.
    if (mode_ != Toggle || Down() == state_)
        return;
    SetDown(state_);
    Invalidate(DirtyItem);
}

void CMyPin::Draw()
{
    CMyComponent::Draw();
    if (!canvas())
        return;
    MonCanvas &c = *canvas();
    const int x0 = Left() + (Down() ? 1 : 0), y0 = Top();
    auto line = [&](int x1, int y1, int x2, int y2) {
        c.MoveTo(x0 + x1, y0 + y1);
        c.LineTo(x0 + x2, y0 + y2);
    };
    c.SetPenColour(0);
    line(3, 8, 10, 8);   // collar
    line(5, 2, 7, 2);    // head top
    line(4, 2, 4, 8);    // head left
    line(7, 2, 7, 8);    // head right, inner
    line(8, 2, 8, 8);    // head right, outer
    line(6, 8, 6, 13);   // needle
    if (state()) {
        c.SetPenColour(0x0000FF);
        line(5, 3, 5, 8);
        line(6, 3, 6, 8);
    }
}
