/*
 * Builds the Sensors page in two passes: the controls (TPS calibration, handlebar potentiometer,
 * lambda 1 kind), then four maps created through the host (temperature sensors, lambda 1,
 * pressure, fuel level). Each map is registered with Pages, and its first sheet is stored as a
 * pointer in the record. BuildMaps positions some controls relative to the temperature map, so the
 * controls must exist first. PageToRecord and RecordToPage copy the TPS points, lambda kind and
 * potentiometer values, then call UpdateSensorControls to show rows and recolour the pressure
 * curve. The TPS buttons copy the live TPS voltage into the record within set limits and commit
 * it.
 */
#include "pages/page_sensors.h"

#include "link/live.h"
#include "mapeditor/core/format_number.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_helpers.h"
#include "params/defaults.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "texts/image_cache.h"

#include <algorithm>

namespace {

// The flags every map on this page is created with: title line, table view and 2D graph.
constexpr TabCreateFlags kMapCreateFlags = CreateFlag::TitleLine | CreateFlag::TableView | CreateFlag::Graph2D;
// The nine temperature points of the temperature sensor curves.
constexpr int kTempPointsTable[9] = {-10, 5, 20, 35, 50, 65, 80, 95, 110};
// Written into the temperature table's two X values, which are then used as text ids rather than
// numbers.
constexpr int kCoolantTextId = 10010;
constexpr int kAirTextId = 10020;

// The font size the temperature curves' values keep.
constexpr int kTempValueFontSize = 9;
// A cell's text room is its column less these pixels.
constexpr int kCellTextMargin = 3;

// The width a map's table takes to show the widest value of its data range
// in each of its columns at fontSize (bold, as the cells draw them).
int WidthForValues(TTab &t, int columns, int fontSize)
{
    // Only the data axis of sheet 0 is measured.
    const CAxe &d = t.Sheet(0).Data();
    // A quantum of 0 is treated as 1, so the division below never divides by zero.
    const double q = d.Quantum() != 0.0 ? d.Quantum() : 1.0;
    int widest = 0;
    // Four candidates are measured: both range ends and the values just inside them. Each is
    // divided down by the quantum and formatted with the axis's scale and unit, and the widest
    // bold text wins.
    for (int v : {d.Min(), d.Max(), d.Min() + 1, d.Max() - 1}) {
        const QString text = FormatNumber(int(v / q), d.Scale() * q, &d.Unit(), d.ShowUnit()).trimmed();
        widest = std::max(widest, t.MeasureStyledWidth(text, fontSize, true));
    }
    // The table is laid out first, so CellsLeft and MarginRight describe the current layout.
    t.LayoutControls();
    const TabTableLayout &l = t.Table().Layout();
    // For example, with CellsLeft 40, 2 columns, a widest text of 30 and a right margin of 5, the
    // width is 40 + 2 × 33 + 5 = 111.
    return l.CellsLeft + columns * (widest + kCellTextMargin) + l.MarginRight;
}

// The settings made directly on a control after its dimensions.
void FinishTable(TTab *tab, int columns, int rows, bool tableFont)
{
    // Every page map keeps its table in sheet 0.
    CSheet &s = tab->Sheet(0);
    tab->Table().SetVisibleCells(columns, rows);
    s.Data().SetShowUnit(1);
    s.SetTitleFontSize(9);
    // The temperature map passes false here, so its axis labels keep their size.
    if (tableFont)
        s.SetLabelFontSize(9);
}

// Cell (column 0, row r) of a table, or null when the table has no room.
int32_t *Cell0(CSheet *s, int row)
{
    // A null sheet gives null.
    if (!s)
        return nullptr;
    const size_t i = size_t(s->CellIndex(0, row));
    // An index past the data values gives null instead of a pointer outside them.
    return i < s->Data().Values().size() ? &s->Data().Values()[i] : nullptr;
}

} // namespace

// Controls come first, because BuildMaps moves the lambda radio group and the potentiometer group
// relative to the maps.
void SensorsPage::Build()
{
    BuildControls();
    BuildMaps();
}

