/*
 * Builds and runs the Injection page's map editor, which holds two injection tables and a
 * compensation table, and the row below it with the coupling sign, the fold-in button and the
 * compensation-limit edit. Build creates the editor, its tables and the row, sets the look and
 * ends with RecordToPage, which fills the limit edit and calls UpdateInjectionTitles to hide,
 * title and lock tables according to the record's injection mode. In the coupled mode MapChanged
 * keeps "Inj. 2" in step with "Inj. 1" by comparing against a copy of "Inj. 1" that RememberInj1
 * stores in the record; MapsReloaded refreshes that copy without scaling anything. The helpers in
 * the anonymous namespace bound every cell loop by both the axis counts and the array sizes, and
 * round computed cells into a table's data range.
 */
#include "pages/page_injection.h"

#include "link/link_state.h"
#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_helpers.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "platform/messages.h"
#include "texts/image_cache.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "platform/gui/plain_texts.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

// Edit steps for the injection data, handed to the data dimension of both injection tables.
const StepEntry kInjectionSteps[] = {
    {2.5, 1.0, 0.5, 0.5, 0.5},
    {10, 2, 1, 1, 1},
    {30, 5, 5, 5, 5},
    {0, 0, 0, 0, 0},
};

constexpr TabCreateFlags kCreateFlags = CreateFlag::AllViews;
// The two injection maps step by 1 % and are percent of their base map; the
// compensation map holds plain values.
constexpr SheetFlags kInjSheetFlags = SheetFlag::LiveCursor | SheetFlag::Percent |
                                      SheetFlag::GeometricSteps | SheetFlag::LimiterLines |
                                      SheetFlag::FastRepeatCells; // 0x4651
constexpr SheetFlags kCompSheetFlags =
    SheetFlag::LiveCursor | SheetFlag::LimiterLines | SheetFlag::FastRepeatCells; // 0x4601
constexpr TColor kBlueLook = 0xFCF2E4;
constexpr TColor kGreenLook = 0xF4FEE4;
constexpr int kSignWidth = 128;
constexpr int kSignHeight = 24;

// Loop bounds of a table: its counts within the arrays it has.
int Columns(const CSheet &s)
{
    // A negative count gives 0, and a count above the axis array's length or kMaxColumns is cut to
    // the smaller of the two, so loops never read past either limit.
    return std::clamp(s.X().Count(), 0, std::min(kMaxColumns, int(s.X().Values().size())));
}
int Rows(const CSheet &s)
{
    return std::clamp(s.Y().Count(), 0, std::min(kMaxRows, int(s.Y().Values().size())));
}
// Cells are indexed only after this check passes, so a data array shorter than kMaxCells stops any
// read or write of that table.
bool HasCells(const CSheet &s) { return s.Data().Values().size() >= size_t(kMaxCells); }

// A computed cell, rounded half up and held inside the table's data range
// (the image word of an injection cell cannot hold more).
int32_t RoundIntoRange(double v, const CAxe &data)
{
    // The bounds are put in order first because std::clamp needs lo <= hi. A NaN cannot be
    // clamped, so it yields the lower bound.
    const double lo = std::min(data.Min(), data.Max());
    const double hi = std::max(data.Min(), data.Max());
    if (std::isnan(v))
        return int32_t(lo);
    // Adding 0.5 and then truncating rounds half up inside the range: 12.5 becomes 13 and 12.49
    // becomes 12.
    return int32_t(std::trunc(std::clamp(v + 0.5, lo, hi)));
}

// The segment [i, i + 1] of an axis for a value: the first whose upper
// point is at or above it, else the last.
int Segment(const CAxe &axis, int count, int value)
{
    // With fewer than two points there is no segment, so 0 is returned.
    if (count < 2)
        return 0;
    // Example: for an axis 10, 20, 30 with a count of 3, the value 15 gives 0 and 25 gives 1. The
    // value 35 finds no point at or above it and falls through to 1, the last segment.
    for (int i = 0; i + 1 < count; ++i)
        if (axis.Values()[size_t(i + 1)] >= value)
            return i;
    return count - 2;
}

// The target takes both axes of the source: counts and every point.
void TakeAxes(CSheet &target, const CSheet &source)
{
    // Each count is set before its points are copied, and copy_n stops at the shorter of the two
    // arrays.
    target.X().SetCount(source.X().Count());
    std::copy_n(source.X().Values().begin(), std::min(source.X().Values().size(), target.X().Values().size()),
                target.X().Values().begin());
    target.Y().SetCount(source.Y().Count());
    std::copy_n(source.Y().Values().begin(), std::min(source.Y().Values().size(), target.Y().Values().size()),
                target.Y().Values().begin());
}

} // namespace

