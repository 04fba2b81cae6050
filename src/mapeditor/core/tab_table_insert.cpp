// Inserting and deleting rows and columns of the current table. A new row
// or column takes the means of its neighbours; a table that leads a link
// group repeats every insertion and deletion on the tables that follow it.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_table.h"

#include "platform/messages.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Cell of (along, across) where along runs over the axis being changed.
int32_t &CellAt(CSheet &s, bool columns, int along, int across)
{
    const int column = columns ? along : across;
    const int row = columns ? across : along;
    return s.Data().Values()[std::size_t(row * kRowStride + column)];
}

uint16_t &FlagAt(CSheet &s, bool columns, int along, int across)
{
    return columns ? s.Sel().CellFlag(along, across) : s.Sel().CellFlag(across, along);
}

// The table, the axis being changed and the one across it, for inserting
// into or deleting from a row (axis 0) or a column (axis 1).
struct AxisEdit {
    CSheet &s;
    bool columns;
    CAxe &a;
    CAxe &o;
    int limit;
    int otherLimit;
    bool follower; // the table follows the leader of its link group
};

// None without a table, for another axis, or for an axis its own table may
// not resize (a follower changes with its leader).
std::optional<AxisEdit> BeginAxisEdit(CSheet *current, int axis)
{
    if (!current || (axis != 0 && axis != 1))
        return std::nullopt;
    CSheet &s = *current;
    const bool columns = axis == 1;
    CAxe &a = columns ? s.X() : s.Y();
    CAxe &o = columns ? s.Y() : s.X();
    const bool follower = s.LinkMember() != 0;
    if (!follower && !a.Resizable())
        return std::nullopt;
    return AxisEdit{s, columns, a, o, columns ? kMaxColumns : kMaxRows, columns ? kMaxRows : kMaxColumns, follower};
}

} // namespace

void TabTableView::InsertRowCol(int axis, int position)
{
    const std::optional<AxisEdit> edit = BeginAxisEdit(core_.Current(), axis);
    if (!edit)
        return;
    const auto &[s, columns, a, o, limit, otherLimit, follower] = *edit;
    if (!follower && a.Count() >= a.MaxCount()) {
        platform::ShowMessage(TranslateText(3, columns
                                                   ? lng3::kColumnCountMaximum
                                                   : lng3::kRowCountMaximum),
                              TranslateText(1, lng1::kError), platform::MsgIcon::Error);
        return;
    }
    // A follower at its own maximum is left as it is: the arrays hold no more.
    if (a.Count() >= a.MaxCount() || a.Count() >= limit || a.Count() >= int(a.Values().size()) || a.Count() < 1)
        return;
    const int p = std::clamp(position, 0, a.Count());

    if (!follower)
        core_.Change().BeginEndChange(DimFlag::None, changekind::Open);
    s.Sel().Clear();

    const int across = std::clamp(o.Count(), 0, otherLimit);
    for (int i = a.Count(); i > p; --i) {
        a.Values()[std::size_t(i)] = a.Values()[std::size_t(i - 1)];
        for (int k = 0; k < across; ++k)
            CellAt(s, columns, i, k) = CellAt(s, columns, i - 1, k);
    }
    a.SetCount(a.Count() + 1);
    if (!follower)
        LayoutTable();

    const int left = p - 1 < 0 ? p + 1 : p - 1;
    const int right = p + 1 >= a.Count() ? p - 1 : p + 1;
    const bool keepLast = p + 1 >= a.Count() && p >= 1 &&
                          a.Values()[std::size_t(p)] > a.Values()[std::size_t(p - 1)];
    if (!keepLast)
        a.Values()[std::size_t(p)] =
            int32_t((int64_t(a.Values()[std::size_t(left)]) + a.Values()[std::size_t(right)]) / 2);
    for (int k = 0; k < across; ++k)
        CellAt(s, columns, p, k) =
            int32_t((int64_t(CellAt(s, columns, left, k)) + CellAt(s, columns, right, k)) / 2);

    // The new row or column becomes the selection.
    s.Sel().SetKind(TSel::KindCells);
    if (o.Collapsed()) {
        if (o.CursorIndex() >= 0 && o.CursorIndex() < otherLimit)
            FlagAt(s, columns, p, o.CursorIndex()) = TSel::FlagPending;
    } else {
        for (int k = 0; k < across; ++k)
            FlagAt(s, columns, p, k) = TSel::FlagPending;
    }
    s.Sel().Bounds();
    s.Sel().Commit(tableHits_);

    if (!follower)
        EnsureCursorVisible();

    // The count changed: the axis is spaced as a whole.
    const DimMask mask = (columns ? (DimFlag::X | DimFlag::Data) : (DimFlag::Y | DimFlag::Data)) | DimFlag::AllPoints;
    if (s.LinkGroup() != 0 && linkDepth_ < TabCoreFace::kMaxSheets) {
        ++linkDepth_;
        const int leaderIndex = int(&s - &core_.Sheet(0));
        for (int i = 0; i < core_.SheetCount(); ++i) {
            if (i == leaderIndex || core_.Sheet(i).LinkMember() != s.LinkGroup())
                continue;
            if (columns) {
                core_.MakeCurrent(i);
            } else {
                core_.SelectTable(i);
            }
            InsertRowCol(axis, p);
            core_.ValidateSheet(&core_.Sheet(i), mask);
        }
        if (columns) {
            core_.MakeCurrent(leaderIndex);
        } else {
            core_.SelectTable(leaderIndex);
        }
        --linkDepth_;
    }

    if (!follower)
        core_.Change().BeginEndChange(mask, changekind::Close);
    core_.RequestRedraw(RedrawFlag::Scales);
    if (!follower)
        core_.Render();
}

