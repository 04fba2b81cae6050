// The monitor window: creation and layout, scaling, drawing only what is
// dirty, edit mode and the strip, the pin, the caption that follows the
// link, input routing, the resize limits and placing onto displays.
#include "extmonitor/live_value_picker.h"
#include "picker_parts.h"
#include "support/lib/wait_until.h"
#include "test_monwindow_support.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

using namespace montest;

namespace {

TEST(MonWindow, CreationLaysOutThePlaceAndTheStrip)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External Monitor"));
    EXPECT_EQ(form.size(), QSize(592, 408));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TimerOf(form)->interval(), 100);
    // The picture is made at the largest size the window can reach: the
    // largest Place and the strip below it.
    EXPECT_EQ(img.Picture().size(), QSize(1280, 1040));
    EXPECT_EQ(g.Monitor.MonitorPlace, &img.Place());
    EXPECT_EQ(QRect(img.Place().Left(), img.Place().Top(), img.Place().Width(), img.Place().Height()),
              QRect(0, 0, 592, 392));
    // A layout without a reference size takes the Place's: scale 1.
    EXPECT_EQ(img.Place().origWidth(), 592);
    EXPECT_EQ(img.Place().origHeight(), 392);
    EXPECT_EQ(img.Strip().Top(), 393);
    EXPECT_EQ(img.Strip().sizeGrip(), 1);
    EXPECT_EQ(QRect(img.Pin()->Left(), img.Pin()->Top(), img.Pin()->Width(), img.Pin()->Height()),
              QRect(0, 393, 13, 16));
    EXPECT_EQ(QRect(img.EditButton()->Left(), img.EditButton()->Top(), img.EditButton()->Width(),
                    img.EditButton()->Height()),
              QRect(14, 393, 40, 16));
    EXPECT_EQ(QRect(img.StatusItem()->Left(), img.StatusItem()->Top(), img.StatusItem()->Width(),
                    img.StatusItem()->Height()),
              QRect(55, 393, 536, 16));
    EXPECT_EQ(img.Pin()->mode(), CMyButt::Toggle);
    EXPECT_EQ(img.EditButton()->mode(), CMyButt::Toggle);
    EXPECT_EQ(img.StatusItem()->mode(), CMyButt::Passive);
    EXPECT_STREQ(img.EditButton()->s()->English, "Edit");
    EXPECT_STREQ(img.StatusItem()->s()->English, "Read only");
    EXPECT_EQ(img.StatusItem()->TextColor(), 0xC0C0C0u);
    EXPECT_EQ(img.StatusItem()->AlignV(), -1);
}

TEST(MonWindow, ReadOnlyScaleFollowsTheWidthAndStopsAtATenth)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    struct Case {
        int origWidth, origHeight, width;
        float scale;
    } cases[] = {
        {400, 50, 800, 2.0f}, {800, 50, 400, 0.5f}, {1000, 50, 50, 0.1f}, {4000, 50, 200, 0.1f},
        {-5, 50, 300, 300.0f},
        // The Place (184 high) lower than the layout at the width's scale:
        // the whole layout is shown, scaled to the height.
        {400, 200, 800, 0.92f},
    };
    CMyValue *item = AddItem<CMyValue>(img, 1010, 0, 0, 10, 10);
    for (const Case &c : cases) {
        img.Place().SetOrigWidth(c.origWidth);
        img.Place().SetOrigHeight(c.origHeight);
        img.SetSize(c.width, 200);
        img.LayoutAndScale();
        EXPECT_FLOAT_EQ(item->scale(), c.scale) << c.origWidth << " " << c.width;
    }
    // Loading and resizing for edit mode leave the reference and the scale.
    for (MonMode mode : {MonMode::Loading, MonMode::Resizing}) {
        img.Place().SetOrigWidth(400);
        img.Place().SetScale(0.75f);
        img.SetMode(mode);
        img.SetSize(900, 300);
        img.LayoutAndScale();
        EXPECT_EQ(img.Place().origWidth(), 400);
        EXPECT_FLOAT_EQ(item->scale(), 0.75f);
    }
    // Edit mode: the reference size follows the Place.
    img.SetMode(MonMode::Edit);
    img.LayoutAndScale();
    EXPECT_EQ(img.Place().origWidth(), 900);
    EXPECT_EQ(img.Place().origHeight(), 284);
}

