/*
 * Works out the value ranges, steps and stacked-curve layout that the control's graphs draw with,
 * and holds the range helpers both graph kinds share. ComputeGraphScales first runs ScanAxisRange
 * and ScanDataRange over every sheet that shares a scale group with the current one. Any dimension
 * that stayed at the kNoLow/kNoHigh markers is then reset to its index range or to zero. Next it
 * widens RPM axes by the host's lines and rounds each range outward to its chosen step with
 * RoundGraphRange. Finally it turns the largest rise into a whole-step curve distance and chooses
 * the horizontal axis. The results live in the members curveOffset_, firstCurveTop_, dataTop_,
 * horizontalAxis_, curveAxis_ and curveCount_.
 */
#include "mapeditor/core/graph_scales.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// For example, step 0.005 writes value 0.025 as "25m", and step 2500 writes 5000 as "5k".
QString FormatTickLabel(double step, double value)
{
    // snprintf cuts any longer text to 63 characters, so the buffer cannot overrun.
    char text[64];
    if (step < 0.001)
        std::snprintf(text, sizeof text, "%.2fm", value * 1000);
    else if (step < 0.01)
        std::snprintf(text, sizeof text, "%.0fm", value * 1000);
    else if (step < 0.1)
        std::snprintf(text, sizeof text, "%.2f", value);
    else if (step < 1)
        std::snprintf(text, sizeof text, "%.1f", value);
    else if (step < 1000)
        std::snprintf(text, sizeof text, "%.0f", value);
    else if (step < 1000000)
        std::snprintf(text, sizeof text, "%.0fk", value * 0.001);
    else
        std::snprintf(text, sizeof text, "%.0fM", value * 0.000001);
    return QString::fromLatin1(text);
}

