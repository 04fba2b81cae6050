// The command dispatcher of the map editor control, the popup menu's items
// and their handlers, interpolation of a selected block, and the copy and
// paste commands over the clipboard texts.
#include "mapeditor/core/tab_core.h"

#include "mapeditor/core/sheet_text.h"
#include "platform/messages.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <cmath>

namespace {

// This is the limit passed to Insert when pasting into the open editor; it is smaller than the
// editor's own kMaxText.
constexpr int kEditorTextLimit = 16; // characters the cell editor holds

// Every row of column c holds a selected cell (with Y collapsed: the cell of
// the Y cursor row).
bool ColumnFull(const CSheet &s, int c)
{
    // Out-of-range columns never count as full.
    if (c < 0 || c >= kMaxColumns)
        return false;
    // With Y collapsed, only one row is shown, so a column is full when its cell in the cursor row
    // is selected.
    if (s.Y().Collapsed()) {
        const int r = s.Y().CursorIndex();
        return r >= 0 && r < kMaxRows && s.Sel().CellFlag(c, r) != 0;
    }
    const int rows = std::min(s.Y().Count(), kMaxRows);
    // A sheet with no rows has no full column.
    if (rows <= 0)
        return false;
    for (int r = 0; r < rows; ++r)
        if (!s.Sel().CellFlag(c, r))
            return false;
    return true;
}

bool RowFull(const CSheet &s, int r)
{
    if (r < 0 || r >= kMaxRows)
        return false;
    // This mirrors ColumnFull: with X collapsed, only the cell in the X cursor column decides.
    if (s.X().Collapsed()) {
        const int c = s.X().CursorIndex();
        return c >= 0 && c < kMaxColumns && s.Sel().CellFlag(c, r) != 0;
    }
    const int columns = std::min(s.X().Count(), kMaxColumns);
    if (columns <= 0)
        return false;
    for (int c = 0; c < columns; ++c)
        if (!s.Sel().CellFlag(c, r))
            return false;
    return true;
}

// A text of the map editor's dictionary in the current language.
QString MapEditorText(const char *key)
{
    // Dictionary 3 holds the map editor's texts; AddUseItems and AddEnableAndEditItems also
    // translate sheet and axis names through it.
    return TranslateText(3, key);
}

} // namespace

int TTabCore::DoCommand(int code)
{
    if (!current_)
        return 0;
    CSheet &s = *current_;
    auto setDown = [this](int first, int a, int b, int c) { zones_.SetDown(first, a, b, c); };
    // The use-only commands set the zone buttons and both collapse states, then reselect the
    // current table. Everything sits inside one Open/EndNow bracket that reports every dimension.
    auto useOnly = [&](int zoneX, int zoneY, int zoneBoth, int collapseX, int collapseY) {
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        setDown(TabCmdUseOnlyX, zoneX, zoneY, zoneBoth);
        s.X().SetCollapsed(collapseX);
        s.Y().SetCollapsed(collapseY);
        SelectTable(currentIndex_);
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
        redrawRequest_ |= RedrawFlag::Picture;
    };
    // Angle presets change only the view; they write no sheet values and open no change bracket.
    auto preset = [&](const TTabGraph::AnglePreset &a, int zone) {
        graph_.angleX_ = a.AngleX;
        graph_.angleXY_ = a.AngleXY;
        graph_.angleXYZ_ = a.AngleXYZ;
        setDown(TabCmdPresetTop, zone == TabCmdPresetTop, zone == TabCmdPresetIso1, zone == TabCmdPresetIso2);
        redrawRequest_ |= RedrawFlag::Picture | RedrawFlag::Scales;
    };
    auto position = [&](int ref) {
        // Choosing the position already in force does nothing, so no empty change is reported.
        if (positionRef_ == ref)
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        setDown(TabCmdPositionBeginning, ref == 0, ref == 1, ref == 2);
        positionRef_ = ref;
        redrawRequest_ |= RedrawFlag::Picture;
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
    };

    switch (code) {
    case TabCmdCopy:
        CopySelection();
        break;
    case TabCmdCopyTable:
        CopyTable();
        break;
    case TabCmdPaste:
        Paste();
        break;
    case TabCmdStepUp:
        StepValue(1);
        break;
    case TabCmdStepDown:
        StepValue(-1);
        break;
    case TabCmdViewTable:
        SetViewMode(TabView::Table);
        break;
    case TabCmdViewGraph2D:
        SetViewMode(TabView::Graph2D);
        break;
    case TabCmdViewGraph3D:
        SetViewMode(TabView::Graph3D);
        break;
    case TabCmdUseOnlyX:
        // Use option 2 on an axis pins its state, and 0 on the other axis means that axis cannot
        // be used alone. In either case the command is ignored.
        if (s.X().UseOption() < 2 && s.Y().UseOption() != 0)
            useOnly(1, 0, 0, 0, 1);
        break;
    case TabCmdUseOnlyY:
        if (s.X().UseOption() != 0 && s.Y().UseOption() < 2)
            useOnly(0, 1, 0, 1, 0);
        break;
    case TabCmdUseBoth:
        if (s.X().UseOption() < 2 && s.Y().UseOption() < 2)
            useOnly(0, 0, 1, 0, 0);
        break;
    case TabCmdPresetTop:
        preset(TTabGraph::kPresetTop, TabCmdPresetTop);
        break;
    case TabCmdPresetIso1:
        preset(TTabGraph::kPresetIso1, TabCmdPresetIso1);
        break;
    case TabCmdPresetIso2:
        preset(TTabGraph::kPresetIso2, TabCmdPresetIso2);
        break;
    case TabCmdToggleEnabled:
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        s.SetEnabled(s.Enabled() ? 0 : 1);
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
        redrawRequest_ |= RedrawFlag::Picture | RedrawFlag::Scales;
        break;
    case TabCmdPositionBeginning:
    case TabCmdPositionCentre:
    case TabCmdPositionEnd:
        // The three position commands are consecutive, so the offset 0, 1 or 2 is the reference
        // itself.
        position(code - TabCmdPositionBeginning);
        break;
    case TabCmdCopyGraph:
        CopyGraph();
        break;
    case TabCmdInterpolate:
        Interpolate();
        break;
    case TabCmdScrollColumns:
        // The scroll position becomes the first visible column. The table is laid out again and
        // the spin buttons hidden, because their cell may have scrolled away.
        s.X().SetFirstVisible(zones_.HScroll().Position());
        table_.LayoutTable();
        spin_.Hide();
        redrawRequest_ |= RedrawFlag::Picture;
        break;
    case TabCmdScrollRows:
        s.Y().SetFirstVisible(zones_.VScroll().Position());
        table_.LayoutTable();
        spin_.Hide();
        redrawRequest_ |= RedrawFlag::Picture;
        break;
    default:
        break;
    }
    // Every command returns 0.
    return 0;
}

