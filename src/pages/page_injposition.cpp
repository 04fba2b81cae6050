/*
 * Builds the Injection position page, a map editor with one single-row table of injection A's
 * angle over rpm and the editor's position-reference buttons. Build stores the table's address in
 * the record and gives the editor the record's reference. RecordToPage pushes that reference to
 * the editor again and syncs the buttons. MapChanged copies the editor's reference back into the
 * record whenever this map reports a change, so the reference goes from record to editor on load
 * and from editor to record on edit.
 */
#include "pages/page_injposition.h"

#include "mapeditor/tab.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"

namespace {

// Edit steps for the angle cells, handed to the data dimension below.
constexpr StepEntry kDegreeSteps[] = {
    {45, 15, 5, 5, 15},
    {180, 45, 45, 15, 45},
    {360, 45, 45, 45, 90},
    {720, 90, 90, 90, 180},
    {0, 0, 0, 0, 0},
};

constexpr TColor kMapColour = 0xFCE2F4;

} // namespace

InjPositionPage::InjPositionPage(TPages &pages) : PageBase(pages, PgInjPosition) {}

void InjPositionPage::Build()
{
    TTab *tab = CreateSheetTab(Pages, PageMap::InjPosition, Sheet(), kSheetClientWidth, 210,
                               CreateFlag::HotZones | CreateFlag::TableView |
                                   CreateFlag::TitleLine | CreateFlag::PositionButtons,
                               QStringLiteral("TabInjPosition"));
    if (!tab)
        return;
    // Limits the table view to five visible rows and keeps its visible column count.
    tab->Table().SetVisibleCells(tab->Table().VisibleColumns(), 5);
    const int t = tab->AddTable(QStringLiteral("Position of Injection A"), QStringLiteral("RPM"),
                                QStringLiteral("TPS"), QStringLiteral("Position"), 15, 1,
                                SheetFlag::LiveCursor | SheetFlag::LimiterLines);
    if (t >= 0) {
        tab->SetDimension(t, DimFlag::X, {.Code = "RPM", .Unit = "", .Min = 1, .Max = 250,
                                          .Scale = 100.0, .StepTable = steps::kRpm, .Editable = 1,
                                          .NumericAxis = true, .Count = 15, .Resizable = 1,
                                          .CursorStart = -1, .Colour = kMapColour});
        // The throttle axis is never used: one row, always collapsed.
        tab->SetDimension(t, DimFlag::Y, {.Code = "no", .Unit = "", .Max = 100, .UseOption = 2,
                                          .Collapsed = 1, .CursorStart = -2, .Colour = kMapColour});
        // A maximum of 144 at a scale of 5 spans 144 × 5 = 720 degrees.
        tab->SetDimension(t, DimFlag::Data, {.Code = "Position", .Unit = "°", .Max = 144,
                                             .Scale = 5.0, .StepTable = kDegreeSteps, .Editable = 1,
                                             .FullRange3D = true, .Colour = kMapColour});
        CSheet *table = &tab->Sheet(size_t(t));
        table->Data().SetNumericAxis(1);
        Record().PositionTable = table;
    }
    // The reference is set before the first table is selected and the buttons are synced, so the
    // buttons show the record's value.
    tab->SetPositionRef(Record().InjPositionRef);
    tab->SelectTable(0);
    tab->Zones().SyncPositionButtons();
}

void InjPositionPage::RecordToPage()
{
    UpdatingGuard guard(Pages);
    if (TTab *tab = Pages.Map(PageMap::InjPosition)) {
        tab->SetPositionRef(Record().InjPositionRef);
        tab->Zones().SyncPositionButtons();
    }
}

void InjPositionPage::MapChanged(TTab *tab)
{
    // Other maps that report a change leave the reference untouched.
    if (tab && tab == Pages.Map(PageMap::InjPosition))
        Record().InjPositionRef = tab->PositionRef();
}
