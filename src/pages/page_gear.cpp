/*
 * Builds the Gear page and keeps it in step with the parameter image: a gear-system radio group, a
 * gear count, six ratio rows with learn buttons, six rows of advance and injection corrections,
 * automatic-detection settings and a speed-sensor group. PageToRecord and RecordToPage copy
 * between the controls and the record and both end with UpdateGearRows, which shows or hides rows
 * from the system and count bytes read from the image. ShowLive marks the live gear's rows,
 * GearLearn copies the live ratio into a row and commits, and the two radio handlers ignore clicks
 * reported while the page is being filled.
 */
#include "pages/page_gear.h"

#include "link/live.h"
#include "pages/live_display.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"
#include "platform/messages.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <QVariant>
#include "texts/message_slots.h"

#include <QTabWidget>

namespace {

// Image addresses of the gear system and the gear count; the system radio handler writes the first
// directly and UpdateGearRows, ShowLive and GearLearn read it back.
constexpr int kAdrGearSystem = 1050;
constexpr int kAdrGearCount = 1051;
// Green, the background of the live gear's controls in ShowLive.
constexpr TColor kLiveMark = 0x00FF00;

// Rows are 39 pixels apart from 65: gear 1 at 65, gear 6 at 260; the automatic-setting rows use
// the same pitch.
int RowTop(int k) { return 39 * (k - 1) + 65; }

// A run-time Edit / UpDown pair placed as the page's rows are, the UpDown
// against its Edit.
void NewPair(TPages &pages, TEdit *&edit, TUpDown *&upDown, QWidget *parent, int editLeft, int top,
             int width, int min, int max, int increment, const QString &name)
{
    // Only reorders the arguments: width comes before the range here, after the increment in
    // CreateEditUpDown.
    CreateEditUpDown(pages, edit, upDown, parent, editLeft, top, min, max, increment, width, name);
}

} // namespace

GearPage::GearPage(TPages &pages) : PageBase(pages, PgGear) {}

