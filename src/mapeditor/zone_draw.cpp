/*
 * Draws the editor's hot zones (buttons with a picture, a plus or minus sign or a caption) and its
 * scroll bars onto a TCanvas. DrawHotZone paints the button box first, then asks ZoneOutside
 * whether any of the content can reach the area being drawn again; if not, it skips the content
 * but leaves the pen as a full draw would. DrawScrollBar clamps the bar's position, then lays out
 * the two arrow buttons, the hatched track, any pressed page stretch and the thumb along one axis
 * from the bar's measures.
 */
#include "mapeditor/zone_draw.h"

#include "mapeditor/core/hot_zone.h"
#include "mapeditor/core/tab_scrollbar.h"
#include "mapeditor/draw_prims.h"
#include "platform/tcanvas.h"

#include <algorithm>

namespace {

// Rounds half up for values of zero or more, e.g. 2.5 to 3; only the sign's stroke ends use it.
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
    // The box with three pixels of margin all round; a picture adds its own size plus four,
    // starting a pixel above and left of the box's corner.
    QRect ink = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-3, -3, 3, 3);
    if (glyph)
        ink |= QRect(left - 1, top - 1, glyph->width() + 4, glyph->height() + 4);
    if (!canvas.Outside(ink))
        return false;
    if (!caption)
        return true;
    const int size = captionSize > 0 ? captionSize : canvas.FontSize();
    // The caption's width is not measured, so the band spans every x: e.g. font size 8 gives half
    // 20, rows middle-20 through middle+21.
    const int half = 2 * std::max(size, 1) + 4;
    const int middle = (top + bottom) / 2;
    return canvas.Outside(QRect(-1000000, middle - half, 2000000, 2 * half + 2));
}

} // namespace

void DrawHotZone(const HotZone &zone, TCanvas &canvas)
{
    const bool enabled = zone.Enabled() != 0;
    // A disabled zone shows only when styled greyed; otherwise nothing is drawn, not even the box.
    if (!enabled && !(zone.Style() & HotZone::StyleGreyed))
        return;
    const int left = zone.Left(), top = zone.Top(), right = zone.Right(), bottom = zone.Bottom();
    const bool down = zone.Down() != 0;
    const QString &caption = zone.Caption();
    const QImage *glyph = zone.Glyph();
    const bool sign = caption == QLatin1String("+") || caption == QLatin1String("-");
    const TColor signPen = !enabled ? 0x808080 : (down ? 0xFFFFFF : 0x000000);
    DrawButtonBox(canvas, left, top, right - left, bottom - top, zone.Down(), zone.BackColour(), 0x808080,
                  0xFFFFFF);
    // The caption counts only when it would be drawn as text: with a picture or a sign it never
    // is.
    if (ZoneOutside(canvas, left, top, right, bottom, glyph, !glyph && !sign && !caption.isEmpty(),
                    zone.CaptionSize())) {
        // Left as the drawing leaves it: the sign's pen.
        if (!glyph && sign)
            canvas.SetPenColour(signPen);
        return;
    }
    // A pressed button shifts its content one pixel right and down.
    int o = down ? 1 : 0;
    if (glyph) {
        const QImage *picture = glyph;
        if (zone.Hover() && zone.HoverGlyph())
            picture = zone.HoverGlyph();
        if (down) {
            // A pressed picture of its own shows unshifted; without one the hover picture stands
            // in. The grey picture of a disabled zone overrides every other choice.
            if (zone.DownGlyph()) {
                picture = zone.DownGlyph();
                o = 0;
            } else if (zone.HoverGlyph()) {
                picture = zone.HoverGlyph();
            }
        }
        if (!enabled && zone.GreyGlyph())
            picture = zone.GreyGlyph();
        canvas.Draw(left + o + 1, top + o + 1, *picture);
        return;
    }
    if (sign) {
        const int w = right - left, h = bottom - top;
        // The stroke thickens with the zone: a 20 by 16 zone gives 16/10+1 = 2 pixels. The strokes
        // span the middle 60 percent of each side.
        canvas.SetPenWidth(std::min(w, h) / 10 + 1);
        canvas.SetPenColour(signPen);
        const int midY = Round(0.5 * top + 0.5 * bottom);
        canvas.MoveTo(Round(0.2 * left + 0.8 * right), midY);
        canvas.LineTo(Round(0.8 * left + 0.2 * right), midY);
        if (caption == QLatin1String("+")) {
            const int midX = Round(0.5 * left + 0.5 * right);
            canvas.MoveTo(midX, Round(0.8 * top + 0.2 * bottom));
            canvas.LineTo(midX, Round(0.2 * top + 0.8 * bottom));
        }
        canvas.SetPenWidth(1);
        return;
    }
    if (!caption.isEmpty()) {
        // The canvas font size is put back after the caption; colour and brush return to black and
        // solid.
        const int size = canvas.FontSize();
        if (zone.CaptionSize() > 0)
            canvas.SetFontSize(zone.CaptionSize());
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        canvas.SetFontColour(enabled ? 0x000000 : 0x808080);
        const int x = (left + right - canvas.TextWidth(caption)) / 2 + o;
        const int y = (top + bottom - canvas.TextHeight(caption)) / 2 + o;
        canvas.TextOut(x, y, caption);
        canvas.SetFontColour(0x000000);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.SetFontSize(size);
    }
}

