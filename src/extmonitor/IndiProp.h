// The indicator properties dialog of the external monitor: the indicator's
// type (horizontal, vertical, round) and its colour from a fixed table.
#pragma once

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
    const char *Names[4];
};
extern const std::array<IndicatorColourRow, 15> kIndicatorColours;

class TTFormIndiProp : public QDialog {
    Q_OBJECT
public:
    // The modal results of the two buttons.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;

    explicit TTFormIndiProp(QWidget *parent = nullptr);

    QLabel *LabelType = nullptr;
    QLabel *LabelColor = nullptr;
    QComboBox *ColorBox1 = nullptr;
    QGroupBox *TypeOfIndi = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btOK = nullptr;

    // The type choice: its items replace the old ones, laid in Columns
    // columns; ItemIndex -1 selects none.
    int Columns = 3;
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
    QButtonGroup *typeButtons_ = nullptr;
};
