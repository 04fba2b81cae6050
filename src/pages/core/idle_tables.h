// The mode-dependent dimensions of the Idle page's first control: its two
// curves hold the desired idle rpm (step motor, mode 1) or the minimum
// throttle in servo steps (mode 2). The conversion reads the units set here
// to choose its factor, so the tables are re-dimensioned before each load.
#pragma once

struct ParamSet;
class CSheet;
class TTabCore;

// Titles, data name, code, unit, range, scale and step table of idle tables
// 0 and 1 for the idle mode held in the record. Mode 0 (and any other value)
// leaves them as they are: the page only hides the control then.
// idleTab: the map editor that shows the tables; a title of one of its shown
// tables goes through its title setter, so that the tab widths follow.
void UpdateIdleTables(ParamSet &set, TTabCore *idleTab = nullptr);