void TTabCore::Interpolate()
{
    if (!current_)
        return;
    CSheet &s = *current_;
    TSel &sel = s.Sel();
    // At least three selected items are needed, laid out as one rectangle, so that both ends are
    // kept and something lies between them.
    if (sel.SelCount() < 3 || sel.IsRect() != 1)
        return;
    // A pending top of -1 means the selection lies in the X head row. The fill then runs over the
    // X values as a single row.
    if (sel.PendTop() == -1) {
        if (!s.X().Editable() || sel.RectLeft() < 0 || sel.RectRight() >= int(s.X().Values().size()))
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        BilinearFillBlock(s.X().Values().data(), kRowStride, nullptr, nullptr, sel.RectLeft(), 0,
                          sel.RectRight(), 0);
        Change().BeginEndChange(DimFlag::X, changekind::EndNow);
        sel.Clear();
    } else if (sel.PendLeft() == -1) {
        if (!s.Y().Editable() || sel.RectTop() < 0 || sel.RectBottom() >= int(s.Y().Values().size()))
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        BilinearFillBlock(s.Y().Values().data(), kRowStride, nullptr, nullptr, sel.RectTop(), 0,
                          sel.RectBottom(), 0);
        Change().BeginEndChange(DimFlag::Y, changekind::EndNow);
        sel.Clear();
    } else {
        if (!s.Data().Editable() || sel.RectLeft() < 0 || sel.RectTop() < 0 ||
            sel.RectRight() >= kMaxColumns || sel.RectBottom() >= kMaxRows ||
            sel.RectRight() >= int(s.X().Values().size()) || sel.RectBottom() >= int(s.Y().Values().size()))
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        // A numeric axis passes its values as the positions to interpolate between; otherwise
        // nullptr is passed for that axis.
        BilinearFillBlock(s.Data().Values().data(), kRowStride,
                          s.X().NumericAxis() ? s.X().Values().data() : nullptr,
                          s.Y().NumericAxis() ? s.Y().Values().data() : nullptr, sel.RectLeft(),
                          sel.RectTop(), sel.RectRight(), sel.RectBottom());
        Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
        sel.Clear();
    }
    redrawRequest_ |= RedrawFlag::Scales;
}

// ---- clipboard commands ----

void TTabCore::CopySelection()
{
    if (!current_)
        return;
    // With the editor open, only its selected characters are copied, clamped to the text. The
    // table selection is ignored.
    if (editor_.EditOpen()) {
        if (editor_.EditSelStart() == editor_.EditSelEnd())
            return;
        const int n = int(editor_.EditText().size());
        const int lo = std::clamp(std::min(editor_.EditSelStart(), editor_.EditSelEnd()), 0, n);
        const int hi = std::clamp(std::max(editor_.EditSelStart(), editor_.EditSelEnd()), 0, n);
        if (hi > lo)
            ClipboardPutText(editor_.EditText().mid(lo, hi - lo));
        return;
    }
    const QString text = ApplyDecimalComma(WriteSelectionText(*current_));
    if (!text.isEmpty())
        ClipboardPutText(text);
}

void TTabCore::CopyTable()
{
    if (!current_)
        return;
    // A table copy puts two forms on the clipboard: a plain text, and the sheet text under the
    // control's own format. Both have the decimal comma applied.
    ClipboardPutTextAndFormat(ApplyDecimalComma(WriteTableText(*current_)), clipboardFormat_,
                              ApplyDecimalComma(WriteSheetText(*current_)));
}

void TTabCore::Paste()
{
    if (!current_)
        return;
    const int p = ClipboardProbeFormats(clipboardFormat_);
    if (p == 0)
        return;
    QString text, sheet;
    ClipboardGetTextAndFormat(text, clipboardFormat_, sheet);
    // A probe of exactly 1 (plain text only) pastes text. Any result with bit 2 (for example 3)
    // pastes the sheet form, even when text is also present.
    if (p == 1) {
        if (editor_.EditOpen())
            PasteIntoEditor(text);
        else
            PasteIntoTable(text);
    } else if (p & 2) {
        PasteSheet(sheet);
    }
}

