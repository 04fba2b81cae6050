/*
 * Builds the Bike page and moves its values between the controls and the ParamRecord. Build
 * creates the bike list, switch and input check boxes, the value rows (dwell, limiters, fan
 * temperatures, rpm), the two lambda-tacho points, the special-bike name, the memo, the
 * pin-function radio groups and the unit-identification labels. The Rows, Checks and Radios tables
 * pair each control with its record field, so PageToRecord and RecordToPage walk the same tables
 * in opposite directions. Free functions map list rows to bike codes and pack memo lines into the
 * image's memo area as NUL-terminated cp1250 strings. Choosing a bike commits the new code
 * together with that bike's fixed parts as one commit.
 */
#include "pages/page_bike.h"

#include "link/unit_ident.h"
#include "pages/core/injection_maps.h"
#include "pages/page_helpers.h"
#include "params/defaults.h"
#include "params/device_image.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "platform/cp1250.h"
#include "platform/key_codes.h"
#include "platform/messages.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Bike list row -> bike code (row 11 is the separator). Codes 9 and 10 sit
// on rows 10 and 9.
constexpr int kRowCodes[11] = {8, 0, 1, 2, 3, 4, 5, 6, 7, 10, 9};

// The list's rows in display order; a row index here is what BikeCodeOfRow takes, so the order
// must match kRowCodes. Row 11 is the separator and has no code.
const char *const kBikeRows[12] = {
    "...special...",         "Torvik Alder", "Torvik Birch",        "Torvik Cedar",
    "Torvik Cedar & Lambda", "Torvik Elm",   "Torvik Fir",          "Torvik Fir & Lambda",
    "Torvik Hazel",          "Torvik Ivy",   "Selvaro Lynx",        "-------------",
};

constexpr int kAdrbPotMode = 993;   // potentiometer mode of the Sensors page
// With the Sensors page's potentiometer mode at this value, the second start-limiter row is
// enabled.
constexpr int kPotModeStartLimiter = 3;

// A widget added to a parent that is already visible is not shown by Qt on its own, so show() is
// called here.
QCheckBox *NewCheck(QWidget *parent, const char *name, const char *caption, int x, int y)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->move(x, y);
    c->adjustSize();
    c->show();
    return c;
}

QLabel *NewLabel(QWidget *parent, const char *name, const char *caption, int x, int y)
{
    QLabel *label = nullptr;
    CreateCaptionLabel(label, parent, x, y, QString::fromUtf8(caption), QString::fromLatin1(name));
    return label;
}

// The controls of caption rows: their English from the caption table.
QCheckBox *NewCheck(QWidget *parent, const char *name, int x, int y)
{
    return NewCheck(parent, name, EnglishCaption(name), x, y);
}

QLabel *NewLabel(QWidget *parent, const char *name, int x, int y)
{
    return NewLabel(parent, name, EnglishCaption(name), x, y);
}

