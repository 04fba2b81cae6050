/*
 * Re-dimensions the two idle curves for the record's idle mode. Each mode has a fixed layout of
 * titles, data name, code, range and scale, which is written into every idle sheet that is
 * present, together with one shared step table. A sheet the map editor shows gets its title
 * through that editor, and any other sheet is retitled directly.
 */
#include "pages/core/idle_tables.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core.h"
#include "params/param_set.h"
#include "texts/lngkeys.h"

namespace {

// Step table of rpm and servo-step values; ends with a row of zeros.
constexpr StepEntry kRpmSteps[] = {
    {4000, 2000, 500, 200, 1000},
    {10000, 2000, 1000, 500, 1000},
    {25000, 2000, 1000, 1000, 2000},
    {0, 0, 0, 0, 0},
};

// One idle mode's fixed dimensions: the titles of table 0 and table 1, and the settings of the
// data axis.
struct IdleLayout {
    const char *title0;
    const char *title1;
    const char *name;
    const char *code;
    int max;
    double scale;
};

constexpr IdleLayout kStepMotor = {lng3::kDesiredRPM, "Desired RPM - START", lng3::kRPM, "RPM", 1200, 10.0};
constexpr IdleLayout kTpsMin = {lng3::kTPSMinInStepsOfServo, lng3::kTPSMinSTARTInStepsOfServo, lng3::kSteps, "",
                                30000, 1.0};

} // namespace

void UpdateIdleTables(ParamSet &set, TTabCore *idleTab)
{
    const IdleLayout *layout = nullptr;
    switch (set.Record.IdleMode) {
    case 1: layout = &kStepMotor; break;
    case 2: layout = &kTpsMin; break;
    default: return;
    }
    for (int k = 0; k < 2; ++k) {
        CSheet *s = set.Record.IdleTables[k];
        if (!s)
            continue;
        const QString title = QString::fromLatin1(k == 0 ? layout->title0 : layout->title1);
        int index = -1;
        // The editor's sheets are matched by address, and a null idleTab leaves index at -1.
        for (int i = 0; idleTab && i < idleTab->SheetCount(); ++i)
            if (&idleTab->Sheet(size_t(i)) == s)
                index = i;
        if (index >= 0)
            idleTab->SetTableTitle(index, title);
        else
            s->SetTitle(title);
        CAxe &d = s->Data();
        d.SetName(QString::fromLatin1(layout->name));
        d.SetCode(QString::fromLatin1(layout->code));
        d.SetUnit(QString());
        d.SetMin(0);
        d.SetMax(layout->max);
        d.SetScale(layout->scale);
        d.SetStepTable(kRpmSteps);
    }
}
