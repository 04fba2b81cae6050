// The graphs' texts: the tick and curve labels of the 2-D graph and the
// names of the 3-D axes, each measured with the control's measuring hooks
// and kept clear of its neighbours.
#include "mapeditor/core/format_number.h"
#include "mapeditor/core/graph2d_layout.h"
#include "mapeditor/core/graph3d_projection.h"
#include "mapeditor/core/graph_scales.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/tab_zones.h"
#include "mapeditor/core/table_metrics.h"
#include "platform/tcanvas.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using tabtext::Rect;
using tabtext::Meet;
using tabtext::PlaceAt;

// Builds the 2-D graph's labels in three passes: curve labels, value labels along the active
// curve, then labels under the horizontal axis. Each pass tests its boxes against the labels
// already in out, so the order of the passes decides which label gives way. The result is empty
// when there is no current sheet or any of the three axes is null.
std::vector<TabText> TTabGraph::Graph2DTexts()
{
    std::vector<TabText> out;
    if (core_.Current() == nullptr || horizontalAxis_ == nullptr || dataAxis_ == nullptr ||
        curveAxis_ == nullptr)
        return out;
    const CSheet &sheet = *core_.Current();
    const CAxe &horizontal = *horizontalAxis_;
    const CAxe &data = *dataAxis_;
    const CAxe &curveAxis = *curveAxis_;
    // The stored curve count is clamped to 0 .. kMaxCurves, so leftPixelY_ and the label loops
    // never index past that many curves.
    const int curves = std::clamp(curveCount_, 0, kMaxCurves);
    const double hs = scales_[0], vs = scales_[1];
    const bool percent = TabCoreFace::PercentDisplay(&sheet);
    const int plotRight = plotLeft_ + plotWidth_;
    const int plotTop = plotBottom_ - plotHeight_;
    const int activeRaise = GraphCurveRaise(*this, activeCurve_);
    // The graph's free area: graphArea_ holds the left, right, top and bottom margins in that
    // order, and the right and bottom ones are measured from the control's far edges.
    const TRect area =
        Rect(graphArea_[0], graphArea_[2], core_.Width() - graphArea_[1], core_.Height() - graphArea_[3]);
    const int base = std::max(1, core_.BaseFontSize());
    // The width of a digit at base size, at least 2 pixels, is the horizontal spacing clear()
    // demands between labels.
    const int gap = std::max(2, core_.MeasureStyledWidth(QStringLiteral("0"), base, false));
    // Caps each tick loop, however small the step is against the axis range.
    constexpr int kMaxLabels = 2000;
    // Rounds half up before truncating, e.g. 12.5 gives 13 and 12.4 gives 12.
    const auto nearest = [](double v) { return GraphTrunc(std::floor(v + 0.5)); };
    // A label is placed only where it stands clear of every label placed
    // before it: a digit's width apart side by side, a pixel above and below.
    const auto clear = [&](const TRect &box) {
        for (const TabText &t : out)
            if (Meet(Rect(t.Box.Left - gap, t.Box.Top - 1, t.Box.Right + gap, t.Box.Bottom + 1), box))
                return false;
        return true;
    };
    const auto label = [&](tabtext::Kind kind, const QString &text, int size, const TRect &room) {
        TabText t;
        t.Kind = kind;
        t.Text = text;
        t.FontSize = size;
        t.Room = room;
        return t;
    };
    // The size at which the widest of texts fits width.
    const auto fitAll = [&](const std::vector<QString> &texts, int width) {
        int size = base;
        for (const QString &t : texts)
            size = std::min(size, core_.FitFontSize(t, base, false, false, width, INT_MAX));
        return size;
    };

    // Curve labels left of the plot, when there are several curves.
    if (curves > 1) {
        std::vector<QString> texts;
        for (int c = 0; c < curves; ++c) {
            const int v = curveAxis.ValueAt(c);
            QString text;
            if (curveAxis.TextIds()) {
                // The name is looked up under id v + 1 first, and under id v only when that lookup
                // returns the not-found text.
                text = TranslateTextById(3, uint32_t(v + 1), LanguageIndex);
                if (text == QLatin1String(lng::kNotFound))
                    text = TranslateTextById(3, uint32_t(v), LanguageIndex);
            } else {
                text = FormatNumber(v, curveAxis.Scale(), &curveAxis.Unit(), 1);
            }
            texts.push_back(text);
        }
        const TRect room = Rect(area.Left, area.Top, plotLeft_ - 3, area.Bottom);
        // The two pixels taken off the room's width leave a margin, so the fitted texts never
        // touch the room's edges.
        const int size = fitAll(texts, room.Width() - 2);
        const int h = core_.MeasureStyledHeight(size, false);
        for (int c = 0; c < curves; ++c) {
            TabText t = label(tabtext::Kind::CurveLabel, texts[std::size_t(c)], size, room);
            const int w = core_.MeasureStyledWidth(t.Text, size, false);
            // Right-aligned 5 pixels left of the plot and centred vertically on that curve's pixel
            // row from leftPixelY_.
            PlaceAt(t, plotLeft_ - w - 5, leftPixelY_[std::size_t(c)] - h / 2, w, h);
            // A curve label that would crowd one placed before it is dropped rather than moved.
            if (clear(t.Box))
                out.push_back(t);
        }
    }

    // Value labels along the active curve.
    {
        // In percent display the values are shown unscaled with a "%" unit; otherwise they are
        // multiplied by the axis scale.
        const double k = percent ? 1.0 : data.Scale();
        const double step = data.Step().LabelStep / k;
        const QString unit = percent ? QStringLiteral("%") : data.Unit();
        std::vector<QString> texts;
        std::vector<int> ys;
        int tick = 0;
        for (double v = data.GraphLow(); v <= data.GraphHigh() && tick < kMaxLabels; v += step, ++tick) {
            // activeRaise lifts the ticks with the active curve. For example, with GraphLow 0, v
            // 10, raise 0 and vs 2, y is plotBottom_ - 20.
            const int y = plotBottom_ - nearest((v - data.GraphLow() + activeRaise) * vs);
            // The ticks rise as v grows, so the first one above the plot's top ends the list.
            if (y < plotTop)
                break;
            texts.push_back(FormatTickLabel(data.Step().LabelStep, v * k) + unit);
            ys.push_back(y);
            // When UsableStep rejects the step, only the first tick is collected.
            if (!UsableStep(step))
                break;
        }
        // With several curves the left side holds the curve labels, so the value labels move right
        // of the plot.
        const TRect room = curves > 1 ? Rect(plotRight + 3, area.Top, core_.Width() - 1, area.Bottom)
                                      : Rect(area.Left, area.Top, plotLeft_ - 3, area.Bottom);
        const int size = fitAll(texts, room.Width() - 2);
        const int h = core_.MeasureStyledHeight(size, false);
        int lastY = INT_MAX;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int y = ys[i];
            // The labels run bottom-up, so each one must sit more than h + 2 pixels above the last
            // one kept. For example, with h 12 and lastY 200, y must be below 186. Because lastY
            // starts at INT_MAX, the first label always passes this test.
            if (int64_t(lastY) - h - 2 <= y)
                continue;
            TabText t = label(tabtext::Kind::ValueTick, texts[i], size, room);
            const int w = core_.MeasureStyledWidth(t.Text, size, false);
            PlaceAt(t, curves > 1 ? plotRight + 5 : plotLeft_ - w - 5, y - h / 2, w, h);
            if (!clear(t.Box))
                continue;
            lastY = y;
            out.push_back(t);
        }
    }

    // Labels under the horizontal axis. The first is always drawn; a label
    // is left out only where it would overlap the one drawn before it, or
    // come closer to it than a blank's width (else the two read as one
    // number). One that would run into a value or curve label beside the
    // plot moves along the axis just out of its way (and stays within its
    // room).
    {
        // Only the curve and value labels placed so far are checked below; the horizontal labels
        // are spaced against each other by lastRight instead.
        const std::size_t besideThePlot = out.size();
        const int blank = std::max(2, core_.MeasureStyledWidth(QStringLiteral(" "), base, false));
        const double step = horizontal.Step().LabelStep / horizontal.Scale();
        const int h = core_.MeasureStyledHeight(base, false);
        const TRect room = Rect(area.Left, plotBottom_ + 3, core_.Width() - 1, core_.Height());
        int lastRight = INT_MIN;
        int tick = 0;
        for (double v = horizontal.GraphLow(); v <= horizontal.GraphHigh() && tick < kMaxLabels; v += step, ++tick) {
            const int x = plotLeft_ + nearest((v - horizontal.GraphLow()) * hs);
            QString text;
            // A numeric axis prints the tick value itself; otherwise v is rounded to an index, and
            // the axis value at that index is printed.
            if (horizontal.NumericAxis())
                text = FormatTickLabel(horizontal.Step().LabelStep, v * horizontal.Scale());
            else
                text = FormatNumber(horizontal.ValueAt(GraphTrunc(std::floor(v + 0.5))),
                                    horizontal.Scale(), &horizontal.Unit(), 1);
            TabText t = label(tabtext::Kind::HorizontalTick, text, base, room);
            const int w = core_.MeasureStyledWidth(text, base, false);
            int left = x - w / 2;
            for (std::size_t i = 0; i < besideThePlot; ++i) {
                const TRect &o = out[i].Box;
                if (!Meet(Rect(o.Left - 1, o.Top - 1, o.Right + 1, o.Bottom + 1),
                          Rect(left, plotBottom_ + 4, left + w, plotBottom_ + 4 + h)))
                    continue;
                // The label jumps to the obstacle's far side from the tick. If the obstacle's
                // right edge is at or left of x, the label starts one pixel right of it; otherwise
                // it ends one pixel left of it.
                left = o.Right <= x ? o.Right + 1 : o.Left - 1 - w;
            }
            // The label is kept inside its room. If it is wider than the room, the left edge wins,
            // because the max is taken last.
            left = std::max(room.Left, std::min(left, room.Right - w));
            PlaceAt(t, left, plotBottom_ + 4, w, h);
            // For example, with lastRight 100 and a blank 4 pixels wide, the label's left edge
            // must be at 104 or more.
            if (tick == 0 || int64_t(t.Box.Left) >= int64_t(lastRight) + blank) {
                out.push_back(t);
                lastRight = t.Box.Right;
            }
            if (!UsableStep(step))
                break;
        }
    }
    return out;
}