// The limits are compared as doubles before converting, because converting a double outside the
// int range to int is undefined.
int GraphTrunc(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

namespace {
int TruncToInt(double v) { return GraphTrunc(v); }
} // namespace

// Example: low 3, high 47, s 5, k 1. lo = 3 - 1 = 2, which floors to 0. hi = 47 + 1 = 48, which
// rounds up to 50. The range becomes [0, 50].
void RoundGraphRange(int &low, int &high, double s, double k)
{
    // The tests are written negated so that a NaN step or scale also leaves the range untouched.
    if (!(s > 0.0) || !(k > 0.0) || !std::isfinite(s) || !std::isfinite(k))
        return;
    double lo = low * k - 0.2 * s;
    // A range that starts at 0 with s 5 would get lo = -1 and then round down to -5. The clamp
    // keeps it at 0.
    if (low * k >= 0 && lo < 0)
        lo = 0;
    // The grid value divided by k need not be a whole stored unit. Adding 0.5 and flooring rounds
    // it to the nearest one.
    low = TruncToInt(std::floor(std::floor(lo / s) * s / k + 0.5));
    double hi = high * k + 0.2 * s;
    if (high * k <= 0 && hi > 0)
        hi = 0;
    high = TruncToInt(std::floor(std::ceil(hi / s) * s / k + 0.5));
}

// Example: s 0.5 with k 0.1 gives 5 stored units. s 0.05 with k 0.1 truncates to 0 and is raised
// to 1.
int StepInStoredUnits(double s, double k)
{
    if (!(k > 0.0) || !std::isfinite(k) || !std::isfinite(s))
        return 1;
    const int step = TruncToInt(s / k);
    return step >= 1 ? step : 1;
}

// Fields are SpanLimit, RoundStep, GridStep, Fourth, LabelStep. A span of 45 gives the row with
// round step 20 and grid step 10. A span of 10 or less, negative spans included, gives the first
// row.
const PercentStepRow &SelectPercentStepRow(int span)
{
    static constexpr PercentStepRow rows[4] = {
        {10, 5, 1, 1, 2},
        {30, 5, 5, 5, 5},
        {100, 20, 10, 5, 20},
        {500, 100, 50, 25, 100},
    };
    if (span > 100)
        return rows[3];
    if (span > 30)
        return rows[2];
    if (span > 10)
        return rows[1];
    return rows[0];
}

bool UsableStep(double step)
{
    return step > 0.0 && std::isfinite(step);
}

// ---------------------------------------------------------------------------
// The control's graph ranges.

namespace {

// Start markers for a scan: any value lowers kNoLow and raises kNoHigh, so the first Widen sets
// both ends to that value. A low still equal to kNoLow means no sheet contributed.
constexpr int kNoLow = 2147483647;
constexpr int kNoHigh = -2147483647;

// Saturates int64 sums such as low plus a step, which can pass the int range.
int ClampToInt(int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

// The displayed span of a stored range, truncated.
int DisplayedSpan(int low, int high, double scale)
{
    // The difference is taken in doubles, so high - low cannot overflow int even for ends near the
    // int limits.
    return TruncToInt((double(high) - double(low)) * scale);
}

void Widen(int &low, int &high, int v)
{
    low = std::min(low, v);
    high = std::max(high, v);
}

bool IsRpm(const CAxe *axis)
{
    // Only an exact "RPM" name matches.
    return axis != nullptr && axis->Name() == QLatin1String("RPM");
}

// Runs step(low, high, args...) on the two ends of an axis' graph range.
template <typename Step, typename... Args>
void OnGraphRange(CAxe &axis, Step step, Args &&...args)
{
    // Both ends are copied into locals, changed together by step, and written back in one
    // SetGraphRange call, so step always sees a matching pair.
    int low = axis.GraphLow();
    int high = axis.GraphHigh();
    step(low, high, std::forward<Args>(args)...);
    axis.SetGraphRange(low, high);
}

// Rounds an axis range and keeps it from being empty.
void RoundAxisRange(CAxe &axis)
{
    // SelectStep must run first, because the rounding below reads the step it picks from the
    // displayed span.
    axis.SelectStep(DisplayedSpan(axis.GraphLow(), axis.GraphHigh(), axis.Scale()));
    // Only numeric axes are rounded. An index axis keeps its plain index range.
    if (axis.NumericAxis())
        OnGraphRange(axis, RoundGraphRange, axis.Step().RoundStep, axis.Scale());
    // This happens, for example, for an index axis with a single point (0..0), or for a zero-count
    // axis that ScanAxisRange left at 0..-1.
    if (axis.GraphHigh() <= axis.GraphLow()) {
        // The step is displayed units; an index axis counts in indices.
        const double k = axis.NumericAxis() ? axis.Scale() : 1.0;
        axis.SetGraphHigh(ClampToInt(int64_t(axis.GraphLow()) + StepInStoredUnits(axis.Step().RoundStep, k)));
    }
}

} // namespace

// which 1 scans for firstAxis_ and 2 for secondAxis_. Any other value leaves low and high
// untouched.
void TTabGraph::ScanAxisRange(int which, int &low, int &high)
{
    if (which != 1 && which != 2)
        return;
    low = kNoLow;
    high = kNoHigh;
    const CAxe *reference = which == 1 ? firstAxis_ : secondAxis_;
    if (reference == nullptr || core_.Current() == nullptr)
        return;
    const bool overY = (core_.Current()->Flags() & SheetFlag::GraphOverY) != 0;
    const int sheets = std::clamp(core_.SheetCount(), 0, TabCoreFace::kMaxSheets);
    for (int i = 0; i < sheets; ++i) {
        const CSheet &sheet = core_.Sheet(i);
        // Without GraphOverY, the first axis collects each sheet's X and the second its Y. The
        // flag swaps them.
        const CAxe &axis = (which == 1) != overY ? sheet.X() : sheet.Y();
        // The current sheet always counts. Another sheet counts only if it shares a scale-group
        // bit with the reference axis and is of the same numeric kind.
        const bool included = &sheet == core_.Current() ||
                              ((axis.ScaleGroup() & reference->ScaleGroup()) != 0 &&
                               axis.NumericAxis() == reference->NumericAxis());
        if (!included)
            continue;
        const int count = axis.UsableCount();
        if (axis.NumericAxis()) {
            for (int k = 0; k < count; ++k)
                Widen(low, high, axis.Values()[size_t(k)]);
        } else {
            // An index axis spans 0..count-1. A count of 0 therefore leaves high at -1.
            low = 0;
            high = std::max(high, count - 1);
        }
    }
}

// low/high cover every counted data cell. rise is the largest increase between neighbouring cells
// along the curves, never below 0. firstTop is the highest value of the first curve.
void TTabGraph::ScanDataRange(int &low, int &high, int &rise, int &firstTop)
{
    low = kNoLow;
    high = kNoHigh;
    int64_t riseX = 0, riseY = 0;
    int topColumn0 = kNoHigh, topRow0 = kNoHigh;
    // With no current sheet, low and high stay at the markers.
    if (core_.Current() == nullptr) {
        rise = 0;
        firstTop = kNoHigh;
        return;
    }
    const int sheets = std::clamp(core_.SheetCount(), 0, TabCoreFace::kMaxSheets);
    for (int i = 0; i < sheets; ++i) {
        const CSheet &sheet = core_.Sheet(i);
        const bool included =
            &sheet == core_.Current() || (sheet.Data().ScaleGroup() & core_.Current()->Data().ScaleGroup()) != 0;
        if (!included)
            continue;
        const int columns = std::min(sheet.X().Count(), kMaxColumns);
        const int rows = std::min(sheet.Y().Count(), kMaxRows);
        const bool xCollapsed = sheet.X().Collapsed() != 0;
        const bool yCollapsed = sheet.Y().Collapsed() != 0;
        for (int c = 0; c < columns; ++c) {
            // On a collapsed axis, only the cells at its cursor index are read.
            if (xCollapsed && c != sheet.X().CursorIndex())
                continue;
            for (int r = 0; r < rows; ++r) {
                if (yCollapsed && r != sheet.Y().CursorIndex())
                    continue;
                const int v = sheet.Data().ValueAt(r * kRowStride + c);
                Widen(low, high, v);
                if (c == 0)
                    topColumn0 = std::max(topColumn0, v);
                if (r == 0)
                    topRow0 = std::max(topRow0, v);
                // Differences are taken in int64, because subtracting two ints can overflow.
                if (!xCollapsed && c > 0)
                    riseX = std::max(riseX, int64_t(v) - sheet.Data().ValueAt(r * kRowStride + c - 1));
                if (!yCollapsed && r > 0)
                    riseY = std::max(riseY, int64_t(v) - sheet.Data().ValueAt((r - 1) * kRowStride + c));
            }
        }
    }
    // With GraphOverY the rises along X and column 0 are used; otherwise the rises along Y and row
    // 0.
    if ((core_.Current()->Flags() & SheetFlag::GraphOverY) != 0) {
        rise = ClampToInt(riseX);
        firstTop = topColumn0;
    } else {
        rise = ClampToInt(riseY);
        firstTop = topRow0;
    }
}

void TTabGraph::ComputeGraphScales()
{
    // If any of these is null, nothing is changed.
    if (core_.Current() == nullptr || firstAxis_ == nullptr || secondAxis_ == nullptr ||
        dataAxis_ == nullptr)
        return;
    CAxe &first = *firstAxis_;
    CAxe &second = *secondAxis_;
    CAxe &data = *dataAxis_;
    const SheetFlags flags = core_.Current()->Flags();

    // 1. Raw ranges. A dimension no sheet contributed to gets its index range
    // (or 0 for the data) right away, before any widening or rounding works
    // on the markers.
    OnGraphRange(first, [this](int &low, int &high) { ScanAxisRange(1, low, high); });
    OnGraphRange(second, [this](int &low, int &high) { ScanAxisRange(2, low, high); });
    // ScanDataRange writes the largest rise straight into curveOffset_, and step 9 later turns it
    // into whole steps.
    OnGraphRange(data, [this](int &low, int &high) { ScanDataRange(low, high, curveOffset_, firstCurveTop_); });
    for (CAxe *axis : {&first, &second}) {
        // kNoLow means no sheet added anything, so the axis gets 0..Count()-1.
        if (axis->GraphLow() == kNoLow) {
            axis->SetGraphLow(0);
            axis->SetGraphHigh(std::max(axis->Count() - 1, 0));
        }
    }
    if (data.GraphLow() == kNoLow) {
        data.SetGraphLow(0);
        data.SetGraphHigh(0);
    }
    // No first-curve cell was seen, so the top of the data range stands in for the first curve's
    // top.
    if (firstCurveTop_ == kNoHigh)
        firstCurveTop_ = data.GraphHigh();

    // 2. The host's lines on "RPM" axes.
    if (flags & SheetFlag::BaseAdvanceLine) {
        // An RPM axis gets its low pulled down to 0 or below, and the data range is widened to
        // hold BaseAdvance.
        if (IsRpm(&first)) {
            first.SetGraphLow(std::min(first.GraphLow(), 0));
            OnGraphRange(data, Widen, core_.HostLines().BaseAdvance);
            firstCurveTop_ = std::max(firstCurveTop_, int(core_.HostLines().BaseAdvance));
        }
        if (IsRpm(&second)) {
            second.SetGraphLow(std::min(second.GraphLow(), 0));
            OnGraphRange(data, Widen, core_.HostLines().BaseAdvance);
        }
    }
    if (flags & SheetFlag::LimiterLine) {
        // Each RPM axis is widened to hold the limiter value.
        for (CAxe *axis : {&first, &second})
            if (IsRpm(axis))
                OnGraphRange(*axis, Widen, core_.HostLines().Limiter);
    }
    if (flags & SheetFlag::StartLimiterLine) {
        for (CAxe *axis : {&first, &second})
            if (IsRpm(axis))
                OnGraphRange(*axis, Widen, core_.HostLines().StartLimiter);
    }

    // 3., 4. The two axes.
    RoundAxisRange(first);
    RoundAxisRange(second);

    // 5. Curves of a 2-D graph are laid out by index.
    if (axesInUse_ == 3 && (core_.ShownViews() & TabView::Graph2D)) {
        // This overrides the rounding just done for the second axis.
        second.SetGraphLow(0);
        second.SetGraphHigh(std::max(second.Count() - 1, 0));
    }

    // The number of curves stacked above the first one: a Count of 5 gives 4, and a Count of 0
    // gives 0.
    const int curvesAbove = std::max(std::min(second.Count(), kMaxCurves) - 1, 0);
    auto stackedTop = [&]() {
        // For example, 4 curves above, an offset of 50 and a first top of 90 give a stacked top of
        // 290.
        return ClampToInt(int64_t(curvesAbove) * curveOffset_ + firstCurveTop_);
    };

    // 6., 7. The data step.
    double k = data.Scale();
    // With three axes the step is chosen for the whole stack, not just for one curve.
    dataTop_ = data.GraphHigh();
    if (axesInUse_ == 3)
        dataTop_ = stackedTop();
    data.SelectStep(DisplayedSpan(data.GraphLow(), dataTop_, k));
    // Percent sheets take a fixed step row chosen by the stored span, and use scale 1 for it.
    if (TabCoreFace::PercentDisplay(core_.Current())) {
        k = 1.0;
        const PercentStepRow &row =
            SelectPercentStepRow(ClampToInt(int64_t(dataTop_) - data.GraphLow()));
        data.UseStep({row.SpanLimit, row.RoundStep, row.GridStep, row.Fourth, row.LabelStep});
    }
    const double s = data.Step().RoundStep;
    // Checked here, because step 9 divides by both s and k.
    const bool stepUsable = UsableStep(s) && UsableStep(k);

    // 8. The data range.
    OnGraphRange(data, RoundGraphRange, s, k);
    // The range is forced to at least one step in stored units, so it is never empty.
    const int storedStep = StepInStoredUnits(s, k);
    if (int64_t(data.GraphHigh()) < int64_t(data.GraphLow()) + storedStep)
        data.SetGraphHigh(ClampToInt(int64_t(data.GraphLow()) + storedStep));

    // 9. Distance of stacked curves: the largest rise plus half a step, in
    // whole steps.
    if (stepUsable) {
        // Example with s 10 and k 1: a rise of 37 plus half a step is 42, which rounds up to 50. A
        // first top of 83 plus 0.2 step is 85, which rounds up to 90.
        curveOffset_ = TruncToInt(
            std::floor(std::ceil((curveOffset_ * k + 0.5 * s) / s) * s / k + 0.5));
        // 10. Top of the first curve.
        firstCurveTop_ = TruncToInt(
            std::floor(std::ceil((firstCurveTop_ * k + 0.2 * s) / s) * s / k + 0.5));
    }
    // The offset stays at least 1 even when the step is unusable or nothing rose.
    if (curveOffset_ < 1)
        curveOffset_ = 1;
    // The first curve's top is kept at least one step above the low, and then not above the data
    // high.
    if (int64_t(firstCurveTop_) < int64_t(data.GraphLow()) + storedStep)
        firstCurveTop_ = ClampToInt(int64_t(data.GraphLow()) + storedStep);
    if (data.GraphHigh() < firstCurveTop_)
        firstCurveTop_ = data.GraphHigh();

    // 11.
    dataTop_ = data.GraphHigh();
    if (axesInUse_ == 3)
        dataTop_ = stackedTop();

    // 13. Which axis runs horizontally.
    horizontalAxis_ = &first;
    curveAxis_ = &second;
    switch (axesInUse_) {
    case 1:
        if (first.Collapsed())
            std::swap(horizontalAxis_, curveAxis_);
        curveCount_ = 1;
        break;
    case 2:
        if (!second.Collapsed())
            std::swap(horizontalAxis_, curveAxis_);
        curveCount_ = 1;
        break;
    case 3:
        // Any axesInUse_ value other than 1 to 3 leaves curveCount_ as it was.
        curveCount_ = std::clamp(curveAxis_->Count(), 0, kMaxCurves);
        break;
    default:
        break;
    }
}
