// The in-place cell editor, scrolling, the table cursor and the fill and
// copy drags of the table view.
#include "mapeditor/core/format_number.h"
#include "mapeditor/core/tab_core.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Converts by truncating toward zero, so Trunc(2.9) is 2 and Trunc(-2.9) is -2.
int Trunc(double v)
{
    return int(v);
}

// Cursor deltas of 9001 and above stand for an absolute position d - 10000, so 10003 means index 3
// and 9999 means -1, the head line or column.
bool IsAbsolute(int d)
{
    return d >= 9001;
}

// Reads the number at the start of text the way the C library's "%lf" does
// in the C locale (optional sign, digits, point, exponent), so that the
// decimal separator never depends on the locale the process runs in.
bool ReadLeadingNumber(const QByteArray &bytes, double &number)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Rejects a second sign after the first, so "--5" and "+-5" read as nothing.
    if (p == end || *p == '+' || *p == '-')
        return false;
    double v = 0.0;
    std::from_chars_result result{p, std::errc()};
    // std::from_chars in hex mode takes no "0x" prefix, so it is stepped over, but only when a hex
    // digit or point follows; "0x" alone reads as 0 through the general path.
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(p[2])) || p[2] == '.'))
        result = std::from_chars(p + 2, end, v, std::chars_format::hex);
    else
        result = std::from_chars(p, end, v, std::chars_format::general);
    // Fails when no digit was read, when the value is out of range, or when from_chars read "inf"
    // or "nan".
    if (result.ec != std::errc() || result.ptr == p || !std::isfinite(v))
        return false;
    number = negative ? -v : v;
    return true;
}

// Clamps the 64-bit results of fill extrapolation into the int32 range instead of letting them
// wrap.
int32_t Saturate(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

// Percent cells are edited and stored as the raw number, with no scale applied; they require a
// nonzero Mode, the Percent flag and a base table.
bool PercentCells(const CSheet &s)
{
    return s.Mode != 0 && (s.Flags & SheetFlag::Percent) && !s.BaseValues.empty();
}

// An index outside the vector reads as 0 rather than failing.
int32_t ValueAt(const std::vector<int32_t> &v, int index)
{
    return index >= 0 && index < int(v.size()) ? v[std::size_t(index)] : 0;
}

// A write to an index outside the vector is dropped.
void SetValueAt(std::vector<int32_t> &v, int index, int32_t value)
{
    if (index >= 0 && index < int(v.size()))
        v[std::size_t(index)] = value;
}

} // namespace

bool TTabCore::ItemEditable(int column, int row) const
{
    // Without a current sheet nothing is editable; a row of -1 asks about the X heads, a column of
    // -1 about the Y heads, and anything else about the data cells.
    if (!Current)
        return false;
    if (row == -1)
        return Current->X.Editable != 0;
    if (column == -1)
        return Current->Y.Editable != 0;
    return Current->Data.Editable != 0;
}

void TTabCore::CloseCellEditor()
{
    // Commits before anything else, so that closing the editor never loses the typed value.
    // TabStop becomes 1 only while a selection exists in table view.
    CommitCellEdit();
    RedrawRequest |= RedrawFlag::Picture;
    TabStop = (Current && Current->Sel.SelCount != 0 && ViewMode == TabView::Table) ? 1 : 0;
}

