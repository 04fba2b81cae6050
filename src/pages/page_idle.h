// The Idle page: the idle actuator (none, a step motor, or a step motor that
// also sets the minimum throttle), its timing, the advance control of the
// idle speed and the limits of the control range, with two map editors of
// curves over the coolant temperature.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

class IdlePage : public PageBase {
public:
    explicit IdlePage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    void ShowLive() override;
    void MapChanged(TTab *) override {}
    void ApplyCaptions() override;

private:
    // The mode-dependent parts: rows shown, the first map editor's tables.
    void UpdateIdleLabels();
    // A new idle mode: commit, then the default curves of the mode.
    void RadioGroupIdleModeClick();

    TRadioGroup *RadioGroupIdleMode = nullptr;
    QCheckBox *CheckBoxIdleSmerReg = nullptr;
    TEdit *EditIdleStepPerioda = nullptr;
    TUpDown *UpDownIdleStepPerioda = nullptr;
    QLabel *LabelIdleStepPerioda = nullptr;
    TEdit *EditIdleStart = nullptr;
    TUpDown *UpDownIdleStart = nullptr;
    QLabel *LabelIdleStart = nullptr;
    QGroupBox *GroupBoxIdleAdv = nullptr;
    QCheckBox *CheckBoxIdleAdvOn = nullptr;
    TEdit *EditIdleAdvNaRpm = nullptr;
    TUpDown *UpDownIdleAdvNaRpm = nullptr;
    QLabel *LabelIdleAdvNaRpm = nullptr;
    TEdit *EditIdleAdvNaCas = nullptr;
    TUpDown *UpDownIdleAdvNaCas = nullptr;
    QLabel *LabelIdleAdvNaCas = nullptr;
    TEdit *EditIdleMaxAdv = nullptr;
    TUpDown *UpDownIdleMaxAdv = nullptr;
    QLabel *LabelIdleMaxAdv = nullptr;
    TEdit *EditIdleRpmMez = nullptr;
    TUpDown *UpDownIdleRpmMez = nullptr;
    QLabel *LabelIdleRpmMez = nullptr;
    TEdit *EditIdleTpsMez = nullptr;
    TUpDown *UpDownIdleTpsMez = nullptr;
    QLabel *LabelIdleTpsMez = nullptr;
    TEdit *EditIdleHyster = nullptr;
    TUpDown *UpDownIdleHyster = nullptr;
    QLabel *LabelIdleHyster = nullptr;
    TEdit *EditIdleControlBand = nullptr;
    TUpDown *UpDownIdleControlBand = nullptr;
    QLabel *LabelIdleControlBand = nullptr;
    QLabel *LabelMonServoPosition1 = nullptr;
};
