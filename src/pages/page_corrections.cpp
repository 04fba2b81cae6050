/*
 * Builds the Corrections page's sheet: three map editors across the top, three group boxes of
 * edit/up-down rows under them, and named live labels below those. Build runs BuildMaps,
 * BuildEditRows and BuildLiveLabels in turn, and every vertical position is derived from
 * kMapHeight so the rows and labels sit under the maps. PageToRecord and RecordToPage copy seven
 * up-down values between the controls and the shared ParamRecord; both return at once if Build has
 * not created the rows yet. MapChanged pins two values of the starting-correction table and then
 * refills the controls from the record.
 */
#include "pages/page_corrections.h"

#include "mapeditor/tab.h"
#include "pages/page_controls.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"
#include "platform/tcanvas.h"
#include "texts/image_cache.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <algorithm>

namespace {

// Height of each map editor; the edit-row groups start at 5 + 200 + 10 = 215 and the live labels
// at 5 + 200 + 10 + 140 + 10 = 365.
constexpr int kMapHeight = 200;
// Used both to set the sheets' title font in FinishTable and to measure titles in TitledMapWidth,
// so the measured width matches what is drawn.
constexpr int kTitleFontSize = 9;
// Between the starting corrections and the injection corrections.
constexpr int kMapGap = 9;
// Each of the three maps is created with a title line, a table view and a 2D graph.
constexpr TabCreateFlags kMapCreateFlags = CreateFlag::TitleLine | CreateFlag::TableView | CreateFlag::Graph2D;
// The temperature points of the two temperature tables (not in the image).
constexpr int kTempPoints[5] = {-10, 20, 50, 80, 110};
// The two text ids are written as X values once an X axis is switched to text ids with
// SetTextIds(1).
constexpr int kCoolantTextId = 10010;
constexpr int kAirTextId = 10020;

// The settings every one of the three tables gets after its dimensions.
void FinishTable(TTab *tab, bool tableFont)
{
    // Only sheet 0 is finished; each tab here gets a single table from AddTable.
    CSheet &s = tab->Sheet(0);
    s.Data().SetShowUnit(1);
    s.SetTitleFontSize(kTitleFontSize);
    if (tableFont)
        s.SetLabelFontSize(9);
    // Writes at most five points and no more than the Y axis holds: an axis of three points gets
    // -10, 20 and 50.
    for (int r = 0; r < 5 && r < int(s.Y().Values().size()); ++r)
        s.Y().Values()[size_t(r)] = kTempPoints[r];
    // Two columns by five rows visible, matching the 2 x 5 injection table.
    tab->Table().SetVisibleCells(2, 5);
}

// A map at least as wide as its title line needs for the title whole at
// its size in every language: the title and the line's right margin (the
// title line of a map this narrow starts at its left edge).
int TitledMapWidth(int width, const char *title)
{
    // Takes the widest translation over every language, so the map fits the longest title, not
    // only the English one.
    int need = 0;
    for (unsigned language = 0; language < kLanguageCount; ++language)
        need = std::max(need, MeasureTextWidth(TranslateText(3, title, language), kTitleFontSize, false));
    // The 2 pixels are the title line's right margin; with a proposed width of 140 and a title
    // measuring 160, the map gets 162.
    return std::max(width, need + 2);
}

} // namespace

void CorrectionsPage::Build()
{
    BuildMaps();
    BuildEditRows();
    BuildLiveLabels();
}

void CorrectionsPage::BuildLiveLabels()
{
    // Injection corrections on the left, advance corrections on the right.
    static const char *const kInjection[] = {"LabelKorVodaJet", "LabelKorVzduch",
                                             "LabelKorTlak",    "LabelKorSytic",
                                             "LabelKorNapeti",  "LabelKorPotencJet",
                                             "LabelKorAccJet"};
    static const char *const kAdvance[] = {"LabelKorVodaIgn", "LabelKorPotencIgn",
                                           "LabelIdleKorAdv"};
    QWidget *sheet = Sheet();
    // Below the edit-row groups, which start at 215 and whose tallest group is 140 high, plus a
    // 10-pixel gap: 365.
    const int top = 5 + kMapHeight + 10 + 140 + 10;
    // Each label is 260 x 16 and rows step by 17, leaving one pixel between them; the left column
    // spans x 10 to 270, so it ends before the right column at 290.
    auto add = [sheet](const char *name, int left, int y) {
        auto *label = platform::NewPlainLabel(sheet);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(left, y, 260, 16);
        label->show();
    };
    // The injection column's seven labels run from 365 down to 365 + 6 * 17 = 467.
    int y = top;
    for (const char *name : kInjection) {
        add(name, 10, y);
        y += 17;
    }
    // The advance column starts again at the same top, so both columns are aligned row by row.
    y = top;
    for (const char *name : kAdvance) {
        add(name, 290, y);
        y += 17;
    }
}

