#include "pages/core/edit_commit.h"

#include "mapeditor/core/tab_core.h"

#include <algorithm>

void KeepUnchangedBytes(DeviceImage &stored, const DeviceImage &before, const DeviceImage &base)
{
    for (size_t i = 0; i < stored.Bytes.size(); ++i)
        if (stored.Bytes[i] == base.Bytes[i])
            stored.Bytes[i] = before.Bytes[i];
}

bool EditCommit::Commit()
{
    if (!MayCommit())
        return false;
    // What the commit's own steps fire (a control hidden by the page's
    // store, the fill of the page) is no edit.
    UpdatingScope working(*this);
    host_.StoreActivePage();
    host_.ValidateParams();
    host_.RefreshPages();
    host_.RecordUndo();
    return true;
}

void EditCommit::NoteEdit(const void *sender, int kind)
{
    if (!MayCommit())
        return;
    if (PendingSender && PendingSender != sender)
        kind = kImmediate;
    PendingSender = sender;
    if (kind == PendingKind || PendingKind == kImmediate) {
        PendingDeadline = tickCount_ + kUpDownTicks;
        PendingKind = kind;
    } else {
        PendingKind = kImmediate;
    }
    if (PendingKind == kImmediate) {
        // Cleared before the commit: a control event fired while the commit
        // fills the page starts from a clean gate.
        const void *committed = PendingSender;
        PendingSender = nullptr;
        PendingKind = 0;
        PendingDeadline = 0;
        if (committed)
            Commit();
    }
}

void EditCommit::PollDeferred()
{
    if (!MayCommit())
        return;
    ReleaseHeldMapChanges();
    if (PendingSender && tickCount_ >= PendingDeadline)
        NoteEdit(PendingSender, kImmediate);
}

bool EditCommit::MapChangePending(const TTabCore &tab)
{
    return tab.Editor().EditOpen() != 0 || tab.Change().ChangeMask() != 0;
}

void EditCommit::EndMapChanges(bool closeCellEditors)
{
    if (!MayCommit())
        return;
    ReleaseHeldMapChanges();
    for (TTabCore *tab : host_.MapEditors()) {
        if (!tab)
            continue;
        if (tab->Editor().EditOpen() && closeCellEditors)
            tab->CloseCellEditor();
        // As the tick would end it once its deadline is reached.
        tab->Change().EndChangeNow();
    }
}

void EditCommit::EndPendingChanges()
{
    if (!MayCommit())
        return;
    EndMapChanges();
    if (PendingSender)
        NoteEdit(PendingSender, kImmediate);
}

void EditCommit::EndPendingEdits(const void *formSender)
{
    if (!MayCommit())
        return;
    EndMapChanges();
    NoteEdit(formSender, kImmediate);
}

bool EditCommit::HoldMapChange(TTabCore *tab)
{
    if (MayCommit() || !tab)
        return false;
    if (std::find(held_.begin(), held_.end(), tab) == held_.end())
        held_.push_back(tab);
    return true;
}

void EditCommit::ReleaseHeldMapChanges()
{
    while (!held_.empty() && MayCommit()) {
        TTabCore *tab = held_.front();
        held_.erase(held_.begin());
        host_.ReportMapChange(tab);
    }
}
