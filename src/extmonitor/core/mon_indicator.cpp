/*
 * Draws the indicator. Draw reads the live definition, clamps the value to its range once data has
 * arrived, and picks the fill, line and marker colours from the flags. It then hands these to
 * DrawBar or DrawRound and resets the canvas's brush, pen and font afterwards. A dial's scale is
 * built in steps: FindMarkStep picks a decimal step for the range, DialMarks lists tick values and
 * which are labelled, and DialTicks places each tick and label on the ellipse that Dial describes.
 * TextBoxes goes through DialTicks too, so the labels it reports are the ones drawn.
 */
#include "extmonitor/core/mon_indicator.h"

#include "link/live_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kGrey = 0xC0C0C0;
constexpr double kPi = 3.14159265358979323846;

// Where v lies between minimum and maximum, 0 .. 1; 0 for a range that is
// not positive or a value that is not a number.
double Fraction(double v, double minimum, double maximum)
{
    // Written as a negated comparison so a NaN bound also gives 0.
    if (!(maximum > minimum))
        return 0.0;
    const double f = (v - minimum) / (maximum - minimum);
    return std::isfinite(f) ? f : 0.0;
}

} // namespace

CMyIndicator::CMyIndicator()
{
    SetMinw(10);
    SetMinh(4);
    SetColorMk(255);
    SetKind(monkind::Indicator);
}

TColor CMyIndicator::AlarmColour(int flags)
{
    if (flags & LiveAlarmRed)
        return 0x0000FF;
    if (flags & LiveAlarmMagenta)
        return 0xFF00FF;
    if (flags & LiveAlarmYellow)
        return 0x00FFFF;
    return kWhite;
}

CMyIndicator::MarkStep CMyIndicator::FindMarkStep(int scaleLength, double minimum, double maximum)
{
    MarkStep st;
    // Integer division, then growth past 10 is halved and capped: scaleLength 400 gives 80, then
    // 45, then 20.
    double n = scaleLength / 5;
    if (n > 10)
        n = (n - 10) * 0.5 + 10;
    if (n > 20)
        n = 20;
    st.N = n;
    double r = maximum - minimum;
    // Without a positive range or room for one mark the search below would
    // not end.
    if (!(r > 0) || !std::isfinite(r) || n < 1)
        return st;
    double u = 1;
    // A range far below the mark count is scaled up by tens. For 0..0.5 with n 20, r becomes 5 and
    // u 10, so marks lie 0.1 apart.
    while (0.1 * n > r) {
        r *= 10;
        u *= 10;
    }
    // A range above n is scaled down. For 0..100 with n 20, r becomes 10 and u 0.1, so marks lie
    // 10 apart.
    while (r > n) {
        r *= 0.1;
        u *= 0.1;
    }
    // With more than half of n intervals the step is doubled. For 0..15, r 15 becomes 7.5 and u
    // 0.5, so marks lie 2 apart.
    if (r > 0.5 * n) {
        r *= 0.5;
        u *= 0.5;
    }
    st.R = r;
    st.U = u;
    st.valid = u > 0 && std::isfinite(u);
    return st;
}

int CMyIndicator::DialLabelSize(int width, int height, float scale)
{
    // Width 100, height 60, scale 1 gives min(4, 4) = 4.
    const int f = int(double(float(width) * scale) * 0.04);
    return std::min(f, int(double(float(height) * scale) / 15));
}