void SensorsPage::BuildControls()
{
    QWidget *sheet = Sheet();
    const int W = kSheetClientWidth;

    // Makes a named push button, places it and shows it.
    auto button = [](QPushButton *&b, QWidget *parent, const char *name, const char *caption,
                     int left, int top, int width, int height) {
        b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, top, width, height);
        b->show();
    };
    // Wraps CreateCaptionLabel to take a UTF-8 caption and a Latin-1 object name.
    auto label = [](QLabel *&l, QWidget *parent, const char *name, const char *caption, int left,
                    int top) {
        CreateCaptionLabel(l, parent, left, top, QString::fromUtf8(caption),
                           QString::fromLatin1(name));
    };

    // The throttle sensor's calibration points.
    GroupBoxSetTps = new QGroupBox(QStringLiteral("TPS"), sheet);
    GroupBoxSetTps->setObjectName(QStringLiteral("GroupBoxSetTps"));
    GroupBoxSetTps->setGeometry(5, 5, 212, 162);
    GroupBoxSetTps->show();

    // Each end point: its label, below it the edit and the button that
    // takes the live voltage. The first label stands below the frame line
    // under the group's title.
    label(LabelTps0, GroupBoxSetTps, "LabelTps0", "0%  [mV]", 8, 20);
    // The low end tops out at 2490 mV and the high end starts at 2510 mV, so the two edits never
    // meet.
    CreateEditUpDown(Pages, EditTps0, UpDownTps0, GroupBoxSetTps, 8, 36, 0, 2490, 10, 50,
                     QStringLiteral("EditTps0"));
    // Starting value until RecordToPage puts in the record's value.
    UpDownTps0->SetPosition(300);
    button(ButtonTps0, GroupBoxSetTps, "ButtonTps0", "<- TPS 0 %", 80, 36, 126, 21);

    label(LabelTps100, GroupBoxSetTps, "LabelTps100", "100%  [mv]", 8, 62);
    CreateEditUpDown(Pages, EditTps100, UpDownTps100, GroupBoxSetTps, 8, 78, 2510, 5000, 10, 50,
                     QStringLiteral("EditTps100"));
    UpDownTps100->SetPosition(2510);
    button(ButtonTps100, GroupBoxSetTps, "ButtonTps100", "<- TPS 100 %", 80, 78, 126, 21);

    // The third point: its percent and voltage share the check box's row.
    CheckBoxTPS3pt = new QCheckBox(GroupBoxSetTps);
    CheckBoxTPS3pt->setObjectName(QStringLiteral("CheckBoxTPS3pt"));
    CheckBoxTPS3pt->setGeometry(8, 110, 18, 17);
    CheckBoxTPS3pt->show();
    BindCheckBox(Pages, CheckBoxTPS3pt);
    // Shown only while the third point is off, in place of the third point's controls.
    label(LabelTPS2pt, GroupBoxSetTps, "LabelTPS2pt", EnglishCaption("LabelTPS2pt"), 28, 111);

    // The middle point's percent runs 1..99 and starts at 50.
    CreateEditUpDown(Pages, EditTpsx_p, UpDownTpsx_p, GroupBoxSetTps, 28, 108, 1, 99, 1, 28,
                     QStringLiteral("EditTpsx_p"));
    UpDownTpsx_p->SetPosition(50);
    label(LabelTPSx2, GroupBoxSetTps, "LabelTPSx2", "%", 74, 111);
    // The middle point lies 10 mV above the low end at least and 10 mV below
    // the high end's 2500 mV over its byte at most, as the set holds it.
    CreateEditUpDown(Pages, EditTpsx, UpDownTpsx, GroupBoxSetTps, 90, 108, 10, 4990, 10, 44,
                     QStringLiteral("EditTpsx"));
    UpDownTpsx->SetPosition(2000);
    label(LabelTPSx1, GroupBoxSetTps, "LabelTPSx1", "[mV]", 152, 111);
    // RecordToPage replaces this caption with the record's middle percent.
    button(ButtonTpsx, GroupBoxSetTps, "ButtonTpsx", "<- TPS x %", 28, 136, 100, 22);

    // The handlebar potentiometer.
    GroupBoxPotenc = new QGroupBox(EnglishText("GroupBoxPotenc"), sheet);
    GroupBoxPotenc->setObjectName(QStringLiteral("GroupBoxPotenc"));
    // Its right edge sits 5 pixels inside the sheet (W - 185 + 180).
    GroupBoxPotenc->setGeometry(W - 185, 5, 180, 190);
    GroupBoxPotenc->show();
    RadioGroupPotencMode = new TRadioGroup(GroupBoxPotenc);
    RadioGroupPotencMode->setObjectName(QStringLiteral("RadioGroupPotencMode"));
    RadioGroupPotencMode->setTitle(EnglishText("RadioGroupPotencMode"));
    RadioGroupPotencMode->setGeometry(8, 20, 164, 110);
    RadioGroupPotencMode->SetItems(EnglishItems("RadioGroupPotencMode"));
    RadioGroupPotencMode->show();
    label(LabelPotencRozsah, GroupBoxPotenc, "LabelPotencRozsah", "Range -,+ [%, °]", 8, 136);
    CreateEditUpDown(Pages, EditPotencRozsah, UpDownPotencRozsah, GroupBoxPotenc, 8, 156, 0, 60,
                     1, 50, QStringLiteral("EditPotencRozsah"));

    // The kind of lambda sensor 1; its curve stands just above it.
    RadioGroupCidloLambda1Mode = new TRadioGroup(sheet);
    RadioGroupCidloLambda1Mode->setObjectName(QStringLiteral("RadioGroupCidloLambda1Mode"));
    RadioGroupCidloLambda1Mode->setTitle(EnglishText("RadioGroupCidloLambda1Mode"));
    // The x here is the right edge of the temperature map as first made plus 10: 170 + 150 + 10 =
    // 330 for W = 609. BuildMaps moves the group again after the map's width is set.
    RadioGroupCidloLambda1Mode->setGeometry(W * 170 / 609 + W * 150 / 609 + 10, 250,
                                            W * 135 / 609, 44);
    RadioGroupCidloLambda1Mode->SetColumns(2);
    RadioGroupCidloLambda1Mode->SetItems({QStringLiteral("Standard"), QStringLiteral("Uego")});
    RadioGroupCidloLambda1Mode->show();

    QObject::connect(ButtonTps0, &QPushButton::clicked, &Pages, [this] { ButtonTps0Click(); });
    QObject::connect(ButtonTps100, &QPushButton::clicked, &Pages, [this] { ButtonTps100Click(); });
    QObject::connect(ButtonTpsx, &QPushButton::clicked, &Pages, [this] { ButtonTpsxClick(); });
    QObject::connect(RadioGroupPotencMode, &TRadioGroup::Click, &Pages,
                     [this] { RadioGroupPotencModeClick(); });
    // The group is passed as the sender, so the handler can tell this input apart.
    QObject::connect(RadioGroupCidloLambda1Mode, &TRadioGroup::Click, &Pages,
                     [this] { RadioGroupCidloLambdaModeClick(RadioGroupCidloLambda1Mode); });
}

