// The N2O page: the nitrous-oxide injection settings. Its tab is offered only
// while the second power output is in the N2O mode.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <array>

class N2OPage : public PageBase {
public:
    explicit N2OPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;

    // The rows in the order the page reads them: Gas1, Gas2, GasD, GasT,
    // Retard1, Retard2, RetardD, RetardT, GasJetKor1, GasJetKor2,
    // N2O_RPMmin, N2O_TPSmin, N2O_Repeat (the names after "Edit", "UpDown"
    // and "Label").
    enum RowIndex {
        Gas1, Gas2, GasD, GasT, Retard1, Retard2, RetardD, RetardT,
        GasJetKor1, GasJetKor2, N2O_RPMmin, N2O_TPSmin, N2O_Repeat, RowCount
    };

private:
    QGroupBox *GroupBoxGas = nullptr;
    QGroupBox *GroupBoxRetard = nullptr;

    // One Edit / UpDown pair with its label.
    struct Row {
        TEdit *Edit = nullptr;
        TUpDown *UpDown = nullptr;
        QLabel *Label = nullptr;
    };
    std::array<Row, RowCount> Rows{};
};

// Shows the N2O page's tab exactly while power output 2 is in mode 3.
void UpdateN2OTabVisibility(TPages &pages);
