// The picker dialog: its controls and layout, the modal results, the arrow
// keys routed to the list, mouse and wheel through the widget, the timer and
// the picture on screen.
#include "extmonitor/live_value_picker.h"
#include "link/live_values.h"
#include "picker_parts.h"
#include "../support/texts_fit_report.h"
#include "support/lib/wait_until.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs action once the modal loop is running, then returns the dialog's result.
int RunModal(TFormCIDList &form, std::function<void()> action)
{
    QTimer::singleShot(0, &form, std::move(action));
    return form.ShowModal();
}

TEST(CidForm, BuildsItsControlsAsLaidOut)
{
    TFormCIDList form;
    const PickerParts parts(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Watched values"));
    EXPECT_EQ(form.size(), QSize(557, 282));
    EXPECT_EQ(form.font().pixelSize(), 14);
    ASSERT_NE(parts.List, nullptr);
    EXPECT_EQ(parts.List->geometry(), QRect(10, 10, 517, 224));
    EXPECT_EQ(parts.ScrollBar->geometry(), QRect(527, 11, 18, 223));
    EXPECT_EQ(parts.ScrollBar->orientation(), Qt::Vertical);
    EXPECT_EQ(parts.CancelButton->geometry(), QRect(10, 252, 75, 20));
    EXPECT_EQ(parts.OkButton->geometry(), QRect(100, 252, 75, 20));
    EXPECT_EQ(parts.CancelButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(parts.OkButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(parts.OkButton->isDefault());
    EXPECT_NE(parts.List->CheckBitmap(), nullptr);
    EXPECT_NE(parts.List->PartialBitmap(), nullptr);
    EXPECT_EQ(parts.List->Root().CountRows(), 38);
    EXPECT_EQ(parts.List->Titles()[3], QStringLiteral("Indicator"));
    ASSERT_NE(parts.TimerCIDList, nullptr);
    EXPECT_EQ(parts.TimerCIDList->interval(), 100);
    EXPECT_FALSE(parts.TimerCIDList->isActive()); // it runs while the dialog is shown
    EXPECT_EQ(form.minimumSize(), QSize(200, 160));
    EXPECT_EQ(form.maximumSize(), QSize(640, 520));
    // The list has room for 11 rows: the bar's range ends at 38 - 11.
    EXPECT_EQ(parts.ScrollBar->maximum(), 27);
    EXPECT_EQ(parts.ScrollBar->pageStep(), 11);
    EXPECT_TRUE(parts.ScrollBar->isEnabled());
}

TEST(CidForm, LayoutFollowsTheSizeWithinItsLimits)
{
    struct Case {
        QSize asked;
        QSize client;
        QSize list;
    };
    const Case cases[] = {
        {{600, 400}, {600, 400}, {560, 342}},
        {{640, 520}, {640, 520}, {600, 462}},
        {{2000, 2000}, {640, 520}, {600, 462}},
        {{50, 50}, {200, 160}, {160, 102}},
    };
    TFormCIDList form;
    const PickerParts parts(form);
    form.show(); // a hidden window hears of its new size only when shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const Case &c : cases) {
        form.resize(c.asked);
        EXPECT_EQ(form.size(), c.client) << c.asked.width();
        EXPECT_EQ(parts.List->size(), c.list) << c.asked.width();
        EXPECT_EQ(QSize(parts.List->Width(), parts.List->Height()), c.list);
        EXPECT_LE(parts.List->Width(), 600);
        EXPECT_LE(parts.List->Height(), 800);
        EXPECT_EQ(parts.List->RowRight(), c.list.width() - 14);
        EXPECT_EQ(parts.ScrollBar->geometry(), QRect(10 + c.list.width(), 11, 18, c.list.height() - 1));
        EXPECT_EQ(parts.OkButton->pos(), QPoint(100, c.client.height() - 30));
        EXPECT_EQ(parts.List->Dirty(), 1);
    }
    form.SetOuterSize(600, 400);
    EXPECT_EQ(form.frameGeometry().size(), QSize(600, 400));
}

TEST(CidForm, OkGivesSixCancelAndCloseGiveTwo)
{
    TFormCIDList form;
    const PickerParts parts(form);
    EXPECT_EQ(RunModal(form, [&] { parts.OkButton->click(); }), 6);
    EXPECT_EQ(RunModal(form, [&] { parts.CancelButton->click(); }), 2);
    EXPECT_EQ(RunModal(form, [&] { form.close(); }), 2);
    EXPECT_EQ(RunModal(form,
                       [&] {
                           parts.List->setFocus();
                           QTest::keyClick(parts.List, Qt::Key_Escape);
                       }),
              2);
    EXPECT_EQ(RunModal(form,
                       [&] {
                           parts.List->setFocus();
                           QTest::keyClick(parts.List, Qt::Key_Return);
                       }),
              6);
    // The tree and its state live on between showings.
    CIDNode *rpm = parts.List->Root().FindNode(1010);
    std::array<int, 4> ticks = rpm->Ticks();
    ticks[2] = 1;
    rpm->SetTicks(ticks);
    parts.List->Root().FindNode(9000)->SetExpanded(0);
    EXPECT_EQ(RunModal(form, [&] { parts.OkButton->click(); }), 6);
    EXPECT_EQ(parts.List->Root().FindNode(1010), rpm);
    EXPECT_EQ(rpm->Ticks()[2], 1);
    EXPECT_EQ(parts.List->Root().FindNode(9000)->Expanded(), 0);
}

struct ShownForm : ::testing::Test {
    TFormCIDList form;
    const PickerParts parts{form};
    void SetUp() override
    {
        form.resize(600, 400);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        parts.List->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(parts.List->hasFocus());
    }
    int Focused() const { return parts.List->FocusedNode() ? parts.List->FocusedNode()->DefId() : 0; }
};

TEST(CidForm, TheTimerRunsWhileShownAndAShowingDrawsWhatChangedBeforeItsFirstPaint)
{
    TFormCIDList form;
    const PickerParts parts(form);
    // A box ticked for the showing: the picture that shows it is drawn
    // before the list is painted, not at the timer's next tick.
    CIDNode *rpm = parts.List->Root().FindNode(1010);
    std::array<int, 4> ticks = rpm->Ticks();
    ticks[2] = 1 - ticks[2];
    rpm->SetTicks(ticks);
    parts.List->MarkDirty();
    const QImage before = parts.List->OffScreen().copy();
    struct FirstPaint : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && seen) {
                seen();
                seen = nullptr;
            }
            return false;
        }
    } watch;
    bool painted = false;
    bool drawnAtFirstPaint = false;
    watch.seen = [&] {
        painted = true;
        drawnAtFirstPaint = parts.List->OffScreen() != before;
    };
    parts.List->installEventFilter(&watch);
    bool activeWhileShown = false;
    int dirtyOnceShown = -1;
    EXPECT_EQ(RunModal(form,
                       [&] {
                           activeWhileShown = parts.TimerCIDList->isActive();
                           // The focus the showing gave is drawn too.
                           dirtyOnceShown = parts.List->Dirty();
                           EXPECT_TRUE(testsupport::WaitUntil("the list painted", [&] { return painted; }));
                           parts.CancelButton->click();
                       }),
              2);
    EXPECT_TRUE(drawnAtFirstPaint);
    EXPECT_TRUE(activeWhileShown);
    EXPECT_EQ(dirtyOnceShown, 0);
    EXPECT_FALSE(parts.TimerCIDList->isActive());
}

