/*
 * Builds and walks the picker's tree of live values. BuildCIDTree hangs one node for each table
 * row below its parent. The visible-row functions go only into expanded nodes. The tick functions
 * keep the four columns of a node and its subtree in step. InitRowTicks fills Ticks and
 * TicksBefore before a showing, the toggles change Ticks, and CollectTickChanges compares the two
 * after OK. A node's row number is written only by NumberRows, so it is current only right after a
 * call to it.
 */
#include "extmonitor/core/cidlist_model.h"

#include "link/live_values.h"

namespace {

bool ValidColumn(int column) { return column >= 0 && column < kCIDColumns; }

// Pre-order over the visible rows below node; false when fn stopped it.
bool WalkVisible(CIDNode &node, int depth, int &number, std::vector<char> &later,
                 const std::function<bool(const CIDRowVisit &)> &fn)
{
    const int n = node.ChildCount();
    for (int i = 0; i < n; ++i) {
        CIDNode *child = node.Children()[size_t(i)].get();
        // The vector may still be longer from a deeper row visited earlier. Cutting it to depth +
        // 1 makes laterSibling end at this row. Example: the second of three children at depth 1
        // gets later[1] = 1, and the third gets 0.
        later.resize(size_t(depth) + 1);
        later[size_t(depth)] = i + 1 < n ? 1 : 0;
        const CIDRowVisit visit{child, depth, number, later};
        ++number;
        if (!fn(visit))
            return false;
        if (child->ChildCount() > 0 && child->Expanded()) {
            if (!WalkVisible(*child, depth + 1, number, later, fn))
                return false;
            // The recursion left entries for the deeper levels, and they are dropped before this
            // level goes on.
            later.resize(size_t(depth) + 1);
        }
    }
    return true;
}

} // namespace

CIDNode *CIDNode::Child(int i) const
{
    if (i < 0 || i >= ChildCount())
        return nullptr;
    return children_[size_t(i)].get();
}

CIDNode *CIDNode::AddChild(std::unique_ptr<CIDNode> child)
{
    if (!child)
        return nullptr;
    // Room grows ten nodes at a time.
    if (children_.size() == children_.capacity())
        children_.reserve(children_.capacity() + 10);
    children_.push_back(std::move(child));
    return children_.back().get();
}

CIDNode *CIDNode::FindNode(int id)
{
    if (defId_ == id)
        return this;
    for (auto &child : children_) {
        if (CIDNode *found = child->FindNode(id))
            return found;
    }
    return nullptr;
}

void CIDNode::SetNames(int language)
{
    name_ = GetDefName(GetDef(uint32_t(defId_)), language);
    for (auto &child : children_)
        child->SetNames(language);
}

void CIDNode::ClearTouched()
{
    touched_ = 0;
    for (auto &child : children_)
        child->ClearTouched();
}

void CIDNode::ToggleTick(int column)
{
    if (!ValidColumn(column))
        return;
    // Off (0) becomes 1, which is on. On (1) becomes 2 and partial (2) becomes 3, and both fall
    // back to off, so a toggle never produces partial.
    int state = ticks_[size_t(column)] + 1;
    if (state >= 2)
        state = CIDTickOff;
    SetTick(column, state);
    // This is set only after SetTick. So the first toggle of an untouched node still writes all
    // three boxes: ticking Value on a fresh row ticks Label and Indicator too. Later toggles
    // change only that column.
    touched_ = 1;
}

void CIDNode::SwitchRow(bool on)
{
    // The opposite state is planted in column 0 so that the toggle lands on the wanted one. For
    // on, off is planted and 0 + 1 gives on. For off, on is planted and 1 + 1 gives 2, which falls
    // back to off.
    ticks_[0] = on ? CIDTickOff : CIDTickOn;
    ToggleTick(0);
}

void CIDNode::SetTick(int column, int state)
{
    if (!ValidColumn(column))
        return;
    if (!touched_ || column == 0) {
        ticks_[1] = state;
        ticks_[2] = state;
        ticks_[3] = state;
    }
    ticks_[size_t(column)] = state;
    for (auto &child : children_)
        child->SetTick(column, state);
}

int CIDNode::AggregateTick(int column)
{
    if (!ValidColumn(column))
        return CIDTickOff;
    if (column == 1 || children_.empty())
        return ticks_[size_t(column)];
    // -1 means that no child has been seen yet. Example: children on, on, off give on, then on,
    // then partial. Once the result is partial, it stays partial for every later child.
    int combined = -1;
    for (auto &child : children_) {
        const int r = child->AggregateTick(column);
        if (combined < 0)
            combined = r;
        else if (r == CIDTickPartial || r != combined)
            combined = CIDTickPartial;
    }
    ticks_[size_t(column)] = combined;
    return combined;
}