CSheet *InjectionPage::Inj1() const
{
    // Null before Build, when the editor was not created, or when AddTable failed before reaching
    // this index.
    return TabInjection && TabInjection->SheetCount() > kInj1 ? &TabInjection->Sheet(kInj1) : nullptr;
}
CSheet *InjectionPage::Inj2() const
{
    return TabInjection && TabInjection->SheetCount() > kInj2 ? &TabInjection->Sheet(kInj2) : nullptr;
}
CSheet *InjectionPage::Comp() const
{
    return TabInjection && TabInjection->SheetCount() > kComp ? &TabInjection->Sheet(kComp) : nullptr;
}

void InjectionPage::Build()
{
    QWidget *sheet = Sheet();
    // The map leaves 30 pixels at the bottom of the sheet for the control row that BuildControlRow
    // places there.
    TabInjection = Pages.Host().CreateTab(kSheetClientWidth, kSheetClientHeight - 30, kCreateFlags, sheet);
    // The map is registered even when it is null, so Pages.Map reports whether the editor exists.
    Pages.SetMap(PageMap::Injection, TabInjection);
    if (TabInjection) {
        TabInjection->setObjectName(QStringLiteral("TabInjection"));
        TabInjection->move(0, 0);
        // On a short screen the map gives way to the control row below it.
        LetMapGiveWay(TabInjection);
        // Tables are built only when the editor exists. The control row and the look are set up
        // either way, because both tolerate missing sheets.
        BuildTables();
        TabInjection->show();
    }
    BuildControlRow();
    SetInjectionMapLook();
    if (TabInjection)
        TabInjection->SelectTable(0);
    // Runs last so that titles, visibility and edit rights match the record as soon as the page
    // first appears.
    RecordToPage();
}

void InjectionPage::BuildTables()
{
    TTab *t = TabInjection;
    QImage *background = LoadJpegResource("BGINJB");
    ParamRecord &rec = Record();
    const char *titles[2] = {"Inj. 1", "Inj. 2"};
    // Both injection tables get the same dimensions. A negative index from AddTable stops the
    // build, which leaves the later tables and their record pointers unset.
    for (int k = 0; k < 2; ++k) {
        const int i = t->AddTable(QString::fromLatin1(titles[k]), QStringLiteral("RPM"),
                                  QStringLiteral("TPS"), QStringLiteral("Injection"), 15, 10,
                                  kInjSheetFlags);
        if (i < 0)
            return;
        t->SetDimension(i, DimFlag::X, {.Code = "RPM", .Min = 1, .Max = 250, .Scale = 100.0,
                                        .StepTable = steps::kRpm, .Editable = 1,
                                        .NumericAxis = true, .Count = 15, .Resizable = 1,
                                        .CursorStart = -1, .ScaleGroup = 256, .Colour = kBlueLook});
        t->SetDimension(i, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100, .NumericAxis = true,
                                        .Count = 10, .CursorStart = -2, .ScaleGroup = 256,
                                        .Colour = kBlueLook});
        t->SetDimension(i, DimFlag::Data, {.Code = "INJ", .Unit = "ms", .Max = 655350,
                                           .Scale = 0.0001, .StepTable = kInjectionSteps,
                                           .Editable = 1, .ScaleGroup = 256, .Colour = kBlueLook,
                                           .Background = background});
        CSheet &s = t->Sheet(size_t(i));
        // The sheet is validated with all dimensions marked as moved before the quantum is set on
        // its data.
        t->ValidateSheet(&s, DimFlag::AllMoved);
        // The cells are tenths of the image unit; the table shows whole units.
        s.Data().SetQuantum(10.0);
        // The record gets the sheet's address, so the record's injection data is read through the
        // map editor's table.
        rec.InjTables[size_t(k)] = &s;
    }

    // Unlike the injection tables, the compensation table's rpm axis is not editable, its data is
    // a plain percentage with a maximum of 250, and it joins no scale group.
    const int c = t->AddTable(QStringLiteral("Compensation"), QStringLiteral("RPM"),
                              QStringLiteral("TPS"), QStringLiteral("Compensation"), 15, 10,
                              kCompSheetFlags);
    if (c < 0)
        return;
    t->SetDimension(c, DimFlag::X, {.Code = "RPM", .Min = 1, .Max = 250, .Scale = 100.0,
                                    .StepTable = steps::kRpm, .NumericAxis = true, .Count = 15,
                                    .Resizable = 1, .CursorStart = -1, .ScaleGroup = 256,
                                    .Colour = kBlueLook});
    t->SetDimension(c, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100, .NumericAxis = true,
                                    .Count = 10, .CursorStart = -2, .ScaleGroup = 256,
                                    .Colour = kBlueLook});
    t->SetDimension(c, DimFlag::Data, {.Code = "Comp", .Unit = "%", .Max = 250,
                                       .StepTable = steps::kPercent, .Editable = 1,
                                       .Colour = kBlueLook, .Background = background});
    t->ValidateSheet(&t->Sheet(size_t(c)), DimFlag::AllMoved);
    rec.CompTable = &t->Sheet(size_t(c));
}

