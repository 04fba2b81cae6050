// The Sensors page: calibration of the unit's inputs. Four curves in map
// editors (temperature sensors, lambda sensor 1, pressure sensor, fuel-level
// sensor), the throttle sensor's two or three calibration points that can be
// taken from the live sensor voltage, the handlebar potentiometer's use and
// the kind of lambda sensor 1.
#pragma once

#include "params/param_set.h" // before the framework headers, which use it
#include "pages/page_base.h"
#include "platform/tcolor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

class TEdit;
class TUpDown;
class TRadioGroup;

struct SensorsPage : PageBase {
    explicit SensorsPage(TPages &pages) : PageBase(pages, PgSensors) {}

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    // Fills the controls again, so the pressure curve's colour follows
    // every change of the curve.
    void MapChanged(TTab *tab) override;

    // Colours of the pressure curve's data: normal, and when both voltages
    // are equal (the curve has no slope).
    static constexpr TColor kPressureColour = 0xA0E0C0;
    static constexpr TColor kPressureEqualColour = 0x0000FF;

private:
    // Visibility of the rows that depend on the record, and the warning
    // colour of the pressure curve.
    void UpdateSensorControls();

    // Own handlers of the page's buttons and radio groups.
    void RadioGroupCidloLambdaModeClick(QObject *sender);
    void ButtonTps0Click();
    void ButtonTps100Click();
    void ButtonTpsxClick();
    void RadioGroupPotencModeClick();

    QGroupBox *GroupBoxSetTps = nullptr;
    QLabel *LabelTps0 = nullptr;
    TEdit *EditTps0 = nullptr;
    TUpDown *UpDownTps0 = nullptr;
    QPushButton *ButtonTps0 = nullptr;
    QLabel *LabelTps100 = nullptr;
    TEdit *EditTps100 = nullptr;
    TUpDown *UpDownTps100 = nullptr;
    QPushButton *ButtonTps100 = nullptr;
    QCheckBox *CheckBoxTPS3pt = nullptr;
    QLabel *LabelTPS2pt = nullptr;
    TEdit *EditTpsx = nullptr;
    TUpDown *UpDownTpsx = nullptr;
    QLabel *LabelTPSx1 = nullptr;
    TEdit *EditTpsx_p = nullptr;
    TUpDown *UpDownTpsx_p = nullptr;
    QLabel *LabelTPSx2 = nullptr;
    QPushButton *ButtonTpsx = nullptr;

    QGroupBox *GroupBoxPotenc = nullptr;
    TRadioGroup *RadioGroupPotencMode = nullptr;
    TEdit *EditPotencRozsah = nullptr;
    TUpDown *UpDownPotencRozsah = nullptr;
    QLabel *LabelPotencRozsah = nullptr;

    TRadioGroup *RadioGroupCidloLambda1Mode = nullptr;

    void BuildControls();
    void BuildMaps();
};
