// The Monitor page: live values of the unit (injection, advance, inputs,
// outputs, limiters, fans, fuel level, pit speed) as labels and a gauge. The
// live display fills them; the page has no settings.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <QProgressBar>

class MonitorPage : public PageBase {
public:
    explicit MonitorPage(TPages &pages);

    void Build() override;
    void RecordToPage() override;
    void ApplyCaptions() override;

private:
    QGroupBox *GroupBoxMonInj = nullptr;
    QGroupBox *GroupBoxMonAdvance = nullptr;
    QGroupBox *GroupBoxMonInput = nullptr;
    QProgressBar *CGaugeFuel = nullptr;
};