// Starts editing the head or cell at column, row (row -1 is the X head line, column -1 the Y head
// column); a nonzero empty starts with no text, so what is typed replaces the value.
void TTabCore::BeginCellEdit(int column, int row, int empty)
{
    if (!Current)
        return;
    const CSheet &s = *Current;
    Editor.EditColumn = column;
    Editor.EditRow = row;
    if (empty) {
        Editor.EditText.clear();
    } else if (row == -1) {
        Editor.EditText = FormatNumber(ValueAt(s.X.Values, column), s.X.Scale);
    } else if (column == -1) {
        Editor.EditText = FormatNumber(ValueAt(s.Y.Values, row), s.Y.Scale);
    } else {
        // Cells are addressed as row * kRowStride + column.
        const int32_t v = ValueAt(s.Data.Values, row * kRowStride + column);
        if (PercentCells(s)) {
            Editor.EditText = FormatNumber(v, 1.0);
        } else {
            // The cell is shown in whole quanta: a stored 7 with quantum 2 gives Trunc(3.5) = 3,
            // formatted with the scale times the quantum. A zero quantum counts as 1.
            const double q = s.Data.Quantum != 0.0 ? s.Data.Quantum : 1.0;
            Editor.EditText = FormatNumber(Trunc(v / q), s.Data.Scale * q);
        }
    }
    // The editor holds at most 127 characters.
    if (Editor.EditText.size() > 127)
        Editor.EditText.truncate(127);
    Editor.CaretPos = int(Editor.EditText.size());
    Editor.EditSelStart = Editor.EditSelEnd = 0;
    // EditOpen must be set before PlaceEditCaret, which does nothing while the editor is closed.
    Editor.EditOpen = 1;
    PlaceEditCaret();
    NotifyTabChangeWaiting(this);
}

void TTabCore::PlaceEditCaret()
{
    if (!Editor.EditOpen || !Current)
        return;
    // The text is drawn bold at 1.4 times the base size, or smaller when
    // that does not fit the cell, centred in the cell's room; the table view
    // draws it exactly here.
    const TRect room = ItemTextRoom(Editor.EditColumn, Editor.EditRow);
    const int size = FitFontSize(Editor.EditText, Trunc(BaseFontSize * 1.4), true, false, room.Width(),
                                 room.Height());
    Editor.EditFontSize = size;
    const int w = MeasureStyledWidth(Editor.EditText, size, true);
    const int h = MeasureStyledHeight(size, true);
    Editor.EditTextLeft = room.Left + (room.Width() - w) / 2;
    Editor.EditTextTop = room.Top + (room.Height() - h) / 2;
    Editor.EditTextWidth = w;
    Editor.EditTextHeight = h;
    // Keeps the caret inside the text after the text changes.
    Editor.CaretPos = std::clamp(Editor.CaretPos, 0, int(Editor.EditText.size()));
    Editor.CaretX = Editor.EditTextLeft + MeasureStyledWidth(Editor.EditText.left(Editor.CaretPos), size, true);
    Editor.CaretY = Editor.EditTextTop;
    Editor.CaretHeight = h;
    Editor.CaretWidth = 2;
    // The offset of every character is the width of the text before it, as
    // the text is drawn in one piece.
    const int n = std::min(int(Editor.EditText.size()), int(Editor.EditCharX.size()) - 1);
    Editor.EditCharX[0] = 0;
    for (int i = 1; i <= n; ++i)
        Editor.EditCharX[std::size_t(i)] = MeasureStyledWidth(Editor.EditText.left(i), size, true);
    Editor.BlinkPhase = 0;
}