void TTabCore::PasteIntoEditor(const QString &text)
{
    if (!editor_.EditOpen())
        return;
    const QString clean = CleanEditorPaste(text);
    TabCellEditor &e = editor_;
    if (e.EditSelStart() != e.EditSelEnd())
        e.DeleteSelection();
    e.Insert(clean, kEditorTextLimit);
    redrawRequest_ |= RedrawFlag::Picture;
    editor_.PlaceEditCaret();
}

void TTabCore::PasteIntoTable(const QString &text)
{
    if (!current_)
        return;
    CSheet &s = *current_;
    TSel &sel = s.Sel();
    // The table's own copy (through an editor or a spreadsheet) goes back
    // into its cells, wherever the selection is.
    std::vector<PasteField> own;
    if (ReadOwnTableText(text, s, own)) {
        PasteOwnTable(own);
        return;
    }
    if (sel.SelCount() == 0)
        return;
    // Pending ends of -1 mark the X head row or the Y head column. A -2 in either end, or both set
    // to -1, refuses the paste.
    int startColumn = sel.PendLeft();
    int startRow = sel.PendTop();
    if (startColumn == -2 || startRow == -2 || (startColumn == -1 && startRow == -1))
        return;
    // When the paste goes into a head, the last index is -1. Then only fields of offset 0 land on
    // it, at index -1.
    int lastColumn = startColumn == -1 ? -1 : std::min(s.X().Count(), kMaxColumns) - 1;
    int lastRow = startRow == -1 ? -1 : std::min(s.Y().Count(), kMaxRows) - 1;

    if (startColumn >= 0 && startRow >= 0 && !s.Data().Editable())
        return;
    if (startRow == -1 && !s.X().Editable())
        return;
    if (startColumn == -1 && !s.Y().Editable())
        return;
    // With X collapsed, only the cursor column is shown. The paste is kept to that one column, and
    // only when the column lies inside the pending range.
    if (s.X().Collapsed() && startColumn != -1) {
        const int cx = s.X().CursorIndex();
        if (cx < sel.PendLeft() || cx > sel.PendRight())
            return;
        startColumn = lastColumn = cx;
    }
    if (s.Y().Collapsed() && startRow != -1) {
        const int cy = s.Y().CursorIndex();
        if (cy < sel.PendTop() || cy > sel.PendBottom())
            return;
        startRow = lastRow = cy;
    }

    Change().BeginEndChange(DimFlag::None, changekind::Open);
    sel.Clear();
    sel.SetKind(startRow == -1 ? TSel::KindX : startColumn == -1 ? TSel::KindY : TSel::KindCells);
    const bool percent = SheetPercentDisplay(s);
    DimMask mask;
    for (const PasteField &f : TokenizePasteText(text)) {
        const int c = startColumn + f.Column;
        const int r = startRow + f.Row;
        // Fields beyond the last column or row are dropped, not wrapped.
        if (c > lastColumn || r > lastRow)
            continue;
        int v = 0;
        if (r == -1) {
            if (c < 0 || !PastedToStored(f.Value, s.X().Scale(), s.X().Min(), s.X().Max(), v))
                continue;
            s.X().Values()[std::size_t(c)] = v;
            sel.XFlag(c) = TSel::FlagPending;
            mask |= DimFlag::X;
        } else if (c == -1) {
            if (!PastedToStored(f.Value, s.Y().Scale(), s.Y().Min(), s.Y().Max(), v))
                continue;
            s.Y().Values()[std::size_t(r)] = v;
            sel.YFlag(r) = TSel::FlagPending;
            mask |= DimFlag::Y;
        } else {
            bool ok;
            if (percent) {
                ok = PastedToStored(f.Value, 1.0, s.Data().Min(), s.Data().Max(), v);
            } else {
                // Example: with scale 1 and Max 1000, a pasted 12000 gives t = 12000, more than
                // 5000, so it is stored from 12.
                const double t = f.Value / s.Data().Scale();
                // A value far beyond the range was typed in thousandths.
                if (t > 5.0 * double(s.Data().Max()))
                    ok = PastedToStored(t * 0.001, 1.0, s.Data().Min(), s.Data().Max(), v);
                else
                    ok = PastedToStored(f.Value, s.Data().Scale(), s.Data().Min(), s.Data().Max(), v);
            }
            if (!ok)
                continue;
            s.Data().Values()[std::size_t(r * kRowStride + c)] = v;
            sel.CellFlag(c, r) = TSel::FlagPending;
            mask |= DimFlag::Data;
        }
    }
    // The cells written are marked pending. Bounds and Commit turn them into the new selection,
    // which then shows what was pasted.
    sel.Bounds();
    sel.Commit(table_.tableHits_);
    redrawRequest_ |= RedrawFlag::Scales;
    // Close records only when the bracket's Open is still pending; the Open call above makes it
    // so.
    Change().BeginEndChange(mask, changekind::Close);
}

