// The Servo page: the map table, the enable switch kept equal to the table's
// enabled state both ways, the room the page takes with the map enabled and
// disabled (and the ways to enable the disabled map), and the axis use.
#include "pages/page_servo.h"
#include "test_page_bike_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using builtpages::BuiltPagesFixture;

class ServoPageTest : public BuiltPagesFixture {
protected:
    ServoPage &Servo() { return Page<ServoPage>(PgServo); }
};

TEST_F(ServoPageTest, MapTableAndSwitch)
{
    TTab *tab = pages->Map(PageMap::Servo);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Height(), kSheetClientHeight - 30);
    const CSheet &s = tab->Sheet(0);
    EXPECT_EQ(params.Record.ServoTable, &s);
    EXPECT_EQ(s.Title(), "Servo");
    EXPECT_EQ(s.Flags(), 0x609);
    EXPECT_EQ(s.X().UseOption(), 1);
    EXPECT_EQ(s.Y().UseOption(), 1);
    EXPECT_EQ(s.Data().Code(), QString("Percentage").left(7)) << "codes keep 7 characters";
    EXPECT_EQ(s.Data().StepCount(), 4);
    for (const CAxe *a : {&s.X(), &s.Y(), &s.Data()})
        EXPECT_EQ(a->Colour(), 0xCEDBFFu);
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxServoEnable")->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(Ctl<QCheckBox>("CheckBoxServoEnable")->isHidden());
    // The switch heads the page; the map, whole, fills the rest of the
    // layout below it.
    EXPECT_LT(Ctl<QCheckBox>("CheckBoxServoEnable")->geometry().bottom(), tab->y());
    EXPECT_EQ(tab->y() + tab->Height(), kSheetClientHeight);
}

// A disabled map stands under the switch as its first line alone: its own
// enable box and title, which take all the room it asks of the page, so
// that the page neither scrolls nor opens as an empty page on a small
// screen. It is enabled from the switch, from its popup ("Enable Servo"),
// from its own box, from the image or by the map editor's command; enabled,
// it shows whole under the switch, which stays put.
TEST_F(ServoPageTest, TheDisabledMapStandsAsItsEnableBoxUnderTheSwitch)
{
    // A page area smaller than the layout, as on a laptop's screen.
    control->resize(1000, 300);
    control->show();
    Show(PgServo);
    QWidget *sheet = pages->Sheet(PgServo);
    auto *scroller = qobject_cast<QScrollArea *>(sheet->parentWidget()->parentWidget());
    ASSERT_NE(scroller, nullptr);
    auto *box = Ctl<QCheckBox>("CheckBoxServoEnable");
    TTab *tab = pages->Map(PageMap::Servo);
    const QRect switchPlace = box->geometry();
    const auto settled = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const auto click = [&](Qt::MouseButton button, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, tab->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(tab, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, tab->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(tab, &release);
    };
    const auto expectDisabled = [&](const char *how) {
        settled();
        EXPECT_EQ(tab->Current()->Enabled(), 0) << how;
        EXPECT_FALSE(box->isChecked()) << how;
        EXPECT_TRUE(tab->isVisible()) << how;
        EXPECT_GT(tab->y(), box->geometry().bottom()) << how;
        // Its first line whole, and no more.
        TabText title;
        ASSERT_TRUE(tab->TitleText(title)) << how;
        EXPECT_GE(tab->height(), title.Box.Bottom) << how;
        EXPECT_LE(tab->height(), title.Room.Bottom) << how;
        EXPECT_LE(sheet->sizeHint().height(), tab->geometry().bottom() + 1 + kSheetMargin) << how;
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0) << how;
        EXPECT_EQ(box->geometry(), switchPlace) << how;
    };
    const auto expectEnabled = [&](const char *how) {
        settled();
        EXPECT_EQ(tab->Current()->Enabled(), 1) << how;
        EXPECT_TRUE(box->isChecked()) << how;
        EXPECT_TRUE(tab->isVisible()) << how;
        EXPECT_EQ(tab->height(), tab->Height()) << how;
        EXPECT_GT(tab->y(), box->geometry().bottom()) << how;
        EXPECT_GE(sheet->sizeHint().height(), tab->geometry().bottom() + 1) << how;
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(),
                  sheet->sizeHint().height() - scroller->viewport()->height())
            << how;
        EXPECT_EQ(box->geometry(), switchPlace) << how;
    };

    params.Image.SetByte(1242, 0);
    pages->RefreshPages();
    expectDisabled("disabled in the image");

    // The popup of the disabled map offers to enable it.
    click(Qt::RightButton, QPoint(200, 10));
    QAction *enable = nullptr;
    for (QAction *a : tab->PopupMenu->actions())
        if (a->text() == QStringLiteral("Enable Servo"))
            enable = a;
    ASSERT_NE(enable, nullptr) << "the disabled map's popup offers \"Enable Servo\"";
    tab->PopupMenu->hide();
    const int commits = host.Commits;
    enable->trigger();
    expectEnabled("enabled from the popup");
    EXPECT_EQ(params.Image.Byte(1242), 1);
    EXPECT_EQ(host.Commits, commits + 1);

    // The map's own enable box, both ways.
    click(Qt::LeftButton, QPoint(17, 12));
    expectDisabled("disabled by its own box");
    click(Qt::LeftButton, QPoint(17, 12));
    expectEnabled("enabled by its own box");
    EXPECT_EQ(host.Commits, commits + 3);

    box->click();
    expectDisabled("unticked");
    box->click();
    expectEnabled("ticked");
    EXPECT_EQ(control->window()->focusWidget(), tab);

    params.Image.SetByte(1242, 0);
    pages->RefreshPages();
    expectDisabled("disabled in the image");
    params.Image.SetByte(1242, 1);
    pages->RefreshPages();
    expectEnabled("enabled in the image");
    tab->DoCommand(TabCommand::ToggleEnabled);
    expectDisabled("disabled by the map editor");
}