void TTabCore::CommitCellEdit()
{
    if (!Editor.EditOpen)
        return;
    // The editor counts as closed even when the text turns out not to be a number; in that case
    // the stored value stays as it was.
    Editor.EditOpen = 0;
    if (!Current)
        return;
    CSheet &s = *Current;
    QString text = Editor.EditText;
    // Only the first comma becomes a point, and blanks and tabs are removed, so "1 234,5" reads as
    // 1234.5. A second comma ends the number.
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    double number = 0.0;
    // toLatin1 turns characters outside Latin-1 into '?', which ends the number there.
    if (!ReadLeadingNumber(text.toLatin1(), number))
        return;
    // Adding half with the number's sign and then truncating in the int32_t conversion rounds half
    // away from zero: 2.5 becomes 3, -2.5 becomes -3, and 2.4 becomes 2.
    const double half = number < 0 ? -0.5 : 0.5;

    CAxe *axis;
    DimMask mask;
    int index;
    double stored;
    if (Editor.EditRow == -1) {
        axis = &s.X;
        mask = DimFlag::X;
        index = Editor.EditColumn;
        stored = number / (axis->Scale != 0.0 ? axis->Scale : 1.0) + half;
    } else if (Editor.EditColumn == -1) {
        axis = &s.Y;
        mask = DimFlag::Y;
        index = Editor.EditRow;
        stored = number / (axis->Scale != 0.0 ? axis->Scale : 1.0) + half;
    } else {
        axis = &s.Data;
        mask = DimFlag::Data;
        index = Editor.EditRow * kRowStride + Editor.EditColumn;
        // Percent cells take the typed number as is. Everything else is divided by the dimension's
        // scale, and a scale of 0 counts as 1.
        stored = PercentCells(s) ? number + half
                                 : number / (axis->Scale != 0.0 ? axis->Scale : 1.0) + half;
    }
    // Edits of a locked dimension and edits at positions outside its values are dropped silently.
    if (!axis->Editable)
        return;
    if (index < 0 || index >= int(axis->Values.size()))
        return;
    // A number of many digits is brought into the dimension's range while it
    // is still a double, so that the conversion to int cannot overflow.
    double lo = double(INT32_MIN), hi = double(INT32_MAX);
    // The dimension's Min..Max limits the value only when that range is not inverted; percent
    // cells use the full int32 range.
    if (axis->Min <= axis->Max && !(axis == &s.Data && PercentCells(s))) {
        lo = axis->Min;
        hi = axis->Max;
    }
    stored = std::clamp(stored, lo, hi);
    // Brackets the single write between an Open change and an EndNow change for this dimension's
    // mask, so the change is recorded as one step.
    Change().BeginEndChange(DimFlag::None, changekind::Open);
    axis->Values[std::size_t(index)] = int32_t(stored);
    Change().BeginEndChange(mask, changekind::EndNow);
    RedrawRequest |= RedrawFlag::Scales;
}

void TTabCore::ClearTextSelection(int redraw)
{
    // Only a non-empty text selection is cleared, and both ends are set to -1. The picture is
    // redrawn only when redraw is nonzero.
    if (Editor.EditSelStart != Editor.EditSelEnd) {
        Editor.EditSelStart = Editor.EditSelEnd = -1;
        if (redraw)
            RedrawRequest |= RedrawFlag::Picture;
    }
}

void TTabCore::ScrollBy(int dx, int dy)
{
    if (!Current)
        return;
    CSheet &s = *Current;
    int x = s.X.FirstVisible, y = s.Y.FirstVisible;
    // A collapsed axis never scrolls.
    if (!s.X.Collapsed)
        x += dx;
    if (!s.Y.Collapsed)
        y += dy;
    // Limits the first visible index so that the last page stays full: with 20 columns and 8
    // shown, the first visible column is at most 12.
    x = std::min(std::max(x, 0), std::max(0, s.X.Count - Layout.ShownColumns));
    y = std::min(std::max(y, 0), std::max(0, s.Y.Count - Layout.ShownRows));
    // When nothing moves, the call returns here, and the open editor and spin control are left
    // untouched.
    if (x == s.X.FirstVisible && y == s.Y.FirstVisible)
        return;
    s.X.FirstVisible = x;
    s.Y.FirstVisible = y;
    // The scroll bars follow, the layout is rebuilt, and the editor is committed, because the
    // cells under it have moved.
    zones_.HScroll().SetPosition(x);
    zones_.VScroll().SetPosition(y);
    LayoutTable();
    Spin.SpinShown = 0;
    CommitCellEdit();
    RedrawRequest |= RedrawFlag::Picture;
}