void InjectionPage::BuildControlRow()
{
    QWidget *sheet = Sheet();
    // Just below the map.
    const int y = kSheetClientHeight - 30 + 2;

    CouplingImage = platform::NewPlainLabel(sheet);
    CouplingImage->setObjectName(QStringLiteral("CouplingImage"));
    CouplingImage->setGeometry(10, y - 2, kSignWidth, kSignHeight);

    ButtonMoveCompensations = new QPushButton(EnglishText("ButtonMoveCompensations"), sheet);
    ButtonMoveCompensations->setObjectName(QStringLiteral("ButtonMoveCompensations"));
    ButtonMoveCompensations->setGeometry(200, y - 2, 250, 24);
    ButtonMoveCompensations->show();
    // The lambda is tied to Pages as its context object and captures this, so the page must live
    // as long as Pages.
    QObject::connect(ButtonMoveCompensations, &QPushButton::clicked, &Pages,
                     [this] { MoveCompensationsToJet(); });

    CreateEditUpDown(Pages, EditCompLimit, UpDownCompLimit, sheet, 460, y - 2, 0, 100, 1, 30,
                     QStringLiteral("EditCompLimit"));
    CreateCaptionLabel(LabelCompLimit, sheet, 510, y + 2, QStringLiteral("Compensation limit"),
                       QStringLiteral("LabelCompLimit"));
}

void InjectionPage::PageToRecord()
{
    // Skipped when the control row has not been built.
    if (UpDownCompLimit)
        Record().CompLimit = UpDownCompLimit->Position();
}

void InjectionPage::RecordToPage()
{
    // Holds Pages in the updating state while controls are written; MoveCompensationsToJet ignores
    // clicks during that time.
    UpdatingGuard updating(Pages);
    SetUpDownValue(UpDownCompLimit, EditCompLimit, Record().CompLimit);
    if (TabInjection) {
        TabInjection->LayoutControls();
        TabInjection->RequestRedraw(RedrawFlag::Scales);
    }
    UpdateInjectionTitles();
}

void InjectionPage::DrawCouplingSign(const CouplingSign &sign)
{
    // The sign is drawn into an image the size of its label. Example: text 60 pixels wide in a
    // font 20 pixels high starts at x = (128 - 60) / 2 = 34, and its top sits at (24 - 20) / 2 = 2
    // with the baseline at 2 plus the ascent.
    QImage image(kSignWidth, kSignHeight, QImage::Format_RGB32);
    const QColor colour = platform::ToQColor(sign.Colour);
    image.fill(colour);
    {
        QPainter painter(&image);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawRect(0, 0, kSignWidth, kSignHeight);
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        const QFontMetrics metrics(font, &image);
        const int x = (kSignWidth - metrics.horizontalAdvance(sign.Text)) / 2;
        const int y = (kSignHeight - metrics.height()) / 2;
        painter.setPen(Qt::black);
        painter.drawText(x, y + metrics.ascent(), sign.Text);
    }
    CouplingImage->setPixmap(QPixmap::fromImage(image));
    CouplingImage->show();
}

