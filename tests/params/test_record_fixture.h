// The tables the pages build, laid out as the page builders lay them out
// (counts, sheet flags, the units and scales the conversion reads), and a
// host that hands them to the parameter set and records what it was asked.
#pragma once

#include "mapdata/sheet.h"
#include "pages/core/pages_core_host.h"
#include "params/param_set.h"

#include <QString>
#include <array>
#include <map>
#include <vector>

namespace testfix {

inline void MakeSheet(CSheet &s, int flags, int columns, int rows)
{
    s.SetFlags(SheetFlags::fromInt(flags));
    s.X().SetCount(columns);
    s.X().SetMaxCount(columns);
    s.Y().SetCount(rows);
    s.Y().SetMaxCount(rows);
    s.AllocData();
}

struct PageTables {
    CSheet Advance, Inj1, Inj2, Comp, Position, TempSensor, Lambda1, Pressure, Fuel, Servo;
    CSheet Idle0, Idle1, Idle2, LambdaTarget;
    std::array<CSheet, 3> Corr;

    PageTables()
    {
        MakeSheet(Advance, 0x701, 15, 10);
        Advance.X().SetScale(100.0);
        for (CSheet *s : {&Inj1, &Inj2}) {
            MakeSheet(*s, 0x4651, 15, 10);
            s->X().SetScale(100.0);
            s->Data().SetCode(QStringLiteral("INJ"));
            s->Data().SetUnit(QStringLiteral("ms"));
            s->Data().SetScale(0.0001);
        }
        MakeSheet(Comp, 0x4601, 15, 10);
        Comp.X().SetScale(100.0);
        MakeSheet(Position, 0x601, 15, 1);
        MakeSheet(Servo, 0x609, 15, 10);
        MakeSheet(LambdaTarget, 0x1, 5, 5);
        MakeSheet(TempSensor, 0x4003, 2, 9);
        MakeSheet(Lambda1, 0x703, 1, 6);
        MakeSheet(Pressure, 0x723, 2, 2);
        MakeSheet(Fuel, 0x701, 5, 1);
        for (CSheet *s : {&TempSensor, &Lambda1, &Pressure}) {
            s->Data().SetUnit(QStringLiteral("V"));
            s->Data().SetScale(0.001);
        }
        // The Idle page builds both curves of its first control in volts;
        // the idle mode re-dimensions them later.
        for (CSheet *s : {&Idle0, &Idle1}) {
            MakeSheet(*s, 0x3, 1, 9);
            s->Data().SetName(QStringLiteral("Voltage"));
            s->Data().SetCode(QStringLiteral("U"));
            s->Data().SetUnit(QStringLiteral("V"));
            s->Data().SetScale(0.001);
        }
        MakeSheet(Idle2, 0x3, 1, 9);
        Idle2.Data().SetCode(QStringLiteral("RPM"));
        Idle2.Data().SetScale(50.0);
        MakeSheet(Corr[0], 0x3, 2, 5);
        MakeSheet(Corr[1], 0x703, 1, 5);
        MakeSheet(Corr[2], 0x4703, 1, 5);
    }

    void Attach(ParamRecord &r)
    {
        r.AdvanceTable = &Advance;
        r.InjTables = {&Inj1, &Inj2};
        r.CompTable = &Comp;
        r.PositionTable = &Position;
        r.TempSensorTable = &TempSensor;
        r.Lambda1Table = &Lambda1;
        r.PressureTable = &Pressure;
        r.FuelSensorTable = &Fuel;
        r.ServoTable = &Servo;
        r.IdleTables = {&Idle0, &Idle1, &Idle2};
        r.LambdaTargetTable = &LambdaTarget;
    }
};

// Hands out the Corrections tables and the Injection page's current table,
// answers the page calls with the widget-free page parts, and counts calls.
struct RecordingHost : PagesCoreHost {
    PageTables *Tables = nullptr;
    const CSheet *InjectionCurrent = nullptr;
    int TabsChanged = 0;
    int Pushes = 0;
    int IdleUpdates = 0;
    int InjectionLoads = 0;
    std::map<PageTab, int> Layouts;
    std::map<PageTab, int> Redraws;
    std::vector<int> ValidatedMasks;

    void LoadInjectionMapsForBike(ParamSet &set) override
    {
        ++InjectionLoads;
        PagesCoreHost::LoadInjectionMapsForBike(set);
    }
    void UpdateIdleLabels(ParamSet &set) override
    {
        ++IdleUpdates;
        PagesCoreHost::UpdateIdleLabels(set);
    }
    void PushLiveValues(ParamSet &) override { ++Pushes; }
    void SetTabsChanged(ParamSet &, int v) override { TabsChanged = v; }
    void LayoutTab(ParamSet &, PageTab t) override { ++Layouts[t]; }
    void RequestRedraw(ParamSet &, PageTab t, int bits) override { Redraws[t] |= bits; }
    void ValidateTabSheet(ParamSet &, PageTab, int, DimMask mask) override
    {
        ValidatedMasks.push_back(mask);
    }
    CSheet *CorrectionsTable(ParamSet &, int k) override
    {
        return Tables && k >= 0 && k < 3 ? &Tables->Corr[k] : nullptr;
    }
    const CSheet *InjectionCurrentTable(const ParamSet &) const override { return InjectionCurrent; }
};

// A parameter set wired to the tables and the recording host.
struct WiredSet {
    PageTables Tables;
    RecordingHost Host;
    ParamSet Set;

    WiredSet()
    {
        Host.Tables = &Tables;
        Tables.Attach(Set.Record);
        Set.Host = &Host;
    }
};

} // namespace testfix
