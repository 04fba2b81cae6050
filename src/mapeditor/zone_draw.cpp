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

} // namespace

void HotZone::Draw(TCanvas &canvas) const
{
    if (!Enabled && !(Style & StyleGreyed))
        return;
    DrawButtonBox(canvas, Left, Top, Right - Left, Bottom - Top, Down, BackColour, 0x808080,
                  0xFFFFFF);
    int o = Down ? 1 : 0;
    if (Glyph) {
        const QImage *picture = Glyph;
        if (Hover && HoverGlyph)
            picture = HoverGlyph;
        if (Down) {
            if (DownGlyph) {
                picture = DownGlyph;
                o = 0;
            } else if (HoverGlyph) {
                picture = HoverGlyph;
            }
        }
        if (!Enabled && GreyGlyph)
            picture = GreyGlyph;
        canvas.Draw(Left + o + 1, Top + o + 1, *picture);
        return;
    }
    if (Caption == QLatin1String("+") || Caption == QLatin1String("-")) {
        const int w = Right - Left, h = Bottom - Top;
        canvas.SetPenWidth(std::min(w, h) / 10 + 1);
        canvas.SetPenColour(!Enabled ? 0x808080 : (Down ? 0xFFFFFF : 0x000000));
        const int midY = Round(0.5 * Top + 0.5 * Bottom);
        canvas.MoveTo(Round(0.2 * Left + 0.8 * Right), midY);
        canvas.LineTo(Round(0.8 * Left + 0.2 * Right), midY);
        if (Caption == QLatin1String("+")) {
            const int midX = Round(0.5 * Left + 0.5 * Right);
            canvas.MoveTo(midX, Round(0.8 * Top + 0.2 * Bottom));
            canvas.LineTo(midX, Round(0.2 * Top + 0.8 * Bottom));
        }
        canvas.SetPenWidth(1);
        return;
    }
    if (!Caption.isEmpty()) {
        const int size = canvas.FontSize();
        if (CaptionSize > 0)
            canvas.SetFontSize(CaptionSize);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        const TColor before = canvas.FontColour();
        if (!Enabled)
            canvas.SetFontColour(0x808080);
        else
            canvas.SetFontColour(before);
        const int x = (Left + Right - canvas.TextWidth(Caption)) / 2 + o;
        const int y = (Top + Bottom - canvas.TextHeight(Caption)) / 2 + o;
        canvas.TextOut(x, y, Caption);
        canvas.SetFontColour(0x000000);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.SetFontSize(size);
    }
}

void TabScrollBar::Draw(TCanvas &canvas)
{
    if (Total == 0 || !Enabled || Page >= Total)
        return;
    if (Position > Total - Page)
        Position = Total - Page;
    const int a = Thickness();
    const int L = TrackLength();
    const int t = ThumbLength();
    const int s = ThumbOffset();
    // Rectangle of a stretch along the bar (from, length) across the whole width.
    const auto along = [this](int from, int length, int &x, int &y, int &w, int &h) {
        if (Horizontal) {
            x = Left + from;
            y = Top;
            w = length;
            h = Bottom - Top;
        } else {
            x = Left;
            y = Top + from;
            w = Right - Left;
            h = length;
        }
    };
    int x, y, w, h;
    along(a, L + a, x, y, w, h);
    DrawHatchedRect(canvas, x, y, w, h);
    for (int end = 0; end < 2; ++end) {
        const int part = end == 0 ? PartLineBack : PartLineForward;
        const bool pressed = (Pressed & part) != 0;
        along(end == 0 ? 0 : a + L, a, x, y, w, h);
        DrawBevelBox(canvas, x, y, w - 1, h - 1, pressed ? 1 : 0, BackColour, 0x808080, 0xFFFFFF);
        // A small black triangle pointing outward, drawn line by line.
        canvas.SetPenColour(0x000000);
        const int shift = pressed ? 1 : 0;
        const int cx = x + w / 2 + shift, cy = y + h / 2 + shift;
        const int size = std::max(2, a / 4);
        for (int i = 0; i < size; ++i) {
            if (Horizontal) {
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
    if (Pressed & PartPageBack) {
        along(a, s, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    } else if (Pressed & PartPageForward) {
        along(a + s + t, L - s - t, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    }
    along(a + s - 1, t, x, y, w, h);
    DrawBevelBox(canvas, x, y, w - 1, h - 1, 0, BackColour, 0x808080, 0xFFFFFF);
}
