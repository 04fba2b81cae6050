// Value stepping: what one + or - step is (a plain unit, 1 % of the base
// table of a percent sheet, or a geometric 1 % step on a fixed grid) and what
// it applies to (the selection, the value under the in-table buttons, the
// live cursor cell or the base-advance line). Every step runs inside the
// change bracket with a merge key naming its target.
#include "mapeditor/core/step_grid.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_live_cursor.h"
#include "mapeditor/core/tab_value_steps.h"
#include "mapeditor/core/tab_spin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Index of the last grid point that GeometricStep uses; a magnitude at or above g[kGridLast] gets
// no geometric step, and no shift may move past this index.
constexpr int kGridLast = 1199;

// Adds in 64 bits so the sum cannot wrap, then clamps to the int32 range; for example, 2147483600
// plus 100 gives 2147483647.
int32_t AddSaturated(int32_t value, int64_t delta)
{
    const int64_t v = int64_t(value) + delta;
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The geometric step of magnitude a by d grid points; false where the grid
// does not define one (below its first point, at or past its last, or a
// shift that would leave it).
bool GeometricStep(int64_t a, int d, int64_t &result)
{
    const auto &g = GeometricStepGrid;
    const double ad = double(a);
    if (ad < double(g[0]) || ad >= double(g[kGridLast]))
        return false;
    // First i with g[i-1] <= a < g[i].
    const auto it = std::upper_bound(g.begin(), g.end(), ad,
                                     [](double v, float e) { return v < double(e); });
    // i is the upper point of the pair that brackets a, so g[i-1] <= a < g[i].
    const int i = int(it - g.begin());
    if (i < 1 || i > kGridLast)
        return false;
    // Both points of the pair shifted by d must stay on the grid, or no step is defined.
    if (i - 1 + d < 0 || i + d > kGridLast)
        return false;
    const double lo = g[std::size_t(i - 1)];
    const double hi = g[std::size_t(i)];
    // f is where a lies between its bracketing points: 0 at lo, rising towards 1 near hi.
    const double f = (ad - lo) / (hi - lo);
    // The same fraction is placed between the pair d points away. With points 1000 and 1010 around
    // a = 1005 and a next pair of 1010 and 1020, d = 1 gives x = 1015.
    const double x = (1.0 - f) * double(g[std::size_t(i - 1 + d)]) + f * double(g[std::size_t(i + d)]);
    // Adding 5 and then dropping the last digit rounds to the nearest ten for a non-negative x;
    // 1015 becomes 1020.
    int64_t n = int64_t(x + 5.0);
    n = (n / 10) * 10;
    // The caller adds the difference, not the new magnitude; in the example above this is 1020 -
    // 1005 = 15.
    result = n - a;
    return true;
}

// Reports true at the first non-zero flag; a count of 0 gives false.
bool AnySelected(const uint16_t *flags, int count)
{
    for (int i = 0; i < count; ++i)
        if (flags[i])
            return true;
    return false;
}

} // namespace

