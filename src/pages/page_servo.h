// The Servo page: the map of the servo position (percent) over rpm and
// throttle, the switch that enables the servo and which of the two axes the
// map uses. The switch is a check box whose state and the table's enabled
// state are kept equal both ways. The switch heads the page; the map stands
// below it, whole while it is enabled and as its first line (its own enable
// box and title, with its popup) while it is disabled, so that a disabled
// map takes no more room than that line.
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
    // The switch, and the map: whole while its table is enabled, its first
    // line while not.
    void ShowServoControls();
    void SetServoTableColours();

    QCheckBox *CheckBoxServoEnable = nullptr;
};
