/*
 * Tests UndoHistory through a fake host that logs its calls and a fixture that owns the image, the
 * shown page and one flag per block, all bound into one UndoContext. Each test starts from Reset
 * in SetUp, and each change goes through Edit, which sets the page, writes one byte and calls
 * Record. The tests check what Undo, Redo and RecordAndProgram do to the image, the block flags,
 * the shown page and the host's buttons. They also check that the ring keeps at most 200 states.
 */
#include "mainwindow/core/undo_history.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// ShowPage writes through currentPage into the fixture's page, so a test sees the page change as
// the real window would.
struct FakeUndoHost : UndoHost {
    int *currentPage = nullptr;
    QStringList calls;
    bool undoEnabled = false;
    bool redoEnabled = false;
    bool programAfterChange = false;

    void ShowPage(int page) override
    {
        calls << QStringLiteral("ShowPage(%1)").arg(page);
        *currentPage = page;
    }
    void RefreshPages() override { calls << "RefreshPages"; }
    void UpdateUndoButtons(bool u, bool r) override
    {
        undoEnabled = u;
        redoEnabled = r;
    }
    bool ProgramAfterChange() override { return programAfterChange; }
    void StartProgramChanged() override { calls << "StartProgramChanged"; }
};

class UndoTest : public testing::Test {
protected:
    // currentPage must point at page before any ShowPage call reaches the host.
    UndoTest() { host.currentPage = &page; }
    void SetUp() override { history->Reset(ctx); }

    // One edit: byte `at` takes `value`, made on page `onPage`.
    bool Edit(int at, uint8_t value, int onPage = 0)
    {
        page = onPage;
        image.Bytes[at] = value;
        return history->Record(ctx);
    }
    int FlaggedCount() const
    {
        int n = 0;
        for (uint8_t f : flags)
            n += f ? 1 : 0;
        return n;
    }

    std::unique_ptr<UndoHistory> history = std::make_unique<UndoHistory>();
    DeviceImage image;
    int page = 0;
    // Indexed by block; the byte offsets used here reach blocks 1 to 13.
    std::array<uint8_t, 14> flags{};
    FakeUndoHost host;
    // Declared last, so image, page, flags and host are all constructed before ctx is initialised
    // from them.
    UndoContext ctx{image, page, flags, host};
};

} // namespace

TEST_F(UndoTest, ResetLeavesOneStateAndBothDirectionsOff)
{
    EXPECT_FALSE(history->CanUndo());
    EXPECT_FALSE(history->CanRedo());
    EXPECT_FALSE(host.undoEnabled);
    EXPECT_FALSE(host.redoEnabled);
    EXPECT_FALSE(history->Undo(ctx));
    EXPECT_FALSE(history->Redo(ctx));
}

TEST_F(UndoTest, RecordWithoutChangeRecordsAndFlagsNothing)
{
    EXPECT_FALSE(history->Record(ctx));
    EXPECT_FALSE(history->Changed());
    EXPECT_EQ(FlaggedCount(), 0);
    EXPECT_EQ(history->Current(), 0);
}

TEST_F(UndoTest, RecordFlagsBlocksOfChangedBytes)
{
    struct Case {
        int byte;
        int block;
    } cases[] = {{0, 1}, {149, 1}, {150, 2}, {1499, 10}, {1500, 11}, {1949, 13}};
    for (const Case &c : cases) {
        flags.fill(0);
        // Adding one always changes the byte, so Record must find a change and return true.
        EXPECT_TRUE(Edit(c.byte, uint8_t(image.Bytes[c.byte] + 1)));
        EXPECT_EQ(FlaggedCount(), 1) << c.byte;
        EXPECT_EQ(flags[c.block], 1) << c.byte;
    }
    EXPECT_TRUE(host.undoEnabled);
    EXPECT_FALSE(host.redoEnabled);
}

TEST_F(UndoTest, UndoRedoRestoreImages)
{
    Edit(10, 1);
    Edit(10, 2);
    Edit(700, 3);
    const DeviceImage last = image;

    flags.fill(0);
    // Undo goes back to the state before the edit at byte 700, and flags only that byte's block:
    // 700 / 150 + 1 = 5.
    ASSERT_TRUE(history->Undo(ctx));
    EXPECT_EQ(image.Bytes[700], 0);
    EXPECT_EQ(image.Bytes[10], 2);
    EXPECT_EQ(flags[5], 1);
    EXPECT_EQ(FlaggedCount(), 1);
    ASSERT_TRUE(history->Undo(ctx));
    EXPECT_EQ(image.Bytes[10], 1);
    EXPECT_TRUE(host.redoEnabled);
    ASSERT_TRUE(history->Redo(ctx));
    ASSERT_TRUE(history->Redo(ctx));
    EXPECT_EQ(image, last);
    EXPECT_FALSE(history->Redo(ctx));
    EXPECT_FALSE(host.redoEnabled);
    EXPECT_TRUE(host.calls.contains("RefreshPages"));
}