std::vector<CMyIndicator::DialMark> CMyIndicator::DialMarks(const MarkStep &step, double minimum,
                                                            double maximum, int labelSize)
{
    std::vector<DialMark> marks;
    if (!step.valid)
        return marks;
    const double U = step.U;
    // Decimals follow the step: U above 10 (steps under 0.1) gives two, U above 1 gives one, else
    // none.
    const char *fmt = U > 10 ? "%.2lf" : U > 1 ? "%.1lf" : "%.0lf";
    const double mid = (minimum + maximum) / 2;
    for (int i = 0; i < step.N; ++i) {
        DialMark mk;
        // The tick value is snapped to the step grid. With minimum 0 and U 0.1, i = 3 gives
        // floor(3.5) / 0.1 = 30; the loop stops at the first value past maximum, so 0..100 gives
        // 11 ticks.
        mk.value = std::floor(minimum * U + i + 0.5) / U;
        if (mk.value > maximum)
            break;
        const double x = (minimum * U + i) / U;
        mk.labelValue = x;
        // Above size 6 every tick is labelled. From 3 to 6 only the first tick, one within half a
        // step of maximum, and the one within half a step of the middle are labelled. At 2 or
        // below no tick is labelled.
        if (labelSize > 6)
            mk.labelled = true;
        else if (labelSize > 2)
            mk.labelled = i == 0 || x * U + 0.5 > maximum * U ||
                          (x - 0.5 / U < mid && mid < x + 0.5 / U);
        if (mk.labelled) {
            char buf[64];
            std::snprintf(buf, sizeof buf, fmt, x);
            mk.label = QString::fromLatin1(buf);
        }
        marks.push_back(mk);
    }
    return marks;
}

void CMyIndicator::Draw()
{
    if (canvas()) {
        MonCanvas &c = *canvas();
        const LiveValueDef *d = Def();
        const double minimum = d->Min, maximum = d->Max;
        const TColor a = AlarmColour(d->Flags);
        // Before data arrives the bar or needle rests at the minimum.
        double v = minimum;
        if (DataArrived()) {
            v = d->Value;
            if (v < minimum)
                v = minimum;
            if (v > maximum)
                v = maximum;
        }
        // Flags of 0 mean a disabled definition: grey lines and a marker blended towards white;
        // else lines are 0.
        const TColor f = d->Flags == 0 ? kGrey : 0;
        const TColor m = d->Flags == 0 ? BlendColor(TextColor(), kWhite) : ColorMk();
        // DrawRound changes the font size for labels, so the size is put back afterwards.
        const int savedFont = c.FontSize();

        if (style_ == Round) {
            DrawRound(v, minimum, maximum, a, f, m);
        } else {
            DrawBar(v, minimum, maximum, a, f, m, d->DisplayKind);
        }

        c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
        c.SetPenStyle(MonCanvas::PenStyle::Solid);
        c.SetPenWidth(0);
        c.SetBrushColour(kWhite);
        c.SetFontSize(savedFont);
        c.SetFontColour(0);
    }
    CMyObj::Draw();
}

void CMyIndicator::DrawBar(double v, double minimum, double maximum, TColor a, TColor f, TColor m,
                           LiveDisplayKind displayKind)
{
    MonCanvas &c = *canvas();
    const float s = scale();
    c.SetPenStyle(MonCanvas::PenStyle::Solid);
    c.SetPenWidth(0);
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    c.SetPenColour(f);
    c.SetBrushColour(a);
    // The framed box is drawn unless a Number display already has data.
    if (!(displayKind != LiveDisplayKind::Number && DataArrived()))
        c.Rectangle(Sc(Left()), Sc(Top()), Sc(Left() + Width()), Sc(Top() + Height()));
    if (a != kWhite)
        return;  // the box, filled with the alarm colour, shows the state

    // The marker area is inset one pixel inside the scaled box.
    const double left1 = double(float(Left()) * s) + 1;
    const double top1 = double(float(Top()) * s) + 1;
    const double bottom1 = double(float(Top() + Height()) * s) - 1;
    const double right1 = double(float(Left() + Width()) * s) - 1;
    const double frac = Fraction(v, minimum, maximum);
    c.SetPenColour(m);
    c.SetBrushColour(m);
    if (style_ == Vertical) {
        // Height 50 at scale 1 with frac 0.5 gives a 24-pixel bar rising from the bottom; before
        // data it is a 2-pixel stub.
        const int b = DataArrived() ? int(frac * (double(float(Height()) * s) - 2)) : 2;
        c.Rectangle(int(left1), int(bottom1), int(right1), int(bottom1 - b));
    } else {
        const int b = DataArrived() ? int(frac * (double(float(Width()) * s) - 2)) : 2;
        // The horizontal bar grows rightwards from the left edge.
        c.Rectangle(int(left1), int(bottom1), int(left1 + b), int(top1));
    }
}

