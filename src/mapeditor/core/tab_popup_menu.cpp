// The popup menu of the map editor control: what the place under the
// pointer offers, the entries for it, and running the one chosen.
#include "mapeditor/core/tab_popup_menu.h"

#include "mapeditor/core/sheet_text.h"
#include "mapeditor/core/tab_core.h"
#include "texts/lngstr.h"

#include <algorithm>

namespace {

// Every row of column c holds a selected cell (with Y collapsed: the cell of
// the Y cursor row).
bool ColumnFull(const CSheet &s, int c)
{
    if (c < 0 || c >= kMaxColumns)
        return false;
    if (s.Y().Collapsed()) {
        const int r = s.Y().CursorIndex();
        return r >= 0 && r < kMaxRows && s.Sel().CellFlag(c, r) != 0;
    }
    const int rows = std::min(s.Y().Count(), kMaxRows);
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
    return TranslateText(3, key);
}

// What the popup menu offers, decided before any item is added: copy bits
// (1 selection, 2 table, 4 graph), paste bits (1 text, 2 sheet), the number
// of rows and columns a delete would remove, the views to switch between and
// the use options.
struct PopupChoices {
    int copy = 0;
    int paste = 0;
    bool interpolate = false;
    bool insertRow = false, insertColumn = false;
    int deleteColumns = 0, deleteRows = 0;
    int views = 0;
    int useOptions = 0;
    bool inTable = false, inGraph = false;
};

} // namespace

