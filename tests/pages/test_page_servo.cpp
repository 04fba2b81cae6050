// The Servo page: the map table, the enable switch kept equal to the table's
// enabled state both ways, and the axis use.
#include "pages/page_servo.h"
#include "test_page_bike_fixture.h"

#include <QApplication>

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
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxServoEnable")->y(), kSheetClientHeight - 30);
    EXPECT_FALSE(Ctl<QCheckBox>("CheckBoxServoEnable")->isHidden());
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
    pages->Map(PageMap::Servo)->DoCommand(19);
    EXPECT_TRUE(Ctl<QCheckBox>("CheckBoxServoEnable")->isChecked());
    EXPECT_EQ(params.Image.Byte(1242), 1);
    EXPECT_EQ(host.Commits, commits + 3);
}

TEST_F(ServoPageTest, AxisUse)
{
    Show(PgServo);
    TTab *tab = pages->Map(PageMap::Servo);
    struct Case {
        int command;
        uint8_t stored;
    };
    // 13: rpm only (TPS collapsed), 14: TPS only (rpm collapsed), 15: both.
    const Case cases[] = {{13, 1}, {14, 2}, {15, 0}};
    for (const Case &c : cases) {
        tab->DoCommand(c.command);
        EXPECT_EQ(params.Image.Byte(1243), c.stored) << c.command;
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
    LanguageIndex = 3;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxServoEnable")->text(), TranslateText(4, "Servo enable", 3));
}

} // namespace
