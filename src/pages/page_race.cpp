/*
 * Builds the Race page: the clutch mode with its minimum rpm, jet and advance; a group of six gear
 * rows (two shift-light rpms, clutch time and pause per gear); five pit-control rows made from
 * tables; and the display check box. PageToRecord and RecordToPage copy these one to one with
 * record fields. UpdateRaceGearRows hides gear rows according to two bytes of the parameter image,
 * and ShowLive colours the row of the live gear. A click on the clutch mode, outside a refresh,
 * commits, re-evaluates the rows and calls the host's UndoRecord.
 */
#include "pages/page_race.h"

#include "link/live.h"
#include "pages/live_display.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"

#include <QVariant>
#include "texts/message_slots.h"

namespace {

// Image addresses of the gear-system byte and the gear-count byte that UpdateRaceGearRows reads.
constexpr int kAdrGearSystem = 1050;
constexpr int kAdrGearCount = 1051;
// The colour given to the edits and the caption of the live gear's row.
constexpr TColor kLiveMark = 0x00FF00;

// The names after "Edit" / "UpDown" / "Label"; "Label" + name has a caption row.
constexpr const char *kPitNames[5] = {"PitSpeed", "PitRetardP", "PitRetardI", "PitMinAdv", "PitMinRpm"};
// For each pit row, in kPitNames order: minimum, maximum and step. For example, PitMinAdv runs
// -60..60 in steps of 1 and PitMinRpm runs 600..25000 in steps of 100.
constexpr int kPitRange[5][3] = {{20, 200, 1}, {0, 250, 1}, {0, 250, 1}, {-60, 60, 1}, {600, 25000, 100}};

} // namespace

RacePage::RacePage(TPages &pages) : PageBase(pages, PgRace) {}