void CorrectionsPage::BuildMaps()
{
    QWidget *sheet = Sheet();
    // Widths are proportions of a 609-wide layout; with W = 609, the start map is 140, injection
    // 155 and advance 135 before title widening, and injectionLeft = max(150, 5 + 140 + 9) = 154.
    const int W = kSheetClientWidth;
    QImage *bgWa = LoadJpegResource("BGWA");
    QImage *bgRainbow = LoadJpegResource("BGRAINBOW");
    // Side by side: the starting corrections on the left, the injection
    // corrections after them, the advance corrections on the right; each
    // as wide as its title asks.
    const int startWidth = TitledMapWidth(W * 140 / 609, lng3::kStartingCorrections);
    const int injectionWidth = TitledMapWidth(W * 155 / 609, lng3::kTemperatureCorrectionsOfInjection);
    const int advanceWidth = TitledMapWidth(W * 135 / 609, lng3::kTemperatureCorrectionsOfAdvance);
    // Keeps the injection map right of the starting map plus the gap, even when a long title
    // widens the starting map.
    const int injectionLeft = std::max(W * 150 / 609, 5 + startWidth + kMapGap);

    // Injection temperature corrections: coolant and inlet air.
    if (TTab *t = Pages.Host().CreateTab(injectionWidth, kMapHeight, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::CorrInjection, t);
        t->setObjectName(QStringLiteral("TabCorrInjection"));
        t->AddTable(QStringLiteral("Temperature corrections of injection"), QString(), QString(),
                    QStringLiteral("Injection"), 2, 5, SheetFlag::LiveCursor | SheetFlag::GraphOverY);
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .Count = 2, .CursorStart = -1,
                                        .Background = bgWa});
        t->SetDimension(0, DimFlag::Y, {.Code = "TW", .Unit = "°C", .Min = -10, .Max = 110,
                                        .StepTable = steps::kTemperature, .NumericAxis = true,
                                        .Count = 5, .CursorStart = -2, .Background = bgRainbow});
        t->SetDimension(0, DimFlag::Data, {.Code = "INJ", .Unit = "%", .Max = 200,
                                           .StepTable = steps::kPercent, .Editable = 1,
                                           .FullRange3D = true, .Background = bgRainbow});
        // Moved before FinishTable and the value writes; the next two tables read positions from
        // it.
        t->move(injectionLeft, 5);
        FinishTable(t, false);
        CSheet &s = t->Sheet(0);
        // Switches the X axis to text ids, then labels its two columns with the coolant and air
        // texts.
        s.X().SetTextIds(1);
        s.X().Values()[0] = kCoolantTextId;
        s.X().Values()[1] = kAirTextId;
        // The axis values were written directly, so the sheet is revalidated with every dimension
        // marked as moved.
        t->ValidateSheet(&s, DimFlag::AllMoved);
        t->show();
    }

    // Advance temperature corrections: coolant only.
    if (TTab *t = Pages.Host().CreateTab(advanceWidth, kMapHeight, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::CorrAdvance, t);
        t->setObjectName(QStringLiteral("TabCorrAdvance"));
        t->AddTable(QStringLiteral("Temperature corrections of advance"), QString(), QString(),
                    QStringLiteral("Advance"), 15, 10, SheetFlag::RpmMap | SheetFlag::GraphOverY);
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .CursorStart = -1,
                                        .Background = bgWa});
        t->SetDimension(0, DimFlag::Y, {.Code = "TW", .Unit = "°C", .Min = -10, .Max = 110,
                                        .StepTable = steps::kTemperature, .NumericAxis = true,
                                        .Count = 5, .CursorStart = -2, .Background = bgRainbow});
        t->SetDimension(0, DimFlag::Data, {.Code = "ADV", .Unit = "°", .Min = -60, .Max = 60,
                                           .StepTable = steps::kAdvance, .Editable = 1,
                                           .FullRange3D = true, .Background = bgRainbow});
        // Right-aligned 10 pixels from the sheet's edge, but never closer than kMapGap to the
        // injection map's right edge; whichever is further right wins.
        t->move(std::max(W - t->width() - 10, injectionLeft + injectionWidth + kMapGap), 5);
        FinishTable(t, false);
        CSheet &s = t->Sheet(0);
        s.X().SetTextIds(1);
        // Only the first X value gets a text id here.
        s.X().Values()[0] = kCoolantTextId;
        t->ValidateSheet(&s, DimFlag::AllMoved);
        t->show();
    }

    // Starting corrections over the time since start.
    if (TTab *t = Pages.Host().CreateTab(startWidth, kMapHeight, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::CorrStart, t);
        t->setObjectName(QStringLiteral("TabCorrStart"));
        t->AddTable(QStringLiteral("Starting corrections"), QString(), QStringLiteral("Time"),
                    QStringLiteral("for -10°C"), 15, 10,
                    SheetFlag::RpmMap | SheetFlag::GraphOverY | SheetFlag::FastRepeatCells);
        t->SetDimension(0, DimFlag::X, {.Code = "", .Max = 20000, .UseOption = 2, .Collapsed = 1,
                                        .CursorStart = -1, .Colour = 0xFCF2E4});
        t->SetDimension(0, DimFlag::Y, {.Code = "Tst", .Unit = "s", .Max = 600,
                                        .StepTable = steps::kWideRange, .Editable = 1,
                                        .NumericAxis = true, .Count = 5, .CursorStart = -2,
                                        .Colour = 0xECD2F4});
        t->SetDimension(0, DimFlag::Data, {.Code = "COR", .Unit = "%", .Min = 100, .Max = 350,
                                           .StepTable = steps::kPercent, .Editable = 1,
                                           .FullRange3D = true, .Colour = 0xECD2F4});
        // The starting map sits at the left edge, which injectionLeft above was computed against.
        t->move(5, 5);
        // Only this table gets the smaller label font (tableFont true); FinishTable also writes
        // its first Y points before the first one is pinned below.
        FinishTable(t, true);
        // The unit counts from the start: the first time is 0 s, always.
        t->Sheet(0).Y().PinFirstPoint(0);
        t->ValidateSheet(&t->Sheet(0), DimFlag::AllMoved);
        t->show();
    }

    // Runs after all three maps exist so each created tab selects its one table; a tab that failed
    // to be created is null and skipped.
    for (TTab *t : {Pages.Map(PageMap::CorrInjection), Pages.Map(PageMap::CorrAdvance), Pages.Map(PageMap::CorrStart)})
        if (t)
            t->SelectTable(0);
}