TEST(MonWindow, TheTimerDrawsOnlyWhatIsDirty)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    auto *text = AddText(img, QStringLiteral("Hello"), 20, 20);
    img.Redraw();
    const QPoint spot(300, 300);  // on the Place, clear of every item
    const TColor marker = 0x123456;
    auto mark = [&] { img.Place().canvas()->SetPixel(spot.x(), spot.y(), marker); };
    auto marked = [&] { return img.Canvas()->Pixel(spot.x(), spot.y()) == marker; };

    mark();
    form.OnTimer();
    EXPECT_TRUE(marked()) << "nothing dirty: nothing drawn";

    text->Invalidate(DirtyItem);
    form.OnTimer();
    EXPECT_TRUE(marked()) << "one item dirty: only that item drawn";
    EXPECT_EQ(text->dirty(), 0);

    MarkMonitorData(g.Monitor);
    EXPECT_EQ(g.Monitor.MonitorDataArrived, 1);
    EXPECT_NE(img.Place().dirty(), 0);
    form.OnTimer();
    EXPECT_FALSE(marked()) << "new live data: the whole Place drawn";
    EXPECT_EQ(img.Place().dirty(), 0);
}

TEST(MonWindow, ItemsBeyondThePlaceNeverDrawOverTheStrip)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    img.Redraw();
    const QImage strip = img.Picture().copy(0, img.Strip().Top(), img.Width(), img.StripHeight());
    // A layout whose items reach below its Place (a file's, say): the whole
    // Place drawn, then one item alone, as the timer draws new live data.
    auto *low = AddItem<CMyIndicator>(img, 1010, 10, img.Place().Height() - 10, 200, 60);
    low->SetColorMk(0x0000FF);
    img.Redraw();
    EXPECT_EQ(img.Picture().copy(0, img.Strip().Top(), img.Width(), img.StripHeight()), strip);
    low->Invalidate(DirtyItem);
    img.DrawDirty();
    EXPECT_EQ(img.Picture().copy(0, img.Strip().Top(), img.Width(), img.StripHeight()), strip);
    EXPECT_NE(img.Canvas()->Pixel(12, img.Place().Height() - 2), img.Color()) << "the item's part on the Place";
}

TEST(MonWindow, MarkMonitorDataBeforeTheWindowExistsDoesNothing)
{
    MonitorTestState g;
    {
        TFormEM form(g.Monitor);
    }
    EXPECT_EQ(g.Monitor.MonitorPlace, nullptr);
    MarkMonitorData(g.Monitor);
    EXPECT_EQ(g.Monitor.MonitorDataArrived, 0);
}

TEST(MonWindow, EditModeFollowsTheEditButtonWithinOneTick)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    img.Place().SetOrigWidth(300);
    img.Place().SetOrigHeight(200);
    auto *a = AddItem<CMyValue>(img, 1010, 10, 10, 40, 20);
    a->SetSelected(1);
    img.Place().SetScale(1.5f);
    ASSERT_FLOAT_EQ(a->scale(), 1.5f);

    img.ToggleEditMode();
    EXPECT_EQ(img.Mode(), MonMode::ReadOnly) << "the command only toggles the button";
    form.OnTimer();
    EXPECT_EQ(img.Mode(), MonMode::Edit);
    EXPECT_EQ(form.size(), QSize(300, 216)) << "the reference size plus the strip";
    EXPECT_EQ(img.Place().Width(), 300);
    EXPECT_EQ(img.Place().Height(), 200);
    EXPECT_EQ(img.Place().editMode(), 1);
    EXPECT_FLOAT_EQ(a->scale(), 1.0f);
    EXPECT_EQ(img.Place().focused(), nullptr);
    EXPECT_EQ(img.EditButton()->TextColor(), 255u);
    EXPECT_EQ(img.EditButton()->Down(), 1);
    EXPECT_STREQ(img.StatusItem()->s()->English, "");

    img.ToggleEditMode();
    form.OnTimer();
    EXPECT_EQ(img.Mode(), MonMode::ReadOnly);
    EXPECT_EQ(img.Place().editMode(), 0);
    EXPECT_EQ(img.Place().selCount(), 0);
    EXPECT_EQ(a->selected(), 0);
    EXPECT_EQ(img.EditButton()->TextColor(), 0u);
    EXPECT_EQ(img.EditButton()->Down(), 0);
    EXPECT_STREQ(img.StatusItem()->s()->English, "Read only");
    // Leaving gives the window back the size it had (592 x 408), in the
    // layout's shape.
    EXPECT_EQ(form.size(), QSize(588, 408));
    EXPECT_FLOAT_EQ(a->scale(), 588.0f / 300.0f);
}