void TTabCore::PasteOwnTable(const std::vector<PasteField> &cells)
{
    CSheet &s = *current_;
    if (!s.Data().Editable())
        return;
    Change().BeginEndChange(DimFlag::None, changekind::Open);
    TSel &sel = s.Sel();
    sel.Clear();
    sel.SetKind(TSel::KindCells);
    const double scale = SheetPercentDisplay(s) ? 1.0 : s.Data().Scale();
    DimMask mask;
    for (const PasteField &f : cells) {
        int v = 0;
        if (!PastedToStored(f.Value, scale, s.Data().Min(), s.Data().Max(), v))
            continue;
        // Row and column come from the own-table reader, which matched the text against this
        // sheet, so they are used as given.
        s.Data().Values()[std::size_t(f.Row * kRowStride + f.Column)] = v;
        sel.CellFlag(f.Column, f.Row) = TSel::FlagPending;
        mask |= DimFlag::Data;
    }
    sel.Bounds();
    sel.Commit(table_.tableHits_);
    redrawRequest_ |= RedrawFlag::Scales;
    Change().BeginEndChange(mask, changekind::Close);
}

void TTabCore::PasteSheet(const QString &sheetText)
{
    if (!current_)
        return;
    CSheet &s = *current_;
    const SheetTextHeader h = ReadSheetHeader(sheetText);
    const int bits = MatchSheetHeader(h, s);
    // A size below 1 is refused like 0: a table has at least one column and
    // row, so the text is no table.
    if (h.SizeX <= 0 || h.SizeY <= 0 || bits == 0)
        return;
    bool accepted = true;
    bool differs = false;
    if (h.SizeX != s.X().Count()) {
        differs = true;
        accepted = accepted && s.X().Editable() && s.X().Resizable() && (bits & 5) == 5;
    }
    if (h.SizeY != s.Y().Count()) {
        differs = true;
        accepted = accepted && s.Y().Editable() && s.Y().Resizable() && (bits & 6) == 6;
    }
    // A sheet of other dimensions is accepted only when each axis that differs is editable,
    // resizable and matched along with the data. Otherwise an error box is shown and nothing
    // changes.
    if (differs && !accepted) {
        platform::ShowMessage(
            MapEditorText(lng3::kTableDimensionsNotEqual),
            TranslateText(1, lng1::kError), platform::MsgIcon::Error);
        return;
    }
    bool onlyX = h.OnlyX;
    bool onlyY = h.OnlyY;
    // The axis's own use option overrides the header: 0 never collapses the axis and 2 always
    // does.
    if (s.X().UseOption() == 0)
        onlyX = false;
    if (s.X().UseOption() == 2)
        onlyX = true;
    if (s.Y().UseOption() == 0)
        onlyY = false;
    if (s.Y().UseOption() == 2)
        onlyY = true;
    auto fit = [](int size, const CAxe &axis, int limit) {
        // The upper bound is the smallest of the axis maximum, the control limit and the value
        // storage, and never less than 1. Example: MaxCount 20 and 16 stored values give hi = 16,
        // so a header size of 30 becomes 16.
        const int hi = std::max(1, std::min({axis.MaxCount(), limit, int(axis.Values().size())}));
        return std::clamp(size, std::clamp(axis.MinCount(), 1, hi), hi);
    };
    const int sizeX = fit(h.SizeX, s.X(), kMaxColumns);
    const int sizeY = fit(h.SizeY, s.Y(), kMaxRows);

    Change().BeginEndChange(DimFlag::None, changekind::Open);
    const int oldX = s.X().Count();
    const int oldY = s.Y().Count();
    s.X().SetCount(sizeX);
    s.Y().SetCount(sizeY);
    if (onlyX)
        s.X().SetCollapsed(1);
    if (onlyY)
        s.Y().SetCollapsed(1);

    const bool percent = SheetPercentDisplay(s);
    DimMask mask;
    for (const PasteField &f : TokenizeSheetGrid(sheetText, h.GridStart)) {
        const int c = f.Column;
        const int r = f.Row;
        // Grid fields outside the new counts are skipped, and so is the corner field (-1, -1).
        if (c < -1 || c >= s.X().Count() || r < -1 || r >= s.Y().Count() || (c == -1 && r == -1))
            continue;
        int v = 0;
        if (r == -1) {
            if (s.X().Editable() && (bits & 1) &&
                PastedToStored(f.Value, s.X().Scale(), s.X().Min(), s.X().Max(), v))
                s.X().Values()[std::size_t(c)] = v;
            // The dimension counts as changed even when the value is refused or the axis is not
            // editable.
            mask |= DimFlag::X;
        } else if (c == -1) {
            if (s.Y().Editable() && (bits & 2) &&
                PastedToStored(f.Value, s.Y().Scale(), s.Y().Min(), s.Y().Max(), v))
                s.Y().Values()[std::size_t(r)] = v;
            mask |= DimFlag::Y;
        } else {
            if (s.Data().Editable() && (bits & 4) &&
                PastedToStored(f.Value, percent ? 1.0 : s.Data().Scale(), s.Data().Min(), s.Data().Max(), v))
                s.Data().Values()[std::size_t(r * kRowStride + c)] = v;
            mask |= DimFlag::Data;
        }
    }
    // A resized table counts as changed on that axis even without values.
    if (s.X().Count() != oldX)
        mask |= DimFlag::X | DimFlag::Data;
    if (s.Y().Count() != oldY)
        mask |= DimFlag::Y | DimFlag::Data;
    // Percent sheets rebuild their base after new counts or values.
    if (percent)
        s.ResampleBase();

    // The tables that follow this one keep the same counts.
    if (s.LinkGroup() != 0 && (s.X().Count() != oldX || s.Y().Count() != oldY)) {
        // Each other sheet whose LinkMember equals this sheet's group takes the new counts, fitted
        // to its own limits. Its selection is cleared and its dimensions validated, but its change
        // is not reported through this bracket.
        for (int i = 0; i < sheetCount_; ++i) {
            CSheet &f = sheets_[std::size_t(i)];
            if (&f == &s || f.LinkMember() != s.LinkGroup())
                continue;
            DimMask fmask = DimFlag::Data | DimFlag::AllPoints;
            if (s.X().Count() != oldX) {
                f.X().SetCount(fit(s.X().Count(), f.X(), kMaxColumns));
                fmask |= DimFlag::X;
            }
            if (s.Y().Count() != oldY) {
                f.Y().SetCount(fit(s.Y().Count(), f.Y(), kMaxRows));
                fmask |= DimFlag::Y;
            }
            f.Sel().Clear();
            ValidateSheet(&f, fmask);
        }
    }

    table_.LayoutTable();
    s.Sel().Clear();
    redrawRequest_ |= RedrawFlag::Scales;
    Change().BeginEndChange(mask, changekind::Close);
}

