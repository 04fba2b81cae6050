/*
 * Builds the Test page: output test buttons in groups, test rpm and servo-time settings, two
 * fuel-pump check boxes, and the four lambda bar graph points. Each test button is listed in
 * TestButtons with a request byte and a bit. All of them share ButtonTestClick, which ORs that bit
 * into the link's TestRequest. PageToRecord and RecordToPage convert the rpm and servo edits to
 * and from the record's coarser units. UpdateTestButtons disables the output buttons while the
 * live state reports a running test, and the free function of the same name reaches it from
 * outside the page.
 */
#include "pages/page_test.h"

#include "link/link_state.h"
#include "link/live.h"
#include "pages/page_helpers.h"
#include "params/param_set.h"

#include <QVariant>
#include "texts/message_slots.h"

namespace {

// In Qt, a child created under an already visible parent stays hidden until show() is called,
// hence the explicit show().
QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &caption, int x, int y, int w,
                    int h)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, y, w, h);
    g->show();
    return g;
}

QPushButton *NewButton(QWidget *parent, const char *name, const char *caption, int x, int y,
                       int w = 130)
{
    // Height is fixed at 25. Width defaults to 130, and the calls here pass 95, 200 or 450.
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, 25);
    b->show();
    return b;
}

QCheckBox *NewCheckBox(TPages &pages, QWidget *parent, const char *name, const char *caption, int x,
                       int y)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->move(x, y);
    // adjustSize fits the box to its caption, so no width is passed.
    c->adjustSize();
    c->show();
    BindCheckBox(pages, c);
    return c;
}

} // namespace

TestPage::TestPage(TPages &pages) : PageBase(pages, PgTest) {}