void DrawScrollBar(TabScrollBar &bar, TCanvas &canvas)
{
    // Nothing is drawn when there is nothing to scroll, e.g. a page of 10 out of 10 items.
    if (bar.Total() == 0 || !bar.Enabled() || bar.Page() >= bar.Total())
        return;
    // The clamp writes back into the bar, so drawing also keeps the position within the last page.
    if (bar.Position() > bar.Total() - bar.Page())
        bar.SetPosition(bar.Total() - bar.Page());
    const int a = bar.Thickness();
    const int L = bar.TrackLength();
    const int t = bar.ThumbLength();
    const int s = bar.ThumbOffset();
    const bool horizontal = bar.Horizontal() != 0;
    const int pressedParts = bar.Pressed();
    const TColor back = bar.BackColour();
    // Rectangle of a stretch along the bar (from, length) across the whole width.
    const auto along = [&bar, horizontal](int from, int length, int &x, int &y, int &w, int &h) {
        if (horizontal) {
            x = bar.Left() + from;
            y = bar.Top();
            w = length;
            h = bar.Bottom() - bar.Top();
        } else {
            x = bar.Left();
            y = bar.Top() + from;
            w = bar.Right() - bar.Left();
            h = length;
        }
    };
    int x, y, w, h;
    // Back arrow over [0, a), track over [a, a+L), forward arrow from a+L; the hatch also runs
    // under the forward arrow, which is drawn over it.
    along(a, L + a, x, y, w, h);
    DrawHatchedRect(canvas, x, y, w, h);
    for (int end = 0; end < 2; ++end) {
        const int part = end == 0 ? TabScrollBar::PartLineBack : TabScrollBar::PartLineForward;
        const bool pressed = (pressedParts & part) != 0;
        along(end == 0 ? 0 : a + L, a, x, y, w, h);
        DrawBevelBox(canvas, x, y, w - 1, h - 1, pressed ? 1 : 0, back, 0x808080, 0xFFFFFF);
        // A small black triangle pointing outward, drawn line by line.
        canvas.SetPenColour(0x000000);
        const int shift = pressed ? 1 : 0;
        const int cx = x + w / 2 + shift, cy = y + h / 2 + shift;
        // Line i spans 2i+1 pixels across, widening away from a tip that points toward the bar's
        // end; e.g. a thickness of 16 gives size 4.
        const int size = std::max(2, a / 4);
        for (int i = 0; i < size; ++i) {
            if (horizontal) {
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
    // A pressed page stretch is blacked out: before the thumb for back, or from after it to the
    // track's end for forward.
    if (pressedParts & TabScrollBar::PartPageBack) {
        along(a, s, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    } else if (pressedParts & TabScrollBar::PartPageForward) {
        along(a + s + t, L - s - t, x, y, w, h);
        DrawSolidRect(canvas, x, y, w, h, 0x000000);
    }
    // The thumb starts a pixel before its offset along the track.
    along(a + s - 1, t, x, y, w, h);
    DrawBevelBox(canvas, x, y, w - 1, h - 1, 0, back, 0x808080, 0xFFFFFF);
}