// Each map is built only if CreateTab returns a tab. If it does not, that map is not registered
// and its record pointer is not set here.
void SensorsPage::BuildMaps()
{
    QWidget *sheet = Sheet();
    const int W = kSheetClientWidth;
    const int H = kSheetClientHeight;
    ParamRecord &rec = Record();

    // Temperature sensors: coolant and inlet air over nine fixed points.
    if (TTab *t = Pages.Host().CreateTab(W * 150 / 609, 288, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::TempSensors, t);
        t->setObjectName(QStringLiteral("TabTempSensors"));
        t->AddTable(QStringLiteral("Characteristic of temperature sensors"), QString(), QString(),
                    QStringLiteral("Voltage"), 2, 9,
                    SheetFlag::LiveCursor | SheetFlag::GraphOverY | SheetFlag::FastRepeatCells);
        // Two columns, one per sensor, on a non-numeric X axis.
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .Count = 2, .CursorStart = -1,
                                        .Background = LoadJpegResource("BGWA")});
        // Nine temperature points from -10 to 110 °C.
        t->SetDimension(0, DimFlag::Y, {.Code = "TW", .Unit = "°C", .Min = -10, .Max = 110,
                                        .StepTable = steps::kTemperature, .NumericAxis = true,
                                        .Count = 9, .CursorStart = -2,
                                        .Background = LoadJpegResource("BGRAINBOW2")});
        // Data is held in millivolts, 0..5000, and shown in volts through the 0.001 scale (2500
        // shows as 2.5 V).
        t->SetDimension(0, DimFlag::Data, {.Code = "U", .Unit = "V", .Max = 5000, .Scale = 0.001,
                                           .StepTable = steps::kVoltage, .Editable = 1,
                                           .FullRange3D = true,
                                           .Background = LoadJpegResource("BGRAINBOW2")});
        t->move(W * 170 / 609, 5);
        FinishTable(t, 2, 9, false);
        CSheet &s = t->Sheet(0);
        s.X().SetTextIds(1);
        s.X().Values()[0] = kCoolantTextId;
        s.X().Values()[1] = kAirTextId;
        // The nine rows take the fixed points from kTempPointsTable.
        for (int r = 0; r < 9; ++r)
            s.Y().Values()[size_t(r)] = kTempPointsTable[r];
        // The axis values were written directly, so the sheet is validated afterwards.
        t->ValidateSheet(&s, DimFlag::AllMoved);
        // The record holds a pointer to the sheet, not a copy, so edits in the map are what the
        // record's users read.
        rec.TempSensorTable = &s;
        // Its columns take the room their values need; the lambda sensor's
        // column stands right of it, and the potentiometer's group goes
        // below that column when it has no room beside it.
        t->SetClientSize(std::max(t->width(), WidthForValues(*t, 2, kTempValueFontSize)), t->height());
        RadioGroupCidloLambda1Mode->move(t->x() + t->width() + 10, RadioGroupCidloLambda1Mode->y());
        const QRect lambda = RadioGroupCidloLambda1Mode->geometry();
        // Example for W = 609: the lambda group spans x 330..464, and 464 + 8 reaches the
        // potentiometer group at 424. The group therefore moves to y = 293 + 1 + 6 = 300, keeping
        // its x.
        if (lambda.right() + 8 >= GroupBoxPotenc->x())
            GroupBoxPotenc->move(GroupBoxPotenc->x(), lambda.bottom() + 1 + 6);
        t->show();
    }

    // Lambda sensor 1: voltage over the air-fuel ratio.
    if (TTab *t = Pages.Host().CreateTab(W * 135 / 609, 222, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::Lambda1, t);
        t->setObjectName(QStringLiteral("TabLambda1"));
        t->AddTable(QStringLiteral("Lambda 1 sensor"), QString(), QStringLiteral("AFR"),
                    QStringLiteral("Voltage"), 1, 6, SheetFlag::RpmMap | SheetFlag::GraphOverY);
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .UseOption = 2, .Collapsed = 1,
                                        .CursorStart = -1, .Colour = 0xFCF2E4});
        // AFR values 0..250 are shown through the 0.1 scale as 0.0..25.0.
        t->SetDimension(0, DimFlag::Y, {.Code = "AFR", .Unit = "", .Max = 250, .Scale = 0.1,
                                        .StepTable = steps::kWideRange, .Editable = 1,
                                        .NumericAxis = true, .Count = 6, .CursorStart = -2,
                                        .Colour = 0xECD2F4});
        t->SetDimension(0, DimFlag::Data, {.Code = "U", .Unit = "V", .Max = 5000, .Scale = 0.001,
                                           .StepTable = steps::kVoltage, .Editable = 1,
                                           .FullRange3D = true, .Colour = 0xECD2F4});
        // The map's bottom sits 10 pixels above the radio group, which must already stand in its
        // final place; this is why the temperature map comes first.
        t->move(RadioGroupCidloLambda1Mode->x(),
                RadioGroupCidloLambda1Mode->y() - 10 - t->height());
        FinishTable(t, 2, 6, true);
        t->ValidateSheet(&t->Sheet(0), DimFlag::AllMoved);
        rec.Lambda1Table = &t->Sheet(0);
        t->show();
    }

    // Pressure sensor: two points of voltage over pressure.
    if (TTab *t = Pages.Host().CreateTab(W * 150 / 609, 130, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::PressureSensor, t);
        t->setObjectName(QStringLiteral("TabPressureSensor"));
        t->AddTable(QStringLiteral("Pressure sensor - AP"), QString(), QStringLiteral("Pressure"),
                    QStringLiteral("Voltage"), 2, 2,
                    SheetFlag::RpmMap | SheetFlag::GraphOverY | SheetFlag::CurvesInRange);
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .Count = 2, .UseOption = 2,
                                        .Collapsed = 1, .CursorStart = -1,
                                        .Colour = kPressureColour});
        t->SetDimension(0, DimFlag::Y, {.Code = "P", .Unit = "kPa", .Max = 200,
                                        .StepTable = steps::kWideRange, .Editable = 1,
                                        .NumericAxis = true, .Count = 2, .CursorStart = -2,
                                        .Colour = kPressureColour});
        t->SetDimension(0, DimFlag::Data, {.Code = "U", .Unit = "V", .Max = 5000, .Scale = 0.001,
                                           .StepTable = steps::kVoltage, .Editable = 1,
                                           .FullRange3D = true, .Colour = kPressureColour});
        // Placed 2 pixels below the TPS group: y = 5 + 162 + 2 = 169.
        t->move(5, GroupBoxSetTps->y() + GroupBoxSetTps->height() + 2);
        FinishTable(t, 2, 2, true);
        t->ValidateSheet(&t->Sheet(0), DimFlag::AllMoved);
        rec.PressureTable = &t->Sheet(0);
        t->show();
    }

    // Fuel-level sensor: percent over five voltages.
    if (TTab *t = Pages.Host().CreateTab(W * 250 / 609, 150, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::FuelSensor, t);
        t->setObjectName(QStringLiteral("TabFuelSensor"));
        t->AddTable(QStringLiteral("Fuel sensor calibration"), QStringLiteral("Voltage"),
                    QString(), QStringLiteral("Fuel"), 5, 1, SheetFlag::RpmMap);
        // Voltage values 0..250 are shown through the 0.02 scale as 0..5.0 V.
        t->SetDimension(0, DimFlag::X, {.Code = "U", .Unit = "V", .Max = 250, .Scale = 0.02,
                                        .StepTable = steps::kVoltage, .Editable = 1,
                                        .NumericAxis = true, .Count = 5, .CursorStart = -2,
                                        .Colour = 0x70F0C8});
        t->SetDimension(0, DimFlag::Y, {.Code = "", .Max = 200, .StepTable = steps::kWideRange,
                                        .UseOption = 2, .Collapsed = 1, .CursorStart = -1,
                                        .Colour = 0x70F0C8});
        t->SetDimension(0, DimFlag::Data, {.Code = "Fuel", .Unit = "%", .Max = 100,
                                           .StepTable = steps::kPercent, .Editable = 1,
                                           .FullRange3D = true, .Colour = 0x70F0C8});
        // Placed at fixed fractions of the sheet's client size.
        t->move(W * 150 / 609, H * 250 / 365);
        FinishTable(t, 5, 2, true);
        t->ValidateSheet(&t->Sheet(0), DimFlag::AllMoved);
        rec.FuelSensorTable = &t->Sheet(0);
        t->show();
    }

    // Each created map selects its first table; maps that failed to be created are skipped.
    for (TTab *t : {Pages.Map(PageMap::TempSensors), Pages.Map(PageMap::Lambda1), Pages.Map(PageMap::PressureSensor),
                    Pages.Map(PageMap::FuelSensor)})
        if (t)
            t->SelectTable(0);
}

