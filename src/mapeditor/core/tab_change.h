// The change bracket of a map editor control: every edit of the control goes
// through BeginEndChange, which merges the edits of one kind that follow
// within 5 ticks and reports each ended change to the host once.
#pragma once

#include "mapdata/sheet_flags.h"

class TabCoreFace;

// Merge key of the change bracket: 0 ends the change now, the two bracket
// kinds below, or any other value naming the edited target.
using ChangeKind = int;
namespace changekind {
constexpr ChangeKind EndNow = 0;
constexpr ChangeKind Open = 0x8000000;  // an edit opens (mask 0, before the values change)
constexpr ChangeKind Close = 0x9000000; // the edit opened by Open is finished
} // namespace changekind

class TabChangeBracket {
public:
    explicit TabChangeBracket(TabCoreFace &tab) : tab_(tab) {}
    TabChangeBracket(const TabChangeBracket &) = delete;
    TabChangeBracket &operator=(const TabChangeBracket &) = delete;

    // Adds the dimensions in mask to the pending change and checks them on
    // the current table; a kind other than the pending one ends the change.
    void BeginEndChange(DimMask mask, ChangeKind kind);
    // Ends the pending change once its deadline has come (the tick).
    void FlushPendingChange();
    // Ends the pending change now, as the tick does at its deadline.
    void EndChangeNow();
    // Ends the pending change: the bracket is idle before the host hears of it.
    void EndPendingChange();

    // The pending merged change: the tick at which it ends, the dimensions
    // changed in it and its kind (0 for none).
    int ChangeDeadline() const { return changeDeadline_; }
    DimMask ChangeMask() const { return changeMask_; }
    ChangeKind PendingKind() const { return pendingKind_; }

private:
    TabCoreFace &tab_;
    int changeDeadline_ = 0;
    DimMask changeMask_;
    ChangeKind pendingKind_ = 0;
};
