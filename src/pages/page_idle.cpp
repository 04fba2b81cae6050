/*
 * Builds the Idle page: the idle mode choice, the direction checkbox, rows of numeric settings, an
 * idle advance group, and two map tabs whose sheets are registered in the record's IdleTables.
 * PageToRecord and RecordToPage copy the settings between controls and record, and RecordToPage
 * ends by calling UpdateIdleLabels. UpdateIdleLabels shows rows and maps by mode and by the
 * advance flag. ShowLive marks the RPM and TPS range rows in green. A mode click writes default
 * curves into the image inside one commit.
 */
#include "pages/page_idle.h"

#include "link/live.h"
#include "mapeditor/tab.h"
#include "pages/core/idle_tables.h"
#include "pages/live_display.h"
#include "pages/page_helpers.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "texts/image_cache.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <QVariant>

namespace {

constexpr int kMapHeight = 288;
constexpr TabCreateFlags kMapCreateFlags = CreateFlag::TitleLine | CreateFlag::TableView | CreateFlag::Graph2D;
// Byte position of the idle mode in the device image, read inside the mode-click commit.
constexpr int kAdrIdleMode = 1133;
// First of nine word positions of the idle curve; mode 2 also fills the nine words starting at
// kWordIdleStartCurve.
constexpr int kWordIdleCurve = 55;
constexpr int kWordIdleStartCurve = 375;
constexpr TColor kLiveMark = 0x00FF00;
// Nine temperature rows from -10 to 110 °C in steps of 15, matching the Y axis Min, Max and Count
// in SetAxes.
constexpr int kTempPoints[9] = {-10, 5, 20, 35, 50, 65, 80, 95, 110};

// RPM steps for the idle advance data. It differs from steps::kRpm only in its first row's grid
// step of 500, which gives a finer grid for spans under 4000. Raw 0..240 at Scale 50 spans
// 0..12000 and so uses the second row.
const StepEntry kRpmSteps[] = {
    {4000, 2000, 500, 200, 1000},
    {10000, 2000, 1000, 500, 1000},
    {25000, 2000, 1000, 1000, 2000},
    {0, 0, 0, 0, 0},
};

// The axes every idle table shares: one column, nine temperature rows.
void SetAxes(TTab *t, int index)
{
    t->SetDimension(index, DimFlag::X, {.Code = "", .Max = 20000, .UseOption = 2, .Collapsed = 1,
                                        .CursorStart = -1, .Background = LoadJpegResource("BGWA")});
    t->SetDimension(index, DimFlag::Y, {.Code = "TW", .Unit = "°C", .Min = -10, .Max = 110,
                                        .StepTable = steps::kTemperature, .NumericAxis = true,
                                        .Count = 9, .CursorStart = -2,
                                        .Background = LoadJpegResource("BGRAINBOW2")});
}

// The fields set on each table after its dimensions.
void FinishTable(CSheet &s)
{
    // The cells show their unit after each value.
    s.Data().SetShowUnit(1);
    s.SetTitleFontSize(9);
    // Bounded by both 9 and the axis's value count, so a shorter axis is never overrun.
    for (int r = 0; r < 9 && r < int(s.Y().Values().size()); ++r)
        s.Y().Values()[size_t(r)] = kTempPoints[r];
}

} // namespace

IdlePage::IdlePage(TPages &pages) : PageBase(pages, PgIdle) {}