void GearPage::Build()
{
    QWidget *sheet = Sheet();
    TPages &p = Pages;

    RadioGroupGearSystem = new TRadioGroup(sheet);
    RadioGroupGearSystem->setObjectName(QStringLiteral("RadioGroupGearSystem"));
    RadioGroupGearSystem->setTitle(EnglishText("RadioGroupGearSystem"));
    RadioGroupGearSystem->setGeometry(8, 2, 520, 50);
    RadioGroupGearSystem->SetColumns(3);
    RadioGroupGearSystem->SetItems(EnglishItems("RadioGroupGearSystem"));
    // Connected with Pages as the context object, so the handler runs in Pages' thread and the
    // connection ends when either object goes.
    QObject::connect(RadioGroupGearSystem, &TRadioGroup::Click, &Pages, [this] { RadioGroupGearSystemClick(); });

    LabelPocetGear = NewCaptionLabel(sheet, QStringLiteral("LabelPocetGear"), EnglishText("LabelPocetGear"), 545, 22);
    // The count ranges 1..6, matching the six gear rows.
    CreateEditUpDown(p, EditPocetGear, UpDownPocetGear, sheet, 680, 19, 1, 6, 1, 30, QStringLiteral("EditPocetGear"));

    GroupBoxRpmSpeedProGear = NewGroupBox(sheet, "GroupBoxRpmSpeedProGear", 8, 58, 250, 312);
    LabelPomerRpmSpeed0 = NewCaptionLabel(GroupBoxRpmSpeedProGear, QStringLiteral("LabelPomerRpmSpeed0"),
                                   QStringLiteral("Rpm/Speed x 10"), 24, 20);
    // The live ratio shows with learned and with automatic ratios, so it
    // stands outside the ratio group.
    LabelMonPomerRpmSpeed = NewCaptionLabel(sheet, QStringLiteral("LabelMonPomerRpmSpeed"), QStringLiteral("Rpm/Speed="),
                                     545, 42);
    // One pixel less than the layout's 17, so that it ends above the groups.
    LabelMonPomerRpmSpeed->resize(200, 16);
    LabelMonPomerRpmSpeed->setProperty("liveText", true);
    GroupBoxMonAutoGear = NewGroupBox(sheet, "GroupBoxMonAutoGear", 265, 58, 290, 312);
    LabelGearAutoRpmSpeed = NewCaptionLabel(GroupBoxMonAutoGear, QStringLiteral("LabelGearAutoRpmSpeed"),
                                     QStringLiteral("Rpm/Speed"), 30, 40);
    GroupBoxGearKor = NewGroupBox(sheet, "GroupBoxGearKor", 562, 58, 200, 312);
    LabelGearKorAdvance = NewCaptionLabel(GroupBoxGearKor, QStringLiteral("LabelGearKorAdvance"), EnglishText("LabelGearKorAdvance"), 20, 40);
    LabelGearKorInjection = NewCaptionLabel(GroupBoxGearKor, QStringLiteral("LabelGearKorInjection"), EnglishText("LabelGearKorInjection"), 98, 40);

    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const int y = RowTop(k);
        const QString row = k == 1 ? QStringLiteral("1 ") : QString::number(k);
        LabelPomerRpmSpeed[i] = NewCaptionLabel(GroupBoxRpmSpeedProGear, QStringLiteral("LabelPomerRpmSpeed%1").arg(k), row, 8, y + 3);
        NewPair(p, EditGearRatio[i], UpDownGearRatio[i], GroupBoxRpmSpeedProGear, 24, y, 40, 1, 32000, 1,
                QStringLiteral("EditGearRatio%1").arg(k));
        // The name is kept as Latin-1 bytes because EnglishText takes a C string; the local array
        // outlives both uses below.
        const QByteArray buttonName = QStringLiteral("ButtonGear%1").arg(k).toLatin1();
        ButtonGear[i] = new QPushButton(EnglishText(buttonName.constData()), GroupBoxRpmSpeedProGear);
        ButtonGear[i]->setObjectName(QString::fromLatin1(buttonName));
        ButtonGear[i]->setGeometry(145, y - 2, 95, 25);
        // k is captured by value, so each button learns its own gear.
        QObject::connect(ButtonGear[i], &QPushButton::clicked, &Pages, [this, k] { GearLearn(k); });

        LabelMonGearAuto[i] = NewCaptionLabel(GroupBoxMonAutoGear, QStringLiteral("LabelMonGearAuto%1").arg(k), row, 10, y + 3);
        LabelMonPomerRpmSpeedAuto[i] = NewCaptionLabel(GroupBoxMonAutoGear, QStringLiteral("LabelMonPomerRpmSpeedAuto%1").arg(k),
                                                QStringLiteral("---"), 30, y + 3);
        LabelMonPomerRpmSpeedAuto[i]->resize(70, 17);
        LabelMonPomerRpmSpeedAuto[i]->setProperty("liveText", true);
    }
    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const int y = RowTop(k);
        // Inside the group's frame, as the ratio rows' numbers are.
        LabelGearKor[i] = NewCaptionLabel(GroupBoxGearKor, QStringLiteral("LabelGearKor%1").arg(k),
                                   k == 1 ? QStringLiteral("0-1 ") : QString::number(k), 8, y + 3);
        // The advance edit at x 24 and the injection edit at x 102 sit under their column labels
        // at x 20 and 98.
        NewPair(p, EditGearAdvanceCorr[i], UpDownGearAdvanceCorr[i], GroupBoxGearKor, 24, y, 30, -20, 20, 1,
                QStringLiteral("EditGearAdvanceCorr%1").arg(k));
        NewPair(p, EditGearInjectionCorr[i], UpDownGearInjectionCorr[i], GroupBoxGearKor, 102, y, 30, 0, 250, 1,
                QStringLiteral("EditGearInjectionCorr%1").arg(k));
    }

    // References to the member pointers, so CreateEditUpDown and the label assignment below fill
    // the page's own fields.
    struct AutoRow {
        TEdit *&edit;
        TUpDown *&upDown;
        QLabel *&label;
        const char *name;
        const char *caption; // the labels without a caption row keep their text
        int min, max, step;
    };
    AutoRow autoRows[] = {
        {EditGearAutoTime, UpDownGearAutoTime, LabelGearAutoTime, "GearAutoTime", EnglishCaption("LabelGearAutoTime"), 1, 100, 1},
        {EditGearAutoRpm, UpDownGearAutoRpm, LabelGearAutoRpm, "GearAutoRpm", "Min Rpm", 300, 25000, 100},
        {EditGearAutoTps, UpDownGearAutoTps, LabelGearAutoTps, "GearAutoTps", "Min TPS [%]", 0, 100, 1},
        {EditGearAutoBand, UpDownGearAutoBand, LabelGearAutoBand, "GearAutoBand", EnglishCaption("LabelGearAutoBand"), 1, 100, 1},
    };
    // Automatic-setting rows start level with gear 1 and step by the same 39 pixels.
    int y = RowTop(1);
    for (AutoRow &a : autoRows) {
        const QString name = QString::fromLatin1(a.name);
        a.label = NewCaptionLabel(GroupBoxMonAutoGear, QStringLiteral("Label") + name, QString::fromUtf8(a.caption), 110, y + 3);
        CreateEditUpDown(p, a.edit, a.upDown, GroupBoxMonAutoGear, 205, y, a.min, a.max, a.step, 50,
                         QStringLiteral("Edit") + name);
        y += 39;
    }

    GroupBoxPulsuProSpeed = NewGroupBox(sheet, "GroupBoxPulsuProSpeed", 8, 376, 547, 112);
    RadioGroupSpeedMode = new TRadioGroup(GroupBoxPulsuProSpeed);
    RadioGroupSpeedMode->setObjectName(QStringLiteral("RadioGroupSpeedMode"));
    RadioGroupSpeedMode->setGeometry(10, 20, 300, 80);
    RadioGroupSpeedMode->SetItems(EnglishItems("RadioGroupSpeedMode"));
    QObject::connect(RadioGroupSpeedMode, &TRadioGroup::Click, &Pages, [this] { RadioGroupSpeedModeClick(); });
    CreateEditUpDown(p, EditPulsuProSpeed, UpDownPulsuProSpeed, GroupBoxPulsuProSpeed, 330, 45, 1, 32000, 1, 60,
                     QStringLiteral("EditPulsuProSpeed"));
}