void RacePage::Build()
{
    QWidget *sheet = Sheet();
    TPages &p = Pages;

    RadioGroupClutchMode = new TRadioGroup(sheet);
    RadioGroupClutchMode->setObjectName(QStringLiteral("RadioGroupClutchMode"));
    RadioGroupClutchMode->setTitle(EnglishText("RadioGroupClutchMode"));
    RadioGroupClutchMode->setGeometry(8, 4, 180, 70);
    RadioGroupClutchMode->SetItems(EnglishItems("RadioGroupClutchMode"));
    // Pages is the connection's context object, so the connection ends when Pages is destroyed.
    QObject::connect(RadioGroupClutchMode, &TRadioGroup::Click, &Pages, [this] { RadioGroupClutchModeClick(); });

    LabelClutchMinRpm = NewCaptionLabel(sheet, QStringLiteral("LabelClutchMinRpm"), EnglishText("LabelClutchMinRpm"), 200, 10);
    CreateEditUpDown(p, EditClutchMinRpm, UpDownClutchMinRpm, sheet, 200, 28, 1000, 25000, 100, 60,
                     QStringLiteral("EditClutchMinRpm"));
    LabelClutchJet = NewCaptionLabel(sheet, QStringLiteral("LabelClutchJet"), EnglishText("LabelClutchJet"), 340, 10);
    CreateEditUpDown(p, EditClutchJet, UpDownClutchJet, sheet, 340, 28, 0, 100, 1, 40, QStringLiteral("EditClutchJet"));
    LabelClutchAdv = NewCaptionLabel(sheet, QStringLiteral("LabelClutchAdv"), EnglishText("LabelClutchAdv"), 460, 10);
    CreateEditUpDown(p, EditClutchAdv, UpDownClutchAdv, sheet, 460, 28, -60, 60, 1, 40, QStringLiteral("EditClutchAdv"));

    GroupBoxClutch = NewGroupBox(sheet, "GroupBoxClutch", 8, 80, 490, 312);
    LabelPilotLight = NewCaptionLabel(GroupBoxClutch, QStringLiteral("LabelPilotLight"), EnglishText("LabelPilotLight"), 24, 40);
    LabelClutchTime = NewCaptionLabel(GroupBoxClutch, QStringLiteral("LabelClutchTime"), EnglishText("LabelClutchTime"), 230, 25);
    LabelClutchPause = NewCaptionLabel(GroupBoxClutch, QStringLiteral("LabelClutchPause"), EnglishText("LabelClutchPause"), 360, 40);
    // Row k (1 to 6) uses index k - 1 and sits at y = 39(k - 1) + 65, that is at 65, 104, 143,
    // 182, 221 and 260. Row 1's caption reads "0-1 "; the other rows show their number.
    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const int y = 39 * (k - 1) + 65;
        LabelRaceGear[i] = NewCaptionLabel(GroupBoxClutch, QStringLiteral("LabelRaceGear%1").arg(k),
                                    k == 1 ? QStringLiteral("0-1 ") : QString::number(k), 8, y + 3);
        CreateEditUpDown(p, EditShiftLight1[i], UpDownShiftLight1[i], GroupBoxClutch, 24, y, 100, 25000, 100, 42,
                         QStringLiteral("EditShiftLight1_%1").arg(k));
        // Both shift-light edits start at 15000 until RecordToPage puts in the record's values.
        UpDownShiftLight1[i]->SetPosition(15000);
        CreateEditUpDown(p, EditShiftLight2[i], UpDownShiftLight2[i], GroupBoxClutch, 114, y, 100, 25000, 100, 42,
                         QStringLiteral("EditShiftLight2_%1").arg(k));
        UpDownShiftLight2[i]->SetPosition(15000);
        // Clutch time runs 0..1250 in steps of 5 and the pause runs 0..2500 in steps of 100.
        CreateEditUpDown(p, EditClutchTime[i], UpDownClutchTime[i], GroupBoxClutch, 254, y, 0, 1250, 5, 42,
                         QStringLiteral("EditClutchTime%1").arg(k));
        CreateEditUpDown(p, EditClutchPause[i], UpDownClutchPause[i], GroupBoxClutch, 394, y, 0, 2500, 100, 42,
                         QStringLiteral("EditClutchPause%1").arg(k));
    }

    GroupBoxPitControl = NewGroupBox(sheet, "GroupBoxPitControl", 510, 80, 280, 220);
    for (size_t i = 0; i < 5; ++i) {
        // The pit rows sit 38 pixels apart, at y 25, 63, 101, 139 and 177. Each caption stands 3
        // pixels lower than its edit.
        const int y = 25 + 38 * int(i);
        const QString name = QString::fromLatin1(kPitNames[i]);
        const QString labelName = QStringLiteral("Label") + name;
        LabelPit[i] = NewCaptionLabel(GroupBoxPitControl, labelName, EnglishText(labelName.toLatin1().constData()), 10,
                                     y + 3);
        CreateEditUpDown(p, EditPit[i], UpDownPit[i], GroupBoxPitControl, 180, y, kPitRange[i][0], kPitRange[i][1],
                         kPitRange[i][2], 60, QStringLiteral("Edit") + name);
    }

    GroupBoxDisplay = NewGroupBox(sheet, "GroupBoxDisplay", 510, 310, 280, 60);
    CheckBoxTempDisplay = new QCheckBox(EnglishText("CheckBoxTempDisplay"), GroupBoxDisplay);
    CheckBoxTempDisplay->setObjectName(QStringLiteral("CheckBoxTempDisplay"));
    CheckBoxTempDisplay->move(10, 25);
    // The box is only moved, not given a size, so adjustSize fits it to its caption.
    CheckBoxTempDisplay->adjustSize();
    BindCheckBox(p, CheckBoxTempDisplay);
}

void RacePage::PageToRecord()
{
    ParamRecord &r = Record();
    r.ClutchMode = RadioGroupClutchMode->ItemIndex();
    for (size_t i = 0; i < 6; ++i) {
        r.ShiftLightLow[i] = UpDownShiftLight1[i]->Position();
        r.ShiftLightHigh[i] = UpDownShiftLight2[i]->Position();
        r.ClutchA[i] = UpDownClutchTime[i]->Position();
        r.ClutchB[i] = UpDownClutchPause[i]->Position();
    }
    r.ClutchMinRpm = UpDownClutchMinRpm->Position();
    r.ClutchInj = UpDownClutchJet->Position();
    r.ClutchAdv = UpDownClutchAdv->Position();
    // The check state is stored as 0 or 1.
    r.TempInsteadOfSpeed = CheckBoxTempDisplay->isChecked() ? 1 : 0;
    for (size_t i = 0; i < 5; ++i)
        r.PitSpeed[i] = UpDownPit[i]->Position();
}

