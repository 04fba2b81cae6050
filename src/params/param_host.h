// Calls from the parameter set up into the pages and the main window. The
// conversion and the defaults fill tables that the pages own and ask the pages
// to lay out and redraw their map editors; they reach them only through this
// interface. Every hook does nothing by default, so the parameter set works
// (and is tested) without pages or a window: the main window installs a host
// that forwards to the real controls.
#pragma once

#include "mapdata/sheet_flags.h"

class CSheet;
struct ParamSet;

// The map editor controls of the pages that the conversion addresses.
enum class PageTab {
    Advance,
    Injection,
    InjPosition,
    Corrections1,  // injection temperature corrections
    Corrections2,  // advance temperature corrections
    Corrections3,  // starting corrections
    Sensors,       // every map editor of the Sensors page
    Servo,
    Idle1,         // first Idle control (idle tables 0 and 1)
    Idle2,         // second Idle control (idle table 2)
    Tuning,
};

// Redraw request bit: the values changed, recompute the graph ranges too.
inline constexpr int kRedrawValues = 2;

struct ParamHost {
    virtual ~ParamHost() = default;

    // Builds the default injection maps of the bike and resamples them onto
    // both injection tables (their BaseOnAxes); see pages/core.
    virtual void LoadInjectionMapsForBike(ParamSet &) {}
    // Sets the Idle page's controls and re-dimensions the idle tables (titles,
    // units, ranges) for the idle mode held in the record.
    virtual void UpdateIdleLabels(ParamSet &) {}
    // The main window's push of the host lines and live values into every map
    // editor (it also ticks them).
    virtual void PushLiveValues(ParamSet &) {}
    // The main window's TabsChanged member is set to this value.
    virtual void SetTabsChanged(ParamSet &, int) {}

    // Lays out the control again after its tables changed.
    virtual void LayoutTab(ParamSet &, PageTab) {}
    // ORs bits into the control's redraw request.
    virtual void RequestRedraw(ParamSet &, PageTab, int /*bits*/) {}
    // Restores axis order and clamps the cells of one table of the control.
    virtual void ValidateTabSheet(ParamSet &, PageTab, int /*table*/, DimMask /*mask*/) {}

    // The current table of one of the Corrections page's three controls
    // (0 injection temperature, 1 advance temperature, 2 starting
    // corrections); null when that control has none.
    virtual CSheet *CorrectionsTable(ParamSet &, int /*control*/) { return nullptr; }
    // The table the Injection page's map editor shows; null when none.
    virtual const CSheet *InjectionCurrentTable(const ParamSet &) const { return nullptr; }
};

// The host of the set, or a shared host that does nothing when none is set.
ParamHost &HostOf(ParamSet &set);
const ParamHost &HostOf(const ParamSet &set);
