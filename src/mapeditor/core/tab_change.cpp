// The change bracket: every edit of the control goes through BeginEndChange,
// which merges the edits of one kind that follow within 5 ticks and reports
// each ended change to the host once.
#include "mapeditor/core/tab_core.h"

#include "mapeditor/core/tab_host.h"

void TTabCore::BeginEndChange(DimMask mask, ChangeKind kind)
{
    // A close without its open records nothing.
    if (kind == changekind::Close && Change.PendingKind != changekind::Open)
        return;

    // An opening call that finds a change of another kind pending ends that
    // change first and then opens its own bracket; otherwise the edit it
    // opens would never be validated nor reported when it closes.
    if (kind == changekind::Open && Change.PendingKind != 0 &&
        Change.PendingKind != changekind::Open)
        EndPendingChange();

    Change.ChangeMask |= mask;
    ValidateSheet(Current, mask);

    if (kind == Change.PendingKind || Change.PendingKind == 0) {
        Change.ChangeDeadline = TickCount + 5;
        Change.PendingKind = kind;
    } else {
        Change.PendingKind = 0;
    }

    if (Change.PendingKind == 0)
        EndPendingChange();
    else if (Change.ChangeMask != 0 && kind != changekind::Open)
        NotifyTabChangeWaiting(this);
}

void TTabCore::EndPendingChange()
{
    // Take the bracket's state and leave it idle before anything else runs:
    // the host's handling ticks this control again, and that tick must not
    // find the same change still pending.
    const DimMask mask = Change.ChangeMask;
    Change.ChangeDeadline = 0;
    Change.ChangeMask = {};
    Change.PendingKind = 0;
    if (mask == 0)
        return;
    CSheet *sheet = Current;
    if (sheet)
        sheet->PercentToValues();
    NotifyTabChanged(this);
    if (sheet && (mask & (DimFlag::X | DimFlag::Y)))
        sheet->ResampleBase();
}

void TTabCore::FlushPendingChange()
{
    if (Change.ChangeMask != 0 && TickCount >= Change.ChangeDeadline)
        BeginEndChange(Change.ChangeMask, changekind::EndNow);
}