void GearPage::PageToRecord()
{
    ParamRecord &r = Record();
    // ItemIndex may be -1 with nothing checked, or a held index that names no item; either is
    // stored as is.
    r.GearSystem = RadioGroupGearSystem->ItemIndex();
    r.GearCount = UpDownPocetGear->Position();
    for (size_t i = 0; i < 6; ++i) {
        r.GearRatios[i] = UpDownGearRatio[i]->Position();
        r.GearCorr[i] = UpDownGearAdvanceCorr[i]->Position();
        r.GearCorr2[i] = UpDownGearInjectionCorr[i]->Position();
    }
    r.GearAuto[0] = UpDownGearAutoTime->Position();
    r.GearAuto[1] = UpDownGearAutoRpm->Position();
    r.GearAuto[2] = UpDownGearAutoTps->Position();
    r.GearAuto[3] = UpDownGearAutoBand->Position();
    r.SpeedMode = RadioGroupSpeedMode->ItemIndex();
    r.SpeedSetting = UpDownPulsuProSpeed->Position();
    // Reads the image, not the controls or the record, so it shows the rows for the bytes as they
    // stand in the image.
    UpdateGearRows();
}

void GearPage::RecordToPage()
{
    const ParamRecord &r = Record();
    UpdatingGuard guard(Pages);
    // Under the guard, the Click this reports is ignored by RadioGroupGearSystemClick.
    SetRadioIndex(RadioGroupGearSystem, r.GearSystem);
    SetUpDownValue(UpDownPocetGear, EditPocetGear, r.GearCount);
    for (size_t i = 0; i < 6; ++i) {
        SetUpDownValue(UpDownGearRatio[i], EditGearRatio[i], r.GearRatios[i]);
        SetUpDownValue(UpDownGearAdvanceCorr[i], EditGearAdvanceCorr[i], r.GearCorr[i]);
        SetUpDownValue(UpDownGearInjectionCorr[i], EditGearInjectionCorr[i], r.GearCorr2[i]);
    }
    SetUpDownValue(UpDownGearAutoTime, EditGearAutoTime, r.GearAuto[0]);
    SetUpDownValue(UpDownGearAutoRpm, EditGearAutoRpm, r.GearAuto[1]);
    SetUpDownValue(UpDownGearAutoTps, EditGearAutoTps, r.GearAuto[2]);
    SetUpDownValue(UpDownGearAutoBand, EditGearAutoBand, r.GearAuto[3]);
    SetRadioIndex(RadioGroupSpeedMode, r.SpeedMode);
    SetUpDownValue(UpDownPulsuProSpeed, EditPulsuProSpeed, r.SpeedSetting);
    UpdateGearRows();
}