QPoint CMyIndicator::DialGeometry::At(double r, double angle) const
{
    // Screen y grows downwards, hence the subtraction; multiplying sin by k = ry / rx keeps points
    // on the ellipse.
    return QPoint(cx + int(std::cos(angle) * r), cy - int(std::sin(angle) * r * k));
}

CMyIndicator::DialGeometry CMyIndicator::Dial() const
{
    const float s = scale();
    DialGeometry g;
    const int sw = int(float(Width()) * s), sh = int(float(Height()) * s);
    g.cx = int(float(Left() + Width() / 2) * s);
    g.cy = int(float(Top() + Height() / 2) * s);
    g.dmin = std::min(sh, sw);
    // Width 200, height 100, scale 1 gives dmin 100, pen p 2, rx 99, ry 49, k ≈ 0.495, and r2 =
    // min(89.1, 96) = 89.1.
    g.p = g.dmin / 50;
    g.rx = (sw - g.p) / 2;
    g.ry = (sh - g.p) / 2;
    g.k = g.rx > 0 ? double(g.ry) / g.rx : 1.0;
    g.r1 = g.rx;
    g.r2 = std::min(0.9 * g.rx, g.rx - 3.0);
    return g;
}

double CMyIndicator::DialAngle(double x, double minimum, double maximum)
{
    // The minimum sits at 5π/4 (lower left) and the maximum at −π/4 (lower right), sweeping 270°
    // clockwise through straight up at the middle.
    return 5 * kPi / 4 - 3 * kPi / 2 * Fraction(x, minimum, maximum);
}