void TTabCore::EnsureVisible(int column, int row)
{
    if (!Current)
        return;
    CSheet &s = *Current;
    int x = s.X.FirstVisible, y = s.Y.FirstVisible;
    // Scrolls only as far as needed. With the first visible column 0, 8 columns shown and column
    // 10 asked for, the first visible column becomes 3. A negative index leaves its axis alone.
    if (!s.X.Collapsed && column >= 0) {
        if (column < x)
            x = column;
        else if (column >= x + Layout.ShownColumns)
            x = column - Layout.ShownColumns + 1;
    }
    if (!s.Y.Collapsed && row >= 0) {
        if (row < y)
            y = row;
        else if (row >= y + Layout.ShownRows)
            y = row - Layout.ShownRows + 1;
    }
    ScrollBy(x - s.X.FirstVisible, y - s.Y.FirstVisible);
}

void TTabCore::EnsureCursorVisible()
{
    int c, r;
    if (GetCursorCell(c, r))
        EnsureVisible(c, r);
}

// The cursor is the PendLeft, PendTop corner of the selection; without a selection both
// coordinates are -2 and the result is 0.
int TTabCore::GetCursorCell(int &column, int &row)
{
    if (Current && Current->Sel.SelCount != 0) {
        column = Current->Sel.PendLeft;
        row = Current->Sel.PendTop;
        return 1;
    }
    column = row = -2;
    return 0;
}

int TTabCore::MoveCursorCell(int dx, int dy, int extend)
{
    if (!Current)
        return 0;
    CSheet &s = *Current;
    int c, r;
    // Without a selection, only a move whose deltas are both absolute can place the cursor.
    if (!GetCursorCell(c, r) && !(IsAbsolute(dx) && IsAbsolute(dy)))
        return 0;
    // Extending moves the far corner of the selection, not the cursor.
    if (extend) {
        c = s.Sel.ExtentColumn;
        r = s.Sel.ExtentRow;
    }
    const int c0 = c, r0 = r;
    // Counts are at least 1, so the wrapping below always has a cell to land on.
    const int xCount = std::clamp(s.X.Count, 1, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 1, kMaxRows);

    const auto move = [extend](int &v, int d, int lowest, int count, const CAxe &axis) {
        if (d == 0)
            return;
        // While extending, a head position (v < 0) stays put and relative moves clamp to
        // 0..count-1 without wrapping.
        if (extend) {
            if (v < 0)
                return;
            if (IsAbsolute(d))
                v = d - 10000;
            else if (axis.Collapsed)
                v = axis.CursorIndex;
            else
                v = std::clamp(v + d, 0, count - 1);
            return;
        }
        if (IsAbsolute(d)) {
            v = d - 10000;
        } else if (axis.Collapsed) {
            // On a collapsed axis a relative step toggles between the head (-1) and the axis's
            // CursorIndex.
            v = v == -1 ? axis.CursorIndex : -1;
        } else {
            // Relative moves wrap around. With 5 columns and a lowest of -1, stepping right from 4
            // lands on the head -1, and stepping left from -1 lands on 4.
            v += d;
            if (v < lowest)
                v = count - 1;
            else if (v >= count)
                v = lowest;
        }
    };
    // The Y head column (-1) is reachable only from a data row and only while Y is not collapsed,
    // so the corner -1, -1 is never reached. The row's lowest is computed after the column has
    // moved.
    const int lowestColumn = (r == -1 || s.Y.Collapsed) ? 0 : -1;
    move(c, dx, lowestColumn, xCount, s.X);
    const int lowestRow = (c == -1 || s.X.Collapsed) ? 0 : -1;
    move(r, dy, lowestRow, yCount, s.Y);
    // Returns 0 when the cursor did not move; the return value is 1 only on an actual move.
    if (c == c0 && r == r0)
        return 0;
    if (extend) {
        s.Sel.ExtendTo(TableHits, c, r);
        EnsureVisible(c, r);
    } else {
        s.Sel.SelectOne(TableHits, c, r);
        EnsureCursorVisible();
    }
    RedrawRequest |= RedrawFlag::Picture;
    return 1;
}