TEST_F(ShownForm, ArrowsReachTheListAndNeverMoveTheFocus)
{
    QTest::keyClick(parts.List, Qt::Key_Down);
    EXPECT_EQ(Focused(), 1010); // no focused row yet: the second row
    QTest::keyClick(parts.List, Qt::Key_Right);
    EXPECT_EQ(Focused(), 1020);
    QTest::keyClick(parts.List, Qt::Key_Up);
    QTest::keyClick(parts.List, Qt::Key_Left);
    EXPECT_EQ(Focused(), 1000);
    // Other keys come through the list's own key handler.
    QTest::keyClick(parts.List, Qt::Key_End);
    EXPECT_EQ(Focused(), 9212);
    EXPECT_EQ(parts.List->ScrollTop(), 21);
    EXPECT_EQ(parts.ScrollBar->value(), 21);
    QTest::keyClick(parts.List, Qt::Key_Space);
    EXPECT_EQ(parts.List->Root().FindNode(9212)->Expanded(), 0);
    QTest::keyClick(parts.List, Qt::Key_Home);
    QTest::keyClick(parts.List, Qt::Key_Insert);
    EXPECT_EQ(parts.List->Root().FindNode(1031)->Ticks()[3], 1);
    QTest::keyClick(parts.List, Qt::Key_Delete);
    EXPECT_EQ(parts.List->Root().FindNode(1031)->Ticks()[3], 0);

    // With the focus on a button the arrows are swallowed: the list's row
    // stays and the focus stays on the button.
    parts.OkButton->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(parts.OkButton->hasFocus());
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(parts.OkButton, k);
    EXPECT_TRUE(parts.OkButton->hasFocus());
    EXPECT_EQ(Focused(), 1000);
    EXPECT_TRUE(form.ShortCut(Key::Down));
    EXPECT_FALSE(form.ShortCut(Key::Home));
    EXPECT_EQ(Focused(), 1000);
}

