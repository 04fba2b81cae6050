#include "mainwindow/status_bar.h"
#include "mainwindow/window_place.h"
#include "support/desktop_look.h"
#include "support/lib/wait_until.h"
#include "test_menus_rig.h"
#include "texts/lngkeys.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <array>
#include <memory>

namespace {

TEST(StatusBar, FivePanels)
{
    TStatusBar1 bar;
    // The hint panel takes the room the others leave; the others have their
    // layout's widths, or what their texts need with the label's margin.
    const int widths[] = {0, 30, 380, 30, 300};
    for (int i = 1; i < TStatusBar1::kPanelCount; ++i)
        EXPECT_EQ(bar.PanelLabel(i)->width(), std::max(widths[i], bar.PanelLabel(i)->sizeHint().width())) << i;
    EXPECT_EQ(bar.PanelLabel(0)->minimumWidth(), 100);
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("EXE"));
    EXPECT_EQ(bar.PanelText(3), QStringLiteral("HEX"));
    EXPECT_TRUE(bar.PanelLabel(1)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(bar.PanelLabel(3)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(bar.PanelLabel(4)->alignment() & Qt::AlignLeft);

    bar.SetPanelText(TStatusBar1::PanelVersion, QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    bar.SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("not connected"));
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    EXPECT_EQ(bar.PanelText(4), QStringLiteral("not connected"));
    // Indices beyond the panels are ignored.
    bar.SetPanelText(5, QStringLiteral("x"));
    bar.SetPanelText(-1, QStringLiteral("x"));
    EXPECT_EQ(bar.PanelLabel(5), nullptr);
    EXPECT_TRUE(bar.PanelText(-1).isEmpty());
    bar.OnHint(QStringLiteral("Program the unit"));
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("Program the unit"));
}

// The bar shown at the size its panels ask for, laid out.
void AtItsSize(TStatusBar1 &bar)
{
    if (!bar.isVisible()) {
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    QCoreApplication::processEvents();
    bar.resize(bar.sizeHint());
    QCoreApplication::processEvents();
}

// A status text wider than its panel widens the panel where the bar has
// the room; the version line's panel is as wide as its text.
TEST(StatusBar, PanelsHoldTheirTexts)
{
    TStatusBar1 bar;
    const QString mismatch =
        QStringLiteral("Programm der Zündung ist nicht kompatibel mit dem Programm am PC!  PC-90, VRT-255");
    bar.SetPanelText(TStatusBar1::PanelStatus, mismatch);
    AtItsSize(bar);
    QLabel *status = bar.PanelLabel(TStatusBar1::PanelStatus);
    EXPECT_GE(status->width(), status->sizeHint().width());
    EXPECT_GT(status->width(), 300);
    EXPECT_EQ(status->text(), mismatch);
    bar.SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("not connected"));
    AtItsSize(bar);
    EXPECT_EQ(status->width(), 300);
    bar.SetPanelText(TStatusBar1::PanelVersion, QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    QLabel *version = bar.PanelLabel(TStatusBar1::PanelVersion);
    EXPECT_GE(version->width(), version->sizeHint().width());
    EXPECT_LT(version->width(), 380);
}

// A unit's status that the window has no room for never widens the window:
// it is cut with an ellipsis, the panel's tool tip holds it whole (as its
// characters), and it shows whole again once the window gives the room. The
// program's own panels keep what their texts need.
TEST(StatusBar, AUnitsStatusTheWindowHasNoRoomForIsCutNotWidened)
{
    QMainWindow window;
    auto *bar = new TStatusBar1;
    window.setStatusBar(bar);
    window.setCentralWidget(new QWidget);
    bar->SetPanelText(TStatusBar1::PanelVersion, QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    bar->SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("not connected"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(window.minimumSizeHint().width() + 150, 200);
    QCoreApplication::processEvents();
    const QSize shown = window.size();
    const int least = window.minimumSizeHint().width();
    QLabel *status = bar->PanelLabel(TStatusBar1::PanelStatus);

    const QString name = QStringLiteral("<img width=4000 height=40> ") + QString(60, QLatin1Char('W'))
                         + QStringLiteral("   3. 3.2018   14:05   Edition D (full)");
    bar->SetPanelText(TStatusBar1::PanelStatus, name);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), shown);
    EXPECT_EQ(window.minimumSizeHint().width(), least);
    EXPECT_EQ(bar->PanelText(TStatusBar1::PanelStatus), name);
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
    EXPECT_TRUE(name.startsWith(status->text().chopped(1))) << status->text().toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->contentsRect().width());
    QTextDocument tip;
    tip.setHtml(status->toolTip());
    EXPECT_EQ(tip.toPlainText(), name);
    for (const int i : {TStatusBar1::PanelExe, TStatusBar1::PanelVersion, TStatusBar1::PanelHex}) {
        QLabel *panel = bar->PanelLabel(i);
        EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
            << panel->text().toStdString();
    }

    // Room enough: the whole text and no tool tip.
    window.resize(shown.width() + status->fontMetrics().horizontalAdvance(name), shown.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == name; }, 5000)) << status->text().toStdString();
    EXPECT_TRUE(status->toolTip().isEmpty());
    // A short text again: the panel keeps its layout width.
    bar->SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("not connected"));
    window.resize(shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(status->text(), QStringLiteral("not connected"));
    EXPECT_EQ(status->width(), 300);
    EXPECT_TRUE(status->toolTip().isEmpty());
}

