/*
 * Builds the Advance page and moves its values between the controls and the ParamRecord. Build
 * makes one map tab holding a single table of advance over rpm and TPS, stores that table in the
 * record as AdvanceTable, and then lays out a control row below it with the base-advance edit and
 * two cylinder correction edits. RecordToPage fills the edits and relayouts the map. PageToRecord
 * reads them back and also hands the base advance to the map, which redraws its scales. MapChanged
 * takes the TPS-axis state and the dragged base-advance line back from the map and then refills
 * the page. ShowLive marks the base-advance label while the live rpm is below the map's first rpm
 * point.
 */
#include "pages/page_advance.h"

#include "link/live.h"
#include "mapeditor/tab.h"
#include "pages/live_display.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <QPalette>

namespace {

// One colour shared by the X, Y and data dimensions of the map.
constexpr TColor kMapColour = 0xFCE2F4;

// Appended to the translated caption only when sizing the label, so the label has room for the
// cylinder list.
const char kCylinderSuffix[] = " 1,2,3,4";

} // namespace

AdvancePage::AdvancePage(TPages &pages) : PageBase(pages, PgAdvance) {}

void AdvancePage::Build()
{
    QWidget *sheet = Sheet();
    const int w = kSheetClientWidth;
    const int h = kSheetClientHeight;

    // The map takes the sheet's height less 30 pixels, which leaves the strip at y = h - 30 for
    // the control row. The tab may be null, and every step that uses it checks for that.
    TTab *tab = CreateSheetTab(Pages, PageMap::Advance, sheet, w, h - 30, CreateFlag::AllViews,
                               QStringLiteral("TabAdvance"));
    // On a short screen the map gives way to the control row below it.
    LetMapGiveWay(tab);
    if (tab) {
        const int t = tab->AddTable(QStringLiteral("Advance"), QStringLiteral("RPM"),
                                    QStringLiteral("TPS"), QStringLiteral("Advance"), 15, 10,
                                    SheetFlag::RpmMap);
        if (t >= 0) {
            // The rpm axis is kept in hundreds: a stored 1..250 covers 100..25000 rpm, and
            // ShowLive multiplies by 100 in the same way (a stored 15 is 1500 rpm).
            tab->SetDimension(t, DimFlag::X, {.Code = "RPM", .Unit = "", .Min = 1, .Max = 250,
                                              .Scale = 100.0, .StepTable = steps::kRpm,
                                              .Editable = 1, .NumericAxis = true, .Count = 15,
                                              .Resizable = 1, .CursorStart = -1,
                                              .Colour = kMapColour});
            tab->SetDimension(t, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100,
                                              .NumericAxis = true, .Count = 10, .UseOption = 1,
                                              .CursorStart = -2, .Colour = kMapColour});
            // The data range of -20..60 degrees matches the range of the base-advance edit below.
            tab->SetDimension(t, DimFlag::Data, {.Code = "ADV", .Unit = "°", .Min = -20, .Max = 60,
                                                 .StepTable = steps::kAdvance, .Editable = 1,
                                                 .FullRange3D = true, .Colour = kMapColour});
            CSheet *table = &tab->Sheet(size_t(t));
            tab->ValidateSheet(table, DimFlag::AllMoved);
            Record().AdvanceTable = table;
        }
    }

    // The control row along the bottom of the sheet, just below the map.
    const int y = h - 30 + 2;
    int x = 10;
    CreateEditUpDown(Pages, EditBaseAdvance, UpDownBaseAdvance, sheet, x, y - 2, -20, 60, 1, 30,
                     QStringLiteral("EditBaseAdvance"));
    UpDownBaseAdvance->SetThousands(false);
    // Moves past the edit (30), a gap (2), the up-down (16) and another gap (2).
    x += 30 + 2 + 16 + 2;
    LabelBaseAdvance = platform::NewPlainLabel(sheet);
    LabelBaseAdvance->setObjectName(QStringLiteral("LabelBaseAdvance"));
    LabelBaseAdvance->move(x, y + 2);
    SizeToLongestTranslation(LabelBaseAdvance, 4, lng4::kBaseAdvanceDeg);
    x += LabelBaseAdvance->width() + 20;
    // Both correction rows are always created; ShowAdvanceCylinderRows hides the ones beyond the
    // record's cylinder count.
    for (size_t i = 0; i < 2; ++i) {
        CreateEditUpDown(Pages, EditCylinderCorr[i], UpDownCylinderCorr[i], sheet, x, y - 2, -15,
                         15, 1, 30, QStringLiteral("EditCylinderCorr%1").arg(i + 1));
        UpDownCylinderCorr[i]->SetThousands(false);
        x += 30 + 2 + 16 + 2;
    }
    LabelCylinderCorr = platform::NewPlainLabel(sheet);
    LabelCylinderCorr->setObjectName(QStringLiteral("LabelCylinderCorr"));
    LabelCylinderCorr->move(x, y + 2);
    SizeToLongestTranslation(LabelCylinderCorr, 4, lng4::kCorrectionForCylinder,
                             QString::fromLatin1(kCylinderSuffix));

    if (tab)
        tab->SelectTable(0);
    // Fills the new controls from the record as the last step of building.
    RecordToPage();
}

