// The Tuning page: the unit's live fuel tuning by the lambda sensor: how it
// is switched on, which maps it writes its corrections into, its tolerances
// and steps, the conditions under which it may work, and the table of
// desired air-fuel ratios over rpm and throttle. The switch "Tunning on" is
// not part of the parameter set: every poll frame carries it to the unit.
#pragma once

#include "pages/page_base.h"
#include "pages/page_controls.h"
#include "platform/tcolor.h"
#include "params/param_record.h"

#include <array>
#include <functional>
#include <optional>

struct DeviceImage;

class TuningPage : public PageBase {
public:
    explicit TuningPage(TPages &pages);

    void Build() override;
    void PageToRecord() override;
    void RecordToPage() override;
    // Nothing to do: the table points into the record already.
    void MapChanged(TTab *) override {}

    // Colours, visibility and the menu's check mark.
    void UpdateTuningControls();

    // The check mark of the window's "Tunning on" menu item follows the box.
    void SetMenuLadeniOnChecked(std::function<void(bool)> check) { menuLadeniOnChecked_ = std::move(check); }
    // The "Tunning on" switch and the choice of what switches the tuning on
    // (RadioGroupLadeniOnByTLS), which every poll frame carries; none before
    // the page is built.
    std::optional<bool> SwitchOn() const;
    std::optional<int> SwitchSourceIndex() const;
    // The window's menu item: clicks the switch as the user does (its own
    // click handler commits). False before the page is built.
    bool ClickSwitch();

private:
    // One edit / up-down row with its label and record field.
    struct ValueRow {
        const char *name; // without "Edit" / "UpDown"
        TEdit *edit = nullptr;
        TUpDown *upDown = nullptr;
        QLabel *label = nullptr;
        int *(*field)(ParamRecord &) = nullptr;
    };
    // The row of a name ("LadeniHyster", ...); null when none.
    ValueRow *Row(const char *name);
    static void SetRowVisible(ValueRow *row, bool shown);

    // OnClick of the tuning-mode and switch groups: commits at once.
    void RadioGroupLadeniModeClick(QObject *sender);
    // OnClick of the tuning-source group: switching to the permanent
    // transfer asks first and then moves the compensations into the maps.
    void RadioGroupTunningSrcClick(QObject *sender);

    std::function<void(bool)> menuLadeniOnChecked_;
    std::array<ValueRow, 14> Rows{};

    QCheckBox *CheckBoxLadeniOn = nullptr;
    QLabel *LabelLadeniCaution = nullptr;
    QGroupBox *GroupBoxLadeni = nullptr;
    QGroupBox *GroupBoxLambdaPoz = nullptr;
    TRadioGroup *RadioGroupLadeniMode = nullptr;
    TRadioGroup *RadioGroupLadeniOnByTLS = nullptr;
    TRadioGroup *RadioGroupTunningSource = nullptr;
};

// The permanent transfer of the compensation map into both injection maps of
// the image: every cell becomes cell x compensation / 100 (truncated, held
// within a map word), then every compensation cell becomes 100.
void TransferCompensationsToInjectionMaps(DeviceImage &image);
