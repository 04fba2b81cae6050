// The Advance page: the ignition advance map over rpm and throttle, the base
// advance that applies below the map's first rpm point (also drawn on the map
// as a draggable line) and the advance correction of each cylinder.
#pragma once

#include "pages/page_base.h"
#include "pages/page_controls.h"
#include "platform/tcolor.h"

#include <array>

class AdvancePage : public PageBase {
public:
    explicit AdvancePage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    void ShowLive() override;
    void MapChanged(TTab *tab) override;

private:
    // Shows the base-advance row and one correction row per cylinder.
    void ShowAdvanceCylinderRows();

    TEdit *EditBaseAdvance = nullptr;
    TUpDown *UpDownBaseAdvance = nullptr;
    QLabel *LabelBaseAdvance = nullptr;
    std::array<TEdit *, 2> EditCylinderCorr{};
    std::array<TUpDown *, 2> UpDownCylinderCorr{};
    QLabel *LabelCylinderCorr = nullptr;
};