TEST(MonWindow, EditModeNeverMakesTheWindowLargerThanThePlaceMayBe)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    img.Place().SetOrigWidth(30000);
    img.Place().SetOrigHeight(20000);
    EnterEditMode(form);
    EXPECT_EQ(QSize(img.Place().Width(), img.Place().Height()), QSize(1280, 1024));
    EXPECT_EQ(img.Place().origWidth(), 1280);
    EXPECT_EQ(img.Place().origHeight(), 1024);
    // Nor larger than the screen's available area: it shows the Place in
    // part.
    EXPECT_TRUE(form.AvailableArea().contains(QRect(form.AvailableArea().topLeft(), form.WindowBounds().size())));
}

TEST(MonWindow, ClickingTheStripButtonsTogglesPinAndEditMode)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    TMonImg &img = form.Img();
    const QPoint edit(img.EditButton()->Left() + 5, img.EditButton()->Top() + 5);
    QTest::mouseClick(&form, Qt::LeftButton, {}, edit);
    EXPECT_EQ(img.EditButton()->state(), 1);
    form.OnTimer();
    EXPECT_EQ(img.Mode(), MonMode::Edit);

    const QPoint pin(img.Pin()->Left() + 5, img.Pin()->Top() + 5);
    QTest::mouseClick(&form, Qt::LeftButton, {}, pin);
    EXPECT_EQ(img.Pin()->state(), 1);
    form.OnTimer();
    EXPECT_EQ(form.StayOnTop(), 1);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.isVisible()) << "changing the style keeps the window shown";
    img.TogglePin();
    form.OnTimer();
    EXPECT_EQ(form.StayOnTop(), 0);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MonWindow, CaptionFollowsTheLinkLabelAndTheLanguage)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.OnTimer();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External Monitor")) << "no label: kept";
    EXPECT_EQ(form.CaptionState(), -1);

    bool linkLost = true;
    form.SetLinkLabel(&linkLost);
    form.OnTimer();
    EXPECT_EQ(form.CaptionState(), 0);
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("External monitor   (!!! No connection with PC !!!)"));
    linkLost = false;
    form.OnTimer();
    EXPECT_EQ(form.CaptionState(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External monitor   (Connected)"));

    // The caption is set only on a change: a title set meanwhile stays.
    form.setWindowTitle(QStringLiteral("x"));
    form.OnTimer();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("x"));
    LanguageIndex = LangCzech;
    form.OnTimer();
    EXPECT_EQ(form.CaptionLanguage(), 3);
    EXPECT_EQ(form.windowTitle(), TranslateText(2, lng2::kExtMonConnected, 3));
}

TEST(MonWindow, PressesReachThePlaceOnlyInEditMode)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    TMonImg &img = form.Img();
    auto *v = AddItem<CMyValue>(img, 1010, 50, 50, 60, 30);
    img.Redraw();
    const QPoint on(70, 60);

    QTest::mouseClick(&form, Qt::LeftButton, {}, on);
    EXPECT_EQ(img.Place().focused(), nullptr) << "read-only: a press reaches no item";
    QTest::mousePress(&form, Qt::RightButton, {}, on);
    EXPECT_EQ(img.Place().focused(), nullptr) << "read-only right click keeps the focus";
    EXPECT_EQ(img.InsertPoint(), QPoint(70, 60));
    EXPECT_EQ(PopupOf(form)->actions().size(), 2) << "the popup is still built";
    PopupOf(form)->hide();

    EnterEditMode(form);
    QTest::mousePress(&form, Qt::RightButton, {}, on);
    PopupOf(form)->hide();
    EXPECT_EQ(img.Place().focused(), v) << "edit mode: a right click focuses the item";
}

