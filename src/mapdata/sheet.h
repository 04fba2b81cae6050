// The tables of the maps: one dimension (CAxe), one table with its X axis,
// Y axis and data dimension (CSheet) and the step tables the graphs use.
// The parameter model keeps its maps in these; the map editor shows and
// edits them.
#pragma once

#include "mapdata/interpolation.h"
#include "mapdata/sheet_flags.h"
#include "mapdata/tsel.h"
#include "platform/tcolor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QImage;

// Array sizes of a table: cells are stored row by row with a stride of 50.
constexpr int kMaxColumns = 50;
constexpr int kMaxRows = 30;
constexpr int kRowStride = 50;
constexpr int kMaxCells = kMaxColumns * kMaxRows;

// One row of a step table, all in display units.
struct StepEntry {
    double SpanLimit = 0.0; // serves displayed spans up to this value
    double RoundStep = 0.0; // the graph range is rounded to this step
    double GridStep = 0.0;  // distance between the 2-D graph's grid lines; 0 ends a table
    double Spare = 0.0;     // carried, never read
    double LabelStep = 0.0; // distance between labelled values
};

// One dimension of a table: the X axis, the Y axis or the cells. What
// describes it and its values are open to the pages and the map editor;
// the working state of the spacing rule and the step table is its own.
class CAxe {
public:
    CAxe() = default;
    ~CAxe();
    CAxe(const CAxe &) = delete;
    CAxe &operator=(const CAxe &) = delete;

    TColor Colour = 0xFFFFFF;
    QImage *Background = nullptr; // belongs to the image cache
    QString Name;                 // English, at most 31 characters
    QString Code;                 // "RPM", "TPS", "IAP", "TA", "TW", "Tst", "AFR", "INJ"; at most 7
    QString Unit;                 // at most 7 characters
    int ShowUnit = 0;
    int MaxCount = 1;
    int MinCount = 1;
    int Count = 1;
    int Collapsed = 0;
    int CursorIndex = 0;
    int CursorStart = -1;
    int Editable = 1;
    int Resizable = 1;
    int UseOption = 1;
    int FirstVisible = 0;
    // Allocated by CSheet::AllocData: 50 entries on X, 30 on Y, 1500 for the
    // cells. Empty before that.
    std::vector<int32_t> Values;
    double Scale = 1.0;
    double Quantum = 1.0;
    int Min = 0;
    int Max = 100;
    int MinGap = 1;
    int TextIds = 0;
    int NumericAxis = 1;
    int ScaleGroup = 0;
    int GraphLow = 0;
    int GraphHigh = 0;
    int FullRange3D = 0;

    // count zeroed values; spacing: with the buffers EnforceSpacing works in
    // (the axes have them, the cells not).
    void AllocValues(int count, bool spacing);
    // Releases the value arrays; calling it twice is harmless.
    void FreeDragBuffers();

    // Keeps the axis rising, at least MinGap apart and inside Min..Max,
    // pushing neighbours out of the way of a moved point and letting them
    // return when it moves back.
    void EnforceSpacing();
    // The point the last edit moved, which the spacing rule keeps where it
    // is; -3: not known, the rule finds it by comparing the values with
    // those it saw last.
    int MovedPoint() const { return movedPoint_; }
    void SetMovedPoint(int point) { movedPoint_ = point; }

    // Pushes the neighbour of index (left for a negative delta) to
    // values[index] + delta when it is in the way, and so on down the chain.
    static void PushNeighbour(int count, int32_t *values, int32_t *pushed, int32_t *pushedFrom,
                              int index, int delta);

    // Step tables: at most 5 entries, a sixth overwrites the fifth.
    void AddStepEntry(const StepEntry &entry);
    // Loads entries until one whose GridStep is 0 (not added); null empties.
    void SetStepTable(const StepEntry *table);
    // Chooses Step for a displayed span.
    void SelectStep(int span);
    // The step table and the step chosen from it (or given by UseStep).
    int StepCount() const { return stepCount_; }
    const std::array<StepEntry, 5> &Steps() const { return steps_; }
    const StepEntry &Step() const { return step_; }
    void UseStep(const StepEntry &step) { step_ = step; }

    // Number of usable points: Count capped to the allocated values.
    int UsableCount() const;

private:
    std::vector<int32_t> prevValues_; // the values as EnforceSpacing last left them
    std::vector<int32_t> pushedFrom_; // where a pushed point stood before it was pushed
    std::vector<int32_t> pushed_;     // the point is pushed out of the way
    int movedPoint_ = -3;
    int stepCount_ = 0;
    std::array<StepEntry, 5> steps_{};
    StepEntry step_{};
};

// One table of a control.
class CSheet {
public:
    CSheet();
    ~CSheet();
    CSheet(const CSheet &) = delete;
    CSheet &operator=(const CSheet &) = delete;

    SheetFlags Flags;
    int Enabled = 1;
    int Hidden = 0;
    QString Title; // English, at most 47 characters
    int TabWidth = 0;
    int TitleFontSize = 13;
    int LabelFontSize = 12;
    CAxe X;
    CAxe Y;
    CAxe Data; // cell of column c, row r at index r * 50 + c
    int LiveColumn = -2;
    int LiveRow = -2;
    int LiveState = 0;
    int LiveRowCoolant = 0;
    int LiveRowAir = 0;
    TSel Sel;
    // Percent sheets (flag 0x10) only; empty otherwise.
    std::vector<int32_t> BaseValues; // 1500, row stride 50, on the base's own axes
    std::vector<int32_t> BaseX;      // 50
    std::vector<int32_t> BaseY;      // 30
    int BaseXCount = 0;
    int BaseYCount = 0;
    std::vector<int32_t> BaseOnAxes; // 1500: the base resampled onto this table's axes
    std::vector<int32_t> AbsValues;  // 1500: absolute values of the percent cells
    int Mode = 0;                    // 0 absolute cells, else percent of BaseOnAxes
    int LinkGroup = 0;
    int LinkMember = 0;

    // Allocates (zeroed) the arrays of the three dimensions and, with flag
    // 0x10, the percent arrays.
    void AllocData();
    void FreeData();

    // Every cell of the first columns x rows block into data.Min..data.Max
    // (Max wins when Min > Max). Cells outside the block keep their values.
    static void ClampValues(CAxe &data, int columns, int rows);

    // Resamples the base table onto this table's axes into BaseOnAxes.
    void ResampleBase();
    // Absolute values of a percent table into AbsValues.
    void PercentToValues();

    int CellIndex(int column, int row) const { return row * kRowStride + column; }
};