void RacePage::RecordToPage()
{
    const ParamRecord &r = Record();
    // The guard lasts to the end of the method. SetRadioIndex reports a click, and
    // RadioGroupClutchModeClick returns while Pages is updating.
    UpdatingGuard guard(Pages);
    SetRadioIndex(RadioGroupClutchMode, r.ClutchMode);
    for (size_t i = 0; i < 6; ++i) {
        SetUpDownValue(UpDownClutchTime[i], EditClutchTime[i], r.ClutchA[i]);
        SetUpDownValue(UpDownClutchPause[i], EditClutchPause[i], r.ClutchB[i]);
        SetUpDownValue(UpDownShiftLight1[i], EditShiftLight1[i], r.ShiftLightLow[i]);
        SetUpDownValue(UpDownShiftLight2[i], EditShiftLight2[i], r.ShiftLightHigh[i]);
    }
    SetUpDownValue(UpDownClutchMinRpm, EditClutchMinRpm, r.ClutchMinRpm);
    SetUpDownValue(UpDownClutchJet, EditClutchJet, r.ClutchInj);
    SetUpDownValue(UpDownClutchAdv, EditClutchAdv, r.ClutchAdv);
    SetCheckedSilently(CheckBoxTempDisplay, r.TempInsteadOfSpeed != 0);
    for (size_t i = 0; i < 5; ++i)
        SetUpDownValue(UpDownPit[i], EditPit[i], r.PitSpeed[i]);
    // Row visibility comes from image bytes, not from the record fields just shown, and this call
    // also repaints the live marks.
    UpdateRaceGearRows();
}

void RacePage::UpdateRaceGearRows()
{
    // If the gear system byte s is 2, every gear caption and rows 2 to 6 are hidden. Otherwise row
    // k (k from 2 to 6) shows when the gear count n is at least k. For example, s = 0 and n = 4
    // leave rows 1 to 4 shown and rows 5 and 6 hidden. Row 1's edits are never hidden here.
    const int s = Params().Image.Byte(kAdrGearSystem);
    const int n = Params().Image.Byte(kAdrGearCount);
    LabelRaceGear[0]->setVisible(s != 2);
    for (int k = 2; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const bool shown = n >= k && s != 2;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 LabelRaceGear[i], EditShiftLight1[i], UpDownShiftLight1[i], EditShiftLight2[i], UpDownShiftLight2[i],
                 EditClutchTime[i], UpDownClutchTime[i], EditClutchPause[i], UpDownClutchPause[i]})
            w->setVisible(shown);
    }
    // Refreshes the marks so they match the rows just shown.
    ShowLive();
}

void RacePage::ShowLive()
{
    // The live gear is compared with 1 to 6; any other value marks no row and resets every row's
    // colours.
    const int g = Pages.Context().Live.LiveGear;
    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const TColor edit = g == k ? kLiveMark : tc::clWindow;
        SetControlColour(EditShiftLight1[i], edit);
        SetControlColour(EditShiftLight2[i], edit);
        SetControlColour(EditClutchTime[i], edit);
        SetControlColour(EditClutchPause[i], edit);
        SetControlColour(LabelRaceGear[i], g == k ? kLiveMark : tc::clBtnFace);
    }
}

void RacePage::RadioGroupClutchModeClick()
{
    // Setting the index while the page is filled reports a click too.
    if (Pages.Updating())
        return;
    // The click is committed first, then the rows are re-evaluated, then the host records the
    // step.
    Pages.CommitEditNow();
    UpdateRaceGearRows();
    Pages.Host().UndoRecord();
}