int TabValueSteps::ComputeStep(int column, int row, int dir)
{
    // A zero direction, or no current sheet, gives no step at all.
    if (dir == 0 || !core_.Current())
        return 0;
    if (column < 0 || column >= kMaxColumns || row < 0 || row >= kMaxRows)
        return 0;
    const CSheet &s = *core_.Current();
    // Cells are stored row by row with the fixed stride kRowStride, whatever the number of columns
    // shown.
    const std::size_t idx = std::size_t(row * kRowStride + column);
    if (s.Flags() & SheetFlag::GeometricSteps) {
        if (idx >= s.Data().Values().size())
            return 0;
        const int64_t v = s.Data().Values()[idx];
        // The grid is searched by magnitude, so a negative value is looked up through its absolute
        // value.
        const int64_t a = v < 0 ? -v : v;
        const int d = v < 0 ? -dir : dir;
        int64_t step = 0;
        // Where the grid gives no step (small magnitudes such as an empty
        // cell), the value moves by the plain unit.
        if (!GeometricStep(a, d, step))
            return dir;
        // The 64-bit step is narrowed to int with clamping rather than truncation.
        return int(std::clamp<int64_t>(step, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()));
    }
    // On a percent sheet in mode 0, one step is 1 % of the base value at the same index, rounded
    // half away from zero. A base of 1234 gives (1234+50)/100 = 12 for dir +1 and (-1234-50)/100 =
    // -12 for dir -1.
    if ((s.Flags() & SheetFlag::Percent) && idx < s.BaseOnAxes().size() && s.Mode() == 0) {
        const int64_t num = int64_t(s.BaseOnAxes()[idx]) * dir;
        int64_t step = num < 0 ? (num - 50) / 100 : (num + 50) / 100;
        // A base below 50 rounds to 0; for example, a base of 30 gives (30+50)/100 = 0, and the
        // step then becomes one unit in the direction of dir.
        if (step == 0)
            step = dir > 0 ? 1 : -1;
        return int(std::clamp<int64_t>(step, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()));
    }
    // Sheets with neither flag step by dir itself.
    return dir;
}

void TabValueSteps::StepSelection(int dir)
{
    const TabSpinButtons &spin = core_.Spin();
    // The stepping acts only while the in-table buttons are shown.
    if (!core_.Current() || !spin.SpinShown())
        return;
    CSheet &s = *core_.Current();
    TSel &sel = s.Sel();
    const int columns = std::min(s.X().Count(), kMaxColumns);
    const int rows = std::min(s.Y().Count(), kMaxRows);

    // The buttons stand by a cell; a row or column of -1 means that they stand by a Y or X head.
    if (spin.SpinRow() >= 0 && spin.SpinColumn() >= 0) {
        if (!s.Data().Editable() || spin.SpinColumn() >= kMaxColumns || spin.SpinRow() >= kMaxRows)
            return;
        // If the cell under the buttons is selected, the whole cell selection is stepped;
        // otherwise only that cell is.
        if (sel.CellFlag(spin.SpinColumn(), spin.SpinRow())) {
            // The key combines the target kind with the selection count. The first bracket call
            // passes None, and the closing call names the dimension that changed.
            const ChangeKind key = 0x540000 + sel.SelCount();
            core_.Change().BeginEndChange(DimFlag::None, key);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (sel.CellFlag(c, r)) {
                        int32_t &cell = s.Data().Values()[std::size_t(r * kRowStride + c)];
                        cell = AddSaturated(cell, ComputeStep(c, r, dir));
                    }
            core_.Change().BeginEndChange(DimFlag::Data, key);
        } else {
            // The column sits in the low bits and the row is shifted 8, so each single cell has
            // its own key.
            const ChangeKind key = 0x140000 + spin.SpinColumn() + (spin.SpinRow() << 8);
            core_.Change().BeginEndChange(DimFlag::None, key);
            int32_t &cell = s.Data().Values()[std::size_t(spin.SpinRow() * kRowStride + spin.SpinColumn())];
            cell = AddSaturated(cell, ComputeStep(spin.SpinColumn(), spin.SpinRow(), dir));
            core_.Change().BeginEndChange(DimFlag::Data, key);
        }
    } else if (spin.SpinColumn() == -1 && spin.SpinRow() >= 0) {
        if (!s.Y().Editable() || spin.SpinRow() >= kMaxRows)
            return;
        if (sel.YFlags()[std::size_t(spin.SpinRow())]) {
            const ChangeKind key = 0x520000 + sel.SelCount();
            core_.Change().BeginEndChange(DimFlag::None, key);
            for (int r = 0; r < rows; ++r)
                if (sel.YFlags()[std::size_t(r)])
                    s.Y().Values()[std::size_t(r)] = AddSaturated(s.Y().Values()[std::size_t(r)], dir);
            core_.Change().BeginEndChange(DimFlag::Y, key);
        } else {
            const ChangeKind key = 0x120000 + (spin.SpinRow() << 8);
            core_.Change().BeginEndChange(DimFlag::None, key);
            int32_t &head = s.Y().Values()[std::size_t(spin.SpinRow())];
            head = AddSaturated(head, dir);
            core_.Change().BeginEndChange(DimFlag::Y, key);
        }
    } else if (spin.SpinRow() == -1 && spin.SpinColumn() >= 0) {
        if (!s.X().Editable() || spin.SpinColumn() >= kMaxColumns)
            return;
        if (sel.XFlags()[std::size_t(spin.SpinColumn())]) {
            const ChangeKind key = 0x510000 + sel.SelCount();
            core_.Change().BeginEndChange(DimFlag::None, key);
            for (int c = 0; c < columns; ++c)
                if (sel.XFlags()[std::size_t(c)])
                    s.X().Values()[std::size_t(c)] = AddSaturated(s.X().Values()[std::size_t(c)], dir);
            core_.Change().BeginEndChange(DimFlag::X, key);
        } else {
            const ChangeKind key = 0x110001 + spin.SpinColumn();
            core_.Change().BeginEndChange(DimFlag::None, key);
            s.X().Values()[std::size_t(spin.SpinColumn())] =
                AddSaturated(s.X().Values()[std::size_t(spin.SpinColumn())], dir);
            core_.Change().BeginEndChange(DimFlag::X, key);
        }
    } else {
        return;
    }
    // Every branch that changed a value ends here with a redraw of the scales.
    core_.RequestRedraw(RedrawFlag::Scales);
}

