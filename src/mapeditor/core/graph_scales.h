// Range arithmetic shared by the 2-D and 3-D graphs: rounding a range of
// stored values to a displayed step, the step rows of percent sheets and the
// texts of tick labels.
#pragma once

#include <QString>

// Label text of a tick value; step is the label step (displayed units) and
// chooses the precision and the k / M / m suffix.
QString FormatTickLabel(double step, double value);

// Rounds [low, high] (stored units, scale k) outward to whole multiples of
// the displayed step s with a margin of 0.2 step; a non-negative minimum gets
// no negative margin and a non-positive maximum no positive one. A step or
// scale that is not positive leaves the range as it is.
void RoundGraphRange(int &low, int &high, double s, double k);

// The displayed step s turned into stored units (scale k), at least 1.
int StepInStoredUnits(double s, double k);

// Step rows of a sheet shown as percents, chosen by the span in percent.
struct PercentStepRow {
    double SpanLimit, RoundStep, GridStep, Fourth, LabelStep;
};
const PercentStepRow &SelectPercentStepRow(int span);

// True when a step loop over [from, to] by step can run: the step is
// positive and finite. Graph loops that get another step draw their first
// value only.
bool UsableStep(double step);

// Truncates toward zero, saturating at the int range (NaN gives 0).
int GraphTrunc(double v);