// A pin-function group of two items, caption and items from the table.
TRadioGroup *NewRadio(TPages &pages, QWidget *parent, const char *name, int x, int y)
{
    // Each group has a fixed 260 x 46 frame with two columns, and BindRadioGroup ties it to the
    // page framework.
    auto *g = new TRadioGroup(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setTitle(QString::fromUtf8(EnglishCaption(name)));
    g->setGeometry(x, y, 260, 46);
    g->SetColumns(2);
    g->SetItems(EnglishItems(name));
    g->show();
    BindRadioGroup(pages, g);
    return g;
}

// Enter in the bike list moves the focus on and commits, as in the edits.
class EnterFilter : public QObject {
public:
    // The filter is parented to the watched object, so it is deleted along with it.
    EnterFilter(TPages &pages, QObject *parent) : QObject(parent), pages_(pages) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The key is consumed only when FormKeyPress handles it; otherwise the combo box gets
            // it as usual.
            if (platform::KeyFromQt(key->key()) == Key::Enter &&
                pages_.FormKeyPress(watched, KeyNumber(Key::Enter)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TPages &pages_;
};

// A pointer to member cannot name one element of the FanTemp array, so these accessors reach each
// element for the value-row table.
int *FanTemp1(ParamRecord &r) { return &r.FanTemp[0]; }
int *FanTemp2(ParamRecord &r) { return &r.FanTemp[1]; }

} // namespace

int BikeCodeOfRow(int row)
{
    // Any row outside 0..separator-1 gives -1, including the separator itself and the -1 of an
    // empty selection.
    return row >= 0 && row < kBikeRowSeparator ? kRowCodes[row] : -1;
}

int BikeRowOfCode(int code)
{
    // Linear search of the row table; for example, code 10 is found on row 9. A code missing from
    // the table gives the separator row.
    for (int row = 0; row < kBikeRowSeparator; ++row)
        if (kRowCodes[row] == code)
            return row;
    return kBikeRowSeparator;
}

QStringList MemoLinesFromImage(const DeviceImage &image)
{
    QStringList lines;
    int last = -1;
    // Scans back from the end for the last non-zero byte; when the whole area is zero, the memo
    // has no lines.
    for (int k = AdrbMemoLast; k >= AdrbMemo; --k) {
        if (image.Byte(k) != 0) {
            last = k;
            break;
        }
    }
    if (last < 0)
        return lines;
    int p = AdrbMemo;
    // Each NUL ends a line, so two NULs in a row give an empty line. For example, "ab\0\0c" gives
    // "ab", "", "c". Zeros after the last non-zero byte give no lines.
    while (p <= last) {
        QByteArray bytes;
        while (p <= AdrbMemoLast && image.Byte(p) != 0)
            bytes.append(char(image.Byte(p++)));
        lines.append(platform::FromCp1250(bytes));
        ++p; // past the NUL
    }
    return lines;
}

void MemoLinesToImage(DeviceImage &image, const QStringList &lines)
{
    // The whole area is cleared first, so no bytes of an earlier, longer memo are left behind.
    for (int k = AdrbMemo; k <= AdrbMemoLast; ++k)
        image.SetByte(k, 0);
    int p = AdrbMemo;
    for (const QString &line : lines) {
        const QByteArray bytes = platform::ToCp1250(line);
        // A line and its NUL must end before the last byte of the area.
        if (p + bytes.size() >= AdrbMemoLast + 1)
            break;
        for (char ch : bytes)
            image.SetByte(p++, uint8_t(ch));
        image.SetByte(p++, 0);
    }
    // The area's last byte is always left as a NUL, whatever was written before it.
    image.SetByte(AdrbMemoLast, 0);
}

// ---- TMemo ----

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // With no wrapping, each line on screen is one stored line.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::LimitLength);
}

QStringList TMemo::Lines() const
{
    const QString text = toPlainText();
    // Empty text gives no lines, where a split would give one empty line.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::leaveEvent(QEvent *event)
{
    QPlainTextEdit::leaveEvent(event);
    // The page connects to this signal in Build.
    emit MouseLeave();
}

void TMemo::LimitLength()
{
    // Each line break counts two characters, as the unit's memo area holds
    // one NUL per line: 79 characters then always fit the 80 bytes.
    const QString text = toPlainText();
    // For example, "ab\ncd" counts 5 characters plus 1 for the break, which makes 6.
    const int length = int(text.size()) + int(text.count(QLatin1Char('\n')));
    if (length <= kMemoMaxChars)
        return;
    QString cut;
    int used = 0;
    // Keeps characters from the start until the next one would go past the limit; a break that
    // needs 2 where only 1 is left stops the cut.
    for (QChar ch : text) {
        const int cost = ch == QLatin1Char('\n') ? 2 : 1;
        if (used + cost > kMemoMaxChars)
            break;
        used += cost;
        cut.append(ch);
    }
    // The blocker keeps setPlainText from raising textChanged and running LimitLength again.
    const QSignalBlocker blocker(this);
    setPlainText(cut);
    QTextCursor c = textCursor();
    // setPlainText puts the cursor at the start, so it is moved back to the end of the cut text.
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

// ---- BikePage ----

BikePage::BikePage(TPages &pages) : PageBase(pages, PgBike) {}

void BikePage::Build()
{
    QWidget *sheet = Sheet();

    // Left column: model, switches, limiters, fans, rpm, dwell.
    GroupBoxBike = NewGroupBox(sheet, "GroupBoxBike", 10, 5, 260, 50, true);
    ComboBoxBike = new QComboBox(GroupBoxBike);
    ComboBoxBike->setObjectName(QStringLiteral("ComboBoxBike"));
    ComboBoxBike->setGeometry(10, 20, 240, 22);
    for (const char *row : kBikeRows)
        ComboBoxBike->addItem(QString::fromUtf8(row));
    ComboBoxBike->show();
    // activated fires only on a user's choice, not on setCurrentIndex, so filling the page does
    // not run ComboBoxBikeChange.
    QObject::connect(ComboBoxBike, &QComboBox::activated, &Pages, [this] { ComboBoxBikeChange(); });
    ComboBoxBike->installEventFilter(new EnterFilter(Pages, ComboBoxBike));

    CheckBoxNoFuelInd = NewCheck(sheet, "CheckBoxNoFuelInd", 10, 60);
    CheckBoxBlokEnable = NewCheck(sheet, "CheckBoxBlokEnable", 150, 60);

    // Each definition sets exactly one of field and element; the fan rows use element because
    // their values sit in an array.
    struct RowDef {
        const char *name; // the label's caption row is "Label" + name
        int min, max, step;
        int ParamRecord::*field;
        int *(*element)(ParamRecord &);
    };
    // Order matters: the index below picks each row's group and position, and Rows[2] (the second
    // start limiter) is enabled or disabled by UpdateBikeControls.
    const RowDef defs[11] = {
        {"DwellTime", 100, 10000, 100, &ParamRecord::Dwell, nullptr},
        {"StartLimiter1", 100, 25000, 100, &ParamRecord::StartLimiterRpm, nullptr},
        {"StartLimiter2", 100, 25000, 100, &ParamRecord::StartLimiter2Rpm, nullptr},
        {"IgnLimiter", 100, 25000, 100, &ParamRecord::IgnitionLimiterRpm, nullptr},
        {"JetLimiter", 100, 25000, 100, &ParamRecord::InjectionLimiterRpm, nullptr},
        {"RetardLimiterRpm", 100, 25000, 100, &ParamRecord::RetardLimiterRpm, nullptr},
        {"RetardLimiterAdv", 1, 250, 1, &ParamRecord::RetardLimiterAdv, nullptr},
        {"Fan1", 0, 150, 1, nullptr, &FanTemp1},
        {"Fan2", 0, 150, 1, nullptr, &FanTemp2},
        {"RpmPulsu", 0, 6, 1, &ParamRecord::RpmPulses, nullptr},
        {"RpmKorekce", -60, 60, 1, &ParamRecord::RpmCorrection, nullptr},
    };

    GroupBoxOmez = NewGroupBox(sheet, "GroupBoxOmez", 10, 85, 260, 175, true);
    GroupBoxChlazeni = NewGroupBox(sheet, "GroupBoxChlazeni", "Temperature Warning Light", 10, 265, 260, 75, true);
    GroupBoxRpm = NewGroupBox(sheet, "GroupBoxRpm", "RPM", 10, 345, 260, 75, true);

    for (size_t i = 0; i < Rows.size(); ++i) {
        const RowDef &d = defs[i];
        ValueRow &row = Rows[i];
        row.name = d.name;
        row.field = d.field;
        row.element = d.element;
        QWidget *parent = sheet;
        int x = 10;
        int y = 0;
        // Row 0 (dwell) sits on the sheet at y 430, rows 1..6 go in the limiter group, 7..8 in the
        // temperature group and 9..10 in the rpm group, 25 pixels apart. For example, row 3 lands
        // at y 20 + 25 * 2 = 70.
        if (i == 0) {
            y = 430;
        } else if (i <= 6) {
            parent = GroupBoxOmez;
            y = 20 + 25 * int(i - 1);
        } else if (i <= 8) {
            parent = GroupBoxChlazeni;
            y = 20 + 25 * int(i - 7);
        } else {
            parent = GroupBoxRpm;
            y = 20 + 25 * int(i - 9);
        }
        const QString name = QString::fromLatin1(d.name);
        // The label's object name is "Label" plus the row name, for example "LabelDwellTime", and
        // its caption comes from the caption table under that name.
        row.label = NewLabel(parent, ("Label" + name).toLatin1().constData(), x, y + 3);
        CreateEditUpDown(Pages, row.edit, row.upDown, parent, x + 170, y, d.min, d.max, d.step, 55,
                         QStringLiteral("Edit") + name);
    }

    // Middle column: inputs, lambda on rpm, special name, memo.
    GroupBoxActivation = NewGroupBox(sheet, "GroupBoxActivation", 280, 5, 230, 105, true);
    CheckBoxAktClutch = NewCheck(GroupBoxActivation, "CheckBoxAktClutch", "Clutch master", 10, 20);
    CheckBoxAktStartLimiter = NewCheck(GroupBoxActivation, "CheckBoxAktStartLimiter", 10, 40);
    CheckBoxAktRpm = NewCheck(GroupBoxActivation, "CheckBoxAktRpm", "Tacho/Lambda", 10, 60);
    CheckBoxAktBody35 = NewCheck(GroupBoxActivation, "CheckBoxAktBody35", 10, 80);
    CheckBoxInvInput = NewCheck(sheet, "CheckBoxInvInput", EnglishCaption("CheckBoxInvInput"), 280, 115);

    // The record fields are set to 1 for checked and 0 for unchecked in PageToRecord, and read
    // back in RecordToPage.
    Checks = {{
        {CheckBoxNoFuelInd, &ParamRecord::NoFuelInd},
        {CheckBoxBlokEnable, &ParamRecord::BlockEnable},
        {CheckBoxAktClutch, &ParamRecord::InClutchMaster},
        {CheckBoxAktStartLimiter, &ParamRecord::InStartLimiter},
        {CheckBoxAktRpm, &ParamRecord::InTachoLambda},
        {CheckBoxAktBody35, &ParamRecord::InBody35},
        {CheckBoxInvInput, &ParamRecord::InvertedInput},
    }};
    // The inverted-input box has no click handler: it goes along with the
    // next commit of the page.
    for (const CheckRow &c : Checks)
        if (c.box != CheckBoxInvInput)
            BindCheckBox(Pages, c.box);

    GroupBoxLambdaTacho = NewGroupBox(sheet, "GroupBoxLambdaTacho", 280, 140, 230, 95, true);
    // The column captions below the frame line under the group's title.
    LabelLambdaTachoAf = NewLabel(GroupBoxLambdaTacho, "LabelLambdaTachoAf", "AFR [x10]", 20, 20);
    LabelLambdaTachoRpm = NewLabel(GroupBoxLambdaTacho, "LabelLambdaTachoRpm", "Rpm", 120, 20);
    for (size_t i = 0; i < 2; ++i) {
        // The two rows of points sit 26 pixels apart, below the column captions.
        const int top = LabelLambdaTachoAf->y() + 20 + 26 * int(i);
        // The two AFR points rise (the second above the first); an rpm
        // point is at least 100.
        CreateEditUpDown(Pages, EditLambdaTachoAfr[i], UpDownLambdaTachoAfr[i], GroupBoxLambdaTacho,
                         LabelLambdaTachoAf->x(), top, 100 + int(i), 199 + int(i), 1, 40,
                         QStringLiteral("EditLambdaTachoAfr%1").arg(i + 1));
        CreateEditUpDown(Pages, EditLambdaTachoRpm[i], UpDownLambdaTachoRpm[i], GroupBoxLambdaTacho,
                         LabelLambdaTachoRpm->x(), top, 100, 25000, 100, 40,
                         QStringLiteral("EditLambdaTachoRpm%1").arg(i + 1));
    }

    EditNameSpec = new TEdit(sheet);
    EditNameSpec->setObjectName(QStringLiteral("EditNameSpec"));
    EditNameSpec->setGeometry(280, 245, 230, 21);
    // Matches the 31-byte cut of the cp1250 name in PageToRecord.
    EditNameSpec->setMaxLength(31);
    BindEdit(Pages, EditNameSpec);

    LabelMemo = NewLabel(sheet, "LabelMemo", 280, 275);
    Memo1 = new TMemo(sheet);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(280, 295, 230, 125);
    Memo1->show();
    QObject::connect(Memo1, &TMemo::MouseLeave, &Pages, [this] { Memo1MouseLeave(); });

    // Right column: pin functions and the unit's identification.
    RadioGroupPinEngine23 = NewRadio(Pages, sheet, "RadioGroupPinEngine23", 525, 5);
    RadioGroupPinEngine14 = NewRadio(Pages, sheet, "RadioGroupPinEngine14", 525, 55);
    RadioGroupPinEngine13 = NewRadio(Pages, sheet, "RadioGroupPinEngine13", 525, 105);
    RadioGroupPinBody11 = NewRadio(Pages, sheet, "RadioGroupPinBody11", 525, 155);
    RadioGroupPinBody1 = NewRadio(Pages, sheet, "RadioGroupPinBody1", 525, 205);
    RadioGroupPinBody35 = NewRadio(Pages, sheet, "RadioGroupPinBody35", 525, 255);
    Radios = {{
        {RadioGroupPinEngine23, &ParamRecord::PinEngine23},
        {RadioGroupPinEngine14, &ParamRecord::PinEngine14},
        {RadioGroupPinEngine13, &ParamRecord::PinEngine13},
        {RadioGroupPinBody11, &ParamRecord::PinBody11},
        {RadioGroupPinBody1, &ParamRecord::PinBody1},
        {RadioGroupPinBody35, &ParamRecord::PinBody35},
    }};

    // Placeholder captions; ShowUnitIdent replaces them with the identified unit's texts.
    LabelVerze1 = NewLabel(sheet, "LabelVerze1", "Kalmorra 2007", 525, 320);
    LabelVerze2 = NewLabel(sheet, "LabelVerze2", "00.00.0000", 525, 340);
    LabelVerze3 = NewLabel(sheet, "LabelVerze3", "00:00", 525, 360);
    // The unit's programming count, written by the live display.
    LabelPocetProgramovani = NewLabel(sheet, "LabelPocetProgramovani", "", 525, 385);
}

void BikePage::BikeCodeFromCombo()
{
    const int code = BikeCodeOfRow(ComboBoxBike->currentIndex());
    // The separator or an empty selection gives -1, and the record keeps its earlier code.
    if (code >= 0)
        Record().BikeCode = code;
}

void BikePage::BikeComboFromCode()
{
    const int code = Record().BikeCode;
    // Codes 0..10 all appear in kRowCodes; any other code goes straight to the separator row,
    // which starts the warning below.
    const int row = code >= 0 && code <= 10 ? BikeRowOfCode(code) : kBikeRowSeparator;
    {
        const QSignalBlocker blocker(ComboBoxBike);
        ComboBoxBike->setCurrentIndex(row);
    }
    // A code the list does not hold is said once, when a set brings it, not
    // at every fill of the page (commits, page switches, a second fill of the
    // same load).
    if (row != kBikeRowSeparator) {
        // Clearing the warned code lets the same unknown code warn again after a known one has
        // been shown.
        warnedBikeCode_ = -1;
        return;
    }
    if (code == warnedBikeCode_)
        return;
    warnedBikeCode_ = code;
    platform::ShowMessage(Pages.Context().Lang.MessageSlots[msg::WrongBikeProgram], QString());
}

void BikePage::ShowBikeMemo()
{
    // The memo is read from the image, not the record, and MemoLines is kept in step with what the
    // memo shows.
    const QStringList lines = MemoLinesFromImage(Params().Image);
    {
        const QSignalBlocker blocker(Memo1);
        Memo1->SetLines(lines);
    }
    Params().MemoLines = lines;
}

void BikePage::StoreBikeMemo()
{
    const QStringList lines = Memo1->Lines();
    MemoLinesToImage(Params().Image, lines);
    Params().MemoLines = lines;
}

void BikePage::PageToRecord()
{
    ParamRecord &rec = Record();
    BikeCodeFromCombo();
    StoreBikeMemo();
    // The name is cut to 31 cp1250 bytes and the array is zeroed first, so a shorter name leaves
    // no bytes of an earlier one.
    const QByteArray name = platform::ToCp1250(EditNameSpec->text()).left(31);
    rec.BikeName.fill(0);
    std::copy(name.begin(), name.end(), rec.BikeName.begin());
    for (const CheckRow &c : Checks)
        rec.*c.field = c.box->isChecked() ? 1 : 0;
    for (ValueRow &row : Rows)
        row.Value(rec) = row.upDown->Position();
    for (size_t i = 0; i < 2; ++i) {
        // LambdaTacho holds the two AFR points at 0 and 1 and their rpm points at 2 and 3.
        rec.LambdaTacho[i] = UpDownLambdaTachoAfr[i]->Position();
        rec.LambdaTacho[2 + i] = UpDownLambdaTachoRpm[i]->Position();
    }
    for (const RadioRow &r : Radios)
        rec.*r.field = r.group->ItemIndex();
}

void BikePage::RecordToPage()
{
    UpdatingGuard guard(Pages);
    ParamRecord &rec = Record();
    ShowUnitIdent();
    BikeComboFromCode();
    ShowBikeMemo();
    // The name is read up to its first NUL, and no further than the second-to-last byte.
    const auto nul = std::find(rec.BikeName.begin(), rec.BikeName.end() - 1, '\0');
    EditNameSpec->setText(platform::FromCp1250(std::string_view(rec.BikeName.data(),
                                                                size_t(nul - rec.BikeName.begin()))));
    for (const CheckRow &c : Checks)
        SetCheckedSilently(c.box, rec.*c.field);
    for (ValueRow &row : Rows)
        SetUpDownValue(row.upDown, row.edit, row.Value(rec));
    for (size_t i = 0; i < 2; ++i) {
        SetUpDownValue(UpDownLambdaTachoAfr[i], EditLambdaTachoAfr[i], rec.LambdaTacho[i]);
        SetUpDownValue(UpDownLambdaTachoRpm[i], EditLambdaTachoRpm[i], rec.LambdaTacho[2 + i]);
    }
    for (const RadioRow &r : Radios)
        SetRadioIndex(r.group, rec.*r.field);
    UpdateBikeControls();
}

void BikePage::ShowUnitIdent()
{
    const UnitIdentState &ident = Pages.Context().Ident;
    const std::pair<QLabel *, const QString *> labels[] = {
        {LabelVerze1, &ident.UnitTypeText}, {LabelVerze2, &ident.UnitDateText}, {LabelVerze3, &ident.UnitTimeText}};
    for (const auto &[label, text] : labels) {
        // A label is only set and resized when its text changes.
        if (label->text() != *text) {
            label->setText(*text);
            label->adjustSize();
        }
    }
    // Copies of the identification texts are kept in the parameter set as well.
    Params().LabelVerze1 = ident.UnitTypeText;
    Params().LabelVerze2 = ident.UnitDateText;
    Params().LabelVerze3 = ident.UnitTimeText;
}

void BikePage::UpdateBikeControls()
{
    // Also after an identification of the unit: the page shows the unit
    // that answered, and a saved file names it.
    ShowUnitIdent();
    // The second start limiter is set by the potentiometer only.
    const bool pot = Params().Image.Byte(kAdrbPotMode) == kPotModeStartLimiter;
    const ValueRow &startLimiter2 = Rows[2];
    startLimiter2.edit->setEnabled(pot);
    startLimiter2.upDown->setEnabled(pot);
    startLimiter2.label->setEnabled(pot);
    // The name field is only shown for the special bike.
    EditNameSpec->setVisible(Record().BikeCode == kBikeCodeSpecial);
}

void BikePage::ComboBoxBikeChange()
{
    // The record's code is taken from the list first, so the test below sees the new choice.
    BikeCodeFromCombo();
    ParamSet &set = Params();
    if (Record().BikeCode != kBikeCodeSpecial) {
        // One choice, one undo step: the page goes in with the new bike code,
        // then, in the same commit, the defaults of the whole set when the
        // user asks for them and the fixed parts of the chosen bike.
        Pages.CommitEditNowWriting([this](ParamSet &chosen) {
            // When menuNew_ is set, it runs in place of the question about defaults.
            if (menuNew_) {
                menuNew_();
            } else if (ComboBoxBike->currentIndex() < kBikeRowSeparator) {
                const platform::MsgResult answer =
                    platform::ShowMessage(Pages.Context().Lang.MessageSlots[msg::AskDefaults],
                                          TranslateText(1, lng1::kConfirm, LanguageIndex),
                                          platform::MsgIcon::Question,
                                          platform::MsgButtons::YesNoCancel, platform::MsgResult::No);
                // Yes resets the whole set to its defaults. The bike's maps, variant and fixed
                // bytes below are applied whatever the answer.
                if (answer == platform::MsgResult::Yes) {
                    chosen.ActivePageOnly = 0;
                    NewParams(chosen, -1);
                    Pages.Host().SetTabsChanged(1);
                    LoadInjectionMapsForBike(chosen);
                    Pages.RefreshPages();
                }
            }
            LoadInjectionMapsForBike(chosen);
            SetBikeVariant(chosen);
            DefaultOptionBytes(chosen);
            DefaultFixedCurve(chosen);
            DefaultVariantBytes(chosen);
        });
        // Captions are applied again once the commit has run.
        Pages.Host().ApplyLanguage();
        return;
    }
    // The separator chosen while the special bike is set changes nothing:
    // the name typed for it stays and the list returns to its row.
    if (ComboBoxBike->currentIndex() == kBikeRowSeparator) {
        RecordToPage();
        return;
    }
    // "...special...": the name field asks for the bike's name.
    const QByteArray name =
        platform::ToCp1250(Pages.Context().Lang.MessageSlots[msg::SetBikeType]).left(31);
    Record().BikeName.fill(0);
    std::copy(name.begin(), name.end(), Record().BikeName.begin());
    // The record is written into the image, then the page is refilled, which shows the name field
    // now that the code is the special one.
    RecordToImage(set);
    RecordToPage();
}
