// The Injection page: the two injection maps "Inj. 1" and "Inj. 2" (time
// over rpm and throttle, one per cylinder) and the compensation map (a
// percentage the unit applies to the time), all three tables of one map
// editor. Below it: the coupling sign that shows how the two injection maps
// are tied (the injection mode), the button that folds the compensation into
// the injection maps, and the compensation limit.
#pragma once

#include "params/param_set.h" // before the framework headers, which use it
#include "pages/core/coupling_sign.h"
#include "pages/page_base.h"
#include "platform/tcolor.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

class TEdit;
class TUpDown;

struct InjectionPage : PageBase {
    explicit InjectionPage(TPages &pages) : PageBase(pages, PgInjection) {}

    // Table indices of the page's map editor.
    static constexpr int kInj1 = 0;
    static constexpr int kInj2 = 1;
    static constexpr int kComp = 2;

    void Build() override;
    // Compensation limit into the record.
    void PageToRecord() override;
    // The limit into its edit, relayout, then UpdateInjectionTitles.
    void RecordToPage() override;
    // In the coupled mode "Inj. 2" follows every change of "Inj. 1".
    void MapChanged(TTab *tab) override;
    // A reload of "Inj. 1" from the image is no change of it: its cells
    // become the coupling base.
    void MapsReloaded() override;

    // Entering the coupled mode: "Inj. 2" resampled onto the axes of "Inj. 1".
    void ResampleInjectionMap();
    // Leaving the "same" mode: "Inj. 1" copied into "Inj. 2", then the image.
    void CopyInjection1To2();
    // Colours and pictures of the three tables (pictures only once the main
    // timer has ticked).
    void SetInjectionMapLook();

    // The window's injection-mode menu items take their check marks from
    // here (normal, coupled, same); unset, nothing happens.
    void SetModeMenuChecks(std::function<void(bool normal, bool coupled, bool same)> checks)
    {
        modeMenuChecks_ = std::move(checks);
    }

private:
    // Titles, visibility and edit rights of the tables by injection mode,
    // the coupling sign and the mode menu's check marks.
    void UpdateInjectionTitles();
    // OnClick of the button: multiplies the injection maps by the
    // compensation (after a confirmation) and clears the compensation.
    void MoveCompensationsToJet();

    // The tables of the map editor (null before Build).
    CSheet *Inj1() const;
    CSheet *Inj2() const;
    CSheet *Comp() const;

    // The cells and counts of "Inj. 1" into the record's coupling base.
    void RememberInj1();
    void BuildTables();
    void BuildControlRow();
    void DrawCouplingSign(const CouplingSign &sign);

    std::function<void(bool, bool, bool)> modeMenuChecks_;

    TTab *TabInjection = nullptr;
    QLabel *CouplingImage = nullptr;
    QPushButton *ButtonMoveCompensations = nullptr;
    TEdit *EditCompLimit = nullptr;
    TUpDown *UpDownCompLimit = nullptr;
    QLabel *LabelCompLimit = nullptr;
};