TEST(MonWindow, DoubleClickOpensPropertiesOnceAndStartsNoMove)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    EnterEditMode(form);
    TMonImg &img = form.Img();
    CMyText *t = AddText(img, QStringLiteral("abc"), 40, 40);
    auto *pic = new CMyImage();
    img.Place().Insert(pic);
    pic->SetLeft(200);
    pic->SetTop(100);
    pic->SetWidth(50);
    pic->SetHeight(50);
    img.Redraw();

    ModalAnswerer<QDialog> answer([](QDialog &d) { d.done(kTextDialogCancel); });
    // What the window system delivers for a double click: press, release,
    // the double click in place of the second press, release.
    auto doubleClick = [&form](QPoint p) {
        QTest::mousePress(&form, Qt::LeftButton, {}, p);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, p);
        QTest::mouseDClick(&form, Qt::LeftButton, {}, p);
        EXPECT_EQ(form.Img().LeftDown(), 1);
        EXPECT_EQ(form.Img().SkipLeftDown(), 0) << "the press of the double click was skipped";
        EXPECT_EQ(form.Img().Place().focused() ? form.Img().Place().focused()->moving() : 0, 0);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, p);
    };
    const QPoint onText(t->Left() + 5, t->Top() + 5);
    doubleClick(onText);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(img.Place().focused(), t);
    img.ImageMouseMove(onText.x() + 30, onText.y() + 30);
    EXPECT_EQ(QPoint(t->Left(), t->Top()), QPoint(40, 40));

    const QPoint onPicture(220, 120);
    doubleClick(onPicture);
    EXPECT_EQ(img.Place().focused(), pic);
    EXPECT_EQ(answer.Count(), 1) << "an image has no properties";
}

TEST(MonWindow, InsertAddsLiveValuesInEitherModeAndDeleteDeletesOnlyInEditMode)
{
    MonitorTestState g;
    TFormCIDList picker;
    TFormEM form(g.Monitor);
    form.SetPicker(&picker);
    form.show();
    TMonImg &img = form.Img();
    // Read-only at twice the reference size.
    img.Place().SetOrigWidth(form.width() / 2);
    img.Place().SetOrigHeight((form.height() - 16) / 2);
    auto *a = AddItem<CMyValue>(img, 1010, 10, 10, 40, 20);
    AddItem<CMyValue>(img, 1020, 10, 60, 40, 20);
    img.LayoutAndScale();
    ASSERT_FLOAT_EQ(a->scale(), 2.0f);

    // Read-only: Insert opens the picker; what it adds is drawn at the
    // Place's scale and left unselected; Delete deletes nothing.
    ModalAnswerer<TFormCIDList> answer([](TFormCIDList &p) {
        PickerParts(p).List->Root().FindNode(1030)->SetTicks({0, 1, 1, 0});
        p.done(TFormCIDList::kResultOk);
    });
    QTest::keyClick(&form, Qt::Key_Insert);
    EXPECT_EQ(answer.Count(), 1);
    ASSERT_EQ(img.Place().items().size(), 4u);
    for (const CMyComponent *item : img.Place().items()) {
        EXPECT_EQ(item->selected(), 0);
        EXPECT_FLOAT_EQ(item->scale(), 2.0f);
    }
    EXPECT_EQ(img.Place().items()[2]->id(), 1030);
    QTest::keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(img.Place().items().size(), 4u);

    EnterEditMode(form);
    img.Place().ClearSelection();
    img.Place().items()[0]->SetSelected(1);
    img.Place().CountSelection();
    QTest::keyClick(&form, Qt::Key_Delete);
    ASSERT_EQ(img.Place().items().size(), 3u);
    EXPECT_EQ(img.Place().items()[0]->id(), 1020);
}

