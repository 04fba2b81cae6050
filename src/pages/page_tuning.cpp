/*
 * Builds the lambda-tuning page and keeps its controls in step with the parameter record: a switch
 * check box, three radio groups, fourteen value rows and a 5 x 5 map of target air-fuel ratios.
 * Build links each row to a ParamRecord field through a function pointer, so PageToRecord and
 * RecordToPage move values both ways with one loop over Rows. UpdateTuningControls then sets
 * colours and row visibility from the record and the image, and RecordToPage calls it after each
 * fill. Choosing the permanent tuning source asks first, then rewrites both injection maps in the
 * image, reloads the record and the Injection page, and commits.
 */
#include "pages/page_tuning.h"

#include "mapeditor/tab.h"
#include "pages/page_advance.h"
#include "pages/live_display.h"
#include "pages/page_helpers.h"
#include "pages/page_test.h"
#include "params/device_image.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "platform/messages.h"
#include "texts/message_slots.h"

#include <algorithm>
#include <cstring>

namespace {

// The fixed throttle points of the AFR table (not stored in the image).
constexpr int kTpsPoints[5] = {2, 5, 20, 60, 100};

constexpr int kAdrbTuningMode = 1087;
constexpr int kAdrbTuningSource = 1089;
// Word offsets of the two injection maps and the byte offset of the compensation map, each 10 rows
// of 15 cells; kPermanentSource is the source index that starts the transfer.
constexpr int kAdrwInjMap1 = 75;
constexpr int kAdrwInjMap2 = 225;
constexpr int kAdrbCompMap = 1650;
constexpr int kPermanentSource = 2;

// The one-byte image field of the acceleration limit takes no more.
constexpr int kMaxAccLimit = 255;

// A radio group with its caption and items from the caption table.
TRadioGroup *NewRadio(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *g = new TRadioGroup(parent);
    g->setObjectName(QString::fromLatin1(name));
    // The name serves both as the object name and as the key for the group's title and item texts.
    g->setTitle(EnglishText(name));
    g->setGeometry(x, y, w, h);
    g->SetItems(EnglishItems(name));
    g->show();
    return g;
}

} // namespace

// Example: a word of 1200 with compensation 110 becomes 1200 * 110 / 100 = 1320; a word of 60000
// with compensation 120 gives 72000, which is held at 0xFFFF.
void TransferCompensationsToInjectionMaps(DeviceImage &image)
{
    for (const int base : {kAdrwInjMap1, kAdrwInjMap2}) {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 15; ++c) {
                const int word = base + 15 * r + c;
                // Map cell (r, c) is scaled by the compensation cell at the same row and column,
                // so both maps use the same 150 factors.
                const int32_t comp = image.Byte(kAdrbCompMap + 15 * r + c);
                const int32_t v = int32_t(image.Word(word)) * comp / 100;
                // A product beyond a map word is held at the word's limit.
                image.SetWord(word, uint16_t(std::min<int32_t>(v, 0xFFFF)));
            }
        }
    }
    // The reset comes only after both maps are done; resetting inside the loop would leave map 2
    // scaled by 100 instead of the real factors.
    for (int k = kAdrbCompMap; k < kAdrbCompMap + 150; ++k)
        image.SetByte(k, 100);
}

TuningPage::TuningPage(TPages &pages) : PageBase(pages, PgTuning) {}

void TuningPage::SetRowVisible(ValueRow *row, bool shown)
{
    // A null row is ignored, so callers can pass the result of Row straight in, even when the
    // lookup found nothing.
    if (!row)
        return;
    row->edit->setVisible(shown);
    row->upDown->setVisible(shown);
    row->label->setVisible(shown);
}

std::optional<bool> TuningPage::SwitchOn() const
{
    // This is null until Build has created the box, and then it gives nullopt.
    return CheckBoxLadeniOn ? std::optional<bool>(CheckBoxLadeniOn->isChecked()) : std::nullopt;
}

std::optional<int> TuningPage::SwitchSourceIndex() const
{
    return RadioGroupLadeniOnByTLS ? std::optional<int>(RadioGroupLadeniOnByTLS->ItemIndex()) : std::nullopt;
}

bool TuningPage::ClickSwitch()
{
    if (!CheckBoxLadeniOn)
        return false;
    CheckBoxLadeniOn->click();
    return true;
}