void InjectionPage::UpdateInjectionTitles()
{
    const ParamRecord &rec = Record();
    const int mode = rec.InjectionMode;

    // 1. The coupling sign (nothing to show for a mode the unit does not
    //    know).
    if (CouplingImage) {
        // A sign that is not marked as shown hides the label instead of leaving an old picture on
        // screen.
        const CouplingSign sign = CouplingSignFor(mode, rec.CylinderCount);
        if (!sign.Shown)
            CouplingImage->hide();
        else
            DrawCouplingSign(sign);
    }

    // 2. The mode menu.
    if (modeMenuChecks_)
        modeMenuChecks_(mode == 0, mode == 1, mode == 2);

    CSheet *inj1 = Inj1();
    CSheet *inj2 = Inj2();
    CSheet *comp = Comp();
    if (!inj1 || !inj2 || !comp)
        return;

    // 3. The maps in use.
    const int n = mode == 2 ? 1 : std::max(rec.CylinderCount, 1);
    inj1->SetHidden(0);
    inj2->SetHidden(n < 2 ? 1 : 0);

    // 4. Titles.
    if (n == 1) {
        // With n = 1 and more than one cylinder, which happens only in mode 2, the single map
        // serves every cylinder, and the titles say so.
        const bool united = rec.CylinderCount > 1;
        TabInjection->SetTableTitle(kInj1, united ? QStringLiteral("Injection TPS united")
                                                  : QStringLiteral("Injection TPS"));
        TabInjection->SetTableTitle(kComp, united ? QStringLiteral("Compensation TPS united")
                                                  : QStringLiteral("Compensation TPS"));
    } else {
        TabInjection->SetTableTitle(kInj1, QStringLiteral("Inj. 1"));
        TabInjection->SetTableTitle(kComp, QStringLiteral("Compensation"));
    }

    // 5. Link groups and edit rights.
    if (mode == 1) {
        // Coupled mode: "Inj. 1" leads link group 1 and "Inj. 2" joins it as a member. The rpm
        // axis and data of "Inj. 2", and those of the compensation table, are locked because
        // MapChanged derives them.
        inj1->SetLinkGroup(1);
        inj2->X().SetEditable(0);
        inj2->X().SetResizable(0);
        inj2->Data().SetEditable(0);
        inj2->SetLinkMember(1);
        comp->X().SetEditable(0);
        comp->X().SetResizable(0);
        comp->Data().SetEditable(0);
    } else {
        // Every other mode unlinks the tables and makes "Inj. 2" and the compensation data
        // editable again.
        inj1->SetLinkGroup(0);
        inj2->X().SetEditable(1);
        inj2->X().SetResizable(1);
        inj2->Data().SetEditable(1);
        inj2->SetLinkMember(0);
        comp->X().SetEditable(0);
        comp->X().SetResizable(1);
        comp->Data().SetEditable(1);
    }

    // 6. A hidden table cannot stay the current one.
    if (TabInjection->Current() && TabInjection->Current()->Hidden())
        TabInjection->SelectTable(kInj1);
    // Redraws scales because hiding tables and changing titles and edit rights affect them.
    TabInjection->RequestRedraw(RedrawFlag::Scales);

    // 7.-9. The row under the map belongs to the compensation table.
    const bool compShown = TabInjection->CurrentIndex() == kComp;
    if (ButtonMoveCompensations)
        ButtonMoveCompensations->setVisible(compShown);
    // The compensation range is 100 plus or minus the limit. A limit of 30 allows 70 to 130.
    comp->Data().SetMin(100 - rec.CompLimit);
    comp->Data().SetMax(100 + rec.CompLimit);
    for (QWidget *w : std::initializer_list<QWidget *>{EditCompLimit, UpDownCompLimit,
                                                       LabelCompLimit})
        if (w)
            w->setVisible(compShown);
}

