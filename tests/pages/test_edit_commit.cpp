// The commit discipline without a window: when a commit runs, what the edit
// gate waits for, how pending map changes are ended, and which bytes a
// store of the record may change.
#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/tab_host.h"
#include "pages/core/edit_commit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr ChangeKind kStepA = 0x100;
constexpr ChangeKind kStepB = 0x200;

// The pages as the gate sees them, logging each step; the map editors
// report to it as the window does (held while the program works).
struct Steps : EditCommitHost, TabHost {
    EditCommit *Gate = nullptr;
    std::vector<std::string> Log;
    std::vector<TTabCore *> Tabs;
    std::function<void()> DuringStore;

    void StoreActivePage() override
    {
        Log.push_back("store");
        if (DuringStore)
            DuringStore();
    }
    void ValidateParams() override { Log.push_back("validate"); }
    void RefreshPages() override { Log.push_back("refresh"); }
    void RecordUndo() override { Log.push_back("undo"); }
    std::vector<TTabCore *> MapEditors() override { return Tabs; }
    void ReportMapChange(TTabCore *) override
    {
        Log.push_back("map");
        Gate->Commit();
    }
    void TabChanged(TTabCore *tab) override
    {
        if (!Gate->HoldMapChange(tab))
            ReportMapChange(tab);
    }
    void TabSelected(TTabCore *) override {}
};

using Log = std::vector<std::string>;
const Log kCommit{"store", "validate", "refresh", "undo"};
Log Times(const Log &part, int n)
{
    Log all;
    for (int i = 0; i < n; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class EditCommitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        steps.Gate = &gate;
        tab.SetHost(&steps);
        tab.AddTable("T", "RPM", "TPS", "D", 3, 2, SheetFlag::None);
        tab.SetDimension(0, DimFlag::X | DimFlag::Y, {.Max = 100, .Editable = 1,
                                                      .NumericAxis = true, .Count = 3,
                                                      .Resizable = 1, .CursorStart = -1,
                                                      .Colour = 0});
        tab.SetDimension(0, DimFlag::Data, {.Max = 100, .Editable = 1, .Colour = 0});
        static_cast<TabCoreFace &>(tab).MakeCurrent(0);
        steps.Tabs = {&tab};
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++tickCount;
            gate.PollDeferred();
        }
    }

    int tickCount = 0;
    Steps steps;
    EditCommit gate{steps, tickCount};
    TTabCore tab{400, 300, CreateFlag::AllViews};
    int sender = 0, other = 0, form = 0;
};

} // namespace

TEST_F(EditCommitTest, ACommitRunsOnlyOutsideTheProgramsWork)
{
    EXPECT_TRUE(gate.Commit());
    EXPECT_EQ(steps.Log, kCommit);

    steps.Log.clear();
    {
        UpdatingScope filling(gate);
        EXPECT_FALSE(gate.Commit());
        gate.NoteEdit(&sender, EditCommit::kImmediate);
        gate.EndPendingEdits(&form);
    }
    EXPECT_TRUE(steps.Log.empty());

    // A commit fired by a commit's own steps does not run inside it.
    steps.DuringStore = [this] { EXPECT_FALSE(gate.Commit()); };
    EXPECT_TRUE(gate.Commit());
    EXPECT_EQ(steps.Log, kCommit);
    EXPECT_TRUE(gate.MayCommit());
}

TEST_F(EditCommitTest, AnUpDownClickWaitsAndIsKeptThroughTheProgramsWork)
{
    gate.NoteEdit(&sender, EditCommit::kUpDown);
    Tick(2);
    gate.NoteEdit(&sender, EditCommit::kUpDown);
    {
        UpdatingScope filling(gate);
        Tick(10);  // the deadline passes while the program works
        gate.NoteEdit(&other, EditCommit::kImmediate);
    }
    EXPECT_TRUE(steps.Log.empty());
    EXPECT_EQ(gate.PendingSender(), &sender);
    Tick();
    EXPECT_EQ(steps.Log, kCommit);
    EXPECT_EQ(gate.PendingSender(), nullptr);

    // Another control's edit takes the waiting click along: one commit.
    steps.Log.clear();
    gate.NoteEdit(&sender, EditCommit::kUpDown);
    gate.NoteEdit(&other, EditCommit::kImmediate);
    EXPECT_EQ(steps.Log, kCommit);
    Tick(10);
    EXPECT_EQ(steps.Log, kCommit);
}

