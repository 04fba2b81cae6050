/*
 * Keeps a ring of kEntries whole image copies, indexed by oldest_, current_ and newest_, which
 * step through Next and Prev. Record moves current_ one entry on and sets newest_ to it, which
 * drops any redo steps. Undo and Redo move current_, then Restore copies that entry back into the
 * image. Each of these flags the blocks whose bytes changed.
 */
#include "mainwindow/core/undo_history.h"

namespace {

// Block of the link that holds image byte i (blocks 1 to 13).
int BlockOfByte(int i) { return i / DeviceImage::kBlockSize + 1; }

} // namespace

UndoHistory::UndoHistory() : ring_(kEntries) {}

void UndoHistory::Reset(UndoContext &ctx)
{
    oldest_ = current_ = newest_ = 0;
    // With all three indices equal, neither undo nor redo is enabled.
    Snapshot(ctx);
    UpdateButtons(ctx);
}

void UndoHistory::Snapshot(UndoContext &ctx)
{
    Entry &e = ring_[current_];
    e.Image = ctx.Image.Bytes;
    e.Page = uint8_t(ctx.CurrentPage);
}

bool UndoHistory::Record(UndoContext &ctx)
{
    changed_ = false;
    const Entry &e = ring_[current_];
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        if (ctx.Image.Bytes[i] != e.Image[i]) {
            changed_ = true;
            ctx.BlocksToProgram[BlockOfByte(i)] = 1;
        }
    }
    if (!changed_)
        return false;
    // When the ring is full, current_ wraps onto oldest_ and pushes it one entry on. For example,
    // oldest_ 0 and current_ 199 give current_ 0 and oldest_ 1, which leaves 199 undo steps.
    current_ = uint16_t(Next(current_));
    newest_ = current_;
    if (oldest_ == current_)
        oldest_ = uint16_t(Next(oldest_));
    Snapshot(ctx);
    UpdateButtons(ctx);
    return true;
}

void UndoHistory::RecordAndProgram(UndoContext &ctx)
{
    Record(ctx);
    if (changed_ && ctx.Host.ProgramAfterChange())
        ctx.Host.StartProgramChanged();
}

void UndoHistory::Restore(UndoContext &ctx, int pageSource)
{
    changed_ = false;
    const Entry &e = ring_[current_];
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        if (ctx.Image.Bytes[i] != e.Image[i]) {
            ctx.Image.Bytes[i] = e.Image[i];
            changed_ = true;
            ctx.BlocksToProgram[BlockOfByte(i)] = 1;
        }
    }
    if (e.Page != uint8_t(ctx.CurrentPage)) {
        // Undo passes the entry it left, so the page shown is the one the undone change was made
        // on.
        const int source = (pageSource >= 0 && pageSource < kEntries) ? pageSource : current_;
        ctx.Host.ShowPage(ring_[source].Page);
    }
    ctx.Host.RefreshPages();
    UpdateButtons(ctx);
    // A change of page alone starts no programming.
    if (ctx.Host.ProgramAfterChange() && changed_)
        ctx.Host.StartProgramChanged();
}

bool UndoHistory::Undo(UndoContext &ctx)
{
    if (current_ == oldest_)
        return false;
    const int source = current_;
    current_ = uint16_t(Prev(current_));
    Restore(ctx, source);
    return true;
}

bool UndoHistory::Redo(UndoContext &ctx)
{
    if (current_ == newest_)
        return false;
    current_ = uint16_t(Next(current_));
    Restore(ctx, kNoPageSource);
    return true;
}

void UndoHistory::UpdateButtons(UndoContext &ctx)
{
    ctx.Host.UpdateUndoButtons(CanUndo(), CanRedo());
}
