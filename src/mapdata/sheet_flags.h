// The typed codes of a table: its behaviour flags and the masks that name
// its dimensions.
#pragma once

#include <QFlags>

// Behaviour flags of a table (CSheet::Flags), given to AddTable.
enum class SheetFlag : int {
    None = 0,
    LiveCursor = 0x1,       // live cursor cell tracked, +/- step it without a selection
    GraphOverY = 0x2,       // the 2-D graph draws the values over the Y axis
    EnableBox = 0x8,        // the table has an enable check box
    Percent = 0x10,         // cells are percent of a base table
    CurvesInRange = 0x20,   // 2-D curves start at their first point and end at their last
    GeometricSteps = 0x40,  // values step by 1 % geometric steps
    BaseAdvanceLine = 0x100,  // base-advance host line (X name "RPM" only)
    LimiterLine = 0x200,      // limiter host line (X name "RPM" only)
    StartLimiterLine = 0x400, // start-limiter host line (X name "RPM" only)
    FastRepeatX = 0x1000,     // held +/- on X values steps by 10 after a while
    FastRepeatY = 0x2000,     // the same for Y values
    FastRepeatCells = 0x4000, // the same for cells
    // The two limiter lines over rpm.
    LimiterLines = LimiterLine | StartLimiterLine, // 0x600
    // A map over rpm with its live cursor cell and the three host lines.
    RpmMap = LiveCursor | BaseAdvanceLine | LimiterLines, // 0x701
};
Q_DECLARE_FLAGS(SheetFlags, SheetFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(SheetFlags)

// The dimensions of a table as bits of a mask (the map editor's
// SetDimension, ValidateSheet and change bracket, the parameter model's
// checks of the tables it fills).
enum class DimFlag : int {
    None = 0,
    X = 1,
    Y = 2,
    Data = 4,
    AllPoints = 0x100, // ValidateSheet: every axis point counts as moved
    All = X | Y | Data,
    // ValidateSheet after the values were set from outside (a fill, a file).
    AllMoved = All | AllPoints, // 0x107
};
Q_DECLARE_FLAGS(DimMask, DimFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(DimMask)
