// Value stepping of the map editor control: what one + or - step is and
// what it applies to (tab_value_steps.cpp). It keeps no state of its own; built
// with its control, it steps the control's current table inside the change
// bracket.
#pragma once

class TabCoreFace;

class TabValueSteps {
public:
    explicit TabValueSteps(TabCoreFace &core) : core_(core) {}
    TabValueSteps(const TabValueSteps &) = delete;
    TabValueSteps &operator=(const TabValueSteps &) = delete;

    // One step of dir (+1 or -1, or a multiple from the wheel) on what the
    // pointer, the cursor or the in-table buttons aim at.
    void StepValue(int dir);
    // One step of dir on every selected value the in-table buttons stand by.
    void StepSelection(int dir);
    // What the selection holds: 1 cells, else its X or Y kind, 0 nothing;
    // count and editableCount (either may be null) get how many values it
    // holds and how many of them may be edited.
    int SelectionKind(int *count, int *editableCount);
    // The int to add to cell (column, row) for a step of dir.
    int ComputeStep(int column, int row, int dir);

private:
    TabCoreFace &core_;
};