void SensorsPage::PageToRecord()
{
    // Does nothing until BuildControls has made the controls.
    if (!UpDownTps0)
        return;
    ParamRecord &rec = Record();
    rec.Tps0 = UpDownTps0->Position();
    rec.Tps100 = UpDownTps100->Position();
    rec.TpsMid = UpDownTpsx->Position();
    rec.TpsMidPercent = UpDownTpsx_p->Position();
    rec.Tps3ptOn = CheckBoxTPS3pt->isChecked() ? 1 : 0;
    rec.Lambda1Type = RadioGroupCidloLambda1Mode->ItemIndex();
    // Potentiometer[0] holds the mode and Potentiometer[1] the range.
    rec.Potentiometer[0] = RadioGroupPotencMode->ItemIndex();
    rec.Potentiometer[1] = UpDownPotencRozsah->Position();
    // Runs after the record is written, because it reads the record rather than the controls.
    UpdateSensorControls();
}

void SensorsPage::RecordToPage()
{
    if (!UpDownTps0)
        return;
    // SetRadioIndex reports clicks; both click handlers return while Pages is updating.
    UpdatingGuard updating(Pages);
    const ParamRecord &rec = Record();
    SetUpDownValue(UpDownTps0, EditTps0, rec.Tps0);
    SetUpDownValue(UpDownTps100, EditTps100, rec.Tps100);
    SetUpDownValue(UpDownTpsx, EditTpsx, rec.TpsMid);
    SetUpDownValue(UpDownTpsx_p, EditTpsx_p, rec.TpsMidPercent);
    CheckBoxTPS3pt->setChecked(rec.Tps3ptOn != 0);
    CheckBoxTPS3pt->setEnabled(false);
    CheckBoxTPS3pt->setEnabled(true);
    // For example, a middle percent of 50 makes the caption read "<- 50%".
    ButtonTpsx->setText(QStringLiteral("<- %1%").arg(rec.TpsMidPercent));
    SetRadioIndex(RadioGroupCidloLambda1Mode, rec.Lambda1Type);
    SetRadioIndex(RadioGroupPotencMode, rec.Potentiometer[0]);
    UpDownPotencRozsah->SetPosition(rec.Potentiometer[1]);
    UpdateSensorControls();
}

