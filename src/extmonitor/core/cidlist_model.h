// The tree of live values behind the live-value picker: one node for each
// row of the live-value table, hung below its group row by the parent id,
// with the three tick columns "Label", "Value" and "Indicator" (plus the
// whole-row column 0 that Insert and Delete use). Free of widgets.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct LiveValueDef;

// Tick states of a column.
enum CIDTick : int {
    CIDTickOff = 0,
    CIDTickOn = 1,
    CIDTickPartial = 2, // group rows only: the rows below are not all alike
};

// Columns: 0 the whole row (no box), 1 "Label", 2 "Value", 3 "Indicator".
constexpr int kCIDColumns = 4;

// The item kind a tick column stands for in the monitor layout: 1 << column
// (2 label, 4 value, 8 indicator).
constexpr int CIDColumnKind(int column) { return 1 << column; }

class CIDNode {
public:
    // A row of the live value of that id; 0 for the root.
    explicit CIDNode(int defId = 0) : defId_(defId) {}

    // The row's number among the rows visible now; rewritten by NumberRows.
    int RowIndex() const { return rowIndex_; }
    // The id of the row's live value; 0 for the root.
    int DefId() const { return defId_; }
    // The live value's name in the language last given to SetNames.
    const QString &Name() const { return name_; }
    const std::array<int, kCIDColumns> &Ticks() const { return ticks_; }
    // The ticks as they were when the picker was opened (RememberTicks).
    const std::array<int, kCIDColumns> &TicksBefore() const { return ticksBefore_; }
    const std::vector<std::unique_ptr<CIDNode>> &Children() const { return children_; }
    // The children are shown.
    int Expanded() const { return expanded_; }
    // The ticks were toggled since the last ClearTouched.
    int Touched() const { return touched_; }

    void SetExpanded(int on) { expanded_ = on; }
    void ToggleExpanded() { expanded_ = expanded_ ? 0 : 1; }
    // All four boxes at once, as the layout gives them before a showing;
    // the touched flag stays.
    void SetTicks(const std::array<int, kCIDColumns> &ticks) { ticks_ = ticks; }
    // TicksBefore = Ticks.
    void RememberTicks() { ticksBefore_ = ticks_; }

    int ChildCount() const { return int(children_.size()); }
    CIDNode *Child(int i) const;

    // Appends child at the end; a null child is ignored. Returns the node.
    CIDNode *AddChild(std::unique_ptr<CIDNode> child);
    // Frees every node below this one.
    void FreeChildren();

    // This node when its DefId is id, else the first match depth first
    // through all children, expanded or not; null when none.
    CIDNode *FindNode(int id);

    // Name of this node and every node below from the live-value table, in
    // language 0..3 (the English text where that language has none).
    void SetNames(int language);

    // Touched = 0 here and everywhere below.
    void ClearTouched();

    // Off -> on, on -> off, partial -> off, through SetTick; marks the node
    // touched. A column outside 0..3 is ignored.
    void ToggleTick(int column);
    // Insert (on) and Delete: a toggle of column 0 from the other state, so
    // that the row and every row below take that state in all three boxes.
    void SwitchRow(bool on);
    // An untouched node (or column 0) takes state s in all three boxes, a
    // touched one only in the box of column; then every child the same way
    // by its own Touched flag.
    void SetTick(int column, int state);
    // The state of column: column 1 and leaves give their own; a group
    // combines its children's (all alike gives that state, else partial),
    // stores it and returns it.
    int AggregateTick(int column);

    // The number of visible rows below this node.
    int CountRows() const;
    // Gives each visible row below this node the counter's value as
    // RowIndex and advances the counter.
    void NumberRows(int &counter);
    // The visible row below this node with that RowIndex; null when none.
    CIDNode *FindRow(int number);
    // The visible row delta rows away from current, held to the first and
    // the last row; null when root has no children. A null current counts
    // as the first row.
    static CIDNode *NavigateRow(CIDNode &root, CIDNode *current, int delta);

private:
    int rowIndex_ = 0;
    int defId_ = 0;
    QString name_;
    std::array<int, kCIDColumns> ticks_{};
    std::array<int, kCIDColumns> ticksBefore_{};
    std::vector<std::unique_ptr<CIDNode>> children_;
    int expanded_ = 1;
    int touched_ = 0;
};

// Frees every node below node; the node itself stays.
void FreeCIDNode(CIDNode &node);

// Builds the tree below root from the live-value table (rows 1 on, in
// table order): a row whose parent id is 0 or names no row met before it
// stands at the top level, any other below the node of its parent.
void BuildCIDTree(CIDNode &root);
// The same from any table of rows (row 0 is the not-found row, skipped).
void BuildCIDTree(CIDNode &root, const LiveValueDef *rows, int count);

// One visible row met by ForEachVisibleRow.
struct CIDRowVisit {
    CIDNode *node;
    int depth;   // 0 for the rows directly below the root
    int number;  // its place among the visible rows, from 0
    // laterSibling[l] for l = 0..depth: whether the row's ancestor at level
    // l (at l = depth the row itself) has a sibling after it.
    const std::vector<char> &laterSibling;
};

// Walks the visible rows below root in pre-order, going into a node's
// children only when it is expanded. fn returns false to stop the walk.
void ForEachVisibleRow(CIDNode &root, const std::function<bool(const CIDRowVisit &)> &fn);

// Before each showing: for every visible row, Ticks = 0, then the columns
// whose item kinds (2 label, 4 value, 8 indicator) kindsOfId gives for the
// row's id are ticked, and TicksBefore = Ticks. Rows inside collapsed groups
// keep what they had.
void InitRowTicks(CIDNode &root, const std::function<int(int defId)> &kindsOfId);

// What closing with OK asks of the layout for one visible row.
struct CIDTickChange {
    CIDNode *node;
    int depth;
    int newKinds;     // kinds whose tick went on (or partial)
    int clearedKinds; // kinds whose tick went off
};
// After the picker closed with OK: the visible rows whose ticks differ from
// TicksBefore, in row order. Column 1 counts on every row, columns 2 and 3
// only on rows without children. Rows without a change are left out.
std::vector<CIDTickChange> CollectTickChanges(CIDNode &root);