TEST_F(UndoTest, NewChangeAfterUndoDropsRedo)
{
    Edit(10, 1);
    Edit(10, 2);
    history->Undo(ctx);
    EXPECT_TRUE(history->CanRedo());
    // An edit after an undo drops the redo branch, so the next undo lands on the state with byte
    // 10 at 1 and byte 20 untouched.
    Edit(20, 9);
    EXPECT_FALSE(history->CanRedo());
    EXPECT_FALSE(host.redoEnabled);
    history->Undo(ctx);
    EXPECT_EQ(image.Bytes[10], 1);
    EXPECT_EQ(image.Bytes[20], 0);
}

TEST_F(UndoTest, RingKeepsTwoHundredStates)
{
    // Even changes write byte 0 and odd ones byte 1; the 250 changes plus the reset state make 251
    // states, more than the 200 the ring holds.
    for (int i = 1; i <= 250; ++i)
        ASSERT_TRUE(Edit(i % 2 == 0 ? 0 : 1, uint8_t(i)));
    int steps = 0;
    while (history->Undo(ctx))
        ++steps;
    // 200 states kept give 199 steps back.
    EXPECT_EQ(steps, 199);
    EXPECT_FALSE(host.undoEnabled);
    // The oldest state kept is the one of change 51.
    EXPECT_EQ(image.Bytes[1], 51);
    EXPECT_EQ(image.Bytes[0], 50);
    int forward = 0;
    while (history->Redo(ctx))
        ++forward;
    EXPECT_EQ(forward, 199);
    // Redoing all the way returns to the last writes: change 250 in byte 0 and change 249 in byte
    // 1.
    EXPECT_EQ(image.Bytes[0], 250);
    EXPECT_EQ(image.Bytes[1], 249);
}

TEST_F(UndoTest, UndoShowsPageOfUndoneChange)
{
    // State A made on page 1, state B on page 2.
    Edit(10, 1, 1);
    Edit(20, 2, 2);
    page = 5;
    history->Undo(ctx);
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(host.calls.contains("ShowPage(2)"));

    // The same undo with page 1 shown stays on page 1.
    history->Redo(ctx);  // to B; B was made on page 2, page 2 is shown
    host.calls.clear();
    page = 1;
    history->Undo(ctx);
    EXPECT_EQ(page, 1);
    EXPECT_FALSE(host.calls.join(",").contains("ShowPage"));

    // Redo shows the page of the state it goes to.
    page = 7;
    history->Redo(ctx);
    EXPECT_EQ(page, 2);
}

TEST_F(UndoTest, ProgrammingAfterChange)
{
    // With programming after a change on, each undo starts a program run and flags the block it
    // changed, without clearing flags set before.
    host.programAfterChange = true;
    Edit(300, 1);   // block 3
    Edit(1600, 1);  // block 11
    flags.fill(0);
    flags[7] = 1;   // still flagged from before
    history->Undo(ctx);
    history->Undo(ctx);
    EXPECT_EQ(host.calls.filter("StartProgramChanged").size(), 2);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[11], 1);
    EXPECT_EQ(flags[7], 1);
    EXPECT_EQ(FlaggedCount(), 3);

    host.calls.clear();
    flags.fill(0);
    image.Bytes[5] = 9;
    history->RecordAndProgram(ctx);
    EXPECT_EQ(host.calls.filter("StartProgramChanged").size(), 1);
    // RecordAndProgram starts a run only when Record finds a change, and only while the host asks
    // for programming after a change.
    history->RecordAndProgram(ctx);  // nothing changed: no run
    EXPECT_EQ(host.calls.filter("StartProgramChanged").size(), 1);

    host.programAfterChange = false;
    image.Bytes[6] = 9;
    history->RecordAndProgram(ctx);
    EXPECT_EQ(host.calls.filter("StartProgramChanged").size(), 1);
}

TEST_F(UndoTest, RestoreDoesNotClamp)
{
    Edit(962, 255);  // a value the clamps would change
    Edit(962, 10);
    // Undo writes the stored bytes back unchanged, so 255 comes back even though the clamps would
    // alter it.
    history->Undo(ctx);
    EXPECT_EQ(image.Bytes[962], 255);
}

// Each history keeps the steps recorded in it: the window's own is not
// touched by another one (a test's, or a second window's).
TEST_F(UndoTest, AnotherHistoryLeavesThisOneAlone)
{
    Edit(10, 1);
    UndoHistory other;
    // Resetting a second history on the same context leaves the first one's recorded steps in
    // place.
    other.Reset(ctx);
    EXPECT_FALSE(other.CanUndo());
    EXPECT_TRUE(history->CanUndo());
    EXPECT_TRUE(history->Undo(ctx));
    EXPECT_EQ(image.Bytes[10], 0);
}