TuningPage::ValueRow *TuningPage::Row(const char *name)
{
    // This is a linear search by string. Rows whose name is still null, before Build, are skipped.
    for (ValueRow &r : Rows)
        if (r.name && std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

void TuningPage::Build()
{
    QWidget *sheet = Sheet();

    CheckBoxLadeniOn = new QCheckBox(EnglishText("CheckBoxLadeniOn"), sheet);
    CheckBoxLadeniOn->setObjectName(QStringLiteral("CheckBoxLadeniOn"));
    CheckBoxLadeniOn->move(10, 8);
    CheckBoxLadeniOn->adjustSize();
    BindCheckBox(Pages, CheckBoxLadeniOn);
    LabelLadeniCaution = nullptr;
    CreateCaptionLabel(LabelLadeniCaution, sheet, 160, 10, EnglishText("LabelLadeniCaution"),
                       QStringLiteral("LabelLadeniCaution"));

    GroupBoxLadeni = NewGroupBox(sheet, "GroupBoxLadeni", 10, 35, 400, 455, true);
    RadioGroupLadeniMode = NewRadio(GroupBoxLadeni, "RadioGroupLadeniMode", 10, 18, 160, 60);
    RadioGroupLadeniOnByTLS = NewRadio(GroupBoxLadeni, "RadioGroupLadeniOnByTLS", 180, 18, 210, 100);
    RadioGroupTunningSource = NewRadio(GroupBoxLadeni, "RadioGroupTunningSource", 10, 125, 380, 80);
    // The mode and switch groups share one handler, and each passes itself as the sender of the
    // edit.
    for (TRadioGroup *g : {RadioGroupLadeniMode, RadioGroupLadeniOnByTLS})
        QObject::connect(g, &TRadioGroup::Click, &Pages, [this, g] { RadioGroupLadeniModeClick(g); });
    QObject::connect(RadioGroupTunningSource, &TRadioGroup::Click, &Pages,
                     [this] { RadioGroupTunningSrcClick(RadioGroupTunningSource); });

    struct RowDef {
        const char *name;
        const char *labelName; // its caption row gives the label's text
        int min, max, step;
        int *(*field)(ParamRecord &);
    };
    // The order fixes the layout. Rows 0 to 6 fill the left column and rows 7 to 13 fill the right
    // one.
    const RowDef defs[14] = {
        {"LadeniHyster", "LabelLadeniHyster", 0, 50, 1,
         [](ParamRecord &r) { return &r.TuningAfrTol; }},
        {"LadeniRpm", "LabelLadeniRpm", 10, 2000, 10,
         [](ParamRecord &r) { return &r.TuningRpmTol; }},
        {"LadeniTps", "LabelLadeniTps", 1, 20, 1,
         [](ParamRecord &r) { return &r.TuningParams[0]; }},
        {"LadeniCas", "LabelLadeniCas", 1, 250, 1,
         [](ParamRecord &r) { return &r.TuningParams[1]; }},
        {"LadeniKrok", "LabelLadeniKrok", 1, 250, 1,
         [](ParamRecord &r) { return &r.TuningParams[2]; }},
        {"LadeniKanal", "LabelLadeniKanal", 1, 4, 1,
         [](ParamRecord &r) { return &r.TuningParams[3]; }},
        {"LadeniLimComp", "LabelLadeniLimComp", 0, 100, 1,
         [](ParamRecord &r) { return &r.TuningParams[4]; }},
        {"LadeniMaxAcc", "LabelMaxAcc", 0, kMaxAccLimit, 1,
         [](ParamRecord &r) { return &r.TuningParams[5]; }},
        {"LadeniLambdaMin", "LabelLadeniLambdaMin", 0, 250, 1,
         [](ParamRecord &r) { return &r.TuningLimits[0]; }},
        {"LadeniLambdaMax", "LabelLadeniLambdaMax", 0, 250, 1,
         [](ParamRecord &r) { return &r.TuningLimits[1]; }},
        {"LadeniTpsMin", "LabelLadeniTpsMin", 0, 100, 1,
         [](ParamRecord &r) { return &r.TuningLimits[2]; }},
        {"LadeniRpmMin", "LabelLadeniRpmMin", 0, 25000, 100,
         [](ParamRecord &r) { return &r.TuningMinRpm; }},
        {"LadeniTempMin", "LabelLadeniTempMin", -30, 150, 1,
         [](ParamRecord &r) { return &r.TuningTemp[0]; }},
        {"LadeniTempMax", "LabelLadeniTempMax", -30, 150, 1,
         [](ParamRecord &r) { return &r.TuningTemp[1]; }},
    };
    for (size_t i = 0; i < Rows.size(); ++i) {
        const RowDef &d = defs[i];
        ValueRow &row = Rows[i];
        row.name = d.name;
        row.field = d.field;
        // Example: i = 9 gives x = 205 and y = 215 + 32 * 2 = 279. The label sits at y 282 and the
        // edit at x 330.
        const int x = i < 7 ? 10 : 205;
        const int y = 215 + 32 * int(i % 7);
        CreateCaptionLabel(row.label, GroupBoxLadeni, x, y + 3, EnglishText(d.labelName),
                           QString::fromLatin1(d.labelName));
        CreateEditUpDown(Pages, row.edit, row.upDown, GroupBoxLadeni, x + 125, y, d.min, d.max,
                         d.step, 45, QStringLiteral("Edit") + QString::fromLatin1(d.name));
    }

    GroupBoxLambdaPoz = NewGroupBox(sheet, "GroupBoxLambdaPoz", 420, 35, 370, 330, true);
    const QRect client = GroupBoxLambdaPoz->contentsRect();
    // The map lies inside the group box (its child, so that the two do not
    // overlap as siblings).
    TTab *tab = Pages.Host().CreateTab(client.width() - 15, client.height() - 25, CreateFlag::AllViews,
                                       GroupBoxLambdaPoz);
    // The map slot is set before the null check, so a failed creation leaves the slot null and
    // Build stops there.
    Pages.SetMap(PageMap::Tuning, tab);
    if (!tab)
        return;
    tab->setObjectName(QStringLiteral("TabTuning"));
    tab->move(5, 20);
    tab->show();
    const int t = tab->AddTable(QStringLiteral("Lambda [AFR]"), QStringLiteral("RPM"),
                                QStringLiteral("TPS"), QStringLiteral("AFR"), 5, 5,
                                SheetFlag::LiveCursor);
    // A negative index means the table was not added, and the rest of the set-up is skipped.
    if (t < 0)
        return;
    tab->SetDimension(t, DimFlag::X, {.Code = "RPM", .Unit = "", .Min = 1, .Max = 250,
                                      .Scale = 100.0, .StepTable = steps::kRpm, .Editable = 1,
                                      .NumericAxis = true, .Count = 5, .CursorStart = -1});
    tab->SetDimension(t, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100, .Count = 5,
                                      .CursorStart = -2});
    tab->SetDimension(t, DimFlag::Data, {.Code = "Lambda", .Unit = "", .Max = 250, .Scale = 0.1,
                                         .StepTable = steps::kWideRange, .Editable = 1,
                                         .FullRange3D = true});
    tab->Table().SetVisibleCells(5, 10);
    CSheet *table = &tab->Sheet(size_t(t));
    table->SetTitleFontSize(9);
    // The throttle axis is filled after its dimension is set. ValidateSheet then runs with every
    // dimension marked as moved.
    for (int r = 0; r < 5; ++r)
        table->Y().Values()[size_t(r)] = kTpsPoints[r];
    // The record keeps a pointer to this table instead of a copy.
    Record().LambdaTargetTable = table;
    tab->ValidateSheet(table, DimFlag::AllMoved);
    tab->SelectTable(0);
}

void TuningPage::PageToRecord()
{
    ParamRecord &rec = Record();
    rec.TuningMode = RadioGroupLadeniMode->ItemIndex();
    rec.TuningSwitch = RadioGroupLadeniOnByTLS->ItemIndex();
    rec.TuningSource = RadioGroupTunningSource->ItemIndex();
    // Each row writes its up-down position into the field that its accessor returns for this
    // record.
    for (ValueRow &row : Rows)
        *row.field(rec) = row.upDown->Position();
}

void TuningPage::RecordToPage()
{
    // While the guard holds, Pages.Updating() is true. The group clicks raised by SetRadioIndex
    // are then dropped by the click handlers, so filling the page is not noted as an edit.
    UpdatingGuard guard(Pages);
    ParamRecord &rec = Record();
    SetRadioIndex(RadioGroupLadeniMode, rec.TuningMode);
    SetRadioIndex(RadioGroupLadeniOnByTLS, rec.TuningSwitch);
    SetRadioIndex(RadioGroupTunningSource, rec.TuningSource);
    for (ValueRow &row : Rows)
        SetUpDownValue(row.upDown, row.edit, *row.field(rec));
    // This runs last, so colours and visibility follow the record that was just filled.
    UpdateTuningControls();
}

void TuningPage::UpdateTuningControls()
{
    const bool on = CheckBoxLadeniOn->isChecked();
    // The callback is empty until SetMenuLadeniOnChecked is called.
    if (menuLadeniOnChecked_)
        menuLadeniOnChecked_(on);

    auto mark = [](QWidget *w, bool red) {
        SetControlColour(w, red ? tc::clRed : tc::clBtnFace);
    };
    mark(CheckBoxLadeniOn, on);
    const int tls = RadioGroupLadeniOnByTLS->ItemIndex();
    // Switch sources 1 and 2 are shown red; index 0 keeps the button face.
    mark(RadioGroupLadeniOnByTLS, tls == 1 || tls == 2);
    mark(RadioGroupTunningSource, RadioGroupTunningSource->ItemIndex() == kPermanentSource);

    // The tolerances of a point apply only while tuning by points.
    const bool points = Params().Image.Byte(kAdrbTuningMode) == 0;
    SetRowVisible(Row("LadeniRpm"), points);
    SetRowVisible(Row("LadeniTps"), points);

    // The lambda channel is chosen only for normal injection, and only
    // there can it be channel 2 (as the set holds it).
    if (ValueRow *kanal = Row("LadeniKanal")) {
        SetRowVisible(kanal, Record().InjectionMode == 0);
        // A maximum of 2 is allowed only for normal injection. In the other modes the row is
        // hidden and its maximum is 1.
        kanal->upDown->SetMax(Record().InjectionMode == 0 ? 2 : 1);
    }
    // The compensation limit is shown only when the tuning source is not 0.
    SetRowVisible(Row("LadeniLimComp"), Record().TuningSource != 0);

    UpdateTestButtons(Pages);
}

void TuningPage::RadioGroupLadeniModeClick(QObject *sender)
{
    // The program's own settings of the group (while the page is filled)
    // are no edits.
    if (Pages.Updating() || Pages.Refreshing())
        return;
    Pages.NoteEdit(sender, kEditImmediate);
}

void TuningPage::RadioGroupTunningSrcClick(QObject *sender)
{
    if (Pages.Updating() || Pages.Refreshing())
        return;
    ParamSet &set = Params();
    // A plain edit is noted when the image already holds the permanent source, or when the new
    // choice is not permanent. For example, going from 2 to 0 transfers nothing.
    if (set.Image.Byte(kAdrbTuningSource) == kPermanentSource ||
        RadioGroupTunningSource->ItemIndex() != kPermanentSource) {
        Pages.NoteEdit(sender, kEditImmediate);
        return;
    }
    const LanguageState &lang = Pages.Context().Lang;
    platform::MsgResult answer;
    {
        // The guard covers the dialog and the reset of the group, so putting the old index back is
        // not noted as an edit. A closed dialog counts as Cancel.
        UpdatingGuard guard(Pages);
        answer = platform::ShowMessage(lang.MessageSlots[msg::PermanentTransfer],
                                       lang.MessageSlots[msg::Warning], platform::MsgIcon::Warning,
                                       platform::MsgButtons::OkCancel, platform::MsgResult::Cancel);
        if (answer != platform::MsgResult::Ok) {
            // On Cancel, the group returns to the source the image still holds.
            SetRadioIndex(RadioGroupTunningSource, set.Image.Byte(kAdrbTuningSource));
            return;
        }
    }
    // Order matters here. The image is rewritten first, then the record is rebuilt from it, and
    // then the Injection page shows the new maps before the change is committed.
    TransferCompensationsToInjectionMaps(set.Image);
    ImageToRecord(set);
    if (PageBase *injection = Pages.Page(PgInjection))
        injection->RecordToPage();
    Pages.CommitEditNow();
    // After the maps are committed, the source choice itself is noted as an immediate edit.
    Pages.NoteEdit(sender, kEditImmediate);
}