TEST_F(EditCommitTest, EndingMapChangesReportsEachOnce)
{
    // Merged steps and an open cell editor.
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    ASSERT_TRUE(EditCommit::MapChangePending(tab));
    gate.EndMapChanges();
    EXPECT_EQ(steps.Log, (Log{"map", "store", "validate", "refresh", "undo"}));
    EXPECT_FALSE(EditCommit::MapChangePending(tab));

    steps.Log.clear();
    tab.Editor().BeginCellEdit(1, 1, 1);
    tab.Editor().SetText(QStringLiteral("7"));
    ASSERT_TRUE(EditCommit::MapChangePending(tab));
    // A value still being typed stays in its editor when asked so.
    gate.EndMapChanges(false);
    EXPECT_TRUE(steps.Log.empty());
    EXPECT_EQ(tab.Editor().EditOpen(), 1);
    gate.EndMapChanges();
    EXPECT_EQ(tab.Current()->Data().Values()[size_t(tab.Current()->CellIndex(1, 1))], 7);
    EXPECT_EQ(steps.Log, (Log{"map", "store", "validate", "refresh", "undo"}));
    EXPECT_FALSE(EditCommit::MapChangePending(tab));

    // A drag that has opened its bracket and changed nothing yet stays open.
    steps.Log.clear();
    tab.Change().BeginEndChange(DimFlag::None, changekind::Open);
    gate.EndMapChanges();
    EXPECT_TRUE(steps.Log.empty());
    EXPECT_EQ(tab.Change().PendingKind(), changekind::Open);
}

TEST_F(EditCommitTest, AMapChangeEndingWhileTheProgramWorksWaitsForIt)
{
    {
        UpdatingScope filling(gate);
        tab.Change().BeginEndChange(DimFlag::Data, kStepA);
        tab.Change().BeginEndChange(DimFlag::Data, kStepB);  // another kind ends both now
        EXPECT_EQ(gate.HeldMapChanges().size(), 1u);
        Tick();
    }
    EXPECT_TRUE(steps.Log.empty());
    Tick();
    EXPECT_EQ(steps.Log, (Log{"map", "store", "validate", "refresh", "undo"}));
    EXPECT_TRUE(gate.HeldMapChanges().empty());

    // A command's ending takes a held change first.
    steps.Log.clear();
    {
        UpdatingScope filling(gate);
        tab.Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
    }
    gate.EndPendingEdits(&form);
    EXPECT_EQ(steps.Log, (Log{"map", "store", "validate", "refresh", "undo", "store", "validate", "refresh",
                              "undo"}));
}

TEST_F(EditCommitTest, APageSwitchCommitsOnlyWhatWaitsACommandAlways)
{
    gate.EndPendingChanges();
    EXPECT_TRUE(steps.Log.empty());
    gate.NoteEdit(&sender, EditCommit::kUpDown);
    gate.EndPendingChanges();
    EXPECT_EQ(steps.Log, kCommit);
    gate.EndPendingEdits(&form);
    EXPECT_EQ(steps.Log, Times(kCommit, 2));
    // The waiting click and the command's commit are one.
    gate.NoteEdit(&sender, EditCommit::kUpDown);
    gate.EndPendingEdits(&form);
    EXPECT_EQ(steps.Log, Times(kCommit, 3));
}

TEST(KeepUnchangedBytes, OnlyWhatTheRecordChangedIsStored)
{
    DeviceImage base, before, stored;
    base.SetByte(10, 1);    // as the record was taken
    before = base;
    before.SetByte(20, 5);  // the unit changed a byte since
    before.SetByte(30, 9);  // written into the image directly by a page
    stored = base;          // the record writes its stale byte 20 back...
    stored.SetByte(10, 2);  // ...and the user's change
    stored.SetByte(30, 9);
    KeepUnchangedBytes(stored, before, base);
    EXPECT_EQ(stored.Byte(10), 2);
    EXPECT_EQ(stored.Byte(20), 5);
    EXPECT_EQ(stored.Byte(30), 9);
    for (int i = 0; i < DeviceImage::kSize; ++i) {
        if (i != 10 && i != 20 && i != 30) {
            ASSERT_EQ(stored.Bytes[size_t(i)], base.Bytes[size_t(i)]) << i;
        }
    }
}
