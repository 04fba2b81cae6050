// The map editor's one way up to its host: the main window. A control does
// not know the window class; it calls this interface through process-wide
// pointers that the window sets when it creates a control. While the form
// pointer is null, the calls do nothing.
#pragma once

class TTabCore;
struct ParamRecord;

struct TabHost {
    virtual ~TabHost() = default;
    // A change of the control has ended (once per merged change).
    virtual void TabChanged(TTabCore *tab) = 0;
    // The control has made a table current (also when it already was).
    virtual void TabSelected(TTabCore *tab) = 0;
};

// Set by the main window's control factory.
extern TabHost *TabHostForm;
extern ParamRecord *TabHostRecord;
extern int *TabHostChanged;
// Second name for TabHostChanged, kept for callers that use it.
inline int *&TabHostTabsChanged = TabHostChanged;

// Flag shared by every control through its Autoscroll pointer; initially 1.
extern int TabAutoscroll;

// The calls a control makes; nothing happens while TabHostForm is null.
void NotifyTabChanged(TTabCore *tab);
void NotifyTabSelected(TTabCore *tab);
