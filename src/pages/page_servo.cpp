/*
 * Builds the Servo page: a map editor tab with one 15 by 10 table of servo percentage over rpm (X)
 * and throttle (Y), and a check box above it. The box and the table's enabled state are kept equal
 * both ways. A click toggles the table through the editor, and the editor's change report in
 * MapChanged sets the box, writes ServoEnabled and ServoAxes into the record and refills the page.
 * Build must run before the other methods, which all use the check box it creates.
 */
#include "pages/page_servo.h"

#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <QTabWidget>

#include <algorithm>

namespace {

// One colour for both axes and the data. It is set in each dimension and again on the table by
// SetServoTableColours.
constexpr TColor kMapColour = 0xCEDBFF;
// The switch on the page's first line, the map under it.
constexpr int kSwitchTop = 5;
// The tab starts below the switch row and gets the rest of the sheet, h - kMapTop, as its height.
constexpr int kMapTop = 30;

} // namespace

ServoPage::ServoPage(TPages &pages) : PageBase(pages, PgServo) {}

void ServoPage::Build()
{
    QWidget *sheet = Sheet();
    const int h = kSheetClientHeight;
    // With its title line the map draws its own enable box (its table has
    // one): a disabled map shows that line alone.
    TTab *tab = CreateSheetTab(Pages, PageMap::Servo, sheet, kSheetClientWidth, h - kMapTop,
                               CreateFlag::AllViews | CreateFlag::TitleLine, QStringLiteral("TabServo"));
    if (tab) {
        tab->move(0, kMapTop);
        // A negative index means no table was added, and everything that follows is then skipped.
        // 15 and 10 match the Count of the X and Y dimensions.
        const int t = tab->AddTable(QStringLiteral("Servo"), QStringLiteral("RPM"),
                                    QStringLiteral("TPS"), QStringLiteral("Percentage"), 15, 10,
                                    SheetFlag::LiveCursor | SheetFlag::EnableBox |
                                        SheetFlag::LimiterLines);
        if (t >= 0) {
            tab->SetDimension(t, DimFlag::X, {.Code = "RPM", .Unit = "", .Min = 1, .Max = 250,
                                              .Scale = 100.0, .StepTable = steps::kRpm,
                                              .Editable = 1, .NumericAxis = true, .Count = 15,
                                              .UseOption = 1, .Resizable = 1, .CursorStart = -1,
                                              .Colour = kMapColour});
            tab->SetDimension(t, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100,
                                              .NumericAxis = true, .Count = 10, .UseOption = 1,
                                              .CursorStart = -2, .Colour = kMapColour});
            tab->SetDimension(t, DimFlag::Data, {.Code = "Percentage", .Unit = "%", .Max = 100,
                                                 .StepTable = steps::kPercent, .Editable = 1,
                                                 .FullRange3D = true, .Colour = kMapColour});
            // The record keeps a pointer to the tab's own sheet, so SetServoTableColours reaches
            // the table the editor shows.
            CSheet *table = &tab->Sheet(size_t(t));
            tab->ValidateSheet(table, DimFlag::AllMoved);
            Record().ServoTable = table;
            SetServoTableColours();
        }
    }

    CheckBoxServoEnable = new QCheckBox(sheet);
    CheckBoxServoEnable->setObjectName(QStringLiteral("CheckBoxServoEnable"));
    CheckBoxServoEnable->move(10, kSwitchTop);
    CheckBoxServoEnable->setFocusPolicy(Qt::NoFocus);
    // Sized to the longest translation of its caption, then made 20 pixels wider.
    SizeToLongestTranslation(CheckBoxServoEnable, 4, lng4::kServoEnable);
    CheckBoxServoEnable->resize(CheckBoxServoEnable->width() + 20,
                                CheckBoxServoEnable->height());
    // Pages is the connection's context object, so the connection ends when Pages is destroyed.
    QObject::connect(CheckBoxServoEnable, &QCheckBox::clicked, &Pages,
                     [this] { ServoEnableClick(CheckBoxServoEnable); });

    // This comes after the check box is created, because RecordToPage and ShowServoControls use
    // it.
    if (tab)
        tab->SelectTable(0);
    RecordToPage();
}

void ServoPage::SetServoTableColours()
{
    if (CSheet *s = Record().ServoTable) {
        s->X().SetColour(kMapColour);
        s->Y().SetColour(kMapColour);
        s->Data().SetColour(kMapColour);
    }
}

void ServoPage::PageToRecord()
{
    // The record stores 1 or 0, not the bool.
    Record().ServoEnabled = CheckBoxServoEnable->isChecked() ? 1 : 0;
}

void ServoPage::RecordToPage()
{
    UpdatingGuard guard(Pages);
    SetCheckedSilently(CheckBoxServoEnable, Record().ServoEnabled);
    if (TTab *tab = Pages.Map(PageMap::Servo)) {
        tab->LayoutControls();
        tab->RequestRedraw(RedrawFlag::Scales);
    }
    ShowServoControls();
}

void ServoPage::ShowServoControls()
{
    CheckBoxServoEnable->setVisible(true);
    TTab *tab = Pages.Map(PageMap::Servo);
    if (!tab)
        return;
    // Disabled, the map draws its first line alone (its enable box and
    // title) and takes no more of the page than that line; its popup and its
    // box are there to enable it.
    int height = tab->Height();
    TabText title;
    // The height shrinks only when the current table is disabled and its title line can be
    // measured. Otherwise the tab keeps its full height.
    if (tab->Current() && !tab->Current()->Enabled() && tab->TitleText(title))
        height = std::clamp(title.Room.Bottom, 1, tab->Height());
    if (tab->height() != height)
        tab->setFixedHeight(height);
    tab->setVisible(true);
}

void ServoPage::MapChanged(TTab *tab)
{
    // Reports from other maps, or with no current table, are ignored.
    if (!tab || tab != Pages.Map(PageMap::Servo) || !tab->Current())
        return;
    const CSheet &s = *tab->Current();
    const bool enabled = s.Enabled() != 0;
    if (CheckBoxServoEnable->isChecked() != enabled) {
        CheckBoxServoEnable->setChecked(enabled);
        ServoEnableClick(CheckBoxServoEnable); // finds both equal
    }
    ParamRecord &rec = Record();
    rec.ServoEnabled = enabled ? 1 : 0;
    // Collapsed Y gives 1 and collapsed X gives 2. X is tested last, so when both are collapsed
    // the value is 2.
    int axes = 0;
    if (s.Y().Collapsed())
        axes = 1;
    if (s.X().Collapsed())
        axes = 2;
    rec.ServoAxes = axes;
    RecordToPage();
}

void ServoPage::ServoEnableClick(QObject *sender)
{
    if (sender != CheckBoxServoEnable)
        return;
    TTab *tab = Pages.Map(PageMap::Servo);
    if (!tab || !tab->Current())
        return;
    // The table is toggled only when the box and the table disagree. A call with both equal just
    // refreshes the layout.
    if (CheckBoxServoEnable->isChecked() != (tab->Current()->Enabled() != 0))
        tab->DoCommand(TabCommand::ToggleEnabled);
    ShowServoControls();
    // Focus moves to the map only if the table is now enabled and the Servo page is the one being
    // shown.
    if (tab->Current()->Enabled() && Pages.PageControl()->currentIndex() == PgServo)
        tab->setFocus();
}