void GearPage::UpdateGearRows()
{
    const int s = Params().Image.Byte(kAdrGearSystem);
    const int n = Params().Image.Byte(kAdrGearCount);
    // System 0 shows the ratio group and learn buttons, 1 the automatic group, 2 hides the count
    // and the rows of gears 2 to 6.
    GroupBoxRpmSpeedProGear->setVisible(s == 0);
    ButtonGear[0]->setVisible(s == 0);
    LabelGearKor[0]->setVisible(s != 2);
    // Gear 1's edit pairs are never hidden here; the loop starts at gear 2.
    for (int k = 2; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        // With a count of 3 and system 0, gears 2 and 3 show and 4 to 6 hide; a count of 0 hides
        // all five, one above 6 shows them all.
        const bool shown = n >= k;
        ButtonGear[i]->setVisible(shown && s == 0);
        LabelPomerRpmSpeed[i]->setVisible(shown);
        LabelMonPomerRpmSpeedAuto[i]->setVisible(shown);
        LabelMonGearAuto[i]->setVisible(shown);
        const bool row = shown && s != 2;
        LabelGearKor[i]->setVisible(row);
        EditGearRatio[i]->setVisible(row);
        UpDownGearRatio[i]->setVisible(row);
        EditGearAdvanceCorr[i]->setVisible(row);
        UpDownGearAdvanceCorr[i]->setVisible(row);
        EditGearInjectionCorr[i]->setVisible(row);
        UpDownGearInjectionCorr[i]->setVisible(row);
    }
    EditPocetGear->setVisible(s != 2);
    UpDownPocetGear->setVisible(s != 2);
    LabelPocetGear->setVisible(s != 2);
    GroupBoxMonAutoGear->setVisible(s == 1);
    LabelMonPomerRpmSpeed->setVisible(s == 0 || s == 1);
}

void GearPage::ShowLive()
{
    // Only a live gear from 1 to 6 marks a row; any other value clears every mark.
    const int g = Pages.Context().Live.LiveGear;
    const int s = Params().Image.Byte(kAdrGearSystem);
    for (int k = 1; k <= 6; ++k) {
        const size_t i = size_t(k - 1);
        const bool live = g == k;
        // The ratio row is marked only for system 0 and the automatic labels only for system 1;
        // the correction edits are marked for every system.
        const bool ratio = live && s == 0;
        SetControlColour(EditGearRatio[i], ratio ? kLiveMark : tc::clWindow);
        SetControlColour(LabelPomerRpmSpeed[i], ratio ? kLiveMark : tc::clBtnFace);
        QFont font = ButtonGear[i]->font();
        // The live gear's learn button is shown bold, the others normal.
        font.setBold(ratio);
        ButtonGear[i]->setFont(font);
        const bool automatic = live && s == 1;
        SetControlColour(LabelMonPomerRpmSpeedAuto[i], automatic ? kLiveMark : tc::clBtnFace);
        SetControlColour(LabelMonGearAuto[i], automatic ? kLiveMark : tc::clBtnFace);
        SetControlColour(EditGearAdvanceCorr[i], live ? kLiveMark : tc::clWindow);
        SetControlColour(EditGearInjectionCorr[i], live ? kLiveMark : tc::clWindow);
        SetControlColour(LabelGearKor[i], live ? kLiveMark : tc::clBtnFace);
    }
}

void GearPage::GearLearn(int k)
{
    if (k < 1 || k > 6)
        return;
    // Only system 0 copies a ratio; other systems just commit.
    if (Params().Image.Byte(kAdrGearSystem) == 0) {
        // Without a live ratio (the link down, or the motorcycle standing)
        // there is nothing to learn: the ratio row keeps its value.
        const int ratio = Pages.Context().Live.LiveRpmSpeedRatio;
        if (Pages.Host().LinkLost() || ratio == 0) {
            platform::ShowMessage(TranslateText(1, lng1::kNoLiveGearRatio),
                                  Pages.Context().Lang.MessageSlots[msg::Title].trimmed(),
                                  platform::MsgIcon::Information);
            return;
        }
        // SetUpDownValue holds the live ratio within the row's 1..32000 range.
        SetUpDownValue(UpDownGearRatio[size_t(k - 1)], EditGearRatio[size_t(k - 1)], ratio);
    }
    // Commits the pending edit, including the ratio just written.
    Pages.CommitEditNow();
}

void GearPage::RadioGroupGearSystemClick()
{
    // Setting the index while the page is filled reports a click too.
    if (Pages.Updating())
        return;
    const int index = RadioGroupGearSystem->ItemIndex();
    // With nothing checked (-1) the byte keeps its value.
    if (index >= 0)
        Params().Image.SetByte(kAdrGearSystem, uint8_t(index));
    // UpdateGearRows then reads the byte just written, so the rows switch at once.
    Pages.NoteEdit(RadioGroupGearSystem, kEditImmediate);
    UpdateGearRows();
}

void GearPage::RadioGroupSpeedModeClick()
{
    if (Pages.Updating())
        return;
    // The speed mode has no image write here; the user's choice goes straight to a commit.
    Pages.CommitEditNow();
}