// A window with the status bar and a few hinted controls; hints are routed
// into panel 0 as the main window does it.
class HintRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        bar = new TStatusBar1;
        window->setStatusBar(bar);
        auto *central = new QWidget;
        central->setToolTip(QStringLiteral("Page|The page"));
        window->setCentralWidget(central);
        withTip = new QPushButton(QStringLiteral("A"), central);
        withTip->setToolTip(QStringLiteral("Open|Open a parameter file"));
        withStatusTip = new QPushButton(QStringLiteral("B"), central);
        withStatusTip->setToolTip(QStringLiteral("tool tip"));
        withStatusTip->setStatusTip(QStringLiteral("status tip"));
        plain = new QPushButton(QStringLiteral("C"), central);
        child = new QWidget(plain);
        window->show();
        route = new HintRoute(window.get(), [this](const QString &hint) {
            bar->OnHint(hint);
            ++reports;
        });
    }

    static void Enter(QWidget *w)
    {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(w, &e);
    }
    static void Leave(QWidget *w)
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QMainWindow> window;
    TStatusBar1 *bar = nullptr;
    QPushButton *withTip = nullptr;
    QPushButton *withStatusTip = nullptr;
    QPushButton *plain = nullptr;
    QWidget *child = nullptr;
    HintRoute *route = nullptr;
    int reports = 0;
};

TEST_F(HintRouting, EnterAndLeaveShowTheLongHint)
{
    Enter(withTip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Open a parameter file"));
    Leave(withTip);
    // Back over the page, whose hint it shows.
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("The page"));
    Enter(withStatusTip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("status tip"));
    // A control without a hint of its own shows its parent's.
    Enter(child);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("The page"));
    // Leaving the window clears the hint.
    Leave(window.get());
    EXPECT_TRUE(bar->PanelText(0).isEmpty());
    // The fixed panels are untouched.
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("EXE"));
}

TEST_F(HintRouting, StatusTipsDoNotPaintOverThePanels)
{
    QStatusTipEvent tip(QStringLiteral("painted message"));
    QCoreApplication::sendEvent(withStatusTip, &tip);
    EXPECT_TRUE(bar->currentMessage().isEmpty());
    EXPECT_TRUE(bar->PanelLabel(0)->isVisibleTo(window.get()));
    EXPECT_NE(bar->PanelText(0), QStringLiteral("painted message"));
}

