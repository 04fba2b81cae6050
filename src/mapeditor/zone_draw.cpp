// Drawing of the control's own buttons and scroll bars.
#include "mapeditor/core/hot_zone.h"
#include "mapeditor/core/tab_scrollbar.h"
#include "mapeditor/draw_prims.h"

#include <algorithm>

namespace {

int Round(double v)
{
    return int(v + 0.5);
}

// Whether nothing a zone draws can reach the area being drawn again: its
// box, its picture, its sign, and a caption (centred on the box, perhaps
// wider than it) somewhere on the rows round the box's middle.
bool ZoneOutside(const TCanvas &canvas, int left, int top, int right, int bottom, const QImage *glyph,
                 bool caption, int captionSize)
{
    QRect ink = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-3, -3, 3, 3);
    if (glyph)
        ink |= QRect(left - 1, top - 1, glyph->width() + 4, glyph->height() + 4);
    if (!canvas.Outside(ink))
        return false;
    if (!caption)
        return true;
    const int size = captionSize > 0 ? captionSize : canvas.FontSize();
    const int half = 2 * std::max(size, 1) + 4;
    const int middle = (top + bottom) / 2;
    return canvas.Outside(QRect(-1000000, middle - half, 2000000, 2 * half + 2));
}

} // namespace

void HotZone::Draw(TCanvas &canvas) const
{
    if (!enabled_ && !(style_ & StyleGreyed))
        return;
    const bool sign = caption_ == QLatin1String("+") || caption_ == QLatin1String("-");
    const TColor signPen = !enabled_ ? 0x808080 : (down_ ? 0xFFFFFF : 0x000000);
    DrawButtonBox(canvas, left_, top_, right_ - left_, bottom_ - top_, down_, backColour_, 0x808080,
                  0xFFFFFF);
    if (ZoneOutside(canvas, left_, top_, right_, bottom_, glyph_, !glyph_ && !sign && !caption_.isEmpty(),
                    captionSize_)) {
        // Left as the drawing leaves it: the sign's pen.
        if (!glyph_ && sign)
            canvas.SetPenColour(signPen);
        return;
    }
    int o = down_ ? 1 : 0;
    if (glyph_) {
        const QImage *picture = glyph_;
        if (hover_ && hoverGlyph_)
            picture = hoverGlyph_;
        if (down_) {
            if (downGlyph_) {
                picture = downGlyph_;
                o = 0;
            } else if (hoverGlyph_) {
                picture = hoverGlyph_;
            }
        }
        if (!enabled_ && greyGlyph_)
            picture = greyGlyph_;
        canvas.Draw(left_ + o + 1, top_ + o + 1, *picture);
        return;
    }
    if (sign) {
        const int w = right_ - left_, h = bottom_ - top_;
        canvas.SetPenWidth(std::min(w, h) / 10 + 1);
        canvas.SetPenColour(signPen);
        const int midY = Round(0.5 * top_ + 0.5 * bottom_);
        canvas.MoveTo(Round(0.2 * left_ + 0.8 * right_), midY);
        canvas.LineTo(Round(0.8 * left_ + 0.2 * right_), midY);
        if (caption_ == QLatin1String("+")) {
            const int midX = Round(0.5 * left_ + 0.5 * right_);
            canvas.MoveTo(midX, Round(0.8 * top_ + 0.2 * bottom_));
            canvas.LineTo(midX, Round(0.2 * top_ + 0.8 * bottom_));
        }
        canvas.SetPenWidth(1);
        return;
    }
    if (!caption_.isEmpty()) {
        const int size = canvas.FontSize();
        if (captionSize_ > 0)
            canvas.SetFontSize(captionSize_);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        canvas.SetFontColour(enabled_ ? 0x000000 : 0x808080);
        const int x = (left_ + right_ - canvas.TextWidth(caption_)) / 2 + o;
        const int y = (top_ + bottom_ - canvas.TextHeight(caption_)) / 2 + o;
        canvas.TextOut(x, y, caption_);
        canvas.SetFontColour(0x000000);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.SetFontSize(size);
    }
}

void TabScrollBar::Draw(TCanvas &canvas)
{
    if (total_ == 0 || !enabled_ || page_ >= total_)
        return;
    if (position_ > total_ - page_)
        position_ = total_ - page_;
    const int a = Thickness();
    const int L = TrackLength();
    const int t = ThumbLength();
    const int s = ThumbOffset();
    // Rectangle of a stretch along the bar (from, length) across the whole width.
    const auto along = [this](int from, int length, int &x, int &y, int &w, int &h) {
        if (horizontal_) {
            x = left_ + from;
            y = top_;
            w = length;
            h = bottom_ - top_;
        } else {
            x = left_;
            y = top_ + from;
            w = right_ - left_;
            h = length;
        }
    };
    int x, y, w, h;
    along(a, L + a, x, y, w, h);
    DrawHatchedRect(canvas, x, y, w, h);
    for (int end = 0; end < 2; ++end) {
        const int part = end == 0 ? PartLineBack : PartLineForward;
        const bool pressed = (pressed_ & part) != 0;
        along(end == 0 ? 0 : a + L, a, x, y, w, h);
        DrawBevelBox(canvas, x, y, w - 1, h - 1, pressed ? 1 : 0, backColour_, 0x808080, 0xFFFFFF);
        // A small black triangle pointing outward, drawn line by line.
        canvas.SetPenColour(0x000000);
        const int shift = pressed ? 1 : 0;
        const int cx = x + w / 2 + shift, cy = y + h / 2 + shift;
        const int size = std::max(2, a / 4);
        for (int i = 0; i < size; ++i) {
            if (horizontal_) {
                const int px = end == 0 ? cx - size / 2 + i : cx + size / 2 - i;
                canvas.MoveTo(px, cy - i);
                canvas.LineTo(px, cy + i + 1);
            } else {
                const int py = end == 0 ? cy - size / 2 + i : cy + size / 2 - i;
                canvas.MoveTo(cx - i, py);
                canvas.LineTo(cx + i + 1, py);
            }
        }
    }
    if (pressed_ & PartPageBack) {
        along(a, s, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    } else if (pressed_ & PartPageForward) {
        along(a + s + t, L - s - t, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    }
    along(a + s - 1, t, x, y, w, h);
    DrawBevelBox(canvas, x, y, w - 1, h - 1, 0, backColour_, 0x808080, 0xFFFFFF);
}
