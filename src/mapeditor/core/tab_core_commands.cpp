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

// Cap passed to TabCellEditor::Insert by PasteIntoEditor, so a paste can never make the cell text
// longer than this.
constexpr int kEditorTextLimit = 16; // characters the cell editor holds

} // namespace

// Routes one popup or toolbar command to its handler on the current sheet; with no current sheet
// nothing happens, and the result is always 0 whatever the command did.
int TTabCore::DoCommand(TabCommand code)
{
    if (!current_)
        return 0;
    CSheet &s = *current_;
    auto setDown = [this](int first, int a, int b, int c) { zones_.SetDown(first, a, b, c); };
    // Wraps the axis-use switch in one change: the three flags pick which of the use buttons is
    // down, then each axis is collapsed or expanded, e.g. UseOnlyX passes (1,0,0,0,1), so only the
    // X button is down and Y is collapsed. SelectTable then lays the sheet out again before the
    // change ends over all dimensions.
    auto useOnly = [&](int zoneX, int zoneY, int zoneBoth, int collapseX, int collapseY) {
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        setDown(int(TabCommand::UseOnlyX), zoneX, zoneY, zoneBoth);
        s.X().SetCollapsed(collapseX);
        s.Y().SetCollapsed(collapseY);
        SelectTable(currentIndex_);
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
        redrawRequest_ |= RedrawFlag::Picture;
    };
    auto preset = [&](const TTabGraph::AnglePreset &a, TabCommand zone) {
        graph_.SetViewAngles(a.AngleX, a.AngleXY, a.AngleXYZ);
        // Exactly one of the three flags is true, so only the button of the chosen preset stays
        // down in the group starting at PresetTop.
        setDown(int(TabCommand::PresetTop), zone == TabCommand::PresetTop, zone == TabCommand::PresetIso1, zone == TabCommand::PresetIso2);
        redrawRequest_ |= RedrawFlag::Picture | RedrawFlag::Scales;
    };
    // Choosing the position already in force returns before a change is opened, so no empty undo
    // step is recorded.
    auto position = [&](int ref) {
        if (positionRef_ == ref)
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        setDown(int(TabCommand::PositionBeginning), ref == 0, ref == 1, ref == 2);
        positionRef_ = ref;
        redrawRequest_ |= RedrawFlag::Picture;
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
    };

    switch (code) {
    case TabCommand::Copy:
        CopySelection();
        break;
    case TabCommand::CopyTable:
        CopyTable();
        break;
    case TabCommand::Paste:
        Paste();
        break;
    case TabCommand::StepUp:
        valueSteps_.StepValue(1);
        break;
    case TabCommand::StepDown:
        valueSteps_.StepValue(-1);
        break;
    case TabCommand::ViewTable:
        SetViewMode(TabView::Table);
        break;
    case TabCommand::ViewGraph2D:
        SetViewMode(TabView::Graph2D);
        break;
    case TabCommand::ViewGraph3D:
        SetViewMode(TabView::Graph3D);
        break;
    case TabCommand::UseOnlyX:
        // The command only acts when X's UseOption is below 2 and Y's is not 0; otherwise it is
        // ignored silently.
        if (s.X().UseOption() < 2 && s.Y().UseOption() != 0)
            useOnly(1, 0, 0, 0, 1);
        break;
    case TabCommand::UseOnlyY:
        if (s.X().UseOption() != 0 && s.Y().UseOption() < 2)
            useOnly(0, 1, 0, 1, 0);
        break;
    case TabCommand::UseBoth:
        if (s.X().UseOption() < 2 && s.Y().UseOption() < 2)
            useOnly(0, 0, 1, 0, 0);
        break;
    case TabCommand::PresetTop:
        preset(TTabGraph::kPresetTop, TabCommand::PresetTop);
        break;
    case TabCommand::PresetIso1:
        preset(TTabGraph::kPresetIso1, TabCommand::PresetIso1);
        break;
    case TabCommand::PresetIso2:
        preset(TTabGraph::kPresetIso2, TabCommand::PresetIso2);
        break;
    case TabCommand::ToggleEnabled:
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        s.SetEnabled(s.Enabled() ? 0 : 1);
        Change().BeginEndChange(DimFlag::All, changekind::EndNow);
        redrawRequest_ |= RedrawFlag::Picture | RedrawFlag::Scales;
        break;
    case TabCommand::PositionBeginning:
    case TabCommand::PositionCentre:
    case TabCommand::PositionEnd:
        // The offset from PositionBeginning gives the ref 0, 1 or 2 that position() compares and
        // stores, so these three enumerators must stay consecutive in this order.
        position(int(code) - int(TabCommand::PositionBeginning));
        break;
    case TabCommand::CopyGraph:
        CopyGraph();
        break;
    case TabCommand::Interpolate:
        Interpolate();
        break;
    case TabCommand::ScrollColumns:
        // The scrollbar position becomes the first visible column, so the table is laid out again
        // before the next paint and the spin control is hidden.
        s.X().SetFirstVisible(zones_.HScroll().Position());
        table_.LayoutTable();
        spin_.Hide();
        redrawRequest_ |= RedrawFlag::Picture;
        break;
    case TabCommand::ScrollRows:
        s.Y().SetFirstVisible(zones_.VScroll().Position());
        table_.LayoutTable();
        spin_.Hide();
        redrawRequest_ |= RedrawFlag::Picture;
        break;
    default:
        break;
    }
    return 0;
}