// The keys the monitor acts on reach it as their numbers; Shift+Tab, Enter,
// Space, Escape and the rest do not reach it at all.
TEST(MonWindow, OnlyItsOwnKeysReachTheMonitor)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_Tab, 9},       {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},   {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},  {Qt::Key_Backtab, 0},  {Qt::Key_Return, 0},  {Qt::Key_Enter, 0},
        {Qt::Key_Space, 0},     {Qt::Key_Escape, 0},   {Qt::Key_PageUp, 0},  {Qt::Key_Home, 0},
        {Qt::Key_Backspace, 0}, {Qt::Key_C, 0},        {Qt::Key_Alt, 0},
    };
    for (const auto &[qtKey, code] : cases)
        EXPECT_EQ(TFormEM::KeyCodeOf(qtKey), code) << std::hex << qtKey;
}

TEST(MonWindow, ReadoutShowsTheFocusedItemsRectangle)
{
    MonitorTestState g;
    CMyValue v;
    v.SetLeft(5);
    v.SetTop(12);
    v.SetWidth(100);
    v.SetHeight(35);
    EXPECT_EQ(TMonImg::ReadoutText(v), QStringLiteral("  5, 12 100x 35"));
}

TEST(MonWindow, OnlyOneWheelStepIsRoutedPerTick)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.OnMouseWheel(120);
    EXPECT_EQ(form.WheelTaken(), 1);
    form.OnMouseWheel(120);
    EXPECT_EQ(form.WheelTaken(), 1);
    form.OnTimer();
    EXPECT_EQ(form.WheelTaken(), 0);
}

// ---- resizes (their rules: tests/extmonitor_core/test_window_geometry.cpp) ----

TEST(MonWindow, TheWindowsOwnSizeSettingsPassTheLimits)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    EnterEditMode(form);
    AddItem<CMyValue>(img, 1010, 300, 10, 100, 20);
    form.SetWindowWidth(250);
    EXPECT_EQ(form.width(), 400) << "not narrower than the items";
    form.SetWindowWidth(5000);
    EXPECT_EQ(img.Place().Width(), 1280);
    EXPECT_LE(form.WindowBounds().width(), form.AvailableArea().width());
}

TEST(MonWindow, AUserResizeInReadOnlyModeKeepsTheAspectRatio)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    QApplication::processEvents();
    TMonImg &img = form.Img();
    ASSERT_EQ(img.Place().origWidth(), 592);
    ASSERT_EQ(img.Place().origHeight(), 392);
    // As the window system reports a drag of the right edge (within the
    // screen of 800 x 600).
    form.windowHandle()->resize(700, 408);
    // Answered once the size has stopped changing.
    EXPECT_TRUE(testsupport::WaitUntil("the window's answer to the size it was given",
                                       [&form] { return form.width() == 700 && !form.ResizeSettling(); }));
    EXPECT_EQ(form.size(), QSize(700, 463 + 16));
    EXPECT_EQ(img.Place().Width(), 700);
    EXPECT_EQ(img.Place().Height(), 463);
}

// A window manager that keeps the size it gave (as one does while the user
// resizes the window by keys) puts the window back twice when the program
// answers: the program asks again until the window has the layout's shape.
TEST(MonWindow, AResizeTheWindowManagerPutsBackIsAnsweredAgainUntilTaken)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QSize dragged(700, 408);
    // Puts the window back at the size it gave, the first two times the
    // program sizes it otherwise.
    struct PutBack : QObject {
        TFormEM &form;
        QSize dragged;
        int putBack = 0;
        PutBack(TFormEM &f, QSize d) : form(f), dragged(d) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Resize && !e->spontaneous() && form.size() != dragged && putBack < 2) {
                ++putBack;
                QTimer::singleShot(0, &form, [this] { form.windowHandle()->resize(dragged); });
            }
            return false;
        }
    } manager(form, dragged);
    form.installEventFilter(&manager);
    form.windowHandle()->resize(dragged);
    EXPECT_TRUE(testsupport::WaitUntil("the window put back twice and its answer settled",
                                       [&] { return manager.putBack == 2 && !form.ResizeSettling(); }))
        << "put back " << manager.putBack << " times";
    EXPECT_EQ(form.size(), QSize(700, 463 + 16));
    EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly);
}

