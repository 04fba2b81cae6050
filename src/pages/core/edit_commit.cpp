#include "pages/core/edit_commit.h"

#include "mapeditor/core/tab_core.h"

#include <algorithm>

void KeepUnchangedBytes(DeviceImage &stored, const DeviceImage &before, const DeviceImage &base)
{
    for (size_t i = 0; i < stored.Bytes.size(); ++i)
        if (stored.Bytes[i] == base.Bytes[i])
            stored.Bytes[i] = before.Bytes[i];
}

bool EditCommit::Commit(const std::function<void()> &writes)
{
    if (!MayCommit())
        return false;
    // What the commit's own steps fire (a control hidden by the page's
    // store, the fill of the page) is no edit.
    UpdatingScope working(*this);
    host_.StoreActivePage();
    if (writes)
        writes();
    host_.ValidateParams();
    host_.RefreshPages();
    host_.RecordUndo();
    return true;
}

void EditCommit::NoteEdit(const void *sender, int kind)
{
    if (!MayCommit())
        return;
    if (pendingSender_ && pendingSender_ != sender)
        kind = kImmediate;
    pendingSender_ = sender;
    if (kind == pendingKind_ || pendingKind_ == kImmediate) {
        pendingDeadline_ = tickCount_ + kUpDownTicks;
        pendingKind_ = kind;
    } else {
        pendingKind_ = kImmediate;
    }
    if (pendingKind_ == kImmediate) {
        // Cleared before the commit: a control event fired while the commit
        // fills the page starts from a clean gate.
        const void *committed = pendingSender_;
        pendingSender_ = nullptr;
        pendingKind_ = 0;
        pendingDeadline_ = 0;
        if (committed)
            Commit();
    }
}

void EditCommit::NoteEditWriting(const std::function<void()> &writes)
{
    if (!MayCommit())
        return;
    // The store takes a waiting up-down click along, as any other edit does.
    pendingSender_ = nullptr;
    pendingKind_ = 0;
    pendingDeadline_ = 0;
    Commit(writes);
}

void EditCommit::PollDeferred()
{
    if (!MayCommit())
        return;
    ReleaseHeldMapChanges();
    if (pendingSender_ && tickCount_ >= pendingDeadline_)
        NoteEdit(pendingSender_, kImmediate);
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
            tab->Editor().CloseCellEditor();
        // As the tick would end it once its deadline is reached.
        tab->Change().EndChangeNow();
    }
}

void EditCommit::EndPendingChanges()
{
    if (!MayCommit())
        return;
    EndMapChanges();
    if (pendingSender_)
        NoteEdit(pendingSender_, kImmediate);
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