void CorrectionsPage::BuildEditRows()
{
    QWidget *sheet = Sheet();
    // 215: the rows start 10 pixels below the maps.
    const int top = 5 + kMapHeight + 10;

    // A group box and the rows in it, captions from the caption table.
    auto group = [sheet](QGroupBox *&box, const char *name, int left, int width, int height) {
        // top is used without being captured; this compiles because it is a const int with a
        // constant initializer, so making it non-const would need it in the capture list.
        box = new QGroupBox(QString::fromUtf8(EnglishCaption(name)), sheet);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(left, top, width, height);
        box->show();
    };
    // One row of a group: the label on the left, the edit and its up-down
    // at a fixed column on the right.
    auto textRow = [this](QGroupBox *box, int y, int labelWidth, QLabel *&label, const char *labelName,
                          const char *caption, TEdit *&edit, TUpDown *&upDown, const char *editName,
                          int min, int max, int increment) {
        // The label sits 3 pixels lower than the edit so its text lines up; the edit starts 4
        // pixels after the label's given width, e.g. at 8 + 270 + 4 = 282 in the
        // acceleration-constant group.
        CreateCaptionLabel(label, box, 8, y + 3, QString::fromUtf8(caption),
                           QString::fromLatin1(labelName));
        label->resize(labelWidth, label->height());
        CreateEditUpDown(Pages, edit, upDown, box, 8 + labelWidth + 4, y, min, max, increment, 56,
                         QString::fromLatin1(editName));
    };
    // Like textRow, but takes the caption from the caption table under the label's own name.
    auto row = [&textRow](QGroupBox *box, int y, int labelWidth, QLabel *&label, const char *labelName,
                          TEdit *&edit, TUpDown *&upDown, const char *editName, int min, int max,
                          int increment) {
        textRow(box, y, labelWidth, label, labelName, EnglishCaption(labelName), edit, upDown, editName, min,
                max, increment);
    };

    // The three groups sit at x 5-155, 165-415 and 425-795, 10 pixels apart; rows inside step by
    // 28 (22, 50, 78, 106).
    group(GroupBoxStartJet, "GroupBoxStartJet", 5, 150, 55);
    // The unit label has no caption row: it reads the same in every language.
    textRow(GroupBoxStartJet, 22, 50, LabelStartJet, "LabelStartJet", "[ms]", EditStartJet,
            UpDownStartJet, "EditStartJet", 0, 50, 1);

    group(GroupBoxAkcel, "GroupBoxAkcel", 165, 250, 85);
    row(GroupBoxAkcel, 22, 150, LabelAkcelPrah, "LabelAkcelPrah", EditAkcelPrah, UpDownAkcelPrah,
        "EditAkcelPrah", 10, 2500, 10);
    row(GroupBoxAkcel, 50, 150, LabelAkcelJet, "LabelAkcelJet", EditAkcelJet, UpDownAkcelJet,
        "EditAkcelJet", 0, 7500, 50);

    group(GroupBoxAccK, "GroupBoxAccK", 425, 370, 140);
    row(GroupBoxAccK, 22, 270, LabelAccKPlus, "LabelAccKPlus", EditAccKPlus, UpDownAccKPlus,
        "EditAccKPlus", 0, 30000, 1);
    row(GroupBoxAccK, 50, 270, LabelAccKMinus, "LabelAccKMinus", EditAccKMinus, UpDownAccKMinus,
        "EditAccKMinus", 0, 30000, 1);
    row(GroupBoxAccK, 78, 270, LabelAccT0, "LabelAccT0", EditAccT0, UpDownAccT0, "EditAccT0", 10,
        30000, 10);
    row(GroupBoxAccK, 106, 270, LabelAccT100, "LabelAccT100", EditAccT100, UpDownAccT100,
        "EditAccT100", 10, 30000, 10);
}