void IdlePage::Build()
{
    QWidget *sheet = Sheet();
    TPages &p = Pages;
    const int W = kSheetClientWidth;
    // The left column and both maps take 45% of the client width.
    const int mapWidth = int(W * 0.45);

    RadioGroupIdleMode = new TRadioGroup(sheet);
    RadioGroupIdleMode->setObjectName(QStringLiteral("RadioGroupIdleMode"));
    RadioGroupIdleMode->setTitle(EnglishText("RadioGroupIdleMode"));
    RadioGroupIdleMode->setGeometry(8, 4, mapWidth, 76);
    RadioGroupIdleMode->SetItems(EnglishItems("RadioGroupIdleMode"));
    // Pages is the connection's context object, so the connection ends when the pages object is
    // destroyed.
    QObject::connect(RadioGroupIdleMode, &TRadioGroup::Click, &Pages, [this] { RadioGroupIdleModeClick(); });

    CheckBoxIdleSmerReg = new QCheckBox(QString::fromLatin1(lng4::kInverzeDirectionOfRegulation), sheet);
    CheckBoxIdleSmerReg->setObjectName(QStringLiteral("CheckBoxIdleSmerReg"));
    CheckBoxIdleSmerReg->move(8, 84);
    // Sized to its longest translation so later language changes of its text are not clipped.
    SizeToLongestTranslation(CheckBoxIdleSmerReg, 4, lng4::kInverzeDirectionOfRegulation);
    BindCheckBox(p, CheckBoxIdleSmerReg);

    // Each row puts a label 3 px below the edit's top to line up the text, then a 60 px edit with
    // its up-down 230 px to the right, and sets the start value.
    auto row = [&p](QWidget *parent, TEdit *&edit, TUpDown *&upDown, QLabel *&label, const char *name,
                    const QString &caption, int x, int y, int min, int max, int step, int start) {
        const QString n = QString::fromLatin1(name);
        CreateCaptionLabel(label, parent, x, y + 3, caption, QStringLiteral("Label") + n);
        CreateEditUpDown(p, edit, upDown, parent, x + 230, y, min, max, step, 60, QStringLiteral("Edit") + n);
        SetUpDownValue(upDown, edit, start);
    };
    row(sheet, EditIdleStepPerioda, UpDownIdleStepPerioda, LabelIdleStepPerioda, "IdleStepPerioda",
        EnglishText("LabelIdleStepPerioda"), 8, 106, 1, 250, 1, 100);
    row(sheet, EditIdleStart, UpDownIdleStart, LabelIdleStart, "IdleStart", QStringLiteral("Start [ms]"), 8, 132, 0,
        30000, 10, 100);
    row(sheet, EditIdleHyster, UpDownIdleHyster, LabelIdleHyster, "IdleHyster", EnglishText("LabelIdleHyster"), 8,
        158, 0, 2500, 10, 2500);
    LabelMonServoPosition1 = platform::NewPlainLabel(sheet, QStringLiteral("Servo step position="));
    LabelMonServoPosition1->setObjectName(QStringLiteral("LabelMonServoPosition1"));
    LabelMonServoPosition1->setGeometry(8, 184, mapWidth, 17);

    GroupBoxIdleAdv = new QGroupBox(EnglishText("GroupBoxIdleAdv"), sheet);
    GroupBoxIdleAdv->setObjectName(QStringLiteral("GroupBoxIdleAdv"));
    // The right edge lands at W - 8: x is 8 + mapWidth + 10 and the width is W - mapWidth - 26,
    // mirroring the left margin of 8.
    GroupBoxIdleAdv->setGeometry(8 + mapWidth + 10, 4, W - mapWidth - 26, 188);
    CheckBoxIdleAdvOn = new QCheckBox(QStringLiteral("On"), GroupBoxIdleAdv);
    CheckBoxIdleAdvOn->setObjectName(QStringLiteral("CheckBoxIdleAdvOn"));
    CheckBoxIdleAdvOn->move(10, 18);
    CheckBoxIdleAdvOn->adjustSize();
    BindCheckBox(p, CheckBoxIdleAdvOn);
    row(GroupBoxIdleAdv, EditIdleAdvNaRpm, UpDownIdleAdvNaRpm, LabelIdleAdvNaRpm, "IdleAdvNaRpm",
        EnglishText("LabelIdleAdvNaRpm"), 10, 38, 1, 100, 1, 100);
    row(GroupBoxIdleAdv, EditIdleAdvNaCas, UpDownIdleAdvNaCas, LabelIdleAdvNaCas, "IdleAdvNaCas",
        EnglishText("LabelIdleAdvNaCas"), 10, 62, 0, 250, 1, 100);
    row(GroupBoxIdleAdv, EditIdleMaxAdv, UpDownIdleMaxAdv, LabelIdleMaxAdv, "IdleMaxAdv",
        EnglishText("LabelIdleMaxAdv"), 10, 86, 1, 100, 1, 100);
    row(GroupBoxIdleAdv, EditIdleRpmMez, UpDownIdleRpmMez, LabelIdleRpmMez, "IdleRpmMez",
        EnglishText("LabelIdleRpmMez"), 10, 110, 300, 20000, 100, 1000);
    row(GroupBoxIdleAdv, EditIdleTpsMez, UpDownIdleTpsMez, LabelIdleTpsMez, "IdleTpsMez",
        QStringLiteral("Regul range TPSx10 [%]") + QString(14, QLatin1Char(' ')), 10, 134, 1, 100, 1, 20);
    row(GroupBoxIdleAdv, EditIdleControlBand, UpDownIdleControlBand, LabelIdleControlBand, "IdleControlBand",
        EnglishText("LabelIdleControlBand"), 10, 158, 10, 500, 10, 500);

    // Both maps start 10 px below the advance group: 4 + 188 + 10 = 202.
    const int mapTop = GroupBoxIdleAdv->y() + GroupBoxIdleAdv->height() + 10;
    ParamRecord &rec = Record();

    if (TTab *t = Pages.Host().CreateTab(mapWidth, kMapHeight, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::Idle, t);
        t->setObjectName(QStringLiteral("TabIdle"));
        // Two voltage curves on the Idle tab. If AddTable fails the loop stops, and IdleTables
        // entries from then on are left as they were.
        for (int k = 0; k < 2; ++k) {
            const int index = t->AddTable(QString(), QString(), QStringLiteral("T"), QStringLiteral("Voltage"), 1, 9,
                                          SheetFlag::LiveCursor | SheetFlag::GraphOverY);
            if (index < 0)
                break;
            SetAxes(t, index);
            t->SetDimension(index, DimFlag::Data, {.Code = "U", .Unit = "V", .Max = 5000,
                                                   .Scale = 0.001, .StepTable = steps::kVoltage,
                                                   .Editable = 1, .FullRange3D = true,
                                                   .Background = LoadJpegResource("BGRAINBOW2")});
            // Only the first pass moves the tab, under the mode radio group.
            if (k == 0)
                t->move(RadioGroupIdleMode->x(), mapTop);
            t->Table().SetVisibleCells(5, 9);
            CSheet &s = t->Sheet(size_t(index));
            FinishTable(s);
            // The sheet is validated after FinishTable, so the temperature values written there
            // are taken in.
            t->ValidateSheet(&s, DimFlag::AllMoved);
            // The record keeps pointers to the sheets: entries 0 and 1 are the voltage curves and
            // entry 2 is the advance RPM curve.
            rec.IdleTables[size_t(k)] = &s;
        }
        t->show();
    }

    if (TTab *t = Pages.Host().CreateTab(mapWidth, kMapHeight, kMapCreateFlags, sheet)) {
        Pages.SetMap(PageMap::IdleAdvance, t);
        t->setObjectName(QStringLiteral("TabIdleAdvance"));
        const int index = t->AddTable(QStringLiteral("Idle advance RPM desired"), QString(), QStringLiteral("T"),
                                      QStringLiteral("RPM"), 1, 9, SheetFlag::LiveCursor | SheetFlag::GraphOverY);
        if (index >= 0) {
            SetAxes(t, index);
            t->SetDimension(index, DimFlag::Data, {.Code = "RPM", .Unit = "", .Max = 240,
                                                   .Scale = 50.0, .StepTable = kRpmSteps,
                                                   .Editable = 1, .FullRange3D = true,
                                                   .Background = LoadJpegResource("BGRAINBOW2")});
            // The advance tab sits under the advance group, beside the Idle tab.
            t->move(GroupBoxIdleAdv->x(), mapTop);
            t->Table().SetVisibleCells(5, 9);
            CSheet &s = t->Sheet(size_t(index));
            FinishTable(s);
            t->ValidateSheet(&s, DimFlag::AllMoved);
            rec.IdleTables[2] = &s;
        }
        t->show();
    }

    // The first table is selected on each tab only after both tabs are built.
    if (TTab *t = Pages.Map(PageMap::Idle))
        t->SelectTable(0);
    if (TTab *t = Pages.Map(PageMap::IdleAdvance))
        t->SelectTable(0);
}