void TabValueSteps::StepValue(int dir)
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    TSel &sel = s.Sel();
    const int columns = std::min(s.X().Count(), kMaxColumns);
    const int rows = std::min(s.Y().Count(), kMaxRows);

    // Without a selection, the step goes to the live cursor instead, and only while the cursor is
    // active.
    if (sel.SelCount() == 0) {
        const bool live = (s.Flags() & SheetFlag::LiveCursor) && s.LiveState() > 0;
        // A live column of -1 on a sheet with a base-advance line steps that line. The new value
        // is read from HostLines() and written to HostLineState().
        if (live && s.LiveColumn() == -1 && (s.Flags() & SheetFlag::BaseAdvanceLine)) {
            const ChangeKind key = 0x240000;
            core_.Change().BeginEndChange(DimFlag::None, key);
            core_.HostLineState().BaseAdvance = AddSaturated(core_.HostLines().BaseAdvance, dir);
            core_.Change().BeginEndChange(DimFlag::Data, key);
            core_.RequestRedraw(RedrawFlag::Scales);
        } else if (live && s.LiveColumn() >= 0 && s.LiveColumn() < columns && s.LiveRow() >= 0 &&
                   s.LiveRow() < rows && s.Data().Editable()) {
            const ChangeKind key = 0x240000 + s.LiveColumn() + (s.LiveRow() << 8);
            core_.Change().BeginEndChange(DimFlag::None, key);
            int32_t &cell = s.Data().Values()[std::size_t(s.LiveRow() * kRowStride + s.LiveColumn())];
            cell = AddSaturated(cell, ComputeStep(s.LiveColumn(), s.LiveRow(), dir));
            core_.Change().BeginEndChange(DimFlag::Data, key);
            core_.RequestRedraw(RedrawFlag::Scales);
        }
        // With no selection and no live target, nothing changes.
        return;
    }

    bool anyCell = false;
    for (int r = 0; r < rows && !anyCell; ++r)
        anyCell = AnySelected(&sel.CellFlags()[std::size_t(r * TSel::MaxColumns)], columns);
    // Later assignments override earlier ones, so m names a single dimension with the priority
    // Data, then Y, then X, and never a union.
    DimMask m;
    if (AnySelected(sel.XFlags().data(), columns) && s.X().Editable())
        m = DimFlag::X;
    if (AnySelected(sel.YFlags().data(), rows) && s.Y().Editable())
        m = DimFlag::Y;
    if (anyCell && s.Data().Editable())
        m = DimFlag::Data;

    // m is placed in the key above the count, so steps on the same mix of selection share a key.
    const ChangeKind key = 0x600000 + (m.toInt() << 16) + sel.SelCount();
    core_.Change().BeginEndChange(DimFlag::None, key);
    // Each dimension is stepped wherever it is editable, whatever m ended up naming.
    if (s.X().Editable())
        for (int c = 0; c < columns; ++c)
            if (sel.XFlags()[std::size_t(c)])
                s.X().Values()[std::size_t(c)] = AddSaturated(s.X().Values()[std::size_t(c)], dir);
    if (s.Y().Editable())
        for (int r = 0; r < rows; ++r)
            if (sel.YFlags()[std::size_t(r)])
                s.Y().Values()[std::size_t(r)] = AddSaturated(s.Y().Values()[std::size_t(r)], dir);
    if (s.Data().Editable())
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (sel.CellFlag(c, r)) {
                    int32_t &cell = s.Data().Values()[std::size_t(r * kRowStride + c)];
                    cell = AddSaturated(cell, ComputeStep(c, r, dir));
                }
    core_.Change().BeginEndChange(m, key);
    core_.RequestRedraw(RedrawFlag::Scales);
}