// Places one axis name centred on the projected axis end, in a box at least 32 pixels wide and 16
// tall. Up to three passes push the box off hot zones 16 to 18, since one push can land it on
// another zone; the text is then centred in the final box.
TabText TTabGraph::AxisNameText(double endX, double endY, const CAxe &axis)
{
    TabText t;
    t.Kind = tabtext::Kind::AxisName;
    t.Text = TranslateText(3, axis.Name(), LanguageIndex);
    t.FontSize = std::max(1, core_.BaseFontSize());
    t.Room = Rect(0, 0, core_.Width(), core_.Height());
    const int tw = core_.MeasureStyledWidth(t.Text, t.FontSize, false);
    const int w = std::max(tw + 4, 32);
    const int ex = GraphTrunc(endX), ey = GraphTrunc(endY);
    TRect box = Rect(ex - w / 2, ey - 8, ex + w / 2, ey + 8);
    // Clear of the view preset buttons: moved right of them or below them,
    // whichever is the shorter way.
    constexpr int kGap = 8;
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (int z = 16; z <= 18; ++z) {
            const HotZone &zone = core_.Zones().Zone(z);
            if (!zone.Enabled())
                continue;
            // The zone's right and bottom edges belong to it.
            const TRect around =
                Rect(zone.Left() - kGap, zone.Top() - kGap, zone.Right() + 1 + kGap, zone.Bottom() + 1 + kGap);
            if (!Meet(around, box))
                continue;
            // dx and dy are the shifts that put the box's left edge, or its top edge, on the grown
            // zone's far side. For example, with dx 10 and dy 25 the box moves 10 pixels right.
            const int dx = around.Right - box.Left, dy = around.Bottom - box.Top;
            if (dx <= dy)
                box = Rect(box.Left + dx, box.Top, box.Right + dx, box.Bottom);
            else
                box = Rect(box.Left, box.Top + dy, box.Right, box.Bottom + dy);
            moved = true;
        }
        if (!moved)
            break;
    }
    t.Box = box;
    // The text is centred horizontally in the box by its measured width, one pixel below the box's
    // top.
    t.X = (box.Left + box.Right) / 2 - tw / 2;
    t.Y = box.Top + 1;
    return t;
}

// Projects each axis's span along its own coordinate: the first axis on the first coordinate, the
// data axis on the second, and the second axis on the third. The names come out in the order
// first, data, second, and the result is empty if any of those axes is null.
std::vector<TabText> TTabGraph::Graph3DAxisNames()
{
    std::vector<TabText> out;
    if (firstAxis_ == nullptr || secondAxis_ == nullptr || dataAxis_ == nullptr)
        return out;
    const auto spanOf = [](const CAxe &a) { return double(a.GraphHigh()) - double(a.GraphLow()); };
    const Point3D ends[3] = {Project3D(*this, spanOf(*firstAxis_), 0, 0),
                             Project3D(*this, 0, spanOf(*dataAxis_), 0),
                             Project3D(*this, 0, 0, spanOf(*secondAxis_))};
    const CAxe *axes[3] = {firstAxis_, dataAxis_, secondAxis_};
    for (int i = 0; i < 3; ++i)
        out.push_back(AxisNameText(ends[i].X, ends[i].Y, *axes[i]));
    return out;
}
