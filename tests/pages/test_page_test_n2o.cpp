#include "test_page_monitor_fixture.h"

#include "pages/page_n2o.h"
#include "pages/page_test.h"

namespace windowpages {
namespace {

class TestAndN2OPages : public WindowPagesFixture {};

TEST_F(TestAndN2OPages, TestSettingsGoIntoTheImageInItsUnits)
{
    auto *t = Page<TestPage>(PgTest);
    ASSERT_NE(t, nullptr);
    pages->ShowPage(PgTest);
    struct Case {
        int rpm, servo, bar0, bar3;
        int rpmByte, servoByte, rpmShown, servoShown;
    };
    const Case cases[] = {
        {25000, 2500, 100, 200, 250, 250, 25000, 2500},
        {250, 15, 120, 180, 2, 1, 200, 10},  // integer division, shown after the refresh
        {200, 10, 130, 170, 2, 1, 200, 10},
    };
    for (const Case &c : cases) {
        Type(t->UpDownTestRpm, c.rpm);
        Type(t->UpDownTestServo, c.servo);
        // The clamps keep the bar points rising; the middle ones sit
        // between the ends here.
        Type(t->UpDownLambdaBar[0], c.bar0);
        Type(t->UpDownLambdaBar[1], c.bar0 + 10);
        Type(t->UpDownLambdaBar[2], c.bar3 - 10);
        Type(t->UpDownLambdaBar[3], c.bar3);
        t->CheckBoxTestJetFuelOn->setChecked(true);  // commits at once
        pages->CommitEditNow();
        EXPECT_EQ(params.Image.Byte(1126), c.rpmByte) << c.rpm;
        EXPECT_EQ(params.Image.Byte(1127), c.servoByte) << c.servo;
        EXPECT_EQ(params.Image.Byte(1111), c.bar0);
        EXPECT_EQ(params.Image.Byte(1112), c.bar0 + 10);
        EXPECT_EQ(params.Image.Byte(1114), c.bar3);
        EXPECT_EQ(params.Image.Byte(1091), 1);
        EXPECT_EQ(t->UpDownTestRpm->StoredPosition(), c.rpmShown);
        EXPECT_EQ(t->UpDownTestServo->StoredPosition(), c.servoShown);
    }
}

TEST_F(TestAndN2OPages, TestButtonsSetRequestBitsAndWaitWhileATestRuns)
{
    auto *t = Page<TestPage>(PgTest);
    t->ButtonTestJet1A->click();
    t->ButtonTestFan2->click();
    t->ButtonTestServo3Minus->click();
    t->ButtonTestClick(t->GroupBox1);  // not a test button: nothing
    EXPECT_EQ(link.TestRequest[0], 1);
    EXPECT_EQ(link.TestRequest[1], 0);
    EXPECT_EQ(link.TestRequest[2], 8);
    EXPECT_EQ(link.TestRequest[3], 8);
    EXPECT_EQ(host.Commits, 0);

    live.TestRunning = 1;
    UpdateTestButtons(*pages);
    for (const auto &b : t->TestButtons) {
        const bool always = b.button == t->ButtonTestStart || b.button == t->ButtonTestStop;
        EXPECT_EQ(b.button->isEnabled(), always) << b.button->objectName().toStdString();
    }
    live.TestRunning = 0;
    UpdateTestButtons(*pages);
    for (const auto &b : t->TestButtons)
        EXPECT_TRUE(b.button->isEnabled());
}

TEST_F(TestAndN2OPages, N2OValuesGoIntoTheirCrossedBytes)
{
    auto *n = Page<N2OPage>(PgN2O);
    ASSERT_NE(n, nullptr);
    params.Record.PowerOut[1].OutMode = 3;
    RecordToImage(params);
    pages->ShowPage(PgN2O);
    struct Case {
        int row, value, address, stored;
    };
    const Case cases[] = {
        {N2OPage::Gas1, 40, 1013, 40},        {N2OPage::Gas2, 90, 1014, 90},
        {N2OPage::GasD, 20000, 1016, 200},    {N2OPage::GasT, 300, 1015, 3},
        {N2OPage::Retard1, 5, 1017, 5},       {N2OPage::Retard2, 25, 1018, 25},
        {N2OPage::RetardD, 700, 1020, 7},     {N2OPage::RetardT, 800, 1019, 8},
        {N2OPage::GasJetKor1, 100, 1057, 0},  {N2OPage::GasJetKor2, 350, 1058, 250},
        {N2OPage::N2O_RPMmin, 5000, 1424, 50}, {N2OPage::N2O_TPSmin, 85, 1425, 85},
        {N2OPage::N2O_Repeat, 20, 1426, 20},
    };
    for (const Case &c : cases)
        Type(n->Rows[size_t(c.row)].UpDown, c.value);
    pages->CommitEditNow();
    for (const Case &c : cases) {
        EXPECT_EQ(params.Image.Byte(c.address), c.stored) << c.address;
        EXPECT_EQ(n->Rows[size_t(c.row)].UpDown->StoredPosition(), c.value) << c.address;
    }
    // The up-down takes the full byte range; the commit's clamps cap the
    // delay at 200 (20000 ms).
    Type(n->Rows[N2OPage::GasD].UpDown, 25500);
    EXPECT_EQ(n->Rows[N2OPage::GasD].UpDown->Position(), 25500);
    pages->CommitEditNow();
    EXPECT_EQ(params.Image.Byte(1016), 200);
    EXPECT_EQ(n->Rows[N2OPage::GasD].UpDown->StoredPosition(), 20000);

    // The repetition rate steps by 2 up to 20.
    TUpDown *rate = n->Rows[N2OPage::N2O_Repeat].UpDown;
    SetUpDownValue(rate, rate->Associate(), 6);
    rate->ClickStep(1);
    EXPECT_EQ(rate->StoredPosition(), 8);
    EXPECT_EQ(rate->Min(), 6);
    EXPECT_EQ(rate->Max(), 20);
}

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
    LanguageIndex = 1;
    FillMessageSlots(lang);
    pages->ApplyLanguageCaptions();
    auto *t = Page<TestPage>(PgTest);
    auto *n = Page<N2OPage>(PgN2O);
    EXPECT_EQ(t->CheckBoxTestIgnFuelOn->text(), QStringLiteral("Kraftstoffpumpe ein"));
    EXPECT_EQ(t->LabelLambdaBar[0]->text(), QStringLiteral("Anfang"));
    EXPECT_EQ(n->Rows[N2OPage::GasD].Label->text(), n->Rows[N2OPage::RetardD].Label->text());
    EXPECT_NE(n->Rows[N2OPage::Gas1].Label->text(), QStringLiteral("N2O initial [%]"));
    // Every caption label fits its text.
    for (const auto &row : n->Rows)
        EXPECT_GE(row.Label->width(), row.Label->sizeHint().width());
}

} // namespace
} // namespace windowpages
