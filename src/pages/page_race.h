// The Race page: the clutch function, the gear shift lights, the clutch
// master time and pause per gear, the pit speed control and the display
// choice. While the page is shown the row of the live gear is green.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <array>

class RacePage : public PageBase {
public:
    explicit RacePage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    void ShowLive() override;

private:
    // Rows shown by the gear system and the number of gears (read from the
    // image), then the live marks.
    void UpdateRaceGearRows();
    void RadioGroupClutchModeClick();

    TRadioGroup *RadioGroupClutchMode = nullptr;
    TEdit *EditClutchMinRpm = nullptr;
    TUpDown *UpDownClutchMinRpm = nullptr;
    QLabel *LabelClutchMinRpm = nullptr;
    TEdit *EditClutchJet = nullptr;
    TUpDown *UpDownClutchJet = nullptr;
    QLabel *LabelClutchJet = nullptr;
    TEdit *EditClutchAdv = nullptr;
    TUpDown *UpDownClutchAdv = nullptr;
    QLabel *LabelClutchAdv = nullptr;

    QGroupBox *GroupBoxClutch = nullptr;
    QLabel *LabelPilotLight = nullptr;
    QLabel *LabelClutchTime = nullptr;
    QLabel *LabelClutchPause = nullptr;
    std::array<QLabel *, 6> LabelRaceGear{};
    std::array<TEdit *, 6> EditShiftLight1{};
    std::array<TUpDown *, 6> UpDownShiftLight1{};
    std::array<TEdit *, 6> EditShiftLight2{};
    std::array<TUpDown *, 6> UpDownShiftLight2{};
    std::array<TEdit *, 6> EditClutchTime{};
    std::array<TUpDown *, 6> UpDownClutchTime{};
    std::array<TEdit *, 6> EditClutchPause{};
    std::array<TUpDown *, 6> UpDownClutchPause{};

    QGroupBox *GroupBoxPitControl = nullptr;
    // Speed, retard P, retard I, minimum advance, minimum rpm.
    std::array<TEdit *, 5> EditPit{};
    std::array<TUpDown *, 5> UpDownPit{};
    std::array<QLabel *, 5> LabelPit{};

    QGroupBox *GroupBoxDisplay = nullptr;
    QCheckBox *CheckBoxTempDisplay = nullptr;
};
