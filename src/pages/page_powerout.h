// The Power out page: the two power outputs, each with a mode (off, pilot
// light, special setting, and for the second also N2O) and, in the special
// setting, a switching map of 4 rpm bands x 3 throttle bands with a
// hysteresis. Every control is made at run time.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <QFrame>
#include <array>

class PowerOutPage : public PageBase {
public:
    explicit PowerOutPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;

private:
    // Each output's map group shown (and its check boxes enabled) only in
    // the special setting.
    void UpdatePowerOutRows();

    // One set per output (index 0 output 1, 1 output 2).
    std::array<TRadioGroup *, 2> RadioGroupPowerOutMode{};
    std::array<QGroupBox *, 2> GroupBoxPowerOutMap{};
    std::array<QLabel *, 2> LabelPowerOutRpm{};
    std::array<QLabel *, 2> LabelPowerOutTps{};
    std::array<QLabel *, 2> LabelPowerOutHyst{};
    std::array<std::array<TEdit *, 3>, 2> EditPowerOutRpm{};
    std::array<std::array<TUpDown *, 3>, 2> UpDownPowerOutRpm{};
    std::array<TEdit *, 2> EditPowerOutHyst{};
    std::array<TUpDown *, 2> UpDownPowerOutHyst{};
    std::array<std::array<TEdit *, 2>, 2> EditPowerOutTps{};
    std::array<std::array<TUpDown *, 2>, 2> UpDownPowerOutTps{};
    // [output][TPS row r][rpm column c]
    std::array<std::array<std::array<QCheckBox *, 4>, 3>, 2> CheckBoxPowerOut{};
    std::array<std::array<QFrame *, 3>, 2> BevelPowerOutV{};
    // Two row lines of four pieces each.
    std::array<std::array<QFrame *, 8>, 2> BevelPowerOutH{};
};