void IdlePage::PageToRecord()
{
    ParamRecord &r = Record();
    r.IdleMode = RadioGroupIdleMode->ItemIndex();
    r.IdleInvDirection = CheckBoxIdleSmerReg->isChecked() ? 1 : 0;
    r.IdleStepPeriod = UpDownIdleStepPerioda->Position();
    r.IdleStart = UpDownIdleStart->Position();
    // IdleAdvance holds the on flag in element 0 and the three advance rows in elements 1..3;
    // RecordToPage reads the same layout.
    r.IdleAdvance[0] = CheckBoxIdleAdvOn->isChecked() ? 1 : 0;
    r.IdleAdvance[1] = UpDownIdleAdvNaRpm->Position();
    r.IdleAdvance[2] = UpDownIdleAdvNaCas->Position();
    r.IdleAdvance[3] = UpDownIdleMaxAdv->Position();
    r.IdleRpmRange = UpDownIdleRpmMez->Position();
    r.IdleTpsRange = UpDownIdleTpsMez->Position();
    r.IdleHysteresis = UpDownIdleHyster->Position();
    r.IdleControlBand = UpDownIdleControlBand->Position();
}

void IdlePage::RecordToPage()
{
    const ParamRecord &r = Record();
    // While the guard lives, Pages.Updating() holds, so RadioGroupIdleModeClick returns at once
    // and filling the radio group commits nothing.
    UpdatingGuard guard(Pages);
    SetRadioIndex(RadioGroupIdleMode, r.IdleMode);
    SetCheckedSilently(CheckBoxIdleSmerReg, r.IdleInvDirection != 0);
    SetUpDownValue(UpDownIdleStepPerioda, EditIdleStepPerioda, r.IdleStepPeriod);
    SetUpDownValue(UpDownIdleStart, EditIdleStart, r.IdleStart);
    SetCheckedSilently(CheckBoxIdleAdvOn, r.IdleAdvance[0] != 0);
    SetUpDownValue(UpDownIdleAdvNaRpm, EditIdleAdvNaRpm, r.IdleAdvance[1]);
    SetUpDownValue(UpDownIdleAdvNaCas, EditIdleAdvNaCas, r.IdleAdvance[2]);
    SetUpDownValue(UpDownIdleMaxAdv, EditIdleMaxAdv, r.IdleAdvance[3]);
    SetUpDownValue(UpDownIdleRpmMez, EditIdleRpmMez, r.IdleRpmRange);
    SetUpDownValue(UpDownIdleTpsMez, EditIdleTpsMez, r.IdleTpsRange);
    SetUpDownValue(UpDownIdleHyster, EditIdleHyster, r.IdleHysteresis);
    SetUpDownValue(UpDownIdleControlBand, EditIdleControlBand, r.IdleControlBand);
    UpdateIdleLabels();
}