void InjectionPage::MapChanged(TTab * /*tab*/)
{
    // Refreshes titles, visibility and edit rights first, so the coupling below works on the
    // current mode's state.
    RecordToPage();
    CSheet *inj1 = Inj1();
    CSheet *inj2 = Inj2();
    if (!inj1 || !inj2 || !HasCells(*inj1) || !HasCells(*inj2))
        return;
    ParamRecord &rec = Record();

    if (rec.InjectionMode == 1) {
        // "Inj. 2" takes the axes of "Inj. 1".
        TakeAxes(*inj2, *inj1);
        // The axes of "Inj. 2" were just overwritten, so its base is resampled.
        inj2->ResampleBase();

        // Every change of an "Inj. 1" cell scales the "Inj. 2" cell by the
        // same ratio. A remembered cell of 0 gives no ratio: the cell stays.
        const int columns = Columns(*inj1);
        const int rows = Rows(*inj1);
        // Cells are scaled only while the stored copy has the same counts as "Inj. 1". After the
        // axes are resized, the stored indices would refer to other cells, so this change is
        // skipped and only the copy is refreshed.
        if (rec.Inj1CopyColumns == inj1->X().Count() && rec.Inj1CopyRows == inj1->Y().Count()) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const int i = inj1->CellIndex(c, r);
                    const int remembered = rec.Inj1Copy[size_t(i)];
                    if (remembered == 0)
                        continue;
                    // Example: a remembered cell of 1000 that now holds 1100 gives a ratio of 1.1.
                    // The matching "Inj. 2" cell of 900 becomes 990, rounded and kept inside the
                    // data range of "Inj. 2".
                    const double ratio = double(inj1->Data().Values()[size_t(i)]) / remembered;
                    inj2->Data().Values()[size_t(i)] =
                        RoundIntoRange(double(inj2->Data().Values()[size_t(i)]) * ratio, inj2->Data());
                }
            }
            // Cells were written directly, so the data of "Inj. 2" is validated through the
            // editor.
            TabInjection->ValidateSheet(inj2, DimFlag::Data);
        }
    }

    // Whichever table is current also gets its base resampled after the change.
    if (TabInjection->Current())
        TabInjection->Current()->ResampleBase();

    // Remember "Inj. 1" for the next change.
    RememberInj1();
}

// A reload is taken as the new base, so the next MapChanged measures ratios against the reloaded
// cells rather than against pre-reload values.
void InjectionPage::MapsReloaded() { RememberInj1(); }

void InjectionPage::RememberInj1()
{
    CSheet *inj1 = Inj1();
    if (!inj1 || !HasCells(*inj1))
        return;
    ParamRecord &rec = Record();
    const int columns = Columns(*inj1);
    const int rows = Rows(*inj1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            rec.Inj1Copy[size_t(inj1->CellIndex(c, r))] =
                inj1->Data().Values()[size_t(inj1->CellIndex(c, r))];
    // Counts are stored with the copy so that MapChanged can tell whether the copy still matches
    // the layout of "Inj. 1".
    rec.Inj1CopyColumns = inj1->X().Count();
    rec.Inj1CopyRows = inj1->Y().Count();
}

void InjectionPage::MoveCompensationsToJet()
{
    // Ignores clicks that arrive while RecordToPage or another update holds the updating guard.
    if (Pages.Updating())
        return;
    CSheet *comp = Comp();
    if (!comp || !HasCells(*comp))
        return;
    const QString &text = Pages.Context().Lang.MessageSlots[msg::MoveCompensations];
    // Any answer other than OK, including the default Cancel, leaves every table unchanged.
    if (platform::ShowMessage(text, TranslateText(1, lng1::kWarning), platform::MsgIcon::Question,
                              platform::MsgButtons::OkCancel, platform::MsgResult::Cancel)
        != platform::MsgResult::Ok)
        return;

    const int mode = Record().InjectionMode;
    const bool compShown = TabInjection->CurrentIndex() == kComp;
    // Mode 1 folds the compensation into "Inj. 1" only. Mode 2 folds it into both maps. Any other
    // mode folds it into both maps only while the compensation table is the current one.
    for (int k = 0; k < 2; ++k) {
        if (mode == 1 && k != 0)
            continue;
        if (mode != 1 && mode != 2 && !compShown)
            continue;
        CSheet *inj = k == 0 ? Inj1() : Inj2();
        if (!inj || !HasCells(*inj))
            continue;
        const int columns = Columns(*inj);
        const int rows = Rows(*inj);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const size_t i = size_t(inj->CellIndex(c, r));
                // Compensation is a percentage of the injection cell: 110 % of 2000 gives 2000 ×
                // 110 × 0.01 = 2200, then rounded into the injection range.
                const double v = double(comp->Data().Values()[i]) * double(inj->Data().Values()[i]) * 0.01;
                inj->Data().Values()[i] = RoundIntoRange(v, inj->Data());
            }
        }
    }
    const int columns = Columns(*comp);
    const int rows = Rows(*comp);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            comp->Data().Values()[size_t(comp->CellIndex(c, r))] = 100;
    // The direct cell writes are committed at once.
    Pages.CommitEditNow();
}