TEST_F(HintRouting, MenuItemHintsReachThePanel)
{
    QMenu menu;
    QStatusTipEvent tip(QStringLiteral("Save the parameter file"));
    QCoreApplication::sendEvent(&menu, &tip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Save the parameter file"));
}

// A real menu: the hint of the item the keys highlight stands in the panel
// while the menu is open and goes when it closes.
TEST_F(HintRouting, AMenuItemsHintGoesWhenTheMenuCloses)
{
    QMenu menu(window.get());
    menu.addAction(QStringLiteral("Save"))->setStatusTip(QStringLiteral("Save the parameter file"));
    menu.popup(window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Save the parameter file"));
    QTest::keyClick(&menu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_NE(bar->PanelText(0), QStringLiteral("Save the parameter file"));
}

// While a menu is open the widgets beneath it give no hints: the enter and
// leave events they get as the menu takes the mouse (the mouse resting on
// the window while the keys open the menu) leave the item's hint standing.
TEST_F(HintRouting, TheWidgetsBeneathAnOpenMenuGiveNoHints)
{
    QMenu menu(window.get());
    menu.addAction(QStringLiteral("Save"))->setStatusTip(QStringLiteral("Save the parameter file"));
    menu.popup(window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_Down);
    ASSERT_EQ(bar->PanelText(0), QStringLiteral("Save the parameter file"));
    Leave(withTip);
    Leave(window.get());
    Enter(window.get());
    Enter(withStatusTip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Save the parameter file"));
    QTest::keyClick(&menu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Closed, the widgets give their hints again.
    Enter(withTip);
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Open a parameter file"));
}

// A hint longer than its panel keeps to it, cut there with its whole text in
// the panel's tool tip: the other panels (EXE, the version, HEX and the
// unit's line) stay where they were, in view, while it stands.
TEST_F(HintRouting, ALongHintKeepsToItsPanel)
{
    window->resize(700, 300);
    bar->SetPanelText(TStatusBar1::PanelVersion, QStringLiteral("Torvik   RSKEY=90   COMPILE=2018_08_27"));
    bar->SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("not connected"));
    QCoreApplication::processEvents();
    std::array<QRect, TStatusBar1::kPanelCount> before;
    for (int i = 0; i < TStatusBar1::kPanelCount; ++i)
        before[size_t(i)] = bar->PanelLabel(i)->geometry();
    const QString hint = QStringLiteral("Rotate: drag mouse (X, XY) and wheel (XYZ)   \nGraph quality: "
                                        "CTRL+mouse wheel   \nView values: SHIFT + mouse wheel");
    QLabel *panel = bar->PanelLabel(TStatusBar1::PanelHint);
    ASSERT_GT(panel->fontMetrics().horizontalAdvance(hint), panel->contentsRect().width());
    bar->OnHint(hint);
    QCoreApplication::processEvents();
    for (int i = 0; i < TStatusBar1::kPanelCount; ++i) {
        QLabel *label = bar->PanelLabel(i);
        EXPECT_TRUE(label->isVisible()) << i;
        EXPECT_EQ(label->geometry(), before[size_t(i)]) << i;
        EXPECT_TRUE(bar->rect().contains(label->geometry())) << i;
    }
    EXPECT_EQ(bar->PanelText(TStatusBar1::PanelStatus), QStringLiteral("not connected"));
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_TRUE(panel->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(panel->toolTip(), hint);
    bar->OnHint(QString());
    EXPECT_TRUE(panel->toolTip().isEmpty());
}

// A hint stays one line high, whatever its line breaks and length: the page
// above keeps its height; what does not fit is cut with an ellipsis, and the
// panel's tool tip holds the whole hint.
TEST_F(HintRouting, AHintStaysOneLineHighAndWholeInItsToolTip)
{
    // Room for the hint's first words beside the other panels.
    window->resize(1100, 300);
    bar->OnHint(QStringLiteral("Program the unit"));
    QCoreApplication::processEvents();
    QLabel *panel = bar->PanelLabel(0);
    const int barHeight = bar->height(), pageHeight = window->centralWidget()->height();
    EXPECT_TRUE(panel->toolTip().isEmpty()) << "a hint shown whole needs no tool tip";
    const QString lines = QStringLiteral("Rotate: drag mouse (X, XY) and wheel (XYZ)   \nGraph quality: "
                                         "CTRL+mouse wheel   \nView values: SHIFT + mouse wheel");
    const QString runOn = (lines + QLatin1Char(' ')).repeated(3);
    for (const QString &hint : {lines, runOn}) {
        SCOPED_TRACE(hint.toStdString());
        bar->OnHint(hint);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->height(), barHeight);
        EXPECT_EQ(window->centralWidget()->height(), pageHeight);
        EXPECT_FALSE(panel->text().contains(QLatin1Char('\n')));
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
        EXPECT_TRUE(panel->text().startsWith(QStringLiteral("Rotate: drag mouse")));
        EXPECT_EQ(panel->toolTip(), hint);
        EXPECT_EQ(bar->PanelText(0), hint);
    }
    EXPECT_TRUE(panel->text().endsWith(QChar(0x2026))) << "cut with an ellipsis";
    // Narrower, the line is cut again to fit.
    window->resize(950, 300);
    QCoreApplication::processEvents();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_EQ(bar->height(), barHeight);
}

// A widget under the mouse whose hint changes announces it with a status-tip
// event: the panel follows. One that is not under the mouse changes nothing.
TEST_F(HintRouting, AChangedHintOfTheWidgetUnderTheMouseReachesThePanel)
{
    Enter(withTip);
    const auto announce = [](QWidget *w, const QString &hint) {
        w->setStatusTip(hint);
        QStatusTipEvent tip(hint);
        QCoreApplication::sendEvent(w, &tip);
    };
    announce(plain, QStringLiteral("Rotate the surface"));
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Open a parameter file")) << "not under the mouse";
    plain->setAttribute(Qt::WA_UnderMouse);
    announce(plain, QStringLiteral("Rotate the surface"));
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Rotate the surface"));
    // Its hint gone, the page's hint shows.
    announce(plain, QString());
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("The page"));
}

TEST_F(HintRouting, SameHintIsReportedOnce)
{
    Enter(withTip);
    const int after = reports;
    Enter(withTip);
    EXPECT_EQ(reports, after);
}

TEST_F(HintRouting, RouteEndsWithItsOwner)
{
    delete route;
    Enter(withTip);
    EXPECT_EQ(reports, 0);
}

} // namespace

namespace {

// The status bar shows hints and is no source of them: with the mouse over
// its panels, entering and leaving them (and the hint panel's own tool tip)
// leave the hint standing, and nothing feeds back.
TEST_F(HintRouting, PanelsShownOrHiddenUnderTheMouseLeaveTheHintStanding)
{
    window->resize(700, 300);
    QCoreApplication::processEvents();
    const QString lines = QStringLiteral("Rotate: drag mouse (X, XY) and wheel (XYZ)   \nGraph quality: "
                                         "CTRL+mouse wheel   \nView values: SHIFT + mouse wheel");
    withTip->setToolTip(lines);
    QLabel *version = bar->PanelLabel(TStatusBar1::PanelVersion);
    QCursor::setPos(version->mapToGlobal(version->rect().center()));
    QTest::mouseMove(version, version->rect().center());
    QCoreApplication::processEvents();
    const int before = reports;
    Enter(withTip);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->PanelText(0), lines);
    EXPECT_EQ(reports - before, 1);
    // Over the panels themselves, the hint stays what it was.
    for (int i = 0; i < TStatusBar1::kPanelCount; ++i) {
        Enter(bar->PanelLabel(i));
        Leave(bar->PanelLabel(i));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->PanelText(0), lines);
    EXPECT_EQ(reports - before, 1);
}

} // namespace

namespace {

// The hint of a point dragged on the Advance map's 2-D graph, in the
// language in force.
QString AdvanceDragHint()
{
    const auto name = [](const char *english) { return TranslateText(3, english); };
    return QStringLiteral("%1%2 = 0 %; %3 = 4 000; %4 = 34 °")
        .arg(TranslateText(3, lng3::kDragging), name("TPS"), name("RPM"), name("Advance"));
}

class StatusBarOfTheWindow : public MainFormTest {};

} // namespace

// At the size the window opens with, the hint panel has its 400 pixels: the
// value being dragged on a 2-D graph shows in it whole, in every language.
TEST_F(StatusBarOfTheWindow, TheOpeningSizeShowsTheDraggedValue)
{
    for (const int language : {LangEnglish, LangGerman, LangFrench, LangCzech}) {
        SCOPED_TRACE(language);
        LanguageIndex = uint8_t(language);
        auto form = Start();
        // The size it opens with on a screen with room for it (the
        // offscreen screen is smaller).
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        form->resize(LayoutNeed(form.get()));
        QCoreApplication::processEvents();
        auto *bar = form->findChild<TStatusBar1 *>(QStringLiteral("StatusBar1"));
        ASSERT_NE(bar, nullptr);
        QLabel *hint = bar->PanelLabel(TStatusBar1::PanelHint);
        EXPECT_GE(hint->width(), 400);
        const QString dragged = AdvanceDragHint();
        bar->OnHint(dragged);
        QCoreApplication::processEvents();
        EXPECT_EQ(hint->text(), dragged);
        form->FormClose();
    }
}

// With a large desktop font the fixed panels take the width their texts
// need, those of a bar made before the font changed too.
TEST(StatusBar, PanelsFollowALargeFont)
{
    TStatusBar1 before;
    const testsupport::FontScope large(16);
    TStatusBar1 after;
    // The bar made before takes the font once the events of the change
    // have run.
    EXPECT_TRUE(testsupport::WaitUntil("the bar made before at the large font",
                                       [&] { return before.PanelLabel(TStatusBar1::PanelExe)->width() > 40; }));
    for (TStatusBar1 *bar : {&before, &after}) {
        bar->SetPanelText(TStatusBar1::PanelStatus, QStringLiteral("SIM07   3. 3.2018   14:05   Edition D (full)"));
        AtItsSize(*bar);
        for (const int i : {TStatusBar1::PanelExe, TStatusBar1::PanelHex, TStatusBar1::PanelStatus}) {
            QLabel *panel = bar->PanelLabel(i);
            EXPECT_GE(panel->width(), panel->sizeHint().width()) << panel->text().toStdString();
            EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()))
                << panel->text().toStdString();
        }
    }
}