// ---- displays ----

TEST(MonPlaceRect, FitFormToScreenMovesAWindowOntoTheScreen)
{
    QWidget w;
    const QRect screen = DisplayBounds().at(0);
    w.resize(200, 100);
    w.move(screen.right() - 50, screen.bottom() - 20);
    FitFormToScreen(&w);
    EXPECT_LE(w.frameGeometry().right(), screen.right());
    EXPECT_LE(w.frameGeometry().bottom(), screen.bottom());
    EXPECT_EQ(w.size(), QSize(200, 100));
}

} // namespace

TEST(MonWindow, HiddenItDrawsNothingAndCatchesUpWhenShown)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    TMonImg &img = form.Img();
    bool linkLost = false;
    form.SetLinkLabel(&linkLost);
    EXPECT_FALSE(TimerOf(form)->isActive());
    img.Place().Invalidate(DirtyGroup);
    QApplication::processEvents();
    EXPECT_NE(img.Place().dirty(), 0);  // no timer draws for a hidden window

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(img.Place().dirty(), 0);  // drawn before it was painted
    EXPECT_EQ(form.windowTitle(), QStringLiteral("External monitor   (Connected)"));
    EXPECT_TRUE(TimerOf(form)->isActive());
    form.hide();
    EXPECT_FALSE(TimerOf(form)->isActive());
}

namespace {

// A mouse or key event as the window system delivers it, without the
// application's own idea of the keys ever hearing of its modifiers (on X11
// that idea lags behind the events).
void SendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held, modifiers);
    QCoreApplication::sendEvent(w, &e);
}
void SendKey(QWidget *w, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent e(type, key, modifiers);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

// Ctrl and Shift count as the event being handled carries them, whatever
// the timer did meanwhile: Ctrl+click adds to the selection, Shift+arrow
// resizes, a plain arrow after Shift was let go moves.
TEST(MonWindow, CtrlAndShiftCountAsTheirEventSays)
{
    MonitorTestState g;
    TFormEM form(g.Monitor);
    form.show();
    EnterEditMode(form);
    TMonImg &img = form.Img();
    auto *a = AddItem<CMyValue>(img, 1010, 20, 20, 60, 30);
    auto *b = AddItem<CMyValue>(img, 1011, 150, 20, 60, 30);
    img.Redraw();
    const auto tick = [&] { form.OnTimer(); };
    const auto click = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
        SendMouse(&form, QEvent::MouseButtonPress, at, modifiers);
        tick();
        SendMouse(&form, QEvent::MouseButtonRelease, at, modifiers);
        tick();
    };
    click(QPoint(40, 30), Qt::NoModifier);
    ASSERT_EQ(img.Place().focused(), a);
    click(QPoint(170, 30), Qt::ControlModifier);
    EXPECT_TRUE(a->selected()) << "Ctrl+click keeps the first item selected";
    EXPECT_TRUE(b->selected());
    EXPECT_EQ(img.Place().focused(), b);

    // Shift pressed (the window system reports the key with the state from
    // before it), then Right: the focused item grows.
    click(QPoint(170, 30), Qt::NoModifier);
    ASSERT_EQ(img.Place().focused(), b);
    const int width = b->Width(), left = b->Left();
    SendKey(&form, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    tick();
    SendKey(&form, QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    tick();
    EXPECT_GT(b->Width(), width);
    EXPECT_EQ(b->Left(), left);
    SendKey(&form, QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
    SendKey(&form, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    tick();
    const int grown = b->Width();
    SendKey(&form, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    tick();
    EXPECT_EQ(b->Width(), grown);
    EXPECT_GT(b->Left(), left) << "a plain arrow moves";
}
