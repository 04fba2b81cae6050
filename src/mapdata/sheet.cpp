/*
 * Stores the values of a table's three dimensions and keeps them consistent. On an axis, CAxe also
 * keeps buffers in which EnforceSpacing remembers which neighbours a moved point pushed and where
 * they stood, so that later passes can let them return. CSheet allocates its three CAxe arrays
 * and, on a percent table, the base arrays. PercentToValues reads BaseOnAxes, which ResampleBase
 * fills, so ResampleBase has to run after the axes or the base change. Each method returns early
 * while the arrays it needs are not allocated.
 */
#include "mapdata/sheet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// ---- CAxe ----

CAxe::~CAxe()
{
    FreeDragBuffers();
}

// Without spacing, the three spacing buffers keep whatever they held, and EnforceSpacing returns
// early while they are shorter than the usable count.
void CAxe::AllocValues(int count, bool spacing)
{
    values_.assign(size_t(count), 0);
    if (spacing) {
        prevValues_.assign(size_t(count), 0);
        pushedFrom_.assign(size_t(count), 0);
        pushed_.assign(size_t(count), 0);
    }
}

void CAxe::FreeDragBuffers()
{
    // Release the storage, not only the contents.
    std::vector<int32_t>().swap(values_);
    std::vector<int32_t>().swap(prevValues_);
    std::vector<int32_t>().swap(pushedFrom_);
    std::vector<int32_t>().swap(pushed_);
}

int CAxe::UsableCount() const
{
    int n = std::min<int>(count_, int(values_.size()));
    return n > 0 ? n : 0;
}

// Walks outward one neighbour at a time and stops at the first neighbour already far enough away,
// or at the end. The target is summed in 64 bits so that values near the int32 limits do not
// overflow. A point's pushedFrom is set only on its first push, so it keeps the place the point
// had before any push.
void CAxe::PushNeighbour(int count, int32_t *values, int32_t *pushed, int32_t *pushedFrom,
                         int index, int delta)
{
    for (;;) {
        const int next = delta < 0 ? index - 1 : index + 1;
        if (next < 0 || next >= count)
            return;
        const int64_t target = int64_t(values[index]) + delta;
        const bool inWay = delta < 0 ? values[next] > target : values[next] < target;
        if (!inWay)
            return;
        if (!pushed[next])
            pushedFrom[next] = values[next];
        pushed[next] = 1;
        values[next] = int32_t(target);
        index = next;
    }
}