void TabTableView::DeleteAt(int axis, int position)
{
    const std::optional<AxisEdit> edit = BeginAxisEdit(core_.Current(), axis);
    if (!edit)
        return;
    const auto &[s, columns, a, o, limit, otherLimit, follower] = *edit;
    if (a.Collapsed() || a.Count() <= a.MinCount())
        return;
    const int count = std::min({a.Count(), limit, int(a.Values().size())});
    if (position < 0 || position >= count)
        return;
    const int p = position;

    if (columns || !follower)
        core_.Change().BeginEndChange(DimFlag::None, changekind::Open);

    uint16_t *axisFlags = s.Sel().AxisFlags(columns);
    const int across = std::clamp(o.Count(), 0, otherLimit);
    for (int i = p; i <= count - 2; ++i) {
        a.Values()[std::size_t(i)] = a.Values()[std::size_t(i + 1)];
        axisFlags[i] = axisFlags[i + 1];
        for (int k = 0; k < across; ++k) {
            CellAt(s, columns, i, k) = CellAt(s, columns, i + 1, k);
            FlagAt(s, columns, i, k) = FlagAt(s, columns, i + 1, k);
        }
    }
    // The vacated last slot keeps its value but no selection mark.
    axisFlags[count - 1] = 0;
    for (int k = 0; k < otherLimit; ++k)
        FlagAt(s, columns, count - 1, k) = 0;
    a.SetCount(a.Count() - 1);

    // The count changed: the axis is spaced as a whole.
    const DimMask mask = (columns ? (DimFlag::X | DimFlag::Data) : (DimFlag::Y | DimFlag::Data)) | DimFlag::AllPoints;
    if (!follower) {
        LayoutTable();
        core_.Change().BeginEndChange(mask, changekind::Open); // the edit stays in progress
    }
    core_.RequestRedraw(RedrawFlag::Scales);

    if (s.LinkGroup() != 0 && linkDepth_ < TabCoreFace::kMaxSheets) {
        ++linkDepth_;
        const int leaderIndex = int(&s - &core_.Sheet(0));
        for (int i = 0; i < core_.SheetCount(); ++i) {
            CSheet &f = core_.Sheet(i);
            if (i == leaderIndex || f.LinkMember() != s.LinkGroup())
                continue;
            core_.MakeCurrent(i);
            f.Sel().Clear();
            DeleteAt(axis, p);
            core_.ValidateSheet(&f, mask);
        }
        core_.MakeCurrent(leaderIndex);
        --linkDepth_;
    }
}

void TabTableView::DeleteSelected(int axis)
{
    if (!core_.Current() || (axis != 0 && axis != 1))
        return;
    CSheet &s = *core_.Current();
    const bool columns = axis == 1;
    CAxe &a = columns ? s.X() : s.Y();
    CAxe &o = columns ? s.Y() : s.X();
    const int otherLimit = columns ? kMaxRows : kMaxColumns;
    if (!a.Resizable() || a.Collapsed())
        return;
    TSel &sel = s.Sel();

    if (sel.SelKind() == TSel::KindCells) {
        for (int i = 0; i < a.Count();) {
            const int across = std::clamp(o.Count(), 0, otherLimit);
            int n = 0;
            for (int k = 0; k < across; ++k)
                if (FlagAt(s, columns, i, k))
                    ++n;
            if (o.Collapsed() && o.CursorIndex() >= 0 && o.CursorIndex() < otherLimit &&
                FlagAt(s, columns, i, o.CursorIndex()))
                n = o.Count();
            if (n == o.Count()) {
                const int before = a.Count();
                DeleteAt(axis, i);
                if (a.Count() < before)
                    continue;
            }
            ++i;
        }
    } else if (sel.SelKind() == (columns ? TSel::KindX : TSel::KindY)) {
        const uint16_t *flags = columns ? sel.XFlags().data() : sel.YFlags().data();
        for (int i = 0; i < a.Count();) {
            if (flags[i]) {
                const int before = a.Count();
                DeleteAt(axis, i);
                if (a.Count() < before)
                    continue;
            }
            ++i;
        }
    }

    // The marks that remain moved with the deletions: commit them again.
    sel.Remark();
    sel.Commit(tableHits_);

    core_.Change().BeginEndChange(DimFlag::None, changekind::Close);
    if (core_.RedrawRequest())
        core_.Render();
}
