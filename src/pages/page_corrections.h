// The Corrections page: how the unit corrects injection and advance by
// temperature and during the start. Three small map editors side by side at
// the top of the sheet (injection and advance temperature corrections, the
// starting corrections) and, below them, the start injection and the
// acceleration enrichment values in edit/up-down rows, and under them the
// live corrections.
#pragma once

#include "params/param_set.h" // before the framework headers, which use it
#include "pages/page_base.h"

#include <QGroupBox>
#include <QLabel>

class TEdit;
class TUpDown;

struct CorrectionsPage : PageBase {
    explicit CorrectionsPage(TPages &pages) : PageBase(pages, PgCorrections) {}

    // The three map editors with their tables, then the edit rows.
    void Build() override;
    // The seven up-downs into the record.
    void PageToRecord() override;
    // The record into the seven edit/up-down pairs.
    void RecordToPage() override;
    // Pins the first time point of the starting corrections to 0 s and its
    // last cell to 100 %, then fills the controls again.
    void MapChanged(TTab *tab) override;

private:
    QGroupBox *GroupBoxStartJet = nullptr;
    QLabel *LabelStartJet = nullptr;
    TEdit *EditStartJet = nullptr;
    TUpDown *UpDownStartJet = nullptr;

    QGroupBox *GroupBoxAkcel = nullptr;
    QLabel *LabelAkcelPrah = nullptr;
    TEdit *EditAkcelPrah = nullptr;
    TUpDown *UpDownAkcelPrah = nullptr;
    QLabel *LabelAkcelJet = nullptr;
    TEdit *EditAkcelJet = nullptr;
    TUpDown *UpDownAkcelJet = nullptr;

    QGroupBox *GroupBoxAccK = nullptr;
    QLabel *LabelAccKPlus = nullptr;
    TEdit *EditAccKPlus = nullptr;
    TUpDown *UpDownAccKPlus = nullptr;
    QLabel *LabelAccKMinus = nullptr;
    TEdit *EditAccKMinus = nullptr;
    TUpDown *UpDownAccKMinus = nullptr;
    QLabel *LabelAccT0 = nullptr;
    TEdit *EditAccT0 = nullptr;
    TUpDown *UpDownAccT0 = nullptr;
    QLabel *LabelAccT100 = nullptr;
    TEdit *EditAccT100 = nullptr;
    TUpDown *UpDownAccT100 = nullptr;

    void BuildMaps();
    void BuildEditRows();
    // The labels of the live corrections under the rows. The live display
    // fills them by their names (and the Idle page shows or hides the idle
    // one); the page itself never writes them.
    void BuildLiveLabels();
};