void TTabCore::CopyGraph()
{
    if (!current_)
        return;
    // The picture is rendered once with color_ set to 0xFFFFFF for the copy, then color_ is
    // restored and the picture rendered again.
    const TColor old = color_;
    color_ = 0xFFFFFF;
    Render();
    // With the 2D graph shown, the copied area starts at the graph area's left edge. Otherwise it
    // starts right of the value column.
    const int left = (shownViews_ & TabView::Graph2D) ? graph_.graphArea_[0] : graph_.valueColumnWidth_;
    const int top = graph_.graphArea_[2];
    const int right = width_ - graph_.graphArea_[1];
    const int bottom = height_ - graph_.graphArea_[3];
    ClipboardPutCanvasRect(offScreen_, left, top, right, bottom);
    color_ = old;
    Render();
}

// ---- popup menu ----

int TabTableView::PopupInsertPosition(int axis) const
{
    const TabTableLayout &layout = layout_;
    if (!core_.current_)
        return 0;
    const CAxe &a = axis == 1 ? core_.current_->X() : core_.current_->Y();
    const double size = axis == 1 ? double(layout.ColumnWidth) : double(layout.RowHeight);
    const int from =
        axis == 1 ? core_.pointer_.PopupX - layout.CellsLeft : core_.pointer_.PopupY - layout.CellsTop;
    int p = a.FirstVisible();
    // Adding half a cell rounds to the nearest boundary. Example: ColumnWidth 40 and a point 65 px
    // into the cells give int(85 / 40) = 2, counted from the first visible column.
    if (size > 0.0)
        p += int((double(from) + size * 0.5) / size);
    // A point over a head or left of the cells would give a boundary before
    // the first row or column; the result is always a real boundary.
    return std::clamp(p, 0, a.Count());
}

namespace {

// What the popup menu offers, decided before any item is added: copy bits
// (1 selection, 2 table, 4 graph), paste bits (1 text, 2 sheet), the number
// of rows and columns a delete would remove, the views to switch between and
// the use options.
struct PopupChoices {
    // The copy and paste bits match ClipboardProbeFormats and the item choices in
    // AddEnableAndEditItems.
    int copy = 0;
    int paste = 0;
    bool interpolate = false;
    bool insertRow = false, insertColumn = false;
    // These are the counts a delete would remove; 0 offers no delete item.
    int deleteColumns = 0, deleteRows = 0;
    int views = 0;
    int useOptions = 0;
    bool inTable = false, inGraph = false;
};

} // namespace

