// The Bike page: the motorcycle model and the engine-wide options of the
// unit (dwell, limiters, fan temperatures, rpm pulses and correction, the
// functions of six multi-purpose pins, the inputs active on a closing
// contact, the lambda-on-rpm output), the name of a special bike, a free memo
// kept in the unit, and the identification of the connected unit's firmware.
// Choosing a model from the list loads that model's defaults.
#pragma once

#include "pages/page_base.h"
#include "pages/page_controls.h"
#include "params/param_record.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <array>
#include <functional>

// The memo area of the image (AdrbMemo to AdrbMemoLast): 80 bytes, the lines
// one after the other, each followed by a NUL; the last byte is always 0.
// The most characters the memo takes (line breaks count two).
inline constexpr int kMemoMaxChars = 79;
// Rows of the bike list: 0 "...special...", 1..10 the models, 11 separator.
inline constexpr int kBikeRowSeparator = 11;
inline constexpr int kBikeCodeSpecial = 8;

// Bike list row -> bike code; -1 for the separator and rows outside the list.
int BikeCodeOfRow(int row);
// Bike code -> bike list row; the separator row for a code above 10.
int BikeRowOfCode(int code);

struct DeviceImage;

// The memo lines that the area of the image holds (none when it is all 0).
QStringList MemoLinesFromImage(const DeviceImage &image);
// Writes lines into the memo area: zeros first, then each line and its NUL
// while they fit; the last byte stays 0 and nothing beyond it is written.
void MemoLinesToImage(DeviceImage &image, const QStringList &lines);

// The memo editor: keeps its text within kMemoMaxChars and reports the
// mouse leaving it.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);
    QStringList Lines() const;
    void SetLines(const QStringList &lines);

signals:
    void MouseLeave();

protected:
    void leaveEvent(QEvent *event) override;

private:
    void LimitLength();
};

class BikePage : public PageBase {
public:
    explicit BikePage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;

    void UpdateBikeControls();
    // The identified unit's type, firmware date and time into the labels
    // and the parameter set (which the file writer takes them from).
    void ShowUnitIdent();

    // The window's New command (asks for the defaults of the whole set).
    // When unset, the page asks itself and, on Yes, commits the page and
    // writes the defaults of the whole set.
    void SetMenuNew(std::function<void()> menuNew) { menuNew_ = std::move(menuNew); }
    const std::function<void()> &MenuNew() const { return menuNew_; }

    // A new set is about to be shown (a file opened): a bike code the list
    // does not hold is said for it, even when the last set had the same.
    void SayUnknownBikeCodeAgain() { warnedBikeCode_ = -1; }

private:
    // One edit / up-down row of the page, its value in the record.
    struct ValueRow {
        const char *name;     // the edit's name without "Edit"
        TEdit *edit = nullptr;
        TUpDown *upDown = nullptr;
        QLabel *label = nullptr;
        int ParamRecord::*field = nullptr;
        int *(*element)(ParamRecord &) = nullptr;
        int &Value(ParamRecord &rec) const { return field ? rec.*field : *element(rec); }
    };
    // The radio groups and check boxes with their record fields.
    struct RadioRow {
        TRadioGroup *group;
        int ParamRecord::*field;
    };
    struct CheckRow {
        QCheckBox *box;
        int ParamRecord::*field;
    };

    // OnChange of the bike list (a row chosen by the user).
    void ComboBoxBikeChange();
    void BikeCodeFromCombo();
    // Shows the row of the bike code; a code above 10 selects the separator
    // and is said with a message once (until another code is shown or a new
    // set arrives).
    void BikeComboFromCode();
    void ShowBikeMemo();
    void StoreBikeMemo();
    void Memo1MouseLeave() { StoreBikeMemo(); }

    std::function<void()> menuNew_;
    // The code above 10 last said (-1: none).
    int warnedBikeCode_ = -1;

    QGroupBox *GroupBoxBike = nullptr;
    QComboBox *ComboBoxBike = nullptr;
    QCheckBox *CheckBoxNoFuelInd = nullptr;
    QCheckBox *CheckBoxBlokEnable = nullptr;
    QGroupBox *GroupBoxActivation = nullptr;
    QCheckBox *CheckBoxAktClutch = nullptr;
    QCheckBox *CheckBoxAktStartLimiter = nullptr;
    QCheckBox *CheckBoxAktRpm = nullptr;
    QCheckBox *CheckBoxAktBody35 = nullptr;
    QCheckBox *CheckBoxInvInput = nullptr;
    QGroupBox *GroupBoxOmez = nullptr;
    QGroupBox *GroupBoxChlazeni = nullptr;
    QGroupBox *GroupBoxRpm = nullptr;
    QGroupBox *GroupBoxLambdaTacho = nullptr;
    QLabel *LabelLambdaTachoAf = nullptr;
    QLabel *LabelLambdaTachoRpm = nullptr;
    std::array<TEdit *, 2> EditLambdaTachoAfr{};
    std::array<TUpDown *, 2> UpDownLambdaTachoAfr{};
    std::array<TEdit *, 2> EditLambdaTachoRpm{};
    std::array<TUpDown *, 2> UpDownLambdaTachoRpm{};
    TRadioGroup *RadioGroupPinEngine23 = nullptr;
    TRadioGroup *RadioGroupPinEngine14 = nullptr;
    TRadioGroup *RadioGroupPinEngine13 = nullptr;
    TRadioGroup *RadioGroupPinBody11 = nullptr;
    TRadioGroup *RadioGroupPinBody1 = nullptr;
    TRadioGroup *RadioGroupPinBody35 = nullptr;
    TEdit *EditNameSpec = nullptr;
    QLabel *LabelMemo = nullptr;
    TMemo *Memo1 = nullptr;
    QLabel *LabelVerze1 = nullptr;
    QLabel *LabelVerze2 = nullptr;
    QLabel *LabelVerze3 = nullptr;
    QLabel *LabelPocetProgramovani = nullptr;

    // The eleven value rows in the order the page reads them; the second
    // start limiter's row (Rows[2]) follows the potentiometer mode.
    std::array<ValueRow, 11> Rows{};
    std::array<RadioRow, 6> Radios{};
    std::array<CheckRow, 7> Checks{};
};