TEST_F(ServoPageTest, SwitchTogglesTheMapWithOneUndoStepEach)
{
    control->show();
    Show(PgServo);
    params.Image.SetByte(1242, 0);
    ImageToRecord(params);
    pages->RecordToPages(PgServo);
    ASSERT_FALSE(Ctl<QCheckBox>("CheckBoxServoEnable")->isChecked());
    const int commits = host.Commits;

    Ctl<QCheckBox>("CheckBoxServoEnable")->click();
    EXPECT_EQ(pages->Map(PageMap::Servo)->Current()->Enabled(), 1);
    EXPECT_EQ(params.Image.Byte(1242), 1);
    EXPECT_EQ(host.Commits, commits + 1);
    EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxServoEnable")->isChecked());
    EXPECT_EQ(control->window()->focusWidget(), pages->Map(PageMap::Servo)) << "the enabled map takes the focus";

    Ctl<QCheckBox>("CheckBoxServoEnable")->click();
    EXPECT_EQ(pages->Map(PageMap::Servo)->Current()->Enabled(), 0);
    EXPECT_EQ(params.Image.Byte(1242), 0);
    EXPECT_EQ(host.Commits, commits + 2);

    // The map editor's own enable command ends in the same place.
    pages->Map(PageMap::Servo)->DoCommand(TabCommand::ToggleEnabled);
    EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxServoEnable")->isChecked());
    EXPECT_EQ(params.Image.Byte(1242), 1);
    EXPECT_EQ(host.Commits, commits + 3);
}

TEST_F(ServoPageTest, AxisUse)
{
    Show(PgServo);
    TTab *tab = pages->Map(PageMap::Servo);
    struct Case {
        TabCommand command;
        uint8_t stored;
    };
    // Rpm only (TPS collapsed), TPS only (rpm collapsed), both.
    const Case cases[] = {{TabCommand::UseOnlyX, 1}, {TabCommand::UseOnlyY, 2}, {TabCommand::UseBoth, 0}};
    for (const Case &c : cases) {
        tab->DoCommand(c.command);
        EXPECT_EQ(params.Image.Byte(1243), c.stored) << int(c.command);
    }
    // Both collapsed: the rpm axis wins.
    tab->Current()->X().SetCollapsed(1);
    tab->Current()->Y().SetCollapsed(1);
    pages->MapChanged(tab);
    EXPECT_EQ(params.Record.ServoAxes, 2);
}

TEST_F(ServoPageTest, ZeroRpmCountReadsAsFifteen)
{
    Show(PgServo);
    params.Image.SetByte(1430, 0);
    ImageToRecord(params);
    EXPECT_EQ(pages->Map(PageMap::Servo)->Current()->X().Count(), 15);
    Commit();
    EXPECT_EQ(params.Image.Byte(1430), 15);
}

TEST_F(ServoPageTest, FillingTheSwitchCommitsNothing)
{
    ServoPage &page = Servo();
    Show(PgServo);
    for (int enabled : {1, 0, 1}) {
        params.Record.ServoEnabled = enabled;
        page.RecordToPage();
        EXPECT_EQ(Ctl<QCheckBox>("CheckBoxServoEnable")->isChecked(), enabled == 1);
    }
    EXPECT_EQ(host.Commits, 0);
    EXPECT_EQ(mapHost.Changes, 0);
}

TEST_F(ServoPageTest, CaptionInCzech)
{
    LanguageIndex = LangCzech;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxServoEnable")->text(), TranslateText(4, "Servo enable", 3));
}

} // namespace
