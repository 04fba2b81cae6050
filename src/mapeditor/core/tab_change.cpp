#include "mapeditor/core/tab_change.h"

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_host.h"

void TabChangeBracket::BeginEndChange(DimMask mask, ChangeKind kind)
{
    // A close without its open records nothing.
    if (kind == changekind::Close && pendingKind_ != changekind::Open)
        return;

    // An opening call that finds a change of another kind pending ends that
    // change first and then opens its own bracket; otherwise the edit it
    // opens would never be validated nor reported when it closes.
    if (kind == changekind::Open && pendingKind_ != 0 && pendingKind_ != changekind::Open)
        EndPendingChange();

    changeMask_ |= mask;
    tab_.ValidateSheet(tab_.Current(), mask);

    if (kind == pendingKind_ || pendingKind_ == 0) {
        changeDeadline_ = tab_.TickCount() + 5;
        pendingKind_ = kind;
    } else {
        pendingKind_ = 0;
    }

    if (pendingKind_ == 0)
        EndPendingChange();
    else if (changeMask_ != 0 && kind != changekind::Open)
        tab_.NotifyHostChangeWaiting();
}

void TabChangeBracket::EndPendingChange()
{
    // Take the bracket's state and leave it idle before anything else runs:
    // the host's handling ticks this control again, and that tick must not
    // find the same change still pending.
    const DimMask mask = changeMask_;
    changeDeadline_ = 0;
    changeMask_ = {};
    pendingKind_ = 0;
    if (mask == 0)
        return;
    CSheet *sheet = tab_.Current();
    if (sheet)
        sheet->PercentToValues();
    tab_.NotifyHostChanged();
    if (sheet && (mask & (DimFlag::X | DimFlag::Y)))
        sheet->ResampleBase();
}

void TabChangeBracket::FlushPendingChange()
{
    if (changeMask_ != 0 && tab_.TickCount() >= changeDeadline_)
        BeginEndChange(changeMask_, changekind::EndNow);
}

void TabChangeBracket::EndChangeNow()
{
    if (changeMask_ != 0)
        BeginEndChange(changeMask_, changekind::EndNow);
}