TEST_F(ShownForm, MouseAndWheelThroughTheWidget)
{
    QTest::mouseClick(parts.List, Qt::LeftButton, Qt::NoModifier, QPoint(260, 32));
    for (int id : {1000, 1010, 1020, 1030, 1031})
        EXPECT_EQ(parts.List->Root().FindNode(id)->Ticks(), (std::array<int, 4>{0, 1, 1, 1})) << id;
    EXPECT_EQ(Focused(), 1000);
    // Right clicks do nothing.
    QTest::mouseClick(parts.List, Qt::RightButton, Qt::NoModifier, QPoint(270, 50));
    EXPECT_EQ(parts.List->Root().FindNode(1010)->Ticks()[2], 1);

    auto wheel = [&](int delta, Qt::MouseButtons buttons) {
        QWheelEvent e(QPointF(100, 100), parts.List->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, delta), buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(parts.List, &e);
    };
    wheel(-120, Qt::NoButton);
    wheel(-120, Qt::NoButton);
    EXPECT_EQ(parts.ScrollBar->value(), 2);
    wheel(-120, Qt::LeftButton);
    wheel(-120, Qt::RightButton);
    EXPECT_EQ(parts.ScrollBar->value(), 2);
    wheel(120, Qt::NoButton);
    EXPECT_EQ(parts.ScrollBar->value(), 1);
    EXPECT_EQ(parts.List->ScrollTop(), 0);
    form.OnTimer();
    EXPECT_EQ(parts.List->ScrollTop(), 1);
}

TEST_F(ShownForm, TheTimerFollowsTheBarAndThePaintCopiesThePicture)
{
    parts.OkButton->setFocus();
    QApplication::processEvents();
    parts.ScrollBar->setValue(5);
    EXPECT_EQ(parts.List->ScrollBar().Position(), 5);
    parts.List->Redraw();
    form.OnTimer();
    EXPECT_EQ(parts.List->ScrollTop(), 5);
    EXPECT_EQ(parts.List->Dirty(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(parts.List->hasFocus()); // a moved bar hands the focus to the list

    parts.List->MarkDirty();
    form.OnTimer();
    const QImage shown = parts.List->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(560, 342));
    for (QPoint p : {QPoint(400, 10), QPoint(0, 100), QPoint(1, 100), QPoint(270, 50), QPoint(450, 200)})
        EXPECT_EQ(shown.pixelColor(p), parts.List->OffScreen().pixelColor(p)) << p.x() << "," << p.y();
}

} // namespace