int CIDNode::CountRows() const
{
    int n = ChildCount();
    for (const auto &child : children_) {
        if (child->ChildCount() > 0 && child->expanded_)
            n += child->CountRows();
    }
    return n;
}

void CIDNode::NumberRows(int &counter)
{
    for (auto &child : children_) {
        child->rowIndex_ = counter++;
        if (child->ChildCount() > 0 && child->expanded_)
            child->NumberRows(counter);
    }
}

CIDNode *CIDNode::FindRow(int number)
{
    for (auto &child : children_) {
        if (child->rowIndex_ == number)
            return child.get();
        if (child->ChildCount() > 0 && child->expanded_) {
            if (CIDNode *found = child->FindRow(number))
                return found;
        }
    }
    return nullptr;
}

CIDNode *CIDNode::NavigateRow(CIDNode &root, CIDNode *current, int delta)
{
    if (root.children_.empty())
        return nullptr;
    if (current == nullptr && delta < 1)
        return root.children_.front().get();
    int n = 0;
    // Numbering again on each call keeps the numbers in step with expansions and collapses made
    // since the last call. Example: with five visible rows, current at 3 and delta 10 give 13,
    // which is held to 4. A null current with delta 2 gives row 2.
    root.NumberRows(n);
    int r = (current ? current->rowIndex_ : 0) + delta;
    if (r < 0)
        r = 0;
    if (r >= n)
        r = n - 1;
    return root.FindRow(r);
}

void CIDNode::FreeChildren()
{
    // Children free their own subtrees.
    children_.clear();
    children_.shrink_to_fit();
}

void FreeCIDNode(CIDNode &node)
{
    node.FreeChildren();
}

void BuildCIDTree(CIDNode &root)
{
    BuildCIDTree(root, LiveValueTable.data(), kLiveValueRows);
}

void BuildCIDTree(CIDNode &root, const LiveValueDef *rows, int count)
{
    if (rows == nullptr)
        return;
    // Row 0 is skipped. FindNode searches only the tree built so far, so a parent is found only if
    // its row comes earlier in the table. A child listed before its parent stands at the top
    // level. Every new node starts expanded.
    for (int r = 1; r < count; ++r) {
        auto node = std::make_unique<CIDNode>(int(rows[r].Id()));
        node->SetExpanded(1);
        CIDNode *parent = nullptr;
        if (rows[r].ParentId != 0)
            parent = root.FindNode(int(rows[r].ParentId));
        // The root itself has id 0; a parent id of 0 never reaches here.
        if (parent == nullptr)
            parent = &root;
        parent->AddChild(std::move(node));
    }
}

void ForEachVisibleRow(CIDNode &root, const std::function<bool(const CIDRowVisit &)> &fn)
{
    if (!fn)
        return;
    int number = 0;
    std::vector<char> later;
    WalkVisible(root, 0, number, later, fn);
}

void InitRowTicks(CIDNode &root, const std::function<int(int defId)> &kindsOfId)
{
    ForEachVisibleRow(root, [&](const CIDRowVisit &v) {
        CIDNode &row = *v.node;
        std::array<int, kCIDColumns> ticks{};
        ticks.fill(CIDTickOff);
        // Without kindsOfId, every row starts with no ticks. Example: kinds 6 (label and value)
        // ticks columns 1 and 2, and column 3 stays off. Column 0 is always off here.
        const int kinds = kindsOfId ? kindsOfId(row.DefId()) : 0;
        for (int c = 1; c < kCIDColumns; ++c) {
            if (kinds & CIDColumnKind(c))
                ticks[size_t(c)] = CIDTickOn;
        }
        // SetTicks writes this row alone and leaves Touched as it was, so nothing spreads to the
        // children.
        row.SetTicks(ticks);
        row.RememberTicks();
        return true;
    });
}

std::vector<CIDTickChange> CollectTickChanges(CIDNode &root)
{
    std::vector<CIDTickChange> changes;
    ForEachVisibleRow(root, [&](const CIDRowVisit &v) {
        CIDNode &row = *v.node;
        CIDTickChange change{v.node, v.depth, 0, 0};
        for (int c = 1; c < kCIDColumns; ++c) {
            // Only rows without children report Value and Indicator changes, while Label counts on
            // group rows as well.
            if (c > 1 && row.ChildCount() > 0)
                continue;
            if (row.Ticks()[size_t(c)] == row.TicksBefore()[size_t(c)])
                continue;
            // Example: Ticks {0,1,0,1} against TicksBefore {0,0,0,1} give newKinds 2 and
            // clearedKinds 0.
            if (row.Ticks()[size_t(c)] != CIDTickOff)
                change.newKinds |= CIDColumnKind(c);
            else
                change.clearedKinds |= CIDColumnKind(c);
        }
        if (change.newKinds || change.clearedKinds)
            changes.push_back(change);
        return true;
    });
    return changes;
}