struct TTabCore::PopupSteps {

// Insertion and deletion at the popup point: a full column or row of cells,
// a band, or a selection of X or Y values.
static void DecideInsertDelete(TTabCore &t, PopupChoices &m)
{
    const CSheet &s = *t.current_;
    const TSel &sel = s.Sel();
    // Inserting is offered only when the popup point hits the table while the table view is
    // active.
    const int h = t.table_.tableHits_.HitTestAll(t.pointer_.PopupX, t.pointer_.PopupY);
    bool insertRow = false, insertColumn = false;
    int c = 0, r = 0;
    if (h != HitNothing && (t.viewMode_ & TabView::Table)) {
        if (h == HitCell) {
            if (!s.X().Collapsed() && ColumnFull(s, t.table_.tableHits_.HitColumn()))
                insertColumn = true;
            if (!s.Y().Collapsed() && RowFull(s, t.table_.tableHits_.HitRow()))
                insertRow = true;
        }
        if (h == HitColumnBand)
            insertColumn = true;
        if (h == HitRowBand)
            insertRow = true;
        if (sel.SelKind() == TSel::KindX)
            insertColumn = true;
        if (sel.SelKind() == TSel::KindY)
            insertRow = true;
        // For a cell selection, every full column and every full row counts toward the delete
        // counts.
        if (sel.SelKind() == TSel::KindCells) {
            if (!s.X().Collapsed())
                for (int i = 0; i < std::min(s.X().Count(), kMaxColumns); ++i)
                    c += ColumnFull(s, i) ? 1 : 0;
            if (!s.Y().Collapsed())
                for (int j = 0; j < std::min(s.Y().Count(), kMaxRows); ++j)
                    r += RowFull(s, j) ? 1 : 0;
        }
        // A band hit deletes only along its own direction, so the other count is dropped.
        if (h == HitColumnBand)
            r = 0;
        if (h == HitRowBand)
            c = 0;
        if (sel.SelKind() == TSel::KindX)
            c = sel.SelCount();
        if (sel.SelKind() == TSel::KindY)
            r = sel.SelCount();
        // Deleting every column or every row is never offered.
        if (c == s.X().Count())
            c = 0;
        if (r == s.Y().Count())
            r = 0;
    }
    // An axis that cannot be resized offers neither insert nor delete.
    if (!s.X().Resizable()) {
        insertColumn = false;
        c = 0;
    }
    if (!s.Y().Resizable()) {
        insertRow = false;
        r = 0;
    }
    m.insertRow = insertRow;
    m.insertColumn = insertColumn;
    m.deleteColumns = c;
    m.deleteRows = r;
}

static PopupChoices DecidePopupChoices(TTabCore &t)
{
    const TabTableLayout &layout = t.table_.layout_;
    const CSheet &s = *t.current_;
    const TSel &sel = s.Sel();
    PopupChoices m;
    int count = 0, editable = 0;
    t.SelectionKind(&count, &editable);

    if (t.Editor().EditOpen())
        m.copy = t.Editor().EditSelStart() != t.Editor().EditSelEnd() ? 1 : 0;
    else
        m.copy = count != 0 ? 1 : 0;

    m.paste = ClipboardProbeFormats(t.clipboardFormat_);
    // Plain text is offered for pasting only when the selection holds editable items. A sheet is
    // offered only when some dimension of the current table is editable.
    if (m.paste == 1 && editable == 0)
        m.paste = 0;
    if ((m.paste & 2) && !s.X().Editable() && !s.Y().Editable() && !s.Data().Editable())
        m.paste = 0;

    m.interpolate = editable != 0 && sel.IsRect() == 1;

    // The table area reaches 16 px past its last shown column and row.
    m.inTable =
        (t.shownViews_ & TabView::Table) && t.pointer_.PopupX > layout.TableLeft &&
        t.pointer_.PopupY > layout.TableTop &&
        t.pointer_.PopupX < layout.ShownColumns * layout.ColumnWidth + layout.CellsLeft + 16 &&
        t.pointer_.PopupY < layout.ShownRows * layout.RowHeight + layout.CellsTop + 16;
    DecideInsertDelete(t, m);

    // Over a sheet tab the menu copies or pastes that whole table.
    t.hover_.PopupTab = 0;
    if (t.hover_.HoverTab != 0) {
        t.hover_.PopupTab = t.hover_.HoverTab;
        m.copy = 2;
        const int tabIndex = t.hover_.HoverTab - 1;
        bool tabEditable = false;
        if (tabIndex >= 0 && tabIndex < t.sheetCount_) {
            const CSheet &ts = t.sheets_[std::size_t(tabIndex)];
            tabEditable = ts.X().Editable() || ts.Y().Editable() || ts.Data().Editable();
        }
        // Over a tab, only a sheet paste into an editable tab is kept. Interpolation, insertion
        // and deletion are dropped there.
        if (!((m.paste & 2) && tabEditable))
            m.paste = 0;
        m.interpolate = false;
        m.insertRow = m.insertColumn = false;
        m.deleteColumns = m.deleteRows = 0;
    }
    // Copying a selection always offers copying the whole table as well.
    if (m.copy == 1)
        m.copy |= 2;

    m.views += (t.createFlags_ & CreateFlag::TableView) ? 1 : 0;
    m.views += (t.createFlags_ & CreateFlag::Graph2D) ? 1 : 0;
    m.views += (t.createFlags_ & CreateFlag::Graph3D) ? 1 : 0;

    m.useOptions = (s.X().UseOption() == 1 ? 1 : 0) + (s.Y().UseOption() == 1 ? 1 : 0);
    if (s.X().UseOption() == 2 || s.Y().UseOption() == 2)
        m.useOptions = 0;

    const TTabGraph &g = t.graph_;
    m.inGraph = g.graphArea_[0] <= t.pointer_.PopupX && g.graphArea_[2] <= t.pointer_.PopupY &&
                t.pointer_.PopupX < t.width_ - g.graphArea_[1] &&
                t.pointer_.PopupY < t.height_ - g.graphArea_[3];
    // Over a shown graph, both the table copy and the graph copy are offered.
    if ((t.shownViews_ & TabView::Graphs) && m.inGraph)
        m.copy |= 6;

    // A disabled table offers nothing but its enable box.
    if (!s.Enabled()) {
        // Only the enable box survives, because AddEnableAndEditItems adds it from the sheet flag
        // whatever these choices say.
        m.useOptions = m.views = m.deleteColumns = m.deleteRows = 0;
        m.interpolate = m.insertRow = m.insertColumn = false;
        m.paste = 0;
        m.copy = 0;
    }
    return m;
}

static void AddPopupItem(TTabCore &t, int action, const QString &caption, int checked = 0)
{
    t.popupItems_.push_back(TTabCore::PopupItem{action, caption, checked});
}

static void AddPopupSeparator(TTabCore &t)
{
    t.popupItems_.push_back(TTabCore::PopupItem{TTabCore::PopupSeparator, QString(), 0});
}

static void AddEnableAndEditItems(TTabCore &t, int copy, int paste, bool interpolate)
{
    const CSheet &s = *t.current_;
    if (s.Flags() & SheetFlag::EnableBox) {
        // The caption names the action opposite to the current state, followed by the translated
        // sheet title.
        AddPopupItem(t, TabCmdToggleEnabled, MapEditorText(s.Enabled() ? lng3::kDisable : lng3::kEnable) + u' ' +
                                              TranslateText(3, s.Title()));
        AddPopupSeparator(t);
    }
    if (copy & 1)
        AddPopupItem(t, TabCmdCopy, MapEditorText(lng3::kCopy));
    if (copy & 2)
        AddPopupItem(t, TabCmdCopyTable, MapEditorText(lng3::kCopyTable));
    if (copy & 4)
        AddPopupItem(t, TabCmdCopyGraph, MapEditorText(lng3::kCopyGraph));
    if (paste != 0)
        AddPopupItem(t, TabCmdPaste, MapEditorText((paste & 2) ? lng3::kPasteTable : lng3::kPaste));
    // The separator closes the copy and paste group only when that group has an item.
    if (copy != 0 || paste != 0)
        AddPopupSeparator(t);
    if (interpolate) {
        AddPopupItem(t, TabCmdInterpolate, MapEditorText(lng3::kInterpolate));
        AddPopupSeparator(t);
    }
}

static void AddInsertDeleteItems(TTabCore &t, bool insertRow, bool insertColumn, int rows, int columns)
{
    if (insertRow)
        AddPopupItem(t, TTabCore::PopupInsertRow, MapEditorText(lng3::kInsertRowHere));
    if (insertColumn)
        AddPopupItem(t, TTabCore::PopupInsertColumn, MapEditorText(lng3::kInsertColumnHere));
    // With more than one row, the plural caption gets the count appended in brackets.
    if (rows != 0)
        AddPopupItem(t, TTabCore::PopupDeleteRows, rows > 1 ? MapEditorText(lng3::kDeleteRows) + QStringLiteral(" (%1)").arg(rows)
                                               : MapEditorText(lng3::kDeleteRow));
    if (columns != 0)
        AddPopupItem(t, TTabCore::PopupDeleteColumns, columns > 1 ? MapEditorText(lng3::kDeleteColumns) +
                                                           QStringLiteral(" (%1)").arg(columns)
                                                     : MapEditorText(lng3::kDeleteColumn));
}

static void AddAutoscrollItems(TTabCore &t, bool inTable)
{
    const CSheet &s = *t.current_;
    const bool canScroll = (!s.X().Collapsed() && s.X().Count() > t.table_.layout_.ShownColumns) ||
                           (!s.Y().Collapsed() && s.Y().Count() > t.table_.layout_.ShownRows);
    // The autoscroll pair appears only when autoscroll is wired (a non-null pointer), the popup is
    // inside the table, hot zones were created and there is something hidden to scroll to. The
    // check marks follow the current value.
    if (t.autoscroll_ && inTable && (t.createFlags_ & CreateFlag::HotZones) && canScroll) {
        AddPopupSeparator(t);
        AddPopupItem(t, TTabCore::PopupAutoscrollOn, MapEditorText(lng3::kAutoscrollActualPosition), *t.autoscroll_ != 0);
        AddPopupItem(t, TTabCore::PopupAutoscrollOff, MapEditorText(lng3::kDisableAutoscroll), *t.autoscroll_ == 0);
    }
}

static void AddGraph3DItems(TTabCore &t)
{
    AddPopupSeparator(t);
    // Each preset is checked when its zone button is down.
    AddPopupItem(t, TabCmdPresetTop, MapEditorText(lng3::kTopView),
                 t.Zones().Zone(TabCmdPresetTop).Down() != 0);
    AddPopupItem(t, TabCmdPresetIso1, MapEditorText(lng3::kISO1View),
                 t.Zones().Zone(TabCmdPresetIso1).Down() != 0);
    AddPopupItem(t, TabCmdPresetIso2, MapEditorText(lng3::kISO2View),
                 t.Zones().Zone(TabCmdPresetIso2).Down() != 0);
    AddPopupSeparator(t);
    static const char *const quality[] = {lng3::kWireModel,
                                          lng3::kOneColorGraph,
                                          lng3::kHeightColorsGrain0,
                                          lng3::kHeightColorsGrain1,
                                          lng3::kHeightColorsGrain2,
                                          lng3::kHeightColorsGrain3};
    // Action PopupQualityBase + q picks quality q, and RunPopupItem accepts the same six values.
    for (int q = 0; q < 6; ++q)
        AddPopupItem(t, TTabCore::PopupQualityBase + q, MapEditorText(quality[q]), t.graph_.graphQuality_ == q);
    AddPopupSeparator(t);
    static const char *const labels[] = {lng3::kNoValues, lng3::kOnlyActiveValue,
                                         lng3::kOnlyInterrestingValues, lng3::kAllValues};
    for (int m = 0; m < 4; ++m)
        AddPopupItem(t, TTabCore::PopupValueLabelBase + m, MapEditorText(labels[m]), t.graph_.valueLabelMode_ == m);
}

static void AddViewItems(TTabCore &t)
{
    AddPopupSeparator(t);
    // View items are added only for views the control was created with; the one in viewMode_ is
    // checked.
    if (t.createFlags_ & CreateFlag::TableView)
        AddPopupItem(t, TTabCore::PopupViewBase + int(TabView::Table), MapEditorText(lng3::kViewAsTable),
                     (t.viewMode_ & TabView::Table) != 0);
    if (t.createFlags_ & CreateFlag::Graph2D)
        AddPopupItem(t, TTabCore::PopupViewBase + int(TabView::Graph2D),
                     MapEditorText(lng3::kViewAsGraph2D), (t.viewMode_ & TabView::Graph2D) != 0);
    if (t.createFlags_ & CreateFlag::Graph3D)
        AddPopupItem(t, TTabCore::PopupViewBase + int(TabView::Graph3D),
                     MapEditorText(lng3::kViewAsGraph3D), (t.viewMode_ & TabView::Graph3D) != 0);
}

static void AddUseItems(TTabCore &t)
{
    const CSheet &s = *t.current_;
    AddPopupSeparator(t);
    const QString xName = TranslateText(3, s.X().Name());
    const QString yName = TranslateText(3, s.Y().Name());
    // "Only X" is offered when Y may be switched off (use option 1), and "only Y" likewise. The
    // "both" item is always added here.
    if (s.Y().UseOption() == 1)
        AddPopupItem(t, TabCmdUseOnlyX, MapEditorText(lng3::kUseOnly) + u' ' + xName,
                     !s.X().Collapsed() && s.Y().Collapsed());
    if (s.X().UseOption() == 1)
        AddPopupItem(t, TabCmdUseOnlyY, MapEditorText(lng3::kUseOnly) + u' ' + yName,
                     !s.Y().Collapsed() && s.X().Collapsed());
    AddPopupItem(t, TabCmdUseBoth, MapEditorText(lng3::kUse) + u' ' + xName + u' ' + MapEditorText(lng3::kAnd) + u' ' + yName,
                 !s.X().Collapsed() && !s.Y().Collapsed());
}

};