void CorrectionsPage::PageToRecord()
{
    // The up-downs exist only after BuildEditRows; checking the first one stands for all seven,
    // which that method creates together.
    if (!UpDownStartJet)
        return;
    ParamRecord &rec = Record();
    rec.StartInj = UpDownStartJet->Position();
    rec.AccelThreshold = UpDownAkcelPrah->Position();
    rec.AccelSize = UpDownAkcelJet->Position();
    rec.AccCorr[0] = UpDownAccKPlus->Position();
    rec.AccCorr[1] = UpDownAccKMinus->Position();
    // Index 2 takes the T100 row and index 3 the T0 row, the reverse of their order on screen;
    // RecordToPage uses the same mapping.
    rec.AccCorr[2] = UpDownAccT100->Position();
    rec.AccCorr[3] = UpDownAccT0->Position();
}

void CorrectionsPage::RecordToPage()
{
    if (!UpDownStartJet)
        return;
    // For this guard's lifetime Pages reports Updating, so handlers that check it ignore the
    // values written below.
    UpdatingGuard updating(Pages);
    const ParamRecord &rec = Record();
    // SetUpDownValue keeps the value within the up-down's range: a StartInj of 80 shows as 50
    // (range 0..50), and PageToRecord would then store 50.
    SetUpDownValue(UpDownStartJet, EditStartJet, rec.StartInj);
    SetUpDownValue(UpDownAkcelPrah, EditAkcelPrah, rec.AccelThreshold);
    SetUpDownValue(UpDownAkcelJet, EditAkcelJet, rec.AccelSize);
    SetUpDownValue(UpDownAccKPlus, EditAccKPlus, rec.AccCorr[0]);
    SetUpDownValue(UpDownAccKMinus, EditAccKMinus, rec.AccCorr[1]);
    SetUpDownValue(UpDownAccT100, EditAccT100, rec.AccCorr[2]);
    SetUpDownValue(UpDownAccT0, EditAccT0, rec.AccCorr[3]);
}

void CorrectionsPage::MapChanged(TTab * /*tab*/)
{
    // The unit's starting correction always begins at 0 s and ends at
    // 100 %: those two values are not the user's to change.
    if (TTab *t = Pages.Map(PageMap::CorrStart); t && t->Current()) {
        CSheet &s = *t->Current();
        bool changed = false;
        // Forces the first time point to 0; an empty axis is left alone.
        if (!s.Y().Values().empty() && s.Y().Values()[0] != 0) {
            s.Y().Values()[0] = 0;
            changed = true;
        }
        // The cell in column 0, row 4; the bound check skips a table with fewer data values,
        // including a negative index, which becomes huge as size_t.
        const size_t last = size_t(s.CellIndex(0, 4));
        if (last < s.Data().Values().size() && s.Data().Values()[last] != 100) {
            s.Data().Values()[last] = 100;
            changed = true;
        }
        // Redraws the scales only when a value was actually changed.
        if (changed)
            t->RequestRedraw(RedrawFlag::Scales);
    }
    // Runs for a change in any map, whichever tab reported it.
    RecordToPage();
}