// Fills a rectangular selection by interpolating inward from its edges, on the X header row, the Y
// header column or the data block, chosen by which pending edge is -1. Each branch checks
// editability and bounds before opening a change, so a refused selection leaves no undo step, and
// a successful fill clears the selection.
void TTabCore::Interpolate()
{
    if (!current_)
        return;
    CSheet &s = *current_;
    TSel &sel = s.Sel();
    // Fewer than three cells or a non-rectangular selection is refused, since BilinearFillBlock is
    // given only the rectangle's corners.
    if (sel.SelCount() < 3 || sel.IsRect() != 1)
        return;
    if (sel.PendTop() == -1) {
        if (!s.X().Editable() || sel.RectLeft() < 0 || sel.RectRight() >= int(s.X().Values().size()))
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        // The X axis is treated as a one-row block (top and bottom both 0) with no coordinate
        // arrays, so its values are spaced by index alone.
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
        // Besides the grid limits, the rectangle must lie inside both axis arrays, because the
        // block is addressed as row * kRowStride + column in the data values.
        if (!s.Data().Editable() || sel.RectLeft() < 0 || sel.RectTop() < 0 ||
            sel.RectRight() >= kMaxColumns || sel.RectBottom() >= kMaxRows ||
            sel.RectRight() >= int(s.X().Values().size()) || sel.RectBottom() >= int(s.Y().Values().size()))
            return;
        Change().BeginEndChange(DimFlag::None, changekind::Open);
        // A numeric axis passes its own values as coordinates so the fill follows their spacing; a
        // non-numeric one passes nullptr.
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
    // With the cell editor open only its selected characters are copied; both ends are ordered and
    // clamped to the text, e.g. start 7, end 3 on a 5-character text gives lo 3, hi 5, so mid(3,
    // 2) is copied.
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
    // The table selection is written as text with the decimal comma applied; an empty result
    // leaves the clipboard as it was.
    const QString text = ApplyDecimalComma(WriteSelectionText(*current_));
    if (!text.isEmpty())
        ClipboardPutText(text);
}

void TTabCore::CopyTable()
{
    if (!current_)
        return;
    // Puts the plain table text and the full sheet text on the clipboard together, the latter
    // under clipboardFormat_, so Paste can later prefer the sheet form.
    ClipboardPutTextAndFormat(ApplyDecimalComma(WriteTableText(*current_)), clipboardFormat_,
                              ApplyDecimalComma(WriteSheetText(*current_)));
}

void TTabCore::Paste()
{
    if (!current_)
        return;
    // The probe's bits decide the route: 0 does nothing, exactly 1 pastes plain text, and any
    // value with bit 2 goes to PasteSheet, so p = 3 prefers the sheet over the text.
    const int p = ClipboardProbeFormats(clipboardFormat_);
    if (p == 0)
        return;
    QString text, sheet;
    ClipboardGetTextAndFormat(text, clipboardFormat_, sheet);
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
    // An existing selection is deleted first so the cleaned text replaces it, then the caret is
    // placed again after the redraw request.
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
    // Only text that is not the table's own copy needs a selection, whose pending top-left corner
    // becomes the paste origin.
    if (sel.SelCount() == 0)
        return;
    int startColumn = sel.PendLeft();
    int startRow = sel.PendTop();
    // A pending edge of -2 refuses the paste, as does the corner where both are -1; a -1 alone
    // means the origin is on the X header row or Y header column.
    if (startColumn == -2 || startRow == -2 || (startColumn == -1 && startRow == -1))
        return;
    // When the origin is a header line the other bound stays -1, so only that line takes values,
    // e.g. startRow -1 gives lastRow -1, and a field in text row 1 lands at r = 0 and is skipped.
    int lastColumn = startColumn == -1 ? -1 : std::min(s.X().Count(), kMaxColumns) - 1;
    int lastRow = startRow == -1 ? -1 : std::min(s.Y().Count(), kMaxRows) - 1;

    if (startColumn >= 0 && startRow >= 0 && !s.Data().Editable())
        return;
    if (startRow == -1 && !s.X().Editable())
        return;
    if (startColumn == -1 && !s.Y().Editable())
        return;
    // On a collapsed X axis only the cursor column can be pasted, and only when it lies inside the
    // pending selection; start and last both become that column, so only text column 0 is used.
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
    // With percent display the pasted numbers are taken at scale 1.0 instead of the data's own
    // scale.
    const bool percent = SheetPercentDisplay(s);
    DimMask mask;
    for (const PasteField &f : TokenizePasteText(text)) {
        const int c = startColumn + f.Column;
        const int r = startRow + f.Row;
        if (c > lastColumn || r > lastRow)
            continue;
        int v = 0;
        if (r == -1) {
            // Negative columns are skipped so only indices inside the X values are written.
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
                // Example: with scale 1 and Max 100, a pasted 2500 gives t = 2500 > 500, so 2.5 is
                // converted instead.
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
    // mask holds only the dimensions actually written, so closing the change with it marks just
    // those; if every field was refused it closes with no dimension.
    sel.Bounds();
    sel.Commit(table_.TableHits());
    redrawRequest_ |= RedrawFlag::Scales;
    Change().BeginEndChange(mask, changekind::Close);
}

// The fields come from ReadOwnTableText with absolute cell positions, so the current selection is
// ignored and only the data grid is written, each cell left pending and committed together.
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
        s.Data().Values()[std::size_t(f.Row * kRowStride + f.Column)] = v;
        sel.CellFlag(f.Column, f.Row) = TSel::FlagPending;
        mask |= DimFlag::Data;
    }
    sel.Bounds();
    sel.Commit(table_.TableHits());
    redrawRequest_ |= RedrawFlag::Scales;
    Change().BeginEndChange(mask, changekind::Close);
}

// Pastes a whole sheet text: the header's sizes may resize the table, then its grid fills the axes
// and data, and linked sheets follow the new counts. Match bits 1, 2 and 4 allow X, Y and data
// values in turn; resizing X needs bits 1 and 4 (5), Y needs 2 and 4 (6).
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
    // A size that differs but cannot be taken stops with an error message before any change is
    // opened.
    if (differs && !accepted) {
        platform::ShowMessage(
            TranslateText(3, lng3::kTableDimensionsNotEqual),
            TranslateText(1, lng1::kError), platform::MsgIcon::Error);
        return;
    }
    bool onlyX = h.OnlyX;
    bool onlyY = h.OnlyY;
    // UseOption 0 clears and 2 sets the header's only-axis flag; any other value keeps the
    // header's choice.
    if (s.X().UseOption() == 0)
        onlyX = false;
    if (s.X().UseOption() == 2)
        onlyX = true;
    if (s.Y().UseOption() == 0)
        onlyY = false;
    if (s.Y().UseOption() == 2)
        onlyY = true;
    // Clamps a requested count into the axis limits; the lower bound is clamped into [1, hi] too,
    // so std::clamp never gets lo above hi. Example: MaxCount 24, a larger limit and array,
    // MinCount 2: 30 gives 24 and 1 gives 2.
    auto fit = [](int size, const CAxe &axis, int limit) {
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
        // Fields outside the new counts, and the corner field, are dropped.
        if (c < -1 || c >= s.X().Count() || r < -1 || r >= s.Y().Count() || (c == -1 && r == -1))
            continue;
        int v = 0;
        if (r == -1) {
            if (s.X().Editable() && (bits & 1) &&
                PastedToStored(f.Value, s.X().Scale(), s.X().Min(), s.X().Max(), v))
                s.X().Values()[std::size_t(c)] = v;
            // The dimension is marked changed even when the value was refused, because the grid
            // named it.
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
    // A resized table counts as changed on that axis even without values,
    // and the axis is spaced as a whole.
    if (s.X().Count() != oldX)
        mask |= DimFlag::X | DimFlag::Data | DimFlag::AllPoints;
    if (s.Y().Count() != oldY)
        mask |= DimFlag::Y | DimFlag::Data | DimFlag::AllPoints;
    // With percent display the base is resampled after all values and counts are in place.
    if (percent)
        s.ResampleBase();

    // The tables that follow this one keep the same counts.
    if (s.LinkGroup() != 0 && (s.X().Count() != oldX || s.Y().Count() != oldY)) {
        for (int i = 0; i < sheetCount_; ++i) {
            CSheet &f = sheets_[std::size_t(i)];
            // Only other sheets whose LinkMember equals this sheet's LinkGroup follow, each with
            // its own limits applied by fit.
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
            // A follower's selection is cleared before validation, since its counts may have
            // changed under it.
            f.Sel().Clear();
            ValidateSheet(&f, fmask);
        }
    }

    table_.LayoutTable();
    s.Sel().Clear();
    redrawRequest_ |= RedrawFlag::Scales;
    Change().BeginEndChange(mask, changekind::Close);
}

// Renders once with color_ set to a fixed colour, copies the graph part of offScreen_ to the
// clipboard, then restores color_ and renders again so the screen looks as before.
void TTabCore::CopyGraph()
{
    if (!current_)
        return;
    const TColor old = color_;
    color_ = 0xFFFFFF;
    Render();
    // GraphArea holds the left, right, top and bottom margins; without the 2D view shown the left
    // edge starts after the value column instead.
    const int left = (shownViews_ & TabView::Graph2D) ? graph_.GraphArea()[0] : graph_.ValueColumnWidth();
    const int top = graph_.GraphArea()[2];
    const int right = width_ - graph_.GraphArea()[1];
    const int bottom = height_ - graph_.GraphArea()[3];
    ClipboardPutCanvasRect(offScreen_, left, top, right, bottom);
    color_ = old;
    Render();
}
