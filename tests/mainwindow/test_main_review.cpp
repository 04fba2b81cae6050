/*
 * Checks two things on the started main form. The print test asserts that each named spinner, TPS
 * button and gauge exists and is in the print context's hidden list. It then turns print mode on
 * and off with one saved state and expects every listed widget's hidden flag back as it was. The
 * shortcut test looks up each File action by object name and compares its key sequence.
 */
#include "mainwindow/print_form.h"
#include "test_menus_rig.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>

namespace {

class MainReview : public MainFormTest {};

} // namespace

// The printed window leaves out the spinners, the TPS buttons and the live
// gauges along with the tool bar and the status bar, and shows each again
// afterwards as it was.
TEST_F(MainReview, PrintModeHidesTheSpinnersAndGauges)
{
    auto form = Start();
    PrintFormContext ctx = form->PrintContext();
    const std::vector<QWidget *> &hidden = ctx.Controls.Hidden;
    int found = 0;
    for (const char *name :
         {"UpDownStartJet", "UpDownTps0", "UpDownTps100", "ButtonTps0", "ButtonTps100", "UpDownAkcelPrah",
          "UpDownFan1", "UpDownFan2", "UpDownGas1", "UpDownRetardT", "CGaugeRpm", "CGaugeTps", "CGaugeLambda1",
          "CGaugeVoda"}) {
        const auto widgets = form->findChildren<QWidget *>(QString::fromLatin1(name));
        EXPECT_FALSE(widgets.isEmpty()) << name;
        for (QWidget *w : widgets) {
            EXPECT_NE(std::find(hidden.begin(), hidden.end(), w), hidden.end()) << name;
            ++found;
        }
    }
    // Stops the test if no named widget was found at all, so there is something to check below.
    ASSERT_GT(found, 0);

    // Stored by index so that a widget already hidden before print mode must stay hidden after it;
    // a null entry is stored as false and skipped later.
    std::vector<bool> before;
    for (QWidget *w : hidden)
        before.push_back(w && w->isHidden());
    PrintModeSaved saved;
    SetPrintMode(1, ctx.Controls, ctx.CurrentPage, saved);
    for (QWidget *w : hidden) {
        if (w) {
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        }
    }
    // Uses the same saved object as the call that turned print mode on; the loop below checks that
    // switching it off restores each widget.
    SetPrintMode(0, ctx.Controls, ctx.CurrentPage, saved);
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (hidden[i]) {
            EXPECT_EQ(hidden[i]->isHidden(), before[i]) << hidden[i]->objectName().toStdString();
        }
    }
}

// The File menu's commands carry their keys.
TEST_F(MainReview, FileCommandsHaveTheirShortcuts)
{
    auto form = Start();
    const std::pair<const char *, QKeySequence> rows[] = {
        {"MenuNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"MenuNewActPage", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N)},
        {"MenuOpen", QKeySequence(Qt::Key_F3)},
        {"MenuOpenExeDir", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {"MenuOpenActPage", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"MenuSave", QKeySequence(Qt::Key_F2)},
        {"MenuSaveExeDir", QKeySequence(Qt::CTRL | Qt::Key_F2)},
    };
    for (const auto &[name, keys] : rows) {
        auto *a = form->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->shortcut(), keys) << name;
    }
}
