// The popup menu of the map editor control: what the place under the
// pointer offers, the entries for it, and running the one chosen.
#include "mapeditor/core/tab_popup_menu.h"

#include "mapeditor/core/sheet_text.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_value_steps.h"
#include "mapeditor/core/tab_zones.h"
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
static void DecideInsertDelete(TabCoreFace &t, PopupChoices &m)
{
    // The current sheet must exist; BuildPopupMenu returns before this when Current is null.
    const CSheet &s = *t.Current();
    const TSel &sel = s.Sel();
    // h is the kind of item under the popup point; the hit column and row are then read from
    // TableHits.
    const int h = t.Table().HitTestItems(t.Pointer().PopupX, t.Pointer().PopupY);
    bool insertRow = false, insertColumn = false;
    int c = 0, r = 0;
    // Only a hit in a shown table view decides anything here; otherwise the counts stay 0 and both
    // inserts stay false.
    if (h != HitNothing && (t.ViewMode() & TabView::Table)) {
        // Over a cell, an insert is offered on an axis only when that axis is not collapsed and
        // the hit column (or row) is fully selected.
        if (h == HitCell) {
            if (!s.X().Collapsed() && ColumnFull(s, t.Table().TableHits().HitColumn()))
                insertColumn = true;
            if (!s.Y().Collapsed() && RowFull(s, t.Table().TableHits().HitRow()))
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
        // For a cell selection, c and r count the fully selected columns and rows; in a 10×10
        // sheet, selecting all 10 rows of columns 2 and 3 gives c=2, r=0, since no row has all 10
        // columns selected.
        if (sel.SelKind() == TSel::KindCells) {
            if (!s.X().Collapsed())
                for (int i = 0; i < std::min(s.X().Count(), kMaxColumns); ++i)
                    c += ColumnFull(s, i) ? 1 : 0;
            if (!s.Y().Collapsed())
                for (int j = 0; j < std::min(s.Y().Count(), kMaxRows); ++j)
                    r += RowFull(s, j) ? 1 : 0;
        }
        // A column band deletes only columns, so the row count is dropped; a row band likewise
        // drops the column count.
        if (h == HitColumnBand)
            r = 0;
        if (h == HitRowBand)
            c = 0;
        // A selection of X or Y values deletes exactly the values selected, overriding the counts
        // above.
        if (sel.SelKind() == TSel::KindX)
            c = sel.SelCount();
        if (sel.SelKind() == TSel::KindY)
            r = sel.SelCount();
        // Deleting every column or row is not offered: a count equal to the axis size becomes 0,
        // so a whole 10×10 selection gives c=r=0.
        if (c == s.X().Count())
            c = 0;
        if (r == s.Y().Count())
            r = 0;
    }
    // An axis that cannot be resized offers neither insert nor delete, whatever was hit.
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

// Works out every PopupChoices field in order from the editor, the clipboard, the popup point and
// the hovered sheet tab; later steps override earlier ones, so a sheet tab clears insert, delete
// and interpolate, and a disabled sheet clears nearly everything.
static PopupChoices DecidePopupChoices(TabCoreFace &t)
{
    const TabTableLayout &layout = t.Table().Layout();
    const CSheet &s = *t.Current();
    const TSel &sel = s.Sel();
    PopupChoices m;
    int count = 0, editable = 0;
    // Reports through the pointers how many items are selected and how many of them are editable;
    // both start at 0.
    t.ValueSteps().SelectionKind(&count, &editable);

    // While the cell editor is open, copy concerns its text: only a non-empty text range (start
    // differs from end) can be copied.
    if (t.Editor().EditOpen())
        m.copy = t.Editor().EditSelStart() != t.Editor().EditSelEnd() ? 1 : 0;
    else
        m.copy = count != 0 ? 1 : 0;

    // Text paste (1) needs at least one editable selected item; sheet paste (2) needs an editable
    // X axis, Y axis or data.
    m.paste = ClipboardProbeFormats(t.ClipboardFormat());
    if (m.paste == 1 && editable == 0)
        m.paste = 0;
    if ((m.paste & 2) && !s.X().Editable() && !s.Y().Editable() && !s.Data().Editable())
        m.paste = 0;

    m.interpolate = editable != 0 && sel.IsRect() == 1;

    // The point must lie strictly inside the table, which here reaches 16 pixels past the last
    // shown column and row.
    m.inTable =
        (t.ShownViews() & TabView::Table) && t.Pointer().PopupX > layout.TableLeft &&
        t.Pointer().PopupY > layout.TableTop &&
        t.Pointer().PopupX < layout.ShownColumns * layout.ColumnWidth + layout.CellsLeft + 16 &&
        t.Pointer().PopupY < layout.ShownRows * layout.RowHeight + layout.CellsTop + 16;
    DecideInsertDelete(t, m);

    // Over a sheet tab the menu copies or pastes that whole table.
    t.HoverState().PopupTab = 0;
    // HoverTab is one-based with 0 for no tab; the sheet is HoverTab-1, and an index outside the
    // sheet list counts as not editable. PopupTab is reset on every build.
    if (t.Hover().HoverTab != 0) {
        t.HoverState().PopupTab = t.Hover().HoverTab;
        m.copy = 2;
        const int tabIndex = t.Hover().HoverTab - 1;
        bool tabEditable = false;
        if (tabIndex >= 0 && tabIndex < t.SheetCount()) {
            const CSheet &ts = t.Sheet(tabIndex);
            tabEditable = ts.X().Editable() || ts.Y().Editable() || ts.Data().Editable();
        }
        // Over a tab only a sheet paste onto an editable sheet remains; a text paste is dropped.
        if (!((m.paste & 2) && tabEditable))
            m.paste = 0;
        m.interpolate = false;
        m.insertRow = m.insertColumn = false;
        m.deleteColumns = m.deleteRows = 0;
    }
    // Copying a selection also offers copying the whole table: copy 1 becomes 3.
    if (m.copy == 1)
        m.copy |= 2;

    // views counts the views the control was created with (0..3); the view items are listed only
    // when there are at least two.
    m.views += (t.CreateFlags() & CreateFlag::TableView) ? 1 : 0;
    m.views += (t.CreateFlags() & CreateFlag::Graph2D) ? 1 : 0;
    m.views += (t.CreateFlags() & CreateFlag::Graph3D) ? 1 : 0;

    // Each axis whose UseOption is 1 adds one, and either axis at 2 removes the use items: X 1 and
    // Y 0 give 1, X 1 and Y 2 give 0.
    m.useOptions = (s.X().UseOption() == 1 ? 1 : 0) + (s.Y().UseOption() == 1 ? 1 : 0);
    if (s.X().UseOption() == 2 || s.Y().UseOption() == 2)
        m.useOptions = 0;

    const TTabGraph &g = t.Graph();
    // GraphArea holds insets: [0] left and [2] top from the origin, [1] right and [3] bottom from
    // the control's width and height.
    m.inGraph = g.GraphArea()[0] <= t.Pointer().PopupX && g.GraphArea()[2] <= t.Pointer().PopupY &&
                t.Pointer().PopupX < t.Width() - g.GraphArea()[1] &&
                t.Pointer().PopupY < t.Height() - g.GraphArea()[3];
    // Over a shown graph, bits 2 and 4 are set, so table and graph copy are both offered, also
    // over a sheet tab.
    if ((t.ShownViews() & TabView::Graphs) && m.inGraph)
        m.copy |= 6;

    // A disabled table offers nothing but its enable box.
    if (!s.Enabled()) {
        // inTable and inGraph are kept, so the autoscroll and 3D graph items can still be listed.
        m.useOptions = m.views = m.deleteColumns = m.deleteRows = 0;
        m.interpolate = m.insertRow = m.insertColumn = false;
        m.paste = 0;
        m.copy = 0;
    }
    return m;
}

static void AddPopupItem(TabCoreFace &t, PopupAction action, const QString &caption, int checked = 0)
{
    // Items are appended in call order, which is the order of the menu; checked marks a ticked
    // item.
    t.Popup().popupItems_.push_back(PopupItem{action, caption, checked});
}

static void AddPopupItem(TabCoreFace &t, TabCommand command, const QString &caption, int checked = 0)
{
    // A command's action carries the command's own number.
    AddPopupItem(t, CommandAction(command), caption, checked);
}

static void AddPopupSeparator(TabCoreFace &t)
{
    t.Popup().popupItems_.push_back(PopupItem{PopupAction::Separator, QString(), 0});
}

static void AddEnableAndEditItems(TabCoreFace &t, int copy, int paste, bool interpolate)
{
    const CSheet &s = *t.Current();
    // Listed only for sheets with the EnableBox flag; the caption offers the opposite of the
    // current state.
    if (s.Flags() & SheetFlag::EnableBox) {
        // The word's text ends in a blank in some languages: one blank
        // parts it from the title in every language.
        const QString word = MapEditorText(s.Enabled() ? lng3::kDisable : lng3::kEnable).trimmed();
        AddPopupItem(t, TabCommand::ToggleEnabled, word + u' ' + TranslateText(3, s.Title()));
        AddPopupSeparator(t);
    }
    if (copy & 1)
        AddPopupItem(t, TabCommand::Copy, MapEditorText(lng3::kCopy));
    if (copy & 2)
        AddPopupItem(t, TabCommand::CopyTable, MapEditorText(lng3::kCopyTable));
    if (copy & 4)
        AddPopupItem(t, TabCommand::CopyGraph, MapEditorText(lng3::kCopyGraph));
    // One paste item, captioned for a sheet paste when bit 2 is set and for text otherwise.
    if (paste != 0)
        AddPopupItem(t, TabCommand::Paste, MapEditorText((paste & 2) ? lng3::kPasteTable : lng3::kPaste));
    // The separator follows the copy and paste group only when one of its items was listed.
    if (copy != 0 || paste != 0)
        AddPopupSeparator(t);
    if (interpolate) {
        AddPopupItem(t, TabCommand::Interpolate, MapEditorText(lng3::kInterpolate));
        AddPopupSeparator(t);
    }
}

static void AddInsertDeleteItems(TabCoreFace &t, bool insertRow, bool insertColumn, int rows, int columns)
{
    if (insertRow)
        AddPopupItem(t, PopupAction::InsertRow, MapEditorText(lng3::kInsertRowHere));
    if (insertColumn)
        AddPopupItem(t, PopupAction::InsertColumn, MapEditorText(lng3::kInsertColumnHere));
    // A count above one is shown after the plural caption, for example " (3)"; a single row or
    // column takes the singular caption.
    if (rows != 0)
        AddPopupItem(t, PopupAction::DeleteRows, rows > 1 ? MapEditorText(lng3::kDeleteRows) + QStringLiteral(" (%1)").arg(rows)
                                               : MapEditorText(lng3::kDeleteRow));
    if (columns != 0)
        AddPopupItem(t, PopupAction::DeleteColumns, columns > 1 ? MapEditorText(lng3::kDeleteColumns) +
                                                           QStringLiteral(" (%1)").arg(columns)
                                                     : MapEditorText(lng3::kDeleteColumn));
}

static void AddAutoscrollItems(TabCoreFace &t, bool inTable)
{
    const CSheet &s = *t.Current();
    // Autoscroll matters only when an uncollapsed axis has more values than the view shows.
    const bool canScroll = (!s.X().Collapsed() && s.X().Count() > t.Table().Layout().ShownColumns) ||
                           (!s.Y().Collapsed() && s.Y().Count() > t.Table().Layout().ShownRows);
    // Autoscroll() points at the setting; a null pointer lists nothing, as does a popup point
    // outside the table.
    if (t.Autoscroll() && inTable && (t.CreateFlags() & CreateFlag::HotZones) && canScroll) {
        AddPopupSeparator(t);
        // The pair acts like radio items: exactly one is checked, from the setting's value.
        AddPopupItem(t, PopupAction::AutoscrollOn, MapEditorText(lng3::kAutoscrollActualPosition), *t.Autoscroll() != 0);
        AddPopupItem(t, PopupAction::AutoscrollOff, MapEditorText(lng3::kDisableAutoscroll), *t.Autoscroll() == 0);
    }
}

static void AddGraph3DItems(TabCoreFace &t)
{
    AddPopupSeparator(t);
    // Each preset's tick mirrors whether its zone, found by the command's number, is down.
    AddPopupItem(t, TabCommand::PresetTop, MapEditorText(lng3::kTopView),
                 t.Zones().Zone(int(TabCommand::PresetTop)).Down() != 0);
    AddPopupItem(t, TabCommand::PresetIso1, MapEditorText(lng3::kISO1View),
                 t.Zones().Zone(int(TabCommand::PresetIso1)).Down() != 0);
    AddPopupItem(t, TabCommand::PresetIso2, MapEditorText(lng3::kISO2View),
                 t.Zones().Zone(int(TabCommand::PresetIso2)).Down() != 0);
    AddPopupSeparator(t);
    static const char *const quality[] = {lng3::kWireModel,
                                          lng3::kOneColorGraph,
                                          lng3::kHeightColorsGrain0,
                                          lng3::kHeightColorsGrain1,
                                          lng3::kHeightColorsGrain2,
                                          lng3::kHeightColorsGrain3};
    // Item q sets quality q (action QualityBase+q), so the captions follow the GraphQuality values
    // 0..5.
    for (int q = 0; q < 6; ++q)
        AddPopupItem(t, RangeAction(PopupAction::QualityBase, q), MapEditorText(quality[q]), t.Graph().GraphQuality() == q);
    AddPopupSeparator(t);
    static const char *const labels[] = {lng3::kNoValues, lng3::kOnlyActiveValue,
                                         lng3::kOnlyInterrestingValues, lng3::kAllValues};
    // Item m sets label mode m (action ValueLabelBase+m) for modes 0..3.
    for (int m = 0; m < 4; ++m)
        AddPopupItem(t, RangeAction(PopupAction::ValueLabelBase, m), MapEditorText(labels[m]), t.Graph().ValueLabelMode() == m);
}

static void AddViewItems(TabCoreFace &t)
{
    AddPopupSeparator(t);
    // Each view item carries the view's mask as its offset from ViewBase and is ticked when that
    // view is part of the current mode.
    if (t.CreateFlags() & CreateFlag::TableView)
        AddPopupItem(t, RangeAction(PopupAction::ViewBase, int(TabView::Table)), MapEditorText(lng3::kViewAsTable),
                     (t.ViewMode() & TabView::Table) != 0);
    if (t.CreateFlags() & CreateFlag::Graph2D)
        AddPopupItem(t, RangeAction(PopupAction::ViewBase, int(TabView::Graph2D)),
                     MapEditorText(lng3::kViewAsGraph2D), (t.ViewMode() & TabView::Graph2D) != 0);
    if (t.CreateFlags() & CreateFlag::Graph3D)
        AddPopupItem(t, RangeAction(PopupAction::ViewBase, int(TabView::Graph3D)),
                     MapEditorText(lng3::kViewAsGraph3D), (t.ViewMode() & TabView::Graph3D) != 0);
}

static void AddUseItems(TabCoreFace &t)
{
    const CSheet &s = *t.Current();
    AddPopupSeparator(t);
    const QString xName = TranslateText(3, s.X().Name());
    const QString yName = TranslateText(3, s.Y().Name());
    // Using only X is offered when Y may be dropped (its UseOption is 1) and is ticked when X is
    // open and Y collapsed; Y mirrors it.
    if (s.Y().UseOption() == 1)
        AddPopupItem(t, TabCommand::UseOnlyX, MapEditorText(lng3::kUseOnly) + u' ' + xName,
                     !s.X().Collapsed() && s.Y().Collapsed());
    if (s.X().UseOption() == 1)
        AddPopupItem(t, TabCommand::UseOnlyY, MapEditorText(lng3::kUseOnly) + u' ' + yName,
                     !s.Y().Collapsed() && s.X().Collapsed());
    // Using both axes is always listed here, ticked when neither axis is collapsed.
    AddPopupItem(t, TabCommand::UseBoth, MapEditorText(lng3::kUse) + u' ' + xName + u' ' + MapEditorText(lng3::kAnd) + u' ' + yName,
                 !s.X().Collapsed() && !s.Y().Collapsed());
}

};

void TabPopupMenu::BuildPopupMenu()
{
    // The popup point is fixed first: the choices, OverTable and the insert position all read
    // PopupX and PopupY, so an insert acts where the menu opened even if the mouse moves
    // afterwards.
    core_.PointerState().PopupX = core_.Pointer().MouseX;
    core_.PointerState().PopupY = core_.Pointer().MouseY;
    popupItems_.clear();
    if (!core_.Current())
        return;
    const PopupChoices m = PopupSteps::DecidePopupChoices(core_);
    PopupSteps::AddEnableAndEditItems(core_, m.copy, m.paste, m.interpolate);
    PopupSteps::AddInsertDeleteItems(core_, m.insertRow, m.insertColumn, m.deleteRows, m.deleteColumns);
    PopupSteps::AddAutoscrollItems(core_, m.inTable);
    // The 3D graph items need the 3D view shown and the popup point inside the graph area.
    if ((core_.ShownViews() & TabView::Graph3D) && m.inGraph)
        PopupSteps::AddGraph3DItems(core_);
    if (m.views >= 2)
        PopupSteps::AddViewItems(core_);
    if (m.useOptions != 0)
        PopupSteps::AddUseItems(core_);
}

bool TabPopupMenu::OverTable()
{
    // Any hit kind other than 0 counts as over the table.
    return core_.Table().HitTestItems(core_.Pointer().PopupX, core_.Pointer().PopupY) != 0;
}

void TabPopupMenu::RunPopupItem(PopupAction action)
{
    if (!core_.Current() || action == PopupAction::Separator)
        return;
    // Ranged actions are tested before the switch: ViewBase+0..7, ValueLabelBase+0..3 and
    // QualityBase+0..5 do not overlap each other or the fixed actions 2001..2012; action 2304, for
    // example, sets view mask 4.
    if (const int view = OffsetIn(action, PopupAction::ViewBase, 8); view >= 0) {
        core_.SetViewMode(TabViews::fromInt(view));
        return;
    }
    if (const int mode = OffsetIn(action, PopupAction::ValueLabelBase, 4); mode >= 0) {
        core_.Graph().SetValueLabelMode(mode);
        core_.RequestRedraw(RedrawFlag::Picture);
        return;
    }
    if (const int quality = OffsetIn(action, PopupAction::QualityBase, 6); quality >= 0) {
        core_.Graph().SetGraphQuality(quality);
        core_.RequestRedraw(RedrawFlag::Picture);
        return;
    }
    switch (action) {
    case PopupAction::InsertRow:
        // An insert happens only while the axis is open and the stored popup point is over the
        // table; axis 0 inserts a row at the row boundary nearest that point.
        if (!core_.Current()->Y().Collapsed() && OverTable())
            core_.Table().InsertRowCol(0, core_.Table().PopupInsertPosition(0));
        break;
    case PopupAction::InsertColumn:
        if (!core_.Current()->X().Collapsed() && OverTable())
            core_.Table().InsertRowCol(1, core_.Table().PopupInsertPosition(1));
        break;
    case PopupAction::DeleteRows:
        core_.Table().DeleteSelected(0);
        break;
    case PopupAction::DeleteColumns:
        core_.Table().DeleteSelected(1);
        break;
    case PopupAction::AutoscrollOn:
        // A null setting pointer makes both autoscroll actions do nothing.
        if (core_.Autoscroll())
            *core_.Autoscroll() = 1;
        break;
    case PopupAction::AutoscrollOff:
        if (core_.Autoscroll())
            *core_.Autoscroll() = 0;
        break;
    default:
        // Any other number in 0..1000 runs the control command of the same number; numbers outside
        // that range do nothing.
        if (int(action) >= 0 && int(action) <= 1000)
            core_.DoCommand(TabCommand(int(action)));
        break;
    }
}
