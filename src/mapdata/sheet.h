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
#include <span>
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

// One table of a control: its title and look, its X axis, Y axis and cells,
// the selection, the live cursor and, on a percent table, the base table the
// cells are a percentage of.
class CSheet {
public:
    CSheet();
    ~CSheet();
    CSheet(const CSheet &) = delete;
    CSheet &operator=(const CSheet &) = delete;

    // What the table is and how its tab looks.
    const SheetFlags &Flags() const { return flags_; }
    void SetFlags(SheetFlags flags) { flags_ = flags; }
    int Enabled() const { return enabled_; }
    void SetEnabled(int enabled) { enabled_ = enabled; }
    int Hidden() const { return hidden_; }
    void SetHidden(int hidden) { hidden_ = hidden; }
    const QString &Title() const { return title_; }
    void SetTitle(const QString &title) { title_ = title; }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width) { tabWidth_ = width; }
    int TitleFontSize() const { return titleFontSize_; }
    void SetTitleFontSize(int size) { titleFontSize_ = size; }
    int LabelFontSize() const { return labelFontSize_; }
    void SetLabelFontSize(int size) { labelFontSize_ = size; }

    // The three dimensions; the cell of column c, row r is Data().Values()[r * 50 + c].
    CAxe &X() { return x_; }
    const CAxe &X() const { return x_; }
    CAxe &Y() { return y_; }
    const CAxe &Y() const { return y_; }
    CAxe &Data() { return data_; }
    const CAxe &Data() const { return data_; }
    TSel &Sel() { return sel_; }
    const TSel &Sel() const { return sel_; }

    // The live cursor: the column and row the unit works in (-2: none), its
    // state (1: the unit works in this table alone, 2: in it and its partner
    // table, 0 or -1: not shown) and the rows of the coolant and air
    // corrections it also marks.
    int LiveColumn() const { return liveColumn_; }
    void SetLiveColumn(int column) { liveColumn_ = column; }
    int LiveRow() const { return liveRow_; }
    void SetLiveRow(int row) { liveRow_ = row; }
    int LiveState() const { return liveState_; }
    void SetLiveState(int state) { liveState_ = state; }
    int LiveRowCoolant() const { return liveRowCoolant_; }
    void SetLiveRowCoolant(int row) { liveRowCoolant_ = row; }
    int LiveRowAir() const { return liveRowAir_; }
    void SetLiveRowAir(int row) { liveRowAir_ = row; }

    // Percent tables only (AllocData allocates them; empty otherwise): the
    // base table on its own axes (1500 cells with a row stride of 50, 50 X
    // and 30 Y points, of which the counts are used), the base resampled onto
    // this table's axes and the absolute values of the percent cells.
    std::span<int32_t> BaseValues() { return baseValues_; }
    std::span<const int32_t> BaseValues() const { return baseValues_; }
    std::span<int32_t> BaseX() { return baseX_; }
    std::span<const int32_t> BaseX() const { return baseX_; }
    std::span<int32_t> BaseY() { return baseY_; }
    std::span<const int32_t> BaseY() const { return baseY_; }
    int BaseXCount() const { return baseXCount_; }
    void SetBaseXCount(int count) { baseXCount_ = count; }
    int BaseYCount() const { return baseYCount_; }
    void SetBaseYCount(int count) { baseYCount_ = count; }
    std::span<int32_t> BaseOnAxes() { return baseOnAxes_; }
    std::span<const int32_t> BaseOnAxes() const { return baseOnAxes_; }
    std::span<int32_t> AbsValues() { return absValues_; }
    std::span<const int32_t> AbsValues() const { return absValues_; }
    // 0: the cells are absolute, else a percentage of BaseOnAxes.
    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }

    // Tables of one link group (not 0) repeat each other's edits.
    int LinkGroup() const { return linkGroup_; }
    void SetLinkGroup(int group) { linkGroup_ = group; }
    int LinkMember() const { return linkMember_; }
    void SetLinkMember(int member) { linkMember_ = member; }

    // Allocates (zeroed) the arrays of the three dimensions and, on a
    // percent table, the percent arrays.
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

private:
    SheetFlags flags_;
    int enabled_ = 1;
    int hidden_ = 0;
    QString title_; // English, at most 47 characters
    int tabWidth_ = 0;
    int titleFontSize_ = 13;
    int labelFontSize_ = 12;
    CAxe x_;
    CAxe y_;
    CAxe data_;
    int liveColumn_ = -2;
    int liveRow_ = -2;
    int liveState_ = 0;
    int liveRowCoolant_ = 0;
    int liveRowAir_ = 0;
    TSel sel_;
    std::vector<int32_t> baseValues_;
    std::vector<int32_t> baseX_;
    std::vector<int32_t> baseY_;
    int baseXCount_ = 0;
    int baseYCount_ = 0;
    std::vector<int32_t> baseOnAxes_;
    std::vector<int32_t> absValues_;
    int mode_ = 0;
    int linkGroup_ = 0;
    int linkMember_ = 0;
};
