// The map editor's one way up to its host: the main window. A control does
// not know the window class; it calls this interface through its Host
// pointer, which the window's control factory sets. While the pointer is
// null, the calls do nothing.
#pragma once

class TTabCore;

struct TabHost {
    virtual ~TabHost() = default;
    // A change of the control has ended (once per merged change).
    virtual void TabChanged(TTabCore *tab) = 0;
    // The control has made a table current (also when it already was).
    virtual void TabSelected(TTabCore *tab) = 0;
    // A change of the control waits to be reported (merged steps, an open
    // cell editor): it counts as made, for Undo among others.
    virtual void TabChangeWaiting(TTabCore * /*tab*/) {}
};

// The calls a control makes; nothing happens while its Host is null.
void NotifyTabChanged(TTabCore *tab);
void NotifyTabSelected(TTabCore *tab);
void NotifyTabChangeWaiting(TTabCore *tab);