void AdvancePage::PageToRecord()
{
    ParamRecord &rec = Record();
    rec.AdvanceBase = UpDownBaseAdvance->Position();
    if (TTab *tab = Pages.Map(PageMap::Advance)) {
        // The map draws the base advance as a line, so it gets the new value and redraws its
        // scales.
        tab->SetBaseAdvance(rec.AdvanceBase);
        tab->RequestRedraw(RedrawFlag::Scales);
    }
    rec.CylinderAdvance1 = UpDownCylinderCorr[0]->Position();
    rec.CylinderAdvance2 = UpDownCylinderCorr[1]->Position();
}

void AdvancePage::RecordToPage()
{
    UpdatingGuard guard(Pages);
    const ParamRecord &rec = Record();
    SetUpDownValue(UpDownBaseAdvance, EditBaseAdvance, rec.AdvanceBase);
    SetUpDownValue(UpDownCylinderCorr[0], EditCylinderCorr[0], rec.CylinderAdvance1);
    SetUpDownValue(UpDownCylinderCorr[1], EditCylinderCorr[1], rec.CylinderAdvance2);
    if (TTab *tab = Pages.Map(PageMap::Advance)) {
        tab->LayoutControls();
        tab->RequestRedraw(RedrawFlag::Scales);
    }
    ShowAdvanceCylinderRows();
}

void AdvancePage::ShowAdvanceCylinderRows()
{
    EditBaseAdvance->setVisible(true);
    UpDownBaseAdvance->setVisible(true);
    LabelBaseAdvance->setVisible(true);
    const int count = Record().CylinderCount;
    for (int i = 0; i < 2; ++i) {
        // A cylinder count of 1 shows only the first row, 2 or more shows both, and 0 or less
        // shows neither.
        const bool shown = i + 1 <= count;
        EditCylinderCorr[size_t(i)]->setVisible(shown);
        UpDownCylinderCorr[size_t(i)]->setVisible(shown);
    }
    LabelCylinderCorr->setVisible(true);
}

void AdvancePage::ShowLive()
{
    TColor colour = tc::clBtnFace;
    // The map must have a current table with at least one rpm point before Values()[0] is read.
    if (TTab *tab = Pages.Map(PageMap::Advance); tab && tab->Current() && !tab->Current()->X().Values().empty()) {
        // Below the first rpm point of the map the unit runs on the base
        // advance: the label is marked then.
        const int firstRpm = tab->Current()->X().Values()[0] * 100;
        // For example, a first point of 15 gives 1500 rpm, so a live 1200 rpm colours the label
        // lime.
        if (int(Pages.Context().Live.LiveRpm) < firstRpm)
            colour = tc::clLime;
    }
    SetControlColour(LabelBaseAdvance, colour);
}

void AdvancePage::MapChanged(TTab *tab)
{
    if (!tab || tab != Pages.Map(PageMap::Advance))
        return;
    ParamRecord &rec = Record();
    if (tab->Current())
        rec.AdvanceUsesTps = tab->Current()->Y().Collapsed() ? 0 : 1;
    // The base-advance line may have been dragged on the map.
    rec.AdvanceBase = tab->HostLines().BaseAdvance;
    // Refills the edits, so a base advance dragged on the map shows in its edit.
    RecordToPage();
}