void TestPage::Build()
{
    QWidget *sheet = Sheet();
    TPages &p = Pages;

    // Every output group and the Stop button sit inside this group, and their coordinates are
    // relative to it.
    GroupBoxTestOut = NewGroup(sheet, "GroupBoxTestOut", QStringLiteral("Test Outs"), 8, 8, 470, 480);
    QWidget *out = GroupBoxTestOut;

    GroupBoxTestJet = NewGroup(out, "GroupBoxTestJet", QStringLiteral("Injectors"), 10, 20, 220, 110);
    ButtonTestJet1A = NewButton(GroupBoxTestJet, "ButtonTestJet1A", "Injector 1A", 10, 20, 95);
    ButtonTestJet2A = NewButton(GroupBoxTestJet, "ButtonTestJet2A", "Injector 2A", 115, 20, 95);
    // PageToRecord stores this box in TestFuelPump[1] and the ignition box in TestFuelPump[0].
    CheckBoxTestJetFuelOn = NewCheckBox(p, GroupBoxTestJet, "CheckBoxTestJetFuelOn", EnglishCaption("CheckBoxTestJetFuelOn"), 10, 60);

    GroupBoxTestIgn = NewGroup(out, "GroupBoxTestIgn", QStringLiteral("Ignition"), 240, 20, 220, 110);
    ButtonTestIgn1 = NewButton(GroupBoxTestIgn, "ButtonTestIgn1", "Ignition 1", 10, 20, 95);
    ButtonTestIgn2 = NewButton(GroupBoxTestIgn, "ButtonTestIgn2", "Ignition 2", 115, 20, 95);
    CheckBoxTestIgnFuelOn = NewCheckBox(p, GroupBoxTestIgn, "CheckBoxTestIgnFuelOn", EnglishCaption("CheckBoxTestIgnFuelOn"), 10, 60);

    GroupBoxTestSmes = NewGroup(out, "GroupBoxTestSmes", QString(), 10, 140, 220, 130);
    ButtonTestPilotLight = NewButton(GroupBoxTestSmes, "ButtonTestPilotLight", "Power Out 1", 10, 20, 95);
    ButtonTestGas = NewButton(GroupBoxTestSmes, "ButtonTestGas", "Power Out 2", 115, 20, 95);
    ButtonTestFan1 = NewButton(GroupBoxTestSmes, "ButtonTestFan1", "Fan1", 10, 55, 95);
    ButtonTestFan2 = NewButton(GroupBoxTestSmes, "ButtonTestFan2", "Fan2", 115, 55, 95);
    ButtonTestFuelPump = NewButton(GroupBoxTestSmes, "ButtonTestFuelPump", "Fuel Pump", 10, 90, 95);
    ButtonTestStart = NewButton(GroupBoxTestSmes, "ButtonTestStart", "Start", 115, 90, 95);

    GroupBoxTestRpm = NewGroup(out, "GroupBoxTestRpm", QStringLiteral("Rpm"), 240, 140, 220, 130);
    // Rpm edit runs from 200 to 25000 in steps of 100. PageToRecord stores it divided by 100.
    CreateEditUpDown(p, EditTestRpm, UpDownTestRpm, GroupBoxTestRpm, 10, 25, 200, 25000, 100, 60,
                     QStringLiteral("EditTestRpm"));
    ButtonTestRpm = NewButton(GroupBoxTestRpm, "ButtonTestRpm", "Rpm", 10, 60, 95);

    GroupBoxTestServo = NewGroup(out, "GroupBoxTestServo", QStringLiteral("Servo"), 10, 280, 450, 140);
    CreateCaptionLabel(LabelTestServo, GroupBoxTestServo, 10, 27, QStringLiteral("Time [ms]"),
                       QStringLiteral("LabelTestServo"));
    // Servo time runs from 10 to 2500 in steps of 10. PageToRecord stores it divided by 10.
    CreateEditUpDown(p, EditTestServo, UpDownTestServo, GroupBoxTestServo, 90, 25, 10, 2500, 10, 50,
                     QStringLiteral("EditTestServo"));
    ButtonTestServoExPlus = NewButton(GroupBoxTestServo, "ButtonTestServoExPlus", "Exhaust servo plus", 10, 60, 200);
    ButtonTestServoExMinus = NewButton(GroupBoxTestServo, "ButtonTestServoExMinus", "Exhaust servo minus", 10, 95, 200);
    ButtonTestServo3Plus = NewButton(GroupBoxTestServo, "ButtonTestServo3Plus", "Idle servo  plus", 230, 60, 200);
    ButtonTestServo3Minus = NewButton(GroupBoxTestServo, "ButtonTestServo3Minus", "Idle servo minus", 230, 95, 200);

    // Stop spans the whole width of the outer group, below the servo group.
    ButtonTestStop = NewButton(out, "ButtonTestStop", "Stop", 10, 435, 450);

    GroupBox1 = NewGroup(sheet, "GroupBox1", QStringLiteral("Setting of Lambda bar graph"), 490, 8, 300, 170);
    static const char *const kBarNames[4] = {"LabelLambdaBar0", "LabelLambdaBar1", "LabelLambdaBar2",
                                             "LabelLambdaBar3"};
    // The ends have caption rows; the thirds read the same in every language.
    const char *const kBarCaptions[4] = {EnglishCaption("LabelLambdaBar0"), "1/3", "2/3",
                                         EnglishCaption("LabelLambdaBar3")};
    for (int i = 0; i < 4; ++i) {
        // Rows sit 35 pixels apart: tops 25, 60, 95 and 130. Each label is 3 pixels lower than its
        // edit.
        const int top = 25 + 35 * i;
        CreateCaptionLabel(LabelLambdaBar[size_t(i)], GroupBox1, 10, top + 3,
                           QString::fromLatin1(kBarCaptions[i]), QString::fromLatin1(kBarNames[i]));
        // The four points rise, each above the one before.
        CreateEditUpDown(p, EditLambdaBar[size_t(i)], UpDownLambdaBar[size_t(i)], GroupBox1, 150, top, 100 + i,
                         197 + i, 1, 50, QStringLiteral("EditLambdaBar%1").arg(i));
    }

    // Each entry gives the request byte and the bit to set. Byte 2 holds eight single-bit outputs,
    // 1 through 128. For example, Fan2 sets bit 8 of byte 2.
    TestButtons = {{
        {ButtonTestJet1A, 0, 1},        {ButtonTestJet2A, 0, 2},
        {ButtonTestIgn1, 1, 1},         {ButtonTestIgn2, 1, 2},
        {ButtonTestPilotLight, 2, 1},   {ButtonTestFuelPump, 2, 2},
        {ButtonTestFan1, 2, 4},         {ButtonTestFan2, 2, 8},
        {ButtonTestGas, 2, 16},         {ButtonTestRpm, 2, 32},
        {ButtonTestStart, 2, 64},       {ButtonTestStop, 2, 128},
        {ButtonTestServoExPlus, 3, 1},  {ButtonTestServoExMinus, 3, 2},
        {ButtonTestServo3Plus, 3, 4},   {ButtonTestServo3Minus, 3, 8},
    }};
    for (const TestButton &t : TestButtons) {
        QPushButton *b = t.button;
        // Each lambda captures its own button, so the shared handler can find the entry by sender.
        QObject::connect(b, &QPushButton::clicked, &Pages, [this, b] { ButtonTestClick(b); });
    }
    // Sets the initial enabled state from the live test flag.
    UpdateTestButtons();
}