struct TabPopupMenu::PopupSteps {

// Insertion and deletion at the popup point: a full column or row of cells,
// a band, or a selection of X or Y values.
static void DecideInsertDelete(TTabCore &t, PopupChoices &m)
{
    const CSheet &s = *t.current_;
    const TSel &sel = s.Sel();
    const int h = t.table_.HitTestItems(t.pointer_.PopupX, t.pointer_.PopupY);
    bool insertRow = false, insertColumn = false;
    int c = 0, r = 0;
    if (h != HitNothing && (t.viewMode_ & TabView::Table)) {
        if (h == HitCell) {
            if (!s.X().Collapsed() && ColumnFull(s, t.table_.TableHits().HitColumn()))
                insertColumn = true;
            if (!s.Y().Collapsed() && RowFull(s, t.table_.TableHits().HitRow()))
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
        if (sel.SelKind() == TSel::KindCells) {
            if (!s.X().Collapsed())
                for (int i = 0; i < std::min(s.X().Count(), kMaxColumns); ++i)
                    c += ColumnFull(s, i) ? 1 : 0;
            if (!s.Y().Collapsed())
                for (int j = 0; j < std::min(s.Y().Count(), kMaxRows); ++j)
                    r += RowFull(s, j) ? 1 : 0;
        }
        if (h == HitColumnBand)
            r = 0;
        if (h == HitRowBand)
            c = 0;
        if (sel.SelKind() == TSel::KindX)
            c = sel.SelCount();
        if (sel.SelKind() == TSel::KindY)
            r = sel.SelCount();
        if (c == s.X().Count())
            c = 0;
        if (r == s.Y().Count())
            r = 0;
    }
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
    const TabTableLayout &layout = t.table_.Layout();
    const CSheet &s = *t.current_;
    const TSel &sel = s.Sel();
    PopupChoices m;
    int count = 0, editable = 0;
    t.ValueSteps().SelectionKind(&count, &editable);

    if (t.Editor().EditOpen())
        m.copy = t.Editor().EditSelStart() != t.Editor().EditSelEnd() ? 1 : 0;
    else
        m.copy = count != 0 ? 1 : 0;

    m.paste = ClipboardProbeFormats(t.clipboardFormat_);
    if (m.paste == 1 && editable == 0)
        m.paste = 0;
    if ((m.paste & 2) && !s.X().Editable() && !s.Y().Editable() && !s.Data().Editable())
        m.paste = 0;

    m.interpolate = editable != 0 && sel.IsRect() == 1;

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
        if (!((m.paste & 2) && tabEditable))
            m.paste = 0;
        m.interpolate = false;
        m.insertRow = m.insertColumn = false;
        m.deleteColumns = m.deleteRows = 0;
    }
    if (m.copy == 1)
        m.copy |= 2;

    m.views += (t.createFlags_ & CreateFlag::TableView) ? 1 : 0;
    m.views += (t.createFlags_ & CreateFlag::Graph2D) ? 1 : 0;
    m.views += (t.createFlags_ & CreateFlag::Graph3D) ? 1 : 0;

    m.useOptions = (s.X().UseOption() == 1 ? 1 : 0) + (s.Y().UseOption() == 1 ? 1 : 0);
    if (s.X().UseOption() == 2 || s.Y().UseOption() == 2)
        m.useOptions = 0;

    const TTabGraph &g = t.graph_;
    m.inGraph = g.GraphArea()[0] <= t.pointer_.PopupX && g.GraphArea()[2] <= t.pointer_.PopupY &&
                t.pointer_.PopupX < t.width_ - g.GraphArea()[1] &&
                t.pointer_.PopupY < t.height_ - g.GraphArea()[3];
    if ((t.shownViews_ & TabView::Graphs) && m.inGraph)
        m.copy |= 6;

    // A disabled table offers nothing but its enable box.
    if (!s.Enabled()) {
        m.useOptions = m.views = m.deleteColumns = m.deleteRows = 0;
        m.interpolate = m.insertRow = m.insertColumn = false;
        m.paste = 0;
        m.copy = 0;
    }
    return m;
}

static void AddPopupItem(TTabCore &t, int action, const QString &caption, int checked = 0)
{
    t.popup_.popupItems_.push_back(PopupItem{action, caption, checked});
}

static void AddPopupSeparator(TTabCore &t)
{
    t.popup_.popupItems_.push_back(PopupItem{PopupSeparator, QString(), 0});
}

static void AddEnableAndEditItems(TTabCore &t, int copy, int paste, bool interpolate)
{
    const CSheet &s = *t.current_;
    if (s.Flags() & SheetFlag::EnableBox) {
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
        AddPopupItem(t, PopupInsertRow, MapEditorText(lng3::kInsertRowHere));
    if (insertColumn)
        AddPopupItem(t, PopupInsertColumn, MapEditorText(lng3::kInsertColumnHere));
    if (rows != 0)
        AddPopupItem(t, PopupDeleteRows, rows > 1 ? MapEditorText(lng3::kDeleteRows) + QStringLiteral(" (%1)").arg(rows)
                                               : MapEditorText(lng3::kDeleteRow));
    if (columns != 0)
        AddPopupItem(t, PopupDeleteColumns, columns > 1 ? MapEditorText(lng3::kDeleteColumns) +
                                                           QStringLiteral(" (%1)").arg(columns)
                                                     : MapEditorText(lng3::kDeleteColumn));
}

static void AddAutoscrollItems(TTabCore &t, bool inTable)
{
    const CSheet &s = *t.current_;
    const bool canScroll = (!s.X().Collapsed() && s.X().Count() > t.table_.Layout().ShownColumns) ||
                           (!s.Y().Collapsed() && s.Y().Count() > t.table_.Layout().ShownRows);
    if (t.autoscroll_ && inTable && (t.createFlags_ & CreateFlag::HotZones) && canScroll) {
        AddPopupSeparator(t);
        AddPopupItem(t, PopupAutoscrollOn, MapEditorText(lng3::kAutoscrollActualPosition), *t.autoscroll_ != 0);
        AddPopupItem(t, PopupAutoscrollOff, MapEditorText(lng3::kDisableAutoscroll), *t.autoscroll_ == 0);
    }
}

static void AddGraph3DItems(TTabCore &t)
{
    AddPopupSeparator(t);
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
    for (int q = 0; q < 6; ++q)
        AddPopupItem(t, PopupQualityBase + q, MapEditorText(quality[q]), t.graph_.GraphQuality() == q);
    AddPopupSeparator(t);
    static const char *const labels[] = {lng3::kNoValues, lng3::kOnlyActiveValue,
                                         lng3::kOnlyInterrestingValues, lng3::kAllValues};
    for (int m = 0; m < 4; ++m)
        AddPopupItem(t, PopupValueLabelBase + m, MapEditorText(labels[m]), t.graph_.ValueLabelMode() == m);
}

static void AddViewItems(TTabCore &t)
{
    AddPopupSeparator(t);
    if (t.createFlags_ & CreateFlag::TableView)
        AddPopupItem(t, PopupViewBase + int(TabView::Table), MapEditorText(lng3::kViewAsTable),
                     (t.viewMode_ & TabView::Table) != 0);
    if (t.createFlags_ & CreateFlag::Graph2D)
        AddPopupItem(t, PopupViewBase + int(TabView::Graph2D),
                     MapEditorText(lng3::kViewAsGraph2D), (t.viewMode_ & TabView::Graph2D) != 0);
    if (t.createFlags_ & CreateFlag::Graph3D)
        AddPopupItem(t, PopupViewBase + int(TabView::Graph3D),
                     MapEditorText(lng3::kViewAsGraph3D), (t.viewMode_ & TabView::Graph3D) != 0);
}

static void AddUseItems(TTabCore &t)
{
    const CSheet &s = *t.current_;
    AddPopupSeparator(t);
    const QString xName = TranslateText(3, s.X().Name());
    const QString yName = TranslateText(3, s.Y().Name());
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

void TabPopupMenu::BuildPopupMenu()
{
    core_.pointer_.PopupX = core_.pointer_.MouseX;
    core_.pointer_.PopupY = core_.pointer_.MouseY;
    popupItems_.clear();
    if (!core_.current_)
        return;
    const PopupChoices m = PopupSteps::DecidePopupChoices(core_);
    PopupSteps::AddEnableAndEditItems(core_, m.copy, m.paste, m.interpolate);
    PopupSteps::AddInsertDeleteItems(core_, m.insertRow, m.insertColumn, m.deleteRows, m.deleteColumns);
    PopupSteps::AddAutoscrollItems(core_, m.inTable);
    if ((core_.shownViews_ & TabView::Graph3D) && m.inGraph)
        PopupSteps::AddGraph3DItems(core_);
    if (m.views >= 2)
        PopupSteps::AddViewItems(core_);
    if (m.useOptions != 0)
        PopupSteps::AddUseItems(core_);
}

bool TabPopupMenu::OverTable()
{
    return core_.table_.HitTestItems(core_.pointer_.PopupX, core_.pointer_.PopupY) != 0;
}

void TabPopupMenu::RunPopupItem(int action)
{
    if (!core_.current_ || action == PopupSeparator)
        return;
    if (action >= PopupViewBase && action < PopupViewBase + 8) {
        core_.SetViewMode(TabViews::fromInt(action - PopupViewBase));
        return;
    }
    if (action >= PopupValueLabelBase && action < PopupValueLabelBase + 4) {
        core_.graph_.SetValueLabelMode(action - PopupValueLabelBase);
        core_.redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    if (action >= PopupQualityBase && action < PopupQualityBase + 6) {
        core_.graph_.SetGraphQuality(action - PopupQualityBase);
        core_.redrawRequest_ |= RedrawFlag::Picture;
        return;
    }
    switch (action) {
    case PopupInsertRow:
        if (!core_.current_->Y().Collapsed() && OverTable())
            core_.table_.InsertRowCol(0, core_.table_.PopupInsertPosition(0));
        break;
    case PopupInsertColumn:
        if (!core_.current_->X().Collapsed() && OverTable())
            core_.table_.InsertRowCol(1, core_.table_.PopupInsertPosition(1));
        break;
    case PopupDeleteRows:
        core_.table_.DeleteSelected(0);
        break;
    case PopupDeleteColumns:
        core_.table_.DeleteSelected(1);
        break;
    case PopupAutoscrollOn:
        if (core_.autoscroll_)
            *core_.autoscroll_ = 1;
        break;
    case PopupAutoscrollOff:
        if (core_.autoscroll_)
            *core_.autoscroll_ = 0;
        break;
    default:
        if (action >= 0 && action <= 1000)
            core_.DoCommand(action);
        break;
    }
}