void CAxe::EnforceSpacing()
{
    const int n = UsableCount();
    if (n <= 0 || prevValues_.size() < size_t(n) || pushed_.size() < size_t(n)
        || pushedFrom_.size() < size_t(n))
        return;
    // lo(i) and hi(i) leave room at MinGap each for the points below and above i. With Min 0, Max
    // 100, gap 10 and 5 points, point 2 stays inside 20..80.
    const int64_t g = minGap_;
    auto lo = [&](int i) { return int64_t(min_) + i * g; };
    auto hi = [&](int i) { return int64_t(max_) - int64_t(n - 1 - i) * g; };
    int32_t *v = values_.data();
    // Because the pinned value is put back before the comparison, a move of point 0 looks like no
    // change.
    if (firstPinned_)
        v[0] = pinnedFirst_;

    // What moved since the last pass.
    int changed = 0;
    int first = -1;
    auto clearMemory = [&] {
        std::fill(pushed_.begin(), pushed_.end(), 0);
        std::fill(pushedFrom_.begin(), pushedFrom_.end(), 0);
    };
    // When no moved point is known or the count is new, every point counts as changed, which takes
    // the whole-axis branch, and the push memory is dropped.
    if (movedPoint_ == -3 || n != spacedCount_) {
        changed = n;
        first = 0;
        clearMemory();
    } else {
        for (int i = 0; i < n; ++i) {
            if (v[i] != prevValues_[size_t(i)]) {
                if (first < 0)
                    first = i;
                ++changed;
            }
        }
        // A different point started moving, so the points pushed by the earlier one stay where
        // they now are.
        if (first != -1 && first != movedPoint_)
            clearMemory();
    }

    auto clampTo = [](int64_t x) {
        return int32_t(std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    };

    // One point moved: it is clamped to its room and then pushes its neighbours. Take 0, 10, 20
    // with gap 10. Moving point 1 to 15 pushes point 2 to 25, which remembers 20. Moving point 1
    // back to 10 returns point 2 to 20 and clears its flag.
    if (changed == 1) {
        const int i = first;
        if (v[i] < lo(i))
            v[i] = clampTo(lo(i));
        PushNeighbour(n, v, pushed_.data(), pushedFrom_.data(), i, -minGap_);
        if (v[i] > hi(i))
            v[i] = clampTo(hi(i));
        PushNeighbour(n, v, pushed_.data(), pushedFrom_.data(), i, minGap_);
        // Pushed points return towards where they were, as far as there is room.
        for (int pass = 0; pass < n; ++pass) {
            for (int j = 0; j < n; ++j) {
                if (!pushed_[size_t(j)])
                    continue;
                const int32_t from = pushedFrom_[size_t(j)];
                if (from > v[j]) {
                    int64_t up = from;
                    if (j < n - 1)
                        up = std::min<int64_t>(up, int64_t(v[j + 1]) - g);
                    if (up > v[j])
                        v[j] = clampTo(up);
                }
                if (from < v[j]) {
                    int64_t down = from;
                    if (j > 0)
                        down = std::max<int64_t>(down, int64_t(v[j - 1]) + g);
                    if (down < v[j])
                        v[j] = clampTo(down);
                }
                if (v[j] == from)
                    pushed_[size_t(j)] = 0;
            }
        }
    } else {
        // Several points changed, none did, or the whole axis counts as changed: each point is
        // clamped to its room. The points below the first change are then pushed down under it,
        // and a rising pass pushes every later point up.
        for (int i = 0; i < n; ++i) {
            if (v[i] < lo(i))
                v[i] = clampTo(lo(i));
            if (v[i] > hi(i))
                v[i] = clampTo(hi(i));
        }
        if (first > 0) {
            for (int k = first; k >= 1; --k) {
                if (int64_t(v[k - 1]) > int64_t(v[k]) - g)
                    v[k - 1] = clampTo(int64_t(v[k]) - g);
            }
        }
        for (int i = 1; i < n; ++i) {
            if (int64_t(v[i]) < int64_t(v[i - 1]) + g)
                v[i] = clampTo(int64_t(v[i - 1]) + g);
        }
    }

    std::copy(v, v + n, prevValues_.begin());
    spacedCount_ = n;
    if (first != -1)
        movedPoint_ = first;
}

void CAxe::AddStepEntry(const StepEntry &entry)
{
    if (stepCount_ < 5)
        ++stepCount_;
    steps_[size_t(stepCount_ - 1)] = entry;
}

// The table has to end with an entry whose GridStep is 0, because the loop reads until it finds
// one.
void CAxe::SetStepTable(const StepEntry *table)
{
    stepCount_ = 0;
    if (!table)
        return;
    for (const StepEntry *e = table; e->GridStep != 0.0; ++e)
        AddStepEntry(*e);
}

// Takes the first stored entry whose SpanLimit reaches span, or else the last one. With limits 10,
// 50 and 200, both a span of 60 and a span of 500 get the third entry.
void CAxe::SelectStep(int span)
{
    if (numericAxis_ == 0 || stepCount_ <= 0) {
        step_.RoundStep = 1.0;
        step_.GridStep = 1.0;
        step_.Spare = 1.0;
        step_.LabelStep = 1.0;
        return;
    }
    const int count = std::min(stepCount_, 5);
    for (int i = 0; i < count; ++i) {
        if (steps_[size_t(i)].SpanLimit >= span) {
            step_ = steps_[size_t(i)];
            return;
        }
    }
    step_ = steps_[size_t(count - 1)];
}

// ---- CSheet ----

CSheet::CSheet()
{
    x_.SetCount(kMaxColumns);
    x_.SetMaxCount(kMaxColumns);
    y_.SetCount(kMaxRows);
    y_.SetMaxCount(kMaxRows);
}

CSheet::~CSheet() = default;

void CSheet::AllocData()
{
    x_.AllocValues(kMaxColumns, true);
    y_.AllocValues(kMaxRows, true);
    data_.AllocValues(kMaxCells, false);
    // The percent arrays exist only if the Percent flag is set when this runs; otherwise
    // ResampleBase and PercentToValues return without doing anything.
    if (flags_ & SheetFlag::Percent) {
        baseValues_.assign(size_t(kMaxCells), 0);
        baseX_.assign(size_t(kMaxColumns), 0);
        baseY_.assign(size_t(kMaxRows), 0);
        baseOnAxes_.assign(size_t(kMaxCells), 0);
        absValues_.assign(size_t(kMaxCells), 0);
    }
}

void CSheet::FreeData()
{
    x_.FreeDragBuffers();
    y_.FreeDragBuffers();
    data_.FreeDragBuffers();
    std::vector<int32_t>().swap(baseX_);
    std::vector<int32_t>().swap(baseY_);
    std::vector<int32_t>().swap(baseValues_);
    std::vector<int32_t>().swap(baseOnAxes_);
    std::vector<int32_t>().swap(absValues_);
}

void CSheet::ClampValues(CAxe &data, int columns, int rows)
{
    columns = std::min(columns, kMaxColumns);
    rows = std::min(rows, kMaxRows);
    if (data.Values().size() < size_t(kMaxCells))
        return;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            int32_t &v = data.Values()[size_t(r * kRowStride + c)];
            if (v < data.Min())
                v = data.Min();
            if (v > data.Max())
                v = data.Max();
        }
    }
}

