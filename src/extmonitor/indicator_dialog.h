// The indicator properties dialog of the external monitor: the indicator's
// type (horizontal, vertical, round) and its colour from a fixed table.
#pragma once

#include "platform/language.h"
#include "platform/tcolor.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// One colour the indicator can take, with its name in the four languages
// (null where a language has none: the English name is shown then).
struct IndicatorColourRow {
    TColor Colour;
    const char *Names[kLanguageCount];
};
extern const std::array<IndicatorColourRow, 15> kIndicatorColours;

class TTFormIndiProp : public QDialog {
    Q_OBJECT
public:
    // The modal results of the two buttons.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    explicit TTFormIndiProp(QWidget *parent = nullptr);

    // The captions: the two buttons, the parameter the indicator shows (the
    // label takes the width of its text) and the colour box's label.
    void SetButtonTexts(const QString &cancel, const QString &ok);
    void SetParameterText(const QString &text);
    void SetColourText(const QString &text);

    // The type choice: its title; hidden for a value without one. Its items
    // replace the old ones, laid in Columns columns; ItemIndex -1 selects
    // none.
    void SetTypeTitle(const QString &title);
    void HideTypeChoice();
    void SetColumns(int columns) { Columns = columns; }
    void SetTypeItems(const QStringList &items);
    int TypeItemCount() const;
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The colour box: the table's colours with their names in a language.
    void FillColours(int language);
    // Selects the row of that colour; none when the table lacks it.
    void SelectColour(TColor colour);
    // The selected colour; none when no row is selected.
    std::optional<TColor> SelectedColour() const;

    void ShowModalResult(int result) { done(result); }

private:
    // The controls, found by their object names.
    QLabel *LabelType = nullptr;
    QLabel *LabelColor = nullptr;
    QComboBox *ColorBox1 = nullptr;
    QGroupBox *TypeOfIndi = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btOK = nullptr;
    int Columns = 3;
    QButtonGroup *typeButtons_ = nullptr;
};