// Any change to one of the page's maps refills the page, and through it recolours the pressure
// curve.
void SensorsPage::MapChanged(TTab * /*tab*/) { RecordToPage(); }

void SensorsPage::UpdateSensorControls()
{
    if (!UpDownTps0)
        return;
    const ParamRecord &rec = Record();

    // The range is what the potentiometer adds to injection or advance.
    const bool range = rec.Potentiometer[0] == 1 || rec.Potentiometer[0] == 2;
    EditPotencRozsah->setVisible(range);
    // isHidden reflects only the edit's own hidden state, so this still works while the page is
    // not on screen, where isVisible would be false.
    UpDownPotencRozsah->setVisible(!EditPotencRozsah->isHidden());
    LabelPotencRozsah->setVisible(!EditPotencRozsah->isHidden());

    const bool three = rec.Tps3ptOn != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{EditTpsx, UpDownTpsx, UpDownTpsx_p,
                                                       EditTpsx_p, LabelTPSx1, LabelTPSx2,
                                                       ButtonTpsx})
        w->setVisible(three);
    LabelTPS2pt->setVisible(!three);

    // Equal voltages at both pressures give the unit no slope: shown red.
    if (CSheet *s = rec.PressureTable) {
        const int32_t *low = Cell0(s, 0);
        const int32_t *high = Cell0(s, 1);
        if (low && high) {
            const TColor wanted = *low == *high ? kPressureEqualColour : kPressureColour;
            if (s->Data().Colour() != wanted) {
                s->Data().SetColour(wanted);
                if (TTab *t = Pages.Map(PageMap::PressureSensor))
                    t->RequestRedraw(RedrawFlag::Picture);
            }
        }
    }
}