void TestPage::PageToRecord()
{
    ParamRecord &r = Record();
    r.TestFuelPump[0] = CheckBoxTestIgnFuelOn->isChecked() ? 1 : 0;
    r.TestFuelPump[1] = CheckBoxTestJetFuelOn->isChecked() ? 1 : 0;
    // Integer division: 2500 rpm is stored as 25, and a servo time of 250 is stored as 25.
    r.TestRpm = UpDownTestRpm->Position() / 100;
    r.TestServoTime = UpDownTestServo->Position() / 10;
    for (size_t i = 0; i < 4; ++i)
        r.Lambda1Bar[i] = UpDownLambdaBar[i]->Position();
}

void TestPage::RecordToPage()
{
    const ParamRecord &r = Record();
    {
        // The guard covers only the value writes and ends before UpdateTestButtons runs.
        UpdatingGuard guard(Pages);
        SetCheckedSilently(CheckBoxTestIgnFuelOn, r.TestFuelPump[0] != 0);
        SetCheckedSilently(CheckBoxTestJetFuelOn, r.TestFuelPump[1] != 0);
        // The stored units are multiplied back, so 25 shows as 2500 rpm and as 250 for the servo
        // time.
        SetUpDownValue(UpDownTestRpm, EditTestRpm, r.TestRpm * 100);
        SetUpDownValue(UpDownTestServo, EditTestServo, r.TestServoTime * 10);
        for (size_t i = 0; i < 4; ++i)
            SetUpDownValue(UpDownLambdaBar[i], EditLambdaBar[i], r.Lambda1Bar[i]);
    }
    UpdateTestButtons();
}

void TestPage::UpdateTestButtons()
{
    // The hook can call this before Build has created the controls; the null group box marks that
    // case.
    if (!GroupBoxTestJet)
        return;
    // Buttons are enabled only while TestRunning is exactly 0.
    const bool enabled = Pages.Context().Live.TestRunning == 0;
    // The injector group goes with its buttons; its check box with it.
    GroupBoxTestJet->setEnabled(enabled);
    for (const TestButton &t : TestButtons) {
        // Start and Stop are skipped, so they stay usable during a running test.
        if (t.button == ButtonTestStart || t.button == ButtonTestStop)
            continue;
        t.button->setEnabled(enabled);
    }
}

void TestPage::ButtonTestClick(QObject *sender)
{
    // The OR keeps any bits already set in the same byte. An unknown sender matches no entry and
    // changes nothing.
    for (const TestButton &t : TestButtons) {
        if (t.button && t.button == sender) {
            Pages.Context().Link.TestRequest[size_t(t.byte)] |= t.bit;
            return;
        }
    }
}

void UpdateTestButtons(TPages &pages)
{
    // dynamic_cast yields null when the page is absent or is not a TestPage, and then nothing is
    // done.
    if (auto *page = dynamic_cast<TestPage *>(pages.Page(PgTest)))
        page->UpdateTestButtons();
}