void TTabCore::BuildPopupMenu()
{
    // The popup point is taken from the mouse before any check. Later insert positions use this
    // point even if the mouse has moved.
    pointer_.PopupX = pointer_.MouseX;
    pointer_.PopupY = pointer_.MouseY;
    // The old items are cleared even when there is no current sheet, so an empty menu is left.
    popupItems_.clear();
    if (!current_)
        return;
    const PopupChoices m = PopupSteps::DecidePopupChoices(*this);
    PopupSteps::AddEnableAndEditItems(*this, m.copy, m.paste, m.interpolate);
    PopupSteps::AddInsertDeleteItems(*this, m.insertRow, m.insertColumn, m.deleteRows, m.deleteColumns);
    PopupSteps::AddAutoscrollItems(*this, m.inTable);
    // The 3D items appear only when the popup point is inside the graph area and the 3D view is
    // shown.
    if ((shownViews_ & TabView::Graph3D) && m.inGraph)
        PopupSteps::AddGraph3DItems(*this);
    // Switching views is offered only when at least two views exist.
    if (m.views >= 2)
        PopupSteps::AddViewItems(*this);
    if (m.useOptions != 0)
        PopupSteps::AddUseItems(*this);
}

void TTabCore::RunPopupItem(int action)
{
    if (!current_ || action == PopupSeparator)
        return;
    // The numeric ranges are tested before the switch, because their actions are offsets from a
    // base, not single codes.
    if (action >= PopupViewBase && action < PopupViewBase + 8) {
        SetViewMode(TabViews::fromInt(action - PopupViewBase));
        return;
    }
    if (action >= PopupValueLabelBase && action < PopupValueLabelBase + 4) {
        graph_.valueLabelMode_ = action - PopupValueLabelBase;
        redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    if (action >= PopupQualityBase && action < PopupQualityBase + 6) {
        graph_.graphQuality_ = action - PopupQualityBase;
        redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    switch (action) {
    case PopupInsertRow:
        // An insert runs only if the axis is not collapsed and the saved popup point still hits
        // the table. The position is the nearest boundary to that point.
        if (!current_->Y().Collapsed() && table_.tableHits_.HitTestAll(pointer_.PopupX, pointer_.PopupY) != 0)
            table_.InsertRowCol(0, table_.PopupInsertPosition(0));
        break;
    case PopupInsertColumn:
        if (!current_->X().Collapsed() && table_.tableHits_.HitTestAll(pointer_.PopupX, pointer_.PopupY) != 0)
            table_.InsertRowCol(1, table_.PopupInsertPosition(1));
        break;
    case PopupDeleteRows:
        table_.DeleteSelected(0);
        break;
    case PopupDeleteColumns:
        table_.DeleteSelected(1);
        break;
    case PopupAutoscrollOn:
        if (autoscroll_)
            *autoscroll_ = 1;
        break;
    case PopupAutoscrollOff:
        if (autoscroll_)
            *autoscroll_ = 0;
        break;
    default:
        // Any other action from 0 to 1000 is taken as a command code. Unknown codes fall to the
        // default case of DoCommand and do nothing.
        if (action >= 0 && action <= 1000)
            DoCommand(action);
        break;
    }
}
