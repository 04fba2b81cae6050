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

// One dimension of a table: the X axis, the Y axis or the cells. The pages
// describe it (name, unit, scale, range, what may be edited) and the map
// editor keeps its counts, cursor and scroll position in it; the values are
// its own allocation, as is the working state of the spacing rule and the
// step table.
class CAxe {
public:
    CAxe() = default;
    ~CAxe();
    CAxe(const CAxe &) = delete;
    CAxe &operator=(const CAxe &) = delete;

    // How it is named and shown.
    TColor Colour() const { return colour_; }
    void SetColour(TColor colour) { colour_ = colour; }
    // The picture under the graph; it belongs to the image cache.
    QImage *Background() const { return background_; }
    void SetBackground(QImage *image) { background_ = image; }
    // English, at most 31 characters.
    const QString &Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    // "RPM", "TPS", "IAP", "TA", "TW", "Tst", "AFR", "INJ"; at most 7 characters.
    const QString &Code() const { return code_; }
    void SetCode(const QString &code) { code_ = code; }
    // At most 7 characters; ShowUnit: written after the values.
    const QString &Unit() const { return unit_; }
    void SetUnit(const QString &unit) { unit_ = unit; }
    int ShowUnit() const { return showUnit_; }
    void SetShowUnit(int show) { showUnit_ = show; }

    // How many points it has and may have; Collapsed: one point stands for
    // the whole dimension.
    int MaxCount() const { return maxCount_; }
    void SetMaxCount(int count) { maxCount_ = count; }
    int MinCount() const { return minCount_; }
    void SetMinCount(int count) { minCount_ = count; }
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }
    int Collapsed() const { return collapsed_; }
    void SetCollapsed(int collapsed) { collapsed_ = collapsed; }

    // The cursor, where it starts (-1 first, -2 last, -3 middle point) and
    // the first point the table shows.
    int CursorIndex() const { return cursorIndex_; }
    void SetCursorIndex(int index) { cursorIndex_ = index; }
    int CursorStart() const { return cursorStart_; }
    void SetCursorStart(int start) { cursorStart_ = start; }
    int FirstVisible() const { return firstVisible_; }
    void SetFirstVisible(int first) { firstVisible_ = first; }

    // What the user may do: edit the values, change the count, and whether
    // the dimension counts for the option buttons (1 yes, 2 none at all).
    int Editable() const { return editable_; }
    void SetEditable(int editable) { editable_ = editable; }
    int Resizable() const { return resizable_; }
    void SetResizable(int resizable) { resizable_ = resizable; }
    int UseOption() const { return useOption_; }
    void SetUseOption(int use) { useOption_ = use; }

    // The values: 50 on X, 30 on Y, 1500 cells with a row stride of 50,
    // allocated by CSheet::AllocData; empty before that.
    std::span<int32_t> Values() { return values_; }
    std::span<const int32_t> Values() const { return values_; }
    // The value at index, 0 where there is none.
    int32_t ValueAt(int index) const
    {
        return index >= 0 && size_t(index) < values_.size() ? values_[size_t(index)] : 0;
    }

    // What the values mean: displayed = value * Scale, edits step by
    // Quantum, values stay inside Min..Max and, on an axis, MinGap apart.
    double Scale() const { return scale_; }
    void SetScale(double scale) { scale_ = scale; }
    double Quantum() const { return quantum_; }
    void SetQuantum(double quantum) { quantum_ = quantum; }
    int Min() const { return min_; }
    void SetMin(int min) { min_ = min; }
    int Max() const { return max_; }
    void SetMax(int max) { max_ = max; }
    int MinGap() const { return minGap_; }
    void SetMinGap(int gap) { minGap_ = gap; }
    // The values are text ids (the temperature tables' 10010, 10020), not
    // numbers; NumericAxis: the axis is drawn to scale.
    int TextIds() const { return textIds_; }
    void SetTextIds(int textIds) { textIds_ = textIds; }
    int NumericAxis() const { return numericAxis_; }
    void SetNumericAxis(int numeric) { numericAxis_ = numeric; }

    // The graphs: dimensions sharing a bit of ScaleGroup share one scale;
    // the range the graphs show; FullRange3D: the 3-D colours span Min..Max.
    int ScaleGroup() const { return scaleGroup_; }
    void SetScaleGroup(int group) { scaleGroup_ = group; }
    int GraphLow() const { return graphLow_; }
    void SetGraphLow(int low) { graphLow_ = low; }
    int GraphHigh() const { return graphHigh_; }
    void SetGraphHigh(int high) { graphHigh_ = high; }
    void SetGraphRange(int low, int high) { graphLow_ = low; graphHigh_ = high; }
    int FullRange3D() const { return fullRange3D_; }
    void SetFullRange3D(int full) { fullRange3D_ = full; }

    // count zeroed values; spacing: with the buffers EnforceSpacing works in
    // (the axes have them, the cells not).
    void AllocValues(int count, bool spacing);
    // Releases the value arrays; calling it twice is harmless.
    void FreeDragBuffers();

    // Keeps the axis rising, at least MinGap apart and inside Min..Max,
    // pushing neighbours out of the way of a moved point and letting them
    // return when it moves back. A pass that finds another count than the
    // last one left spaces the axis as a whole, as after MovedPoint -3: what
    // the last pass saw past a smaller count tells nothing of what moved.
    void EnforceSpacing();
    // The point the last edit moved, which the spacing rule keeps where it
    // is; -3: not known, the rule finds it by comparing the values with
    // those it saw last.
    int MovedPoint() const { return movedPoint_; }
    void SetMovedPoint(int point) { movedPoint_ = point; }
    // The values as the last pass left them, which the next one compares
    // with.
    std::span<const int32_t> PrevValues() const { return prevValues_; }
    // A first point the user may not move (the starting corrections begin
    // at 0 s): each pass puts it back before it finds what moved, so a value
    // given to it is refused without pushing its neighbours.
    void PinFirstPoint(int value)
    {
        firstPinned_ = true;
        pinnedFirst_ = value;
    }
    bool FirstPointPinned() const { return firstPinned_; }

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
    TColor colour_ = 0xFFFFFF;
    QImage *background_ = nullptr;
    QString name_;
    QString code_;
    QString unit_;
    int showUnit_ = 0;
    int maxCount_ = 1;
    int minCount_ = 1;
    int count_ = 1;
    int collapsed_ = 0;
    int cursorIndex_ = 0;
    int cursorStart_ = -1;
    int editable_ = 1;
    int resizable_ = 1;
    int useOption_ = 1;
    int firstVisible_ = 0;
    std::vector<int32_t> values_;
    double scale_ = 1.0;
    double quantum_ = 1.0;
    int min_ = 0;
    int max_ = 100;
    int minGap_ = 1;
    int textIds_ = 0;
    int numericAxis_ = 1;
    int scaleGroup_ = 0;
    int graphLow_ = 0;
    int graphHigh_ = 0;
    int fullRange3D_ = 0;
    std::vector<int32_t> prevValues_; // the values as EnforceSpacing last left them
    std::vector<int32_t> pushedFrom_; // where a pushed point stood before it was pushed
    std::vector<int32_t> pushed_;     // the point is pushed out of the way
    int movedPoint_ = -3;
    int spacedCount_ = 0; // the count the last EnforceSpacing pass worked on
    bool firstPinned_ = false;
    int32_t pinnedFirst_ = 0;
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
