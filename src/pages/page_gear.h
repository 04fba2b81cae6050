// The Gear page: how the unit determines the engaged gear (learned rpm/speed
// ratios, automatic ratios, or none), the ratio of each gear (learned from
// the running motorcycle with one button per gear), the automatic detection,
// an advance and an injection correction per gear, and the speedometer
// setting. While the page is shown it marks the live gear in green.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <QPushButton>
#include <array>

class GearPage : public PageBase {
public:
    explicit GearPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    void ShowLive() override;

private:
    // Rows and groups shown by the gear system and the number of gears (read
    // from the image).
    void UpdateGearRows();
    // Takes the live rpm/speed ratio into the ratio row of gear k (1..6)
    // with learned ratios; commits in any case.
    void GearLearn(int k);
    void RadioGroupGearSystemClick();
    void RadioGroupSpeedModeClick();

    TRadioGroup *RadioGroupGearSystem = nullptr;
    TEdit *EditPocetGear = nullptr;
    TUpDown *UpDownPocetGear = nullptr;
    QLabel *LabelPocetGear = nullptr;

    QGroupBox *GroupBoxRpmSpeedProGear = nullptr;
    QLabel *LabelPomerRpmSpeed0 = nullptr;
    std::array<QLabel *, 6> LabelPomerRpmSpeed{};
    std::array<TEdit *, 6> EditGearRatio{};
    std::array<TUpDown *, 6> UpDownGearRatio{};
    std::array<QPushButton *, 6> ButtonGear{};
    QLabel *LabelMonPomerRpmSpeed = nullptr;

    QGroupBox *GroupBoxMonAutoGear = nullptr;
    QLabel *LabelGearAutoRpmSpeed = nullptr;
    std::array<QLabel *, 6> LabelMonGearAuto{};
    std::array<QLabel *, 6> LabelMonPomerRpmSpeedAuto{};
    TEdit *EditGearAutoTime = nullptr;
    TUpDown *UpDownGearAutoTime = nullptr;
    QLabel *LabelGearAutoTime = nullptr;
    TEdit *EditGearAutoRpm = nullptr;
    TUpDown *UpDownGearAutoRpm = nullptr;
    QLabel *LabelGearAutoRpm = nullptr;
    TEdit *EditGearAutoTps = nullptr;
    TUpDown *UpDownGearAutoTps = nullptr;
    QLabel *LabelGearAutoTps = nullptr;
    TEdit *EditGearAutoBand = nullptr;
    TUpDown *UpDownGearAutoBand = nullptr;
    QLabel *LabelGearAutoBand = nullptr;

    QGroupBox *GroupBoxGearKor = nullptr;
    QLabel *LabelGearKorAdvance = nullptr;
    QLabel *LabelGearKorInjection = nullptr;
    std::array<QLabel *, 6> LabelGearKor{};
    std::array<TEdit *, 6> EditGearAdvanceCorr{};
    std::array<TUpDown *, 6> UpDownGearAdvanceCorr{};
    std::array<TEdit *, 6> EditGearInjectionCorr{};
    std::array<TUpDown *, 6> UpDownGearInjectionCorr{};

    QGroupBox *GroupBoxPulsuProSpeed = nullptr;
    TRadioGroup *RadioGroupSpeedMode = nullptr;
    TEdit *EditPulsuProSpeed = nullptr;
    TUpDown *UpDownPulsuProSpeed = nullptr;
};