void InjectionPage::ResampleInjectionMap()
{
    CSheet *inj1 = Inj1();
    CSheet *inj2 = Inj2();
    if (!inj1 || !inj2 || !HasCells(*inj1) || !HasCells(*inj2))
        return;
    const int columns = Columns(*inj1);
    const int rows = Rows(*inj1);
    // At least 1 column and 1 row so that Segment and the clamped upper indices stay at 0 or
    // above.
    const int columns2 = std::max(Columns(*inj2), 1);
    const int rows2 = std::max(Rows(*inj2), 1);

    // Results go to a scratch array because the interpolation still reads the old cells of "Inj.
    // 2"; writing in place would feed new values into later points.
    std::vector<int32_t> scratch(size_t(kMaxCells), 0);
    for (int r = 0; r < rows; ++r) {
        const int y = inj1->Y().Values()[size_t(r)];
        // The row segment of "Inj. 2" around this row's throttle value of "Inj. 1". Example: an
        // axis 0, 10, 20 and y = 15 give i = 1 and i1 = 2.
        const int i = Segment(inj2->Y(), rows2, y);
        // The upper index is clamped, so a one-point axis uses the same point for both corners.
        const int i1 = std::min(i + 1, rows2 - 1);
        for (int c = 0; c < columns; ++c) {
            const int x = inj1->X().Values()[size_t(c)];
            const int j = Segment(inj2->X(), columns2, x);
            const int j1 = std::min(j + 1, columns2 - 1);
            auto cell = [inj2](int row, int column) {
                return inj2->Data().Values()[size_t(inj2->CellIndex(column, row))];
            };
            // Each "Inj. 1" grid point gets a value interpolated from the four "Inj. 2" corner
            // cells around it, using the "Inj. 2" axis points as corner coordinates.
            scratch[size_t(r * kRowStride + c)] = BilinearPoint(
                x, y, inj2->X().Values()[size_t(j)], inj2->Y().Values()[size_t(i)],
                inj2->X().Values()[size_t(j1)], inj2->Y().Values()[size_t(i1)], cell(i, j), cell(i1, j),
                cell(i, j1), cell(i1, j1));
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            inj2->Data().Values()[size_t(r * kRowStride + c)] = scratch[size_t(r * kRowStride + c)];
    // The axes are taken only after the data, because the interpolation needs the old axes of
    // "Inj. 2".
    TakeAxes(*inj2, *inj1);
    inj2->ResampleBase();
    TabInjection->ValidateSheet(inj2, DimFlag::Data);
}

void InjectionPage::CopyInjection1To2()
{
    CSheet *inj1 = Inj1();
    CSheet *inj2 = Inj2();
    if (!inj1 || !inj2 || !HasCells(*inj1) || !HasCells(*inj2))
        return;
    // Copies a fixed 15 rpm points and a 10 by 15 cell grid, the sizes both tables were created
    // with.
    for (int c = 0; c < 15; ++c)
        inj2->X().Values()[size_t(c)] = inj1->X().Values()[size_t(c)];
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            inj2->Data().Values()[size_t(inj2->CellIndex(c, r))] =
                inj1->Data().Values()[size_t(inj1->CellIndex(c, r))];
    // Writes the record into the parameter image after the copy.
    RecordToImage(Params());
}

void InjectionPage::SetInjectionMapLook()
{
    const bool green = Record().GreenInjectionLook != 0;
    // Background pictures are loaded only after the link's tick count rises above zero; before
    // that every table gets none.
    const bool ticked = Pages.Context().Link.TickCount > 0;
    const TColor colour = green ? kGreenLook : kBlueLook;
    // The injection tables switch between the green and blue look and picture together, following
    // the record.
    QImage *picture = ticked ? LoadJpegResource(green ? "BGINJG" : "BGINJB") : nullptr;
    for (CSheet *s : {Inj1(), Inj2()}) {
        if (!s)
            continue;
        s->Data().SetColour(colour);
        s->Data().SetBackground(picture);
        s->X().SetColour(colour);
        s->X().SetBackground(nullptr);
        s->Y().SetColour(colour);
        s->Y().SetBackground(nullptr);
    }
    // The compensation table always keeps the blue look and picture, whatever the record chooses
    // for the injection tables.
    if (CSheet *s = Comp()) {
        s->Data().SetColour(kBlueLook);
        s->Y().SetColour(kBlueLook);
        s->X().SetColour(kBlueLook);
        s->Data().SetBackground(ticked ? LoadJpegResource("BGINJB") : nullptr);
        s->X().SetBackground(nullptr);
        s->Y().SetBackground(nullptr);
    }
}