int TabValueSteps::SelectionKind(int *count, int *editableCount)
{
    if (count)
        *count = 0;
    if (editableCount)
        *editableCount = 0;
    if (!core_.Current())
        return 0;
    const CSheet &s = *core_.Current();
    const TSel &sel = s.Sel();
    // A band still being dragged carries the mark of its view (0x100, 0x200)
    // besides the bits that name what it selects; only those bits count.
    constexpr uint32_t kValueBits = TSel::KindCells | TSel::KindX | TSel::KindY |
                                    TSel::KindColumns | TSel::KindRows;
    // The band's own kind is used while it is nonzero, and the settled kind otherwise.
    const uint32_t kind = (sel.SelKind() ? sel.SelKind() : sel.Kind()) & kValueBits;
    if (sel.SelCount() == 0 || kind == 0)
        return 0;
    // Only a selection of X or Y heads on an axis that is not collapsed counts; it reports
    // SelCount and returns that kind bit.
    if (kind == TSel::KindX || kind == TSel::KindY) {
        const CAxe &axis = kind == TSel::KindX ? s.X() : s.Y();
        if (axis.Collapsed())
            return 0;
        const int n = sel.SelCount();
        if (count)
            *count = n;
        if (editableCount)
            *editableCount = axis.Editable() ? n : 0;
        return int(kind);
    }
    int n = 0;
    // Along a collapsed Y axis, only selected cells in the row at the Y cursor index are counted;
    // a collapsed X axis likewise counts only the column at its cursor.
    if (s.Y().Collapsed()) {
        if (s.Y().CursorIndex() >= 0 && s.Y().CursorIndex() < kMaxRows)
            for (int c = 0; c < s.X().Count() && c < kMaxColumns; ++c)
                if (sel.CellFlag(c, s.Y().CursorIndex()))
                    ++n;
    } else if (s.X().Collapsed()) {
        if (s.X().CursorIndex() >= 0 && s.X().CursorIndex() < kMaxColumns)
            for (int r = 0; r < s.Y().Count() && r < kMaxRows; ++r)
                if (sel.CellFlag(s.X().CursorIndex(), r))
                    ++n;
    } else {
        n = sel.SelCount();
    }
    // A cell selection that counts no cells reports 0, as an empty selection does.
    if (n == 0)
        return 0;
    if (count)
        *count = n;
    if (editableCount)
        *editableCount = s.Data().Editable() ? n : 0;
    return 1;
}
