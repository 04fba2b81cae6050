// What the main window's own controls show of its state: the transfer's
// message and progress, the link labels, the COM label, the status panels,
// "Programming after change" and the undo controls; and the caption and
// the manual's path.
#include "mainwindow/core/main_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A progress above the maximum shows as the maximum and one below zero as zero, so 20 of 14 shows
// 14 and -3 shows 0. A maximum of zero or below shows as 0, and the value then as 0 too.
TEST(ControlsView, TheProgressGaugeHoldsAProgressOutsideItsRangeAtTheNearerEnd)
{
    struct Case {
        int progress, maximum;
        int shownMaximum, shown;
    };
    const Case cases[] = {{5, 14, 14, 5}, {20, 14, 14, 14}, {-3, 14, 14, 0}, {14, 14, 14, 14}, {3, 0, 0, 0}, {3, -2, 0, 0}};
    for (const Case &c : cases) {
        auto state = std::make_unique<MainState>();
        state->Comms.Link.Display.Progress = c.progress;
        state->Comms.Link.Display.Maximum = c.maximum;
        const MainControlsView v = ControlsView(*state);
        EXPECT_EQ(v.GaugeMaximum, c.shownMaximum) << c.progress << "/" << c.maximum;
        EXPECT_EQ(v.GaugeValue, c.shown) << c.progress << "/" << c.maximum;
    }
}

// Each field of the view comes from one field of the state: LabelSpojeniVisible gives
// LinkLostVisible, LabelVersionVisible gives VersionVisible, Status.StatusText gives UnitStatus
// and CheckBoxProgHned gives ProgramAfterChange.
TEST(ControlsView, EveryControlShowsItsPartOfTheState)
{
    auto state = std::make_unique<MainState>();
    TransferDisplay &d = state->Comms.Link.Display;
    d.Text = QStringLiteral("Program error!");
    d.Colour = tc::clRed;
    d.LabelVisible = true;
    d.GaugeVisible = true;
    state->Comms.Labels.LabelSpojeniVisible = true;
    state->Comms.Labels.LabelVersionVisible = true;
    state->Comms.Live.VersionCaption = QStringLiteral("PC-90");
    state->Comms.Live.VersionColour = tc::clLime;
    state->Status.LabelCom = QStringLiteral("COM= COM4");
    state->Status.VersionLine = QStringLiteral("EXE 90");
    state->Status.StatusText = QStringLiteral("not connected");
    state->States.CheckBoxProgHned = true;
    MainControlsView v = ControlsView(*state);
    EXPECT_EQ(v.MessageText, "Program error!");
    EXPECT_EQ(v.MessageColour, tc::clRed);
    EXPECT_TRUE(v.MessageVisible);
    EXPECT_TRUE(v.GaugeVisible);
    EXPECT_TRUE(v.LinkLostVisible);
    EXPECT_EQ(v.VersionText, "PC-90");
    EXPECT_EQ(v.VersionColour, tc::clLime);
    EXPECT_TRUE(v.VersionVisible);
    EXPECT_EQ(v.ComText, "COM= COM4");
    EXPECT_EQ(v.VersionLine, "EXE 90");
    EXPECT_EQ(v.UnitStatus, "not connected");
    EXPECT_TRUE(v.ProgramAfterChange);

    // The main loop's own note stands in status panel 4 while it has one.
    state->Comms.Labels.StatusPanel4 = QStringLiteral("Not yet in the ignition: blocks 4–13");
    d.LabelVisible = false;
    state->Comms.Labels.LabelSpojeniVisible = false;
    state->States.CheckBoxProgHned = false;
    // The view is rebuilt from the changed state, so each flag turned off must hide its control
    // again.
    v = ControlsView(*state);
    EXPECT_EQ(v.UnitStatus, QStringLiteral("Not yet in the ignition: blocks 4–13"));
    EXPECT_FALSE(v.MessageVisible);
    EXPECT_FALSE(v.LinkLostVisible);
    EXPECT_FALSE(v.ProgramAfterChange);
}

// Undo is offered when a step can be undone or a change still waits. Redo is offered only when
// RedoEnabled is set, whatever waits.
TEST(ControlsView, UndoIsThereForAStepOrAWaitingChangeRedoForAStepForward)
{
    struct Case {
        bool undoEnabled, redoEnabled, changeWaiting;
        bool undo, redo;
    };
    const Case cases[] = {{false, false, false, false, false}, {true, false, false, true, false},
                          {false, false, true, true, false},   {false, true, false, false, true},
                          {true, true, true, true, true}};
    for (const Case &c : cases) {
        ControlStates states;
        states.UndoEnabled = c.undoEnabled;
        states.RedoEnabled = c.redoEnabled;
        const UndoControlsView v = UndoControls(states, c.changeWaiting);
        EXPECT_EQ(v.Undo, c.undo) << c.undoEnabled << c.redoEnabled << c.changeWaiting;
        EXPECT_EQ(v.Redo, c.redo) << c.undoEnabled << c.redoEnabled << c.changeWaiting;
    }
}

// The caption is the title slot, a run of spaces, then the file name slot. The manual's path is
// the given folder, a slash and the manual slot.
TEST(ControlsView, TheCaptionAndTheManualComeFromTheMessageSlots)
{
    LanguageState lang;
    lang.MessageSlots[msg::Title] = QStringLiteral("  Torvik");
    lang.MessageSlots[msg::FileName] = QStringLiteral("/tmp/bike.vrt");
    lang.MessageSlots[msg::Manual] = QStringLiteral("Torvik_cz.pdf");
    EXPECT_EQ(MainCaption(lang), QStringLiteral("  Torvik       /tmp/bike.vrt"));
    EXPECT_EQ(ManualPath(QStringLiteral("/opt/torvik"), lang), QStringLiteral("/opt/torvik/Torvik_cz.pdf"));
}

} // namespace