void SensorsPage::RadioGroupCidloLambdaModeClick(QObject *sender)
{
    if (Pages.Updating())
        return;
    // The new kind of the first input brings its default curve, in the
    // kind's own commit: one click, one undo step.
    const bool first = sender == RadioGroupCidloLambda1Mode;
    Pages.CommitEditNowWriting([first](ParamSet &set) {
        if (first)
            SetDefaultLambdaCurve(set, 1, set.Record.Lambda1Type);
    });
    // After the commit has written the curve, the Lambda 1 map's scales are redrawn.
    if (first)
        if (TTab *t = Pages.Map(PageMap::Lambda1))
            t->RequestRedraw(RedrawFlag::Scales);
}

void SensorsPage::ButtonTps0Click()
{
    // Only a live value of 100..2500 mV is taken; anything else leaves the record and the page
    // unchanged. The record is written first, then the control, then the commit.
    const int v = Pages.Context().Live.LiveTpsMv;
    if (v < 100 || v > 2500)
        return;
    Record().Tps0 = v;
    UpDownTps0->SetPosition(v);
    Pages.CommitEditNow();
}

void SensorsPage::ButtonTps100Click()
{
    const int v = Pages.Context().Live.LiveTpsMv;
    // Only 2500..4990 mV is taken as the high end.
    if (v < 2500 || v > 4990)
        return;
    Record().Tps100 = v;
    UpDownTps100->SetPosition(v);
    Pages.CommitEditNow();
}

void SensorsPage::ButtonTpsxClick()
{
    const int v = Pages.Context().Live.LiveTpsMv;
    const ParamRecord &rec = Record();
    // The middle must lie strictly between the current ends. For example, with ends of 300 and
    // 4500 mV, a live 300 mV is ignored.
    if (v <= rec.Tps0 || v >= rec.Tps100)
        return;
    Record().TpsMid = v;
    UpDownTpsx->SetPosition(v);
    Pages.CommitEditNow();
}

void SensorsPage::RadioGroupPotencModeClick()
{
    // Filling the group from the record reports a click as well; taking
    // that for an edit would commit in the middle of the refresh.
    if (Pages.Updating())
        return;
    Pages.CommitEditNow();
}
