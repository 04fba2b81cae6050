// The one way a user's edit reaches the parameter image.
//
// A commit takes the active page's controls into the record and the image,
// clamps the image, fills the page back from it and records an undo step
// (which may start programming of the changed blocks). The rules every path
// follows:
//  - A commit runs only outside the program's own work. While the program
//    fills page controls, switches the page itself, replaces the image or
//    starts up (commits are held off for all of these), the events its work
//    fires are no edits: nothing is committed, flagged or recorded. A commit
//    is such work too, so a commit never runs inside another.
//  - An up-down click waits five ticks for a further click of the same
//    up-down; any other edit takes the waiting one with it into one commit.
//  - A map editor's change that ends while commits are held off waits until
//    the program's work is done, and is then reported as it would have been.
//  - Before a command that reads or replaces the image (undo, redo, save,
//    program, verify, read, new, open, a page switch of the user, close),
//    every pending change is ended and recorded first: an open cell editor,
//    merged map steps, a waiting up-down click and what was typed into a
//    focused page edit.
#pragma once

#include "params/device_image.h"

#include <functional>
#include <vector>

class TTabCore;

// A store of the record into the image changes only what the record changed:
// `stored` is the image as the record wrote it, `before` the image before
// that write, `base` the image as the record wrote it when it was last taken
// from the image. A byte of `stored` equal to `base` (nobody changed it on
// the pages) gets back its value from `before`.
void KeepUnchangedBytes(DeviceImage &stored, const DeviceImage &before, const DeviceImage &base);

// The steps of a commit and the map editors, as the pages supply them.
struct EditCommitHost {
    virtual ~EditCommitHost() = default;
    // The active page's controls into the record, the record into the image.
    virtual void StoreActivePage() = 0;
    // The clamps of the image.
    virtual void ValidateParams() = 0;
    // The record and the active page's controls from the image.
    virtual void RefreshPages() = 0;
    // An undo step when the image changed.
    virtual void RecordUndo() = 0;
    // Every map editor of the pages.
    virtual std::vector<TTabCore *> MapEditors() = 0;
    // A map editor's ended change, reported as the map editor reports it
    // (the owning page's map step, then a commit).
    virtual void ReportMapChange(TTabCore *tab) = 0;
};

class EditCommit {
public:
    // The kinds of the edit gate.
    static constexpr int kImmediate = 0;
    static constexpr int kUpDown = 0x200000;
    // Ticks an up-down click waits for a further click.
    static constexpr int kUpDownTicks = 5;

    EditCommit(EditCommitHost &host, const int &tickCount) : host_(host), tickCount_(tickCount) {}
    EditCommit(const EditCommit &) = delete;
    EditCommit &operator=(const EditCommit &) = delete;

    // The program's own work in progress (fills, its own page switches,
    // replacements of the image, start-up, a commit) holds commits off; the
    // holds nest.
    bool MayCommit() const { return updating_ == 0; }
    // One more hold (hold), or one hold less.
    void HoldCommits(bool hold) { updating_ += hold ? 1 : -1; }

    // Store, clamp, refresh, one undo step; nothing while the program works.
    // writes, when given, runs right after the store: what a control writes
    // besides its own value (a mode's default curves) goes into the image
    // in the same commit, so one user action is one undo step. True when the
    // commit ran.
    bool Commit(const std::function<void()> &writes = {});

    // The edit gate: commits at once (kind 0) or after the up-down delay.
    // Nothing is noted while the program works.
    void NoteEdit(const void *sender, int kind);
    // A click that commits at once and writes more than its page holds: a
    // waiting up-down click goes with it, and writes runs inside the commit
    // (see Commit). Nothing while the program works.
    void NoteEditWriting(const std::function<void()> &writes);
    // Each tick: the waiting up-down click once its deadline is reached, and
    // the map changes that waited for the program's work.
    void PollDeferred();
    // The sender of the edit that waits for its up-down delay (null: none).
    const void *PendingSender() const { return pendingSender_; }

    // A map editor has an open cell editor or a change that has not ended.
    static bool MapChangePending(const TTabCore &tab);
    // Closes every open cell editor (unless told to leave them open) and
    // ends every merged map change; each reports (and commits) as it ends.
    // The changes that waited go first.
    void EndMapChanges(bool closeCellEditors = true);
    // What is pending, ended and recorded: the map changes, then a waiting
    // up-down click. Nothing while the program works.
    void EndPendingChanges();
    // The same, then the active page committed in any case (which takes text
    // typed into a focused edit along); formSender is the sender of that
    // commit. Before commands.
    void EndPendingEdits(const void *formSender);

    // A map editor's change ended while commits are held off: it waits. True
    // when it was held (the caller reports nothing now).
    bool HoldMapChange(TTabCore *tab);
    const std::vector<TTabCore *> &HeldMapChanges() const { return held_; }

private:
    void ReleaseHeldMapChanges();

    EditCommitHost &host_;
    const int &tickCount_;
    int updating_ = 0;
    const void *pendingSender_ = nullptr;
    int pendingKind_ = 0;
    int pendingDeadline_ = 0;
    std::vector<TTabCore *> held_;
};

// Holds an EditCommit's commits off for a scope.
class UpdatingScope {
public:
    explicit UpdatingScope(EditCommit &commits) : commits_(commits) { commits_.HoldCommits(true); }
    ~UpdatingScope() { commits_.HoldCommits(false); }
    UpdatingScope(const UpdatingScope &) = delete;
    UpdatingScope &operator=(const UpdatingScope &) = delete;

private:
    EditCommit &commits_;
};
