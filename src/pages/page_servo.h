// The Servo page: the map of the servo position (percent) over rpm and
// throttle, the switch that enables the servo and which of the two axes the
// map uses. The switch is a check box whose state and the table's enabled
// state are kept equal both ways. The switch heads the page; the map below
// it shows while it is enabled (a disabled map draws nothing, so it takes
// no room on the page).
#pragma once

#include "pages/page_base.h"

#include <QCheckBox>

class ServoPage : public PageBase {
public:
    explicit ServoPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    void MapChanged(TTab *tab) override;

private:
    // OnClick of the check box: flips the table's enabled state through the
    // map editor, whose change report ends in MapChanged and the commit.
    void ServoEnableClick(QObject *sender);
    // The switch, and the map while its table is enabled.
    void ShowServoControls();
    void SetServoTableColours();

    QCheckBox *CheckBoxServoEnable = nullptr;
};