namespace {

// The first index i (from 0) whose next base point is at least value; the
// last interval when the value lies beyond the base's last point. With a
// single point both ends of the interval are that point.
void BaseInterval(const int32_t *points, int count, int value, int &i0, int &i1)
{
    // A single point gives i0 = i1 = 0, and the equal corners then yield that point's value. With
    // points 0, 1000 and 2000, a value of 1500 gives the interval 1..2 and a value of -5 gives
    // 0..1.
    if (count <= 1) {
        i0 = i1 = 0;
        return;
    }
    for (int i = 0; i + 1 < count; ++i) {
        if (points[i + 1] >= value) {
            i0 = i;
            i1 = i + 1;
            return;
        }
    }
    // Beyond the last point: the last interval, whose clamped fraction
    // gives the last point's values.
    i0 = count - 2;
    i1 = count - 1;
}

} // namespace

void CSheet::ResampleBase()
{
    if (baseValues_.size() < size_t(kMaxCells) || baseX_.size() < size_t(kMaxColumns)
        || baseY_.size() < size_t(kMaxRows) || baseOnAxes_.size() < size_t(kMaxCells))
        return;
    // The base counts come from the pages and from files: a base without
    // points has nothing to resample.
    const int bx = std::min(baseXCount_, kMaxColumns);
    const int by = std::min(baseYCount_, kMaxRows);
    if (bx < 1 || by < 1)
        return;
    const int cols = std::min(x_.UsableCount(), kMaxColumns);
    const int rows = std::min(y_.UsableCount(), kMaxRows);
    // Only the first cols x rows block is written; cells past the counts keep what they had.
    for (int r = 0; r < rows; ++r) {
        const int y = y_.Values()[size_t(r)];
        int j0 = 0, j1 = 0;
        BaseInterval(baseY_.data(), by, y, j0, j1);
        for (int c = 0; c < cols; ++c) {
            const int x = x_.Values()[size_t(c)];
            int i0 = 0, i1 = 0;
            BaseInterval(baseX_.data(), bx, x, i0, i1);
            const int q00 = baseValues_[size_t(j0 * kRowStride + i0)];
            const int q01 = baseValues_[size_t(j1 * kRowStride + i0)];
            const int q10 = baseValues_[size_t(j0 * kRowStride + i1)];
            const int q11 = baseValues_[size_t(j1 * kRowStride + i1)];
            baseOnAxes_[size_t(r * kRowStride + c)] =
                BilinearPoint(x, y, baseX_[size_t(i0)], baseY_[size_t(j0)], baseX_[size_t(i1)],
                              baseY_[size_t(j1)], q00, q01, q10, q11);
        }
    }
}

void CSheet::PercentToValues()
{
    if (!(flags_ & SheetFlag::Percent) || baseOnAxes_.size() < size_t(kMaxCells)
        || absValues_.size() < size_t(kMaxCells) || data_.Values().size() < size_t(kMaxCells))
        return;
    if (mode_ == 0) {
        std::copy(data_.Values().begin(), data_.Values().begin() + kMaxCells, absValues_.begin());
        return;
    }
    // Each cell is v percent of its base, rounded half away from zero by adding ±50 before the
    // truncating division. For example, v = 150 on b = 333 gives (49950 + 50) / 100 = 500, and on
    // b = -333 it gives -500. A zero base counts as 1.
    for (int i = 0; i < kMaxCells; ++i) {
        int64_t b = baseOnAxes_[size_t(i)];
        if (b == 0)
            b = 1;
        const int64_t v = data_.Values()[size_t(i)];
        const int64_t p = v * b;
        const int64_t half = ((v < 0) != (b < 0)) && v != 0 ? -50 : 50;
        const int64_t r = (p + half) / 100;
        absValues_[size_t(i)] = int32_t(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
    }
}