void IdlePage::UpdateIdleLabels()
{
    const ParamRecord &r = Record();
    const int mode = r.IdleMode;
    // Modes 1 and 2 show the step period row. Mode 1 alone shows start and hysteresis, and mode 0
    // hides the direction checkbox and the Idle tab.
    const bool stepMotor = mode == 1 || mode == 2;
    const bool advanceOn = r.IdleAdvance[0] != 0;
    auto rowVisible = [](TEdit *e, TUpDown *u, QLabel *l, bool v) {
        e->setVisible(v);
        u->setVisible(v);
        l->setVisible(v);
    };
    RadioGroupIdleMode->setVisible(true);
    CheckBoxIdleSmerReg->setVisible(mode != 0);
    rowVisible(EditIdleStepPerioda, UpDownIdleStepPerioda, LabelIdleStepPerioda, stepMotor);
    rowVisible(EditIdleStart, UpDownIdleStart, LabelIdleStart, mode == 1);
    if (QWidget *label = Pages.FindControl(QStringLiteral("LabelIdleKorAdv")))
        label->setVisible(advanceOn);
    rowVisible(EditIdleAdvNaRpm, UpDownIdleAdvNaRpm, LabelIdleAdvNaRpm, advanceOn);
    rowVisible(EditIdleAdvNaCas, UpDownIdleAdvNaCas, LabelIdleAdvNaCas, advanceOn);
    rowVisible(EditIdleMaxAdv, UpDownIdleMaxAdv, LabelIdleMaxAdv, advanceOn);
    if (TTab *t = Pages.Map(PageMap::IdleAdvance))
        t->setVisible(advanceOn);
    // The RPM range, TPS range and control band rows serve both the advance and mode 1, so either
    // one shows them.
    rowVisible(EditIdleRpmMez, UpDownIdleRpmMez, LabelIdleRpmMez, advanceOn || mode == 1);
    rowVisible(EditIdleTpsMez, UpDownIdleTpsMez, LabelIdleTpsMez, advanceOn || mode == 1);
    rowVisible(EditIdleHyster, UpDownIdleHyster, LabelIdleHyster, mode == 1);
    rowVisible(EditIdleControlBand, UpDownIdleControlBand, LabelIdleControlBand, advanceOn || mode == 1);

    if (TTab *t = Pages.Map(PageMap::Idle)) {
        if (mode == 1 || mode == 2) {
            t->setVisible(true);
            if (mode == 1) {
                // Mode 1 shows only the first voltage curve and mode 2 shows both.
                t->ShowFirstSheets(1);
            } else {
                t->ShowFirstSheets(2);
            }
            // Titles, units, ranges and step tables of the curves shown
            // (the titles through the editor, for its tab widths).
            UpdateIdleTables(Params(), t);
            t->LayoutControls();
            t->RequestRedraw(RedrawFlag::Scales);
        } else {
            // The tables are updated even while hidden, so they already fit when a later mode
            // shows them.
            UpdateIdleTables(Params(), t);
            t->setVisible(false);
        }
    }
    CheckBoxIdleSmerReg->setText(TranslateText(4, lng4::kInverzeDirectionOfRegulation, LanguageIndex));
}

