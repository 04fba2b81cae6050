// The picker dialog: its controls and layout, the modal results, the arrow
// keys routed to the list, mouse and wheel through the widget, the timer and
// the picture on screen.
#include "extmonitor/live_value_picker.h"
#include "link/live_values.h"
#include "picker_parts.h"
#include "../support/texts_fit_report.h"
#include "platform/tcanvas.h"
#include "support/lib/screen_scale_runs.h"
#include "support/lib/wait_until.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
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

// Clicks on a tick box as the window system reports them, at times the test
// sets: the application makes a double click of a second press within its
// double-click interval, and a press after a double click is a click again.
// Every click toggles the box but the second press of a double click, so
// quick clicks leave it as that many toggles do when their count is odd,
// and a lone double click toggles it once.
TEST_F(ShownForm, QuickClicksOnATickBoxToggleItAsTheirCountSays)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int quick = std::max(1, interval / 4), slow = interval * 2;
    struct Case {
        int clicks;
        int apart; // ms between presses
        bool toggled;
    };
    const Case cases[] = {
        {5, quick, true}, {4, quick, false}, {3, quick, false}, {2, quick, true}, {1, quick, true},
        {5, slow, true},  {4, slow, false},  {2, slow, false},
    };
    QWindow *window = form.windowHandle();
    ASSERT_TRUE(window);
    const QPoint box = parts.List->mapTo(&form, QPoint(270, 50));
    const QPointF global = window->mapToGlobal(QPointF(box));
    CIDNode *rpm = parts.List->Root().FindNode(1010);
    ASSERT_TRUE(rpm);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.clicks << " clicks " << c.apart << " ms apart");
        const int before = rpm->Ticks()[2];
        // Far from any earlier press, then the presses c.apart ms apart, each
        // released 1 ms later.
        QTest::lastMouseTimestamp += 10 * interval;
        for (int k = 0; k < c.clicks; ++k) {
            QTest::lastMouseTimestamp += k ? c.apart : 0;
            qt_handleMouseEvent(window, QPointF(box), global, Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, Qt::NoModifier, QTest::lastMouseTimestamp);
            qt_handleMouseEvent(window, QPointF(box), global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, Qt::NoModifier, QTest::lastMouseTimestamp + 1);
            QApplication::processEvents();
        }
        EXPECT_EQ(rpm->Ticks()[2], c.toggled ? 1 - before : before);
    }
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

// On a scaled screen the list is drawn at the screen's resolution, in its
// own coordinates as at scale 1: frame, header and column lines cover the
// screen pixels of the list's pixels they cover at scale 1, the names are
// drawn with the screen's pixels and not enlarged, and the picture is shown
// pixel for pixel.
TEST_F(ShownForm, OnAScaledScreenTheListHasTheScreensPixels)
{
    testsupport::AlsoOnScaledScreens();
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    parts.List->Root().SetNames(0); // as a showing names them
    parts.List->MarkDirty();
    form.OnTimer();
    ASSERT_EQ(parts.List->Dirty(), 0);
    const QImage &picture = parts.List->OffScreen();
    EXPECT_EQ(parts.List->PictureRatio(), ratio);
    EXPECT_EQ(picture.size(), QSize(DevicePixel(CIDListCore::kOffScreenWidth, ratio),
                                    DevicePixel(CIDListCore::kOffScreenHeight, ratio)));

    // The same list drawn at scale 1.
    CIDListCore one;
    one.SetListSize(parts.List->Width(), parts.List->Height());
    one.SetTickBitmaps(parts.List->CheckBitmap(), parts.List->PartialBitmap());
    one.Root().SetNames(0);
    one.UpdateScrollBar();
    one.SetFocusFlag(true);
    if (parts.List->FocusedNode())
        one.SetFocusedNode(one.Root().FindNode(parts.List->FocusedNode()->DefId()));
    one.Redraw();
    ASSERT_EQ(one.PictureRatio(), 1.0);
    const QImage &plain = one.OffScreen();
    const struct {
        int x, y;
        const char *what;
    } boxes[] = {
        {400, 10, "header band"},  {400, 20, "header's lower edge"},   {1, 10, "header's left edge"},
        {400, 1, "header's top edge"}, {200, 10, "title separator"}, {201, 10, "separator's light side"},
        {450, 200, "empty rows"},  {200, 200, "column line"},          {0, 100, "outer frame, left"},
        {100, 0, "outer frame, top"}, {559, 100, "outer frame, right"}, {300, 341, "outer frame, bottom"},
    };
    for (const auto &b : boxes)
        for (int y = DevicePixel(b.y, ratio); y < DevicePixel(b.y + 1, ratio); ++y)
            for (int x = DevicePixel(b.x, ratio); x < DevicePixel(b.x + 1, ratio); ++x)
                EXPECT_EQ(picture.pixel(x, y), plain.pixel(b.x, b.y)) << b.what << " at " << x << "," << y;
    // Names and marks: at scale 1 the very picture of the list drawn alone,
    // on a scaled screen not that picture enlarged.
    const QRect rows(2, 23, 556, 297);
    bool enlarged = true;
    for (int y = DevicePixel(rows.top(), ratio); y < DevicePixel(rows.bottom() + 1, ratio) && enlarged; ++y)
        for (int x = DevicePixel(rows.left(), ratio); x < DevicePixel(rows.right() + 1, ratio) && enlarged; ++x)
            enlarged = picture.pixel(x, y) ==
                       plain.pixel(testsupport::LogicalPixelOf(x, ratio), testsupport::LogicalPixelOf(y, ratio));
    EXPECT_EQ(enlarged, ratio == 1.0);

    const QImage shown = parts.List->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(0, 0, DevicePixel(parts.List->Width(), ratio), DevicePixel(parts.List->Height(), ratio));
    ASSERT_EQ(shown.size(), area.size());
    EXPECT_EQ(shown, picture.copy(area).convertToFormat(QImage::Format_RGB32)) << "copied pixel for pixel";
}

// A picker moved to a screen of another scale draws its list anew for it.
TEST(CidForm, APickerMovedToAScreenOfAnotherScaleDrawsItsListAnew)
{
    if (!testsupport::OnAPlainAndAScaledScreen())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    TFormCIDList form;
    const PickerParts parts(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    parts.List->Redraw();
    ASSERT_EQ(parts.List->PictureRatio(), 1.0);
    const QImage plain = parts.List->OffScreen().copy();
    for (int screen : {1, 0}) {
        const double ratio = screens[screen]->devicePixelRatio();
        form.windowHandle()->setScreen(screens[screen]);
        EXPECT_TRUE(testsupport::WaitUntil("the list drawn at the screen's ratio",
                                           [&] { return parts.List->PictureRatio() == ratio; }))
            << screen;
        EXPECT_EQ(parts.List->Dirty(), 0);
        const QImage shown = parts.List->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(0, 0, DevicePixel(parts.List->Width(), ratio), DevicePixel(parts.List->Height(), ratio));
        EXPECT_EQ(shown, parts.List->OffScreen().copy(area).convertToFormat(QImage::Format_RGB32)) << screen;
    }
    EXPECT_EQ(parts.List->OffScreen(), plain);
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