namespace {

// The title and the buttons speak the language of the showing, the buttons
// in the words of the monitor's other dialogs, each text whole on its button
// and the two buttons side by side.
TEST(CidPick, TheTitleAndTheButtonsAreInTheLanguageOfTheShowing)
{
    TFormCIDList form;
    const PickerParts parts(form);
    const struct {
        const char *title, *cancel, *ok;
    } texts[] = {
        {"Watched values", "Cancel", "OK"},
        {"Beobachtete Werte", "Abbrechen", "OK"},
        {"Valeurs surveillées", "Annuler", "OK"},
        {"Sledované hodnoty", "Zpět", "Nastav"},
    };
    for (int language = 0; language < 4; ++language) {
        SCOPED_TRACE(language);
        QString title, cancel, ok;
        textsfit::FitReport report;
        form.Pick([](int) { return 0; }, language, [&] {
            QTimer::singleShot(0, &form, [&] {
                title = form.windowTitle();
                cancel = parts.CancelButton->text();
                ok = parts.OkButton->text();
                report.Check(&form, QStringLiteral("picker %1").arg(language));
                EXPECT_LT(parts.CancelButton->geometry().right(), parts.OkButton->x());
                parts.CancelButton->click();
            });
        });
        EXPECT_EQ(title, QString::fromUtf8(texts[language].title));
        EXPECT_EQ(cancel, QString::fromUtf8(texts[language].cancel));
        EXPECT_EQ(ok, QString::fromUtf8(texts[language].ok));
        for (const std::string &line : report.Offences())
            ADD_FAILURE() << line;
    }
}

TEST(CidPick, AShowingTakesTheLayoutsTicksAndReportsTheChanges)
{
    TFormCIDList form;
    const PickerParts parts(form);
    bool cleared = false;
    // The layout holds a label of RPM; the user ticks TPS's Value box (a
    // first click: all three of its boxes) and unticks RPM's Label.
    const CIDPickResult r = form.Pick([](int id) { return id == 1010 ? 2 : 0; }, 1, [&] {
        cleared = true;
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(parts.List->Root().FindNode(1010)->Ticks(), (std::array<int, 4>{0, 1, 0, 0}));
            // The showing's ticks are drawn already.
            EXPECT_EQ(parts.List->Dirty(), 0);
            QTest::mouseClick(parts.List, Qt::LeftButton, Qt::NoModifier, QPoint(270, 68));
            QTest::mouseClick(parts.List, Qt::LeftButton, Qt::NoModifier, QPoint(220, 50));
            // Opening it again from inside its own loop is refused.
            EXPECT_FALSE(form.Pick({}, 0).shown);
            parts.OkButton->click();
        });
    });
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.result, 6);
    EXPECT_EQ(parts.List->Root().FindNode(1160)->Name(), QStringLiteral("Geschwindigkeit"));
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_EQ(r.changes[0].node->DefId(), 1010);
    EXPECT_EQ(r.changes[0].clearedKinds, 2);
    EXPECT_EQ(r.changes[0].newKinds, 0);
    EXPECT_EQ(r.changes[1].node->DefId(), 1020);
    EXPECT_EQ(r.changes[1].newKinds, 2 | 4 | 8);
    EXPECT_EQ(r.changes[1].depth, 1);

    // Cancelled: no changes; the ticks are set again from the layout next time.
    const CIDPickResult c = form.Pick([](int) { return 0; }, 0, [&] {
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(parts.List->Root().FindNode(1020)->Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
            EXPECT_EQ(parts.List->Root().FindNode(1020)->Touched(), 0);
            QTest::mouseClick(parts.List, Qt::LeftButton, Qt::NoModifier, QPoint(270, 68));
            parts.CancelButton->click();
        });
    });
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.result, 2);
    EXPECT_TRUE(c.changes.empty());
    // Once the window has been shown its frame is known: the outer size is exact.
    EXPECT_EQ(form.frameGeometry().size(), QSize(600, 400));
}

} // namespace
