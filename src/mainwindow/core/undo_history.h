// Undo and redo of the parameter set: a ring of 200 whole copies of the
// device image, each with the page that was shown when it was taken. The
// main window owns the one history of the program and hands it to whoever
// records or restores a step.
// Recording and restoring flag the blocks whose bytes changed, so that
// "Programming after change" sends just those blocks to the unit.
#pragma once

#include "params/device_image.h"

#include <array>
#include <cstdint>
#include <vector>

// What the history needs of the window.
struct UndoHost {
    virtual ~UndoHost() = default;
    // Makes the page control show `page` and runs its page-change handler.
    virtual void ShowPage(int /*page*/) {}
    // ParamRecord and the active page from the image (no clamping).
    virtual void RefreshPages() {}
    // Enabled states of the undo and redo buttons and menu items.
    virtual void UpdateUndoButtons(bool /*undoEnabled*/, bool /*redoEnabled*/) {}
    // The "Programming after change" check box.
    virtual bool ProgramAfterChange() { return false; }
    // Starts programming of the flagged blocks.
    virtual void StartProgramChanged() {}
};

struct UndoContext {
    DeviceImage &Image;
    int &CurrentPage;
    std::array<uint8_t, 14> &BlocksToProgram;
    UndoHost &Host;
};

class UndoHistory {
public:
    static constexpr int kEntries = 200;
    static constexpr int kNoPageSource = -1;

    UndoHistory();

    // The history emptied to the present state.
    void Reset(UndoContext &ctx);
    // The present state into the current entry.
    void Snapshot(UndoContext &ctx);
    // A new state when the image differs from the current entry; the blocks
    // of the changed bytes are flagged. True when something changed.
    bool Record(UndoContext &ctx);
    // Record, then programming of the flagged blocks when the image changed
    // and "Programming after change" is ticked.
    void RecordAndProgram(UndoContext &ctx);
    // The current entry back into the image. pageSource is the entry whose
    // page is shown when the page has to change (kNoPageSource: the current
    // entry).
    void Restore(UndoContext &ctx, int pageSource);
    // One step back or forward; false when there is none.
    bool Undo(UndoContext &ctx);
    bool Redo(UndoContext &ctx);
    void UpdateButtons(UndoContext &ctx);

    bool CanUndo() const { return current_ != oldest_; }
    bool CanRedo() const { return current_ != newest_; }
    bool Changed() const { return changed_; }
    int Oldest() const { return oldest_; }
    int Current() const { return current_; }
    int Newest() const { return newest_; }

private:
    struct Entry {
        std::array<uint8_t, DeviceImage::kSize> Image{};
        uint8_t Page = 0;
    };

    static int Next(int i) { return i == kEntries - 1 ? 0 : i + 1; }
    static int Prev(int i) { return i == 0 ? kEntries - 1 : i - 1; }

    std::vector<Entry> ring_;
    uint16_t oldest_ = 0;
    uint16_t current_ = 0;
    uint16_t newest_ = 0;
    bool changed_ = false;
};