std::vector<CMyIndicator::DialTick> CMyIndicator::DialTicks(const DialGeometry &g, double minimum,
                                                            double maximum) const
{
    std::vector<DialTick> ticks;
    // The scale length is four times the average side, scaled: width 200 and height 100 give 600,
    // so FindMarkStep allows up to 20 marks.
    const int l0 = int(float(4 * ((Width() + Height()) / 2)) * scale());
    const MarkStep step = FindMarkStep(l0, minimum, maximum);
    const int fsize = DialLabelSize(Width(), Height(), scale());
    // fsize decides which ticks are labelled, but labels too small to read are drawn at size 8.
    const int labelSize = fsize > 6 ? fsize : 8;
    for (const DialMark &mk : DialMarks(step, minimum, maximum, fsize)) {
        const double am = DialAngle(mk.value, minimum, maximum);
        DialTick tick;
        tick.outer = g.At(g.r1, am);
        tick.inner = g.At(g.r2, am);
        tick.labelled = mk.labelled;
        if (mk.labelled) {
            const int tw = MeasureTextWidth(mk.label, labelSize, false);
            const int th = MeasureTextHeight(mk.label, labelSize, false);
            const double px = tick.inner.x(), py = tick.inner.y();
            const double t = std::tan(am);
            double dx, dy;
            // On a near-horizontal ray the label moves inward by half its width, and on a
            // near-vertical one (|tan| > 100) by half its height. Otherwise the shorter of two
            // offsets along the ray is taken, so the box just clears the tick's inner end. One
            // offset clears half the width plus 4 horizontally; the other clears half the height
            // plus 1 vertically.
            if (std::fabs(t) < 0.01) {
                dx = -std::cos(am) * (tw / 2 + 2);
                dy = -std::sin(am) * (tw / 2 + 2);
            } else if (std::fabs(t) > 100) {
                dx = -std::cos(am) * (th / 2 + 2);
                dy = -std::sin(am) * (th / 2 + 2);
            } else {
                double dx1 = tw / 2 + 4;
                if (std::cos(am) > 0)
                    dx1 = -dx1;
                const double dy1 = t * dx1;
                double dy2 = th / 2 + 1;
                if (std::sin(am) > 0)
                    dy2 = -dy2;
                const double dx2 = dy2 / t;
                if (std::fabs(dx2) < std::fabs(dx1) || std::fabs(dy2) < std::fabs(dy1)) {
                    dx = dx2;
                    dy = dy2;
                } else {
                    dx = dx1;
                    dy = dy1;
                }
            }
            // dy is subtracted because the offsets are in upward-y terms.
            tick.label.box = QRect(int(px + dx - tw / 2), int(py - dy - th / 2), tw, th);
            tick.label.fontSize = labelSize;
            tick.label.text = mk.label;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

std::vector<MonTextBox> CMyIndicator::TextBoxes() const
{
    std::vector<MonTextBox> out;
    if (style_ != Round)
        return out;
    const LiveValueDef *d = Def();
    for (const DialTick &tick : DialTicks(Dial(), d->Min, d->Max))
        if (tick.labelled)
            out.push_back(tick.label);
    return out;
}

void CMyIndicator::DrawRound(double v, double minimum, double maximum, TColor a, TColor f,
                             TColor m)
{
    MonCanvas &c = *canvas();
    const DialGeometry g = Dial();
    const int p = g.p;

    c.SetPenStyle(MonCanvas::PenStyle::Solid);
    c.SetPenColour(f);
    c.SetPenWidth(p);
    c.SetFontColour(f);
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    c.SetBrushColour(a);
    c.Ellipse(g.cx - g.rx, g.cy - g.ry, g.cx + g.rx, g.cy + g.ry);
    c.SetBrushStyle(MonCanvas::BrushStyle::Clear);

    for (const DialTick &tick : DialTicks(g, minimum, maximum)) {
        c.SetPenColour(f);
        c.SetPenWidth(p);
        c.MoveTo(tick.outer.x(), tick.outer.y());
        c.LineTo(tick.inner.x(), tick.inner.y());
        if (!tick.labelled)
            continue;
        c.SetFontSize(tick.label.fontSize);
        c.SetFontColour(f);
        c.SetBrushStyle(MonCanvas::BrushStyle::Clear);
        c.TextOut(tick.label.box.x(), tick.label.box.y(), tick.label.text);
    }

    // Needle, counterweight and hub.
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    // The needle takes the marker colour, or 0 when an alarm fills the dial.
    const TColor needle = a == kWhite ? m : 0;
    c.SetPenColour(needle);
    const int q = g.dmin / 12;
    const double r3 = std::min(0.85 * g.r1, g.r1 - 3);
    const double av = DialAngle(v, minimum, maximum);
    // The tail lies 2q behind the centre. The needle is drawn thick to halfway, then half as thick
    // to the tip.
    const QPoint tail = g.At(-2.0 * q, av), mid = g.At(r3 / 2, av), tip = g.At(r3, av);
    c.SetPenWidth(q);
    c.MoveTo(tail.x(), tail.y());
    c.LineTo(mid.x(), mid.y());
    c.SetPenWidth(q / 2);
    c.LineTo(tip.x(), tip.y());
    c.SetPenWidth(0);

    c.SetPenColour(a);
    c.SetBrushColour(a);
    // The counterweight is a disc in the fill colour at the tail; the hub is a small disc in the
    // line colour.
    c.Ellipse(tail.x() - q, tail.y() - q, tail.x() + q, tail.y() + q);

    c.SetPenColour(f);
    c.SetBrushColour(f);
    c.SetPenWidth(0);
    const int hub = q / 3;
    c.Ellipse(g.cx - hub, g.cy - hub, g.cx + hub, g.cy + hub);
}