int TTabCore::CaretFromMouse() const
{
    // Each character is split at its middle: a click on the left half puts the caret before the
    // character and a click on the right half puts it after. Past the last offset the caret goes
    // to the end.
    const int n = std::min(int(Editor.EditText.size()), int(Editor.EditCharX.size()) - 1);
    if (Pointer.MouseX < Editor.EditTextLeft)
        return 0;
    for (int i = 1; i <= n; ++i)
        if (Pointer.MouseX <
            Editor.EditTextLeft +
                (Editor.EditCharX[std::size_t(i - 1)] + Editor.EditCharX[std::size_t(i)]) / 2)
            return i - 1;
    return n;
}

// Carries out a finished fill drag (TableDrag 1) or copy drag (TableDrag 2). The pending selection
// l..r, t..b is the source and DragBlock is the target, both normalized so that low comes before
// high.
void TTabCore::ApplySelection()
{
    if (!Current)
        return;
    CSheet &s = *Current;
    TSel &sel = s.Sel;
    int l = sel.PendLeft, r = sel.PendRight, t = sel.PendTop, b = sel.PendBottom;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // Every value is read from this snapshot taken before any write, so cells that have already
    // been overwritten never feed later ones.
    std::vector<int32_t> &W = WorkBuffer;
    if (W.size() < std::size_t(kMaxCells))
        W.assign(std::size_t(kMaxCells), 0);
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);
    int kind;
    // A source in the head line (t == -1) works on the X values, one in the head column (l == -1)
    // on the Y values, and anything else on the cells. Locked dimensions and the head corner do
    // nothing.
    if (t == -1) {
        if (!s.X.Editable || l < 0)
            return;
        kind = TSel::KindX;
        for (int i = 0; i < xCount; ++i)
            W[std::size_t(i)] = ValueAt(s.X.Values, i);
    } else if (l == -1) {
        if (!s.Y.Editable || t < 0)
            return;
        kind = TSel::KindY;
        for (int j = 0; j < yCount; ++j)
            W[std::size_t(j)] = ValueAt(s.Y.Values, j);
    } else {
        if (!s.Data.Editable || l < 0 || t < 0)
            return;
        kind = TSel::KindCells;
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                W[std::size_t(j * kRowStride + i)] = ValueAt(s.Data.Values, j * kRowStride + i);
    }
    // Reads in 64 bits so that the differences and products of extrapolation cannot overflow
    // before Saturate.
    const auto w = [&W](int index) -> int64_t {
        return index >= 0 && index < int(W.size()) ? W[std::size_t(index)] : 0;
    };
    const auto cellW = [&w](int i, int j) { return w(j * kRowStride + i); };
    int c0 = Drag.DragBlock[0], r0 = Drag.DragBlock[1], c1 = Drag.DragBlock[2], r1 = Drag.DragBlock[3];
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    const DimMask mask = kind == TSel::KindX ? DimFlag::X : (kind == TSel::KindY ? DimFlag::Y : DimFlag::Data);

    // The selection is rebuilt from the FlagPending marks set on every written position, through
    // Bounds and Commit at the end.
    sel.Clear();
    sel.Kind = uint32_t(kind);
    Change().BeginEndChange(DimFlag::None, changekind::Open);
    // Extends a run of values lo..hi of a line (value(k) the source at k)
    // to position i.
    const auto extendRun = [](int64_t i, int lo, int hi, const auto &value) -> int64_t {
        if (lo == hi)
            return value(lo);
        if (i < lo)
            return value(lo) + (value(lo + 1) - value(lo)) * (i - lo);
        if (i > hi)
            return value(hi) + (value(hi) - value(hi - 1)) * (i - hi);
        return value(int(i));
    };
    if (Drag.TableDrag == 1) {
        if (kind == TSel::KindX || kind == TSel::KindY) {
            const int lo = kind == TSel::KindX ? l : t, hi = kind == TSel::KindX ? r : b;
            const int from = kind == TSel::KindX ? c0 : r0, to = kind == TSel::KindX ? c1 : r1;
            const int count = kind == TSel::KindX ? xCount : yCount;
            std::vector<int32_t> &values = kind == TSel::KindX ? s.X.Values : s.Y.Values;
            for (int i = std::max(0, from); i <= to && i < count; ++i) {
                const int64_t v = extendRun(i, lo, hi, [&w](int k) { return w(k); });
                SetValueAt(values, i, Saturate(v));
                (kind == TSel::KindX ? sel.XFlags.data() : sel.YFlags.data())[i] |= TSel::FlagPending;
            }
        } else {
            for (int j = std::max(0, r0); j <= r1 && j < yCount; ++j) {
                for (int i = std::max(0, c0); i <= c1 && i < xCount; ++i) {
                    int64_t v;
                    // A single source cell is repeated everywhere, a single row is extended along
                    // columns, and a single column along rows. For a block, cells beside it are
                    // extended per row or per column, and the corner regions are extrapolated from
                    // the nearest corner cell.
                    if (l == r && t == b) {
                        v = cellW(l, t);
                    } else if (t == b) {
                        v = extendRun(i, l, r, [&](int k) { return cellW(k, t); });
                    } else if (l == r) {
                        v = extendRun(j, t, b, [&](int k) { return cellW(l, k); });
                    } else {
                        const bool inCols = i >= l && i <= r, inRows = j >= t && j <= b;
                        if (inCols && inRows) {
                            v = cellW(i, j);
                        } else if (inRows) {
                            v = extendRun(i, l, r, [&](int k) { return cellW(k, j); });
                        } else if (inCols) {
                            v = extendRun(j, t, b, [&](int k) { return cellW(i, k); });
                        } else {
                            const int ci = i < l ? l : r, rj = j < t ? t : b;
                            const int64_t dxs = i < l ? cellW(l + 1, rj) - cellW(l, rj)
                                                      : cellW(r, rj) - cellW(r - 1, rj);
                            const int64_t dys = j < t ? cellW(ci, t + 1) - cellW(ci, t)
                                                      : cellW(ci, b) - cellW(ci, b - 1);
                            // A corner cell adds the column step and the row step measured at the
                            // nearest corner, each multiplied by its distance from that corner.
                            v = cellW(ci, rj) + (i - ci) * dxs + (j - rj) * dys;
                        }
                    }
                    SetValueAt(s.Data.Values, j * kRowStride + i, Saturate(v));
                    sel.CellFlag(i, j) |= TSel::FlagPending;
                }
            }
        }
    } else if (Drag.TableDrag == 2) {
        // Copy shifts by the offset between the target's and the source's top-left corners: with l
        // 2 and c0 5, target 5 reads 2 and target 6 reads 3. This read goes on past the source
        // block when the target is larger.
        const int ox = c0 - l, oy = r0 - t;
        if (kind == TSel::KindX || kind == TSel::KindY) {
            const bool xs = kind == TSel::KindX;
            const int from = xs ? c0 : r0, to = xs ? c1 : r1, off = xs ? ox : oy;
            const int count = xs ? xCount : yCount;
            std::vector<int32_t> &values = xs ? s.X.Values : s.Y.Values;
            for (int i = std::max(0, from); i <= to && i < count; ++i) {
                SetValueAt(values, i, Saturate(w(i - off)));
                (xs ? sel.XFlags.data() : sel.YFlags.data())[i] |= TSel::FlagPending;
            }
        } else {
            for (int j = std::max(0, r0); j <= r1 && j < yCount; ++j)
                for (int i = std::max(0, c0); i <= c1 && i < xCount; ++i) {
                    SetValueAt(s.Data.Values, j * kRowStride + i, Saturate(cellW(i - ox, j - oy)));
                    sel.CellFlag(i, j) |= TSel::FlagPending;
                }
        }
    }
    // Closes the change opened above for the dimension written, so the whole drag forms one
    // change.
    Change().BeginEndChange(mask, changekind::EndNow);
    sel.Bounds();
    sel.Commit(TableHits);
    RedrawRequest |= RedrawFlag::Scales;
}