void IdlePage::ShowLive()
{
    const LiveMembers &live = Pages.Context().Live;
    const ParamRecord &r = Record();
    // Zero rpm never marks. With IdleRpmRange 1000, a live 900 marks and 1100 does not; exactly
    // 1000 marks.
    const bool inRange = live.LiveRpm != 0 && int(live.LiveRpm) <= r.IdleRpmRange;
    SetControlColour(EditIdleRpmMez, inRange ? kLiveMark : tc::clWindow);
    SetControlColour(LabelIdleRpmMez, inRange ? kLiveMark : tc::clBtnFace);
    // The comparison is strict: with a range of 20, a live 19 marks and 20 does not.
    const bool below = int(live.LiveTps10) < r.IdleTpsRange;
    SetControlColour(EditIdleTpsMez, below ? kLiveMark : tc::clWindow);
    SetControlColour(LabelIdleTpsMez, below ? kLiveMark : tc::clBtnFace);
}

void IdlePage::RadioGroupIdleModeClick()
{
    // Programmatic changes while the pages are filled or refreshed must not write defaults or add
    // an undo step.
    if (Pages.Updating() || Pages.Refreshing())
        return;
    // The new mode's default curves go into the image in the mode's own
    // commit: one click, one undo step.
    Pages.CommitEditNowWriting([](ParamSet &set) {
        DeviceImage &img = set.Image;
        // The switch reads the mode byte from the image being written, so the defaults follow the
        // mode that image holds; other modes leave the curves untouched.
        switch (img.Byte(kAdrIdleMode)) {
        case 1:
            for (int i = 0; i < 9; ++i)
                img.SetWord(kWordIdleCurve + i, uint16_t(1000 - 100 * i));
            break;
        case 2:
            for (int i = 0; i < 9; ++i) {
                // i = 0..8 gives 10 down to 2, written alike into both curves.
                img.SetWord(kWordIdleCurve + i, uint16_t(10 - i));
                img.SetWord(kWordIdleStartCurve + i, uint16_t(10 - i));
            }
            break;
        default:
            break;
        }
    });
}

void IdlePage::ApplyCaptions()
{
    // The same translated text that UpdateIdleLabels sets, so a language change takes effect
    // without a record update.
    CheckBoxIdleSmerReg->setText(TranslateText(4, lng4::kInverzeDirectionOfRegulation, LanguageIndex));
}
