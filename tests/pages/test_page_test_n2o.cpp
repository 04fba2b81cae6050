/*
 * Drives the Test and N2O pages built by WindowPagesFixture through their controls and checks what
 * they leave in the image, in the link's test requests and on the controls. Values typed into
 * up-downs are committed, then read back as image bytes in their stored units and as the positions
 * the up-downs hold after the refresh. Test buttons set request bits without committing, and while
 * a test runs, UpdateTestButtons leaves only Start and Stop enabled. The N2O tab follows the
 * second power output's mode.
 */
#include "test_page_monitor_fixture.h"

#include "pages/page_n2o.h"
#include "pages/page_test.h"

#include <QPushButton>

namespace windowpages {
namespace {

class TestAndN2OPages : public WindowPagesFixture {};

TEST_F(TestAndN2OPages, TestSettingsGoIntoTheImageInItsUnits)
{
    pages->ShowPage(PgTest);
    struct Case {
        int rpm, servo, bar0, bar3;
        int rpmByte, servoByte, rpmShown, servoShown;
    };
    // Rpm is stored in hundreds and servo in tens, rounded down: 25000 and 2500 both give 250; 250
    // gives 2, shown again as 200; and 15 gives 1, shown as 10.
    const Case cases[] = {
        {25000, 2500, 100, 200, 250, 250, 25000, 2500},
        {250, 15, 120, 180, 2, 1, 200, 10},  // integer division, shown after the refresh
        {200, 10, 130, 170, 2, 1, 200, 10},
    };
    for (const Case &c : cases) {
        Type(Ctl<TUpDown>("UpDownTestRpm"), c.rpm);
        Type(Ctl<TUpDown>("UpDownTestServo"), c.servo);
        // The clamps keep the bar points rising; the middle ones sit
        // between the ends here.
        Type(Ctl<TUpDown>("UpDownLambdaBar0"), c.bar0);
        Type(Ctl<TUpDown>("UpDownLambdaBar1"), c.bar0 + 10);
        Type(Ctl<TUpDown>("UpDownLambdaBar2"), c.bar3 - 10);
        Type(Ctl<TUpDown>("UpDownLambdaBar3"), c.bar3);
        Ctl<QCheckBox>("CheckBoxTestJetFuelOn")->setChecked(true);  // commits at once
        pages->CommitEditNow();
        EXPECT_EQ(params.Image.Byte(1126), c.rpmByte) << c.rpm;
        EXPECT_EQ(params.Image.Byte(1127), c.servoByte) << c.servo;
        EXPECT_EQ(params.Image.Byte(1111), c.bar0);
        EXPECT_EQ(params.Image.Byte(1112), c.bar0 + 10);
        EXPECT_EQ(params.Image.Byte(1114), c.bar3);
        EXPECT_EQ(params.Image.Byte(1091), 1);
        // StoredPosition holds the value read back from the image, so a rounded value shows here
        // rounded.
        EXPECT_EQ(Ctl<TUpDown>("UpDownTestRpm")->StoredPosition(), c.rpmShown);
        EXPECT_EQ(Ctl<TUpDown>("UpDownTestServo")->StoredPosition(), c.servoShown);
    }
}

// Test buttons set bits in the link's test request with no commit; while a test runs, only Start
// and Stop stay enabled.
TEST_F(TestAndN2OPages, TestButtonsSetRequestBitsAndWaitWhileATestRuns)
{
    auto *t = Page<TestPage>(PgTest);
    Ctl<QPushButton>("ButtonTestJet1A")->click();
    Ctl<QPushButton>("ButtonTestFan2")->click();
    Ctl<QPushButton>("ButtonTestServo3Minus")->click();
    // A sender that is not a test button leaves every request byte as it was.
    t->ButtonTestClick(Ctl<QGroupBox>("GroupBox1"));  // not a test button: nothing
    EXPECT_EQ(link.TestRequest[0], 1);
    EXPECT_EQ(link.TestRequest[1], 0);
    EXPECT_EQ(link.TestRequest[2], 8);
    EXPECT_EQ(link.TestRequest[3], 8);
    EXPECT_EQ(host.Commits, 0);

    // The sixteen test buttons; Start and Stop stay enabled.
    const char *const buttons[] = {
        "ButtonTestJet1A", "ButtonTestJet2A",       "ButtonTestIgn1",        "ButtonTestIgn2",
        "ButtonTestPilotLight", "ButtonTestFuelPump", "ButtonTestFan1",      "ButtonTestFan2",
        "ButtonTestGas",   "ButtonTestRpm",         "ButtonTestStart",       "ButtonTestStop",
        "ButtonTestServoExPlus", "ButtonTestServoExMinus", "ButtonTestServo3Plus", "ButtonTestServo3Minus",
    };
    // With a test running, every listed button except Start and Stop is disabled.
    live.TestRunning = 1;
    UpdateTestButtons(*pages);
    for (const char *name : buttons) {
        const bool always = QByteArray(name) == "ButtonTestStart" || QByteArray(name) == "ButtonTestStop";
        EXPECT_EQ(Ctl<QPushButton>(name)->isEnabled(), always) << name;
    }
    live.TestRunning = 0;
    UpdateTestButtons(*pages);
    for (const char *name : buttons)
        EXPECT_TRUE(Ctl<QPushButton>(name)->isEnabled()) << name;
}

// Each N2O up-down is typed and committed into its own image byte, in its own unit; the delay
// limit and the repeat step are checked afterwards.
TEST_F(TestAndN2OPages, N2OValuesGoIntoTheirCrossedBytes)
{
    // Mode 3 on the second power output is what makes the N2O tab visible.
    params.Record.PowerOut[1].OutMode = 3;
    RecordToImage(params);
    pages->ShowPage(PgN2O);
    // GasD and RetardD are stored in hundreds (20000 gives 200) and placed after their T rows, at
    // 1016 and 1020; N2O_RPMmin 5000 gives 50; GasJetKor stores 100 less, so 100 gives 0 and 350
    // gives 250.
    const pagetest::RowByteCase cases[] = {
        {"Gas1", 40, 1013, 40},        {"Gas2", 90, 1014, 90},
        {"GasD", 20000, 1016, 200},    {"GasT", 300, 1015, 3},
        {"Retard1", 5, 1017, 5},       {"Retard2", 25, 1018, 25},
        {"RetardD", 700, 1020, 7},     {"RetardT", 800, 1019, 8},
        {"GasJetKor1", 100, 1057, 0},  {"GasJetKor2", 350, 1058, 250},
        {"N2O_RPMmin", 5000, 1424, 50}, {"N2O_TPSmin", 85, 1425, 85},
        {"N2O_Repeat", 20, 1426, 20},
    };
    auto upDown = [this](const char *row) { return Ctl<TUpDown>(QStringLiteral("UpDown") + row); };
    for (const pagetest::RowByteCase &c : cases)
        Type(upDown(c.name), c.value);
    pages->CommitEditNow();
    for (const pagetest::RowByteCase &c : cases) {
        EXPECT_EQ(params.Image.Byte(c.byte), c.stored) << c.name;
        EXPECT_EQ(upDown(c.name)->StoredPosition(), c.value) << c.name;
    }
    // The delays end where the commit's clamps end them, at 200 (20000 ms):
    // a higher value typed is held there by the up-down itself.
    for (const char *row : {"GasD", "RetardD"}) {
        // 25500 typed into a delay up-down is held at 20000 by the up-down itself, so the commit
        // stores 200.
        Type(upDown(row), 25500);
        EXPECT_EQ(upDown(row)->Position(), 20000) << row;
    }
    pages->CommitEditNow();
    EXPECT_EQ(params.Image.Byte(1016), 200);
    EXPECT_EQ(params.Image.Byte(1020), 200);

    // The repetition rate steps by 2 up to 20.
    TUpDown *rate = upDown("N2O_Repeat");
    // From 6, one click up gives 8, because the rate steps by 2 between 6 and 20.
    SetUpDownValue(rate, rate->Associate(), 6);
    rate->ClickStep(1);
    EXPECT_EQ(rate->StoredPosition(), 8);
    EXPECT_EQ(rate->Min(), 6);
    EXPECT_EQ(rate->Max(), 20);
}

// The N2O tab shows only when the second power output is in mode 3; the first output's mode does
// not count.
TEST_F(TestAndN2OPages, N2OTabFollowsTheSecondPowerOutput)
{
    const int tab = PageTabIndex(*control, pages->Sheet(PgN2O));
    ASSERT_EQ(tab, PgN2O);
    for (int mode : {0, 1, 2, 3}) {
        params.Record.PowerOut[1].OutMode = mode;
        pages->RecordToPages(PgPowerOut);
        EXPECT_EQ(control->isTabVisible(tab), mode == 3) << mode;
    }
    // Output 1 does not decide it.
    params.Record.PowerOut[0].OutMode = 3;
    params.Record.PowerOut[1].OutMode = 0;
    pages->RecordToPages(PgN2O);
    EXPECT_FALSE(control->isTabVisible(tab));
}

TEST_F(TestAndN2OPages, CaptionsInGerman)
{
    LanguageIndex = LangGerman;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(Ctl<QCheckBox>("CheckBoxTestIgnFuelOn")->text(), QStringLiteral("Kraftstoffpumpe ein"));
    EXPECT_EQ(Ctl<QLabel>("LabelLambdaBar0")->text(), QStringLiteral("Anfang"));
    EXPECT_EQ(Ctl<QLabel>("LabelGasD")->text(), Ctl<QLabel>("LabelRetardD")->text());
    EXPECT_NE(Ctl<QLabel>("LabelGas1")->text(), QStringLiteral("N2O initial [%]"));
    // Every caption label fits its text.
    for (const char *row : {"Gas1", "Gas2", "GasD", "GasT", "Retard1", "Retard2", "RetardD", "RetardT",
                            "GasJetKor1", "GasJetKor2", "N2O_RPMmin", "N2O_TPSmin", "N2O_Repeat"}) {
        QLabel *label = Ctl<QLabel>(QStringLiteral("Label") + row);
        // Each row label must be at least as wide as its German text needs.
        EXPECT_GE(label->width(), label->sizeHint().width()) << row;
    }
}

} // namespace
} // namespace windowpages
