// The Test page: buttons that fire the unit's outputs one at a time (each
// press sets a request bit that the next poll frame carries), the settings
// of such tests, and the four points of the lambda bar graph.
#pragma once

#include "params/param_set.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"

#include <QPushButton>
#include <array>
#include <cstdint>

class TestPage : public PageBase {
public:
    explicit TestPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;

    // Output buttons enabled while the unit reports no running test; Start
    // and Stop stay enabled.
    void UpdateTestButtons();
    // The shared click of the test buttons: ORs the button's bit into its
    // request byte; any other sender changes nothing.
    void ButtonTestClick(QObject *sender);

private:
    QGroupBox *GroupBoxTestOut = nullptr;
    QGroupBox *GroupBoxTestJet = nullptr;
    QGroupBox *GroupBoxTestIgn = nullptr;
    QGroupBox *GroupBoxTestSmes = nullptr;
    QGroupBox *GroupBoxTestRpm = nullptr;
    QGroupBox *GroupBoxTestServo = nullptr;
    QGroupBox *GroupBox1 = nullptr;

    QCheckBox *CheckBoxTestIgnFuelOn = nullptr;
    QCheckBox *CheckBoxTestJetFuelOn = nullptr;
    TEdit *EditTestRpm = nullptr;
    TUpDown *UpDownTestRpm = nullptr;
    TEdit *EditTestServo = nullptr;
    TUpDown *UpDownTestServo = nullptr;
    QLabel *LabelTestServo = nullptr;
    std::array<TEdit *, 4> EditLambdaBar{};
    std::array<TUpDown *, 4> UpDownLambdaBar{};
    std::array<QLabel *, 4> LabelLambdaBar{};

    QPushButton *ButtonTestJet1A = nullptr;
    QPushButton *ButtonTestJet2A = nullptr;
    QPushButton *ButtonTestIgn1 = nullptr;
    QPushButton *ButtonTestIgn2 = nullptr;
    QPushButton *ButtonTestPilotLight = nullptr;
    QPushButton *ButtonTestFuelPump = nullptr;
    QPushButton *ButtonTestFan1 = nullptr;
    QPushButton *ButtonTestFan2 = nullptr;
    QPushButton *ButtonTestGas = nullptr;
    QPushButton *ButtonTestRpm = nullptr;
    QPushButton *ButtonTestStart = nullptr;
    QPushButton *ButtonTestStop = nullptr;
    QPushButton *ButtonTestServoExPlus = nullptr;
    QPushButton *ButtonTestServoExMinus = nullptr;
    QPushButton *ButtonTestServo3Plus = nullptr;
    QPushButton *ButtonTestServo3Minus = nullptr;

    // A test button, the request byte it sets and its bit.
    struct TestButton {
        QPushButton *button;
        int byte;
        uint8_t bit;
    };
    std::array<TestButton, 16> TestButtons{};
};

// The Test page's UpdateTestButtons, for the live decoder's hook; nothing
// before the pages are built.
void UpdateTestButtons(TPages &pages);
