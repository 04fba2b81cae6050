// The COM menu of the window: thirty items made once that show what the
// core's COM menu works out (its rules are tested there), and the items'
// clicks choosing the port. Ports come from ports/COMn links in the data
// folder; the machine's own serial devices may add items of their own.
#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/com_menu_items.h"
#include "platform/loader_socket.h"
#include "params/validate.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"
#include "test_menus_rig.h"
#include "window_sim_step.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

class ComMenuWindow : public MainFormTest {
protected:
    // Links the data folder's ports/COMn to /dev/null: a present port that
    // no unit answers on.
    static void PresentPort(int n)
    {
        const QString ports = InitAppFolders().DataFolder + QStringLiteral("ports/");
        ASSERT_TRUE(QDir().mkpath(ports));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), ports + QStringLiteral("COM%1").arg(n)));
    }
};

QAction *ComItem(const TFormHlav &form, int i)
{
    return Item(form, QStringLiteral("ComMenuItem%1").arg(i).toLatin1().constData());
}

// The item whose caption is given (null when none is shown).
QAction *ComItemCaptioned(const TFormHlav &form, const QString &caption)
{
    for (int i = 0; i < kComMenuItemCount; ++i)
        if (QAction *a = ComItem(form, i); a && a->isVisible() && a->text() == caption)
            return a;
    return nullptr;
}

// Every item shows what the COM menu's state says: a separator as a line
// only, the radio items of the automatic mode in one group.
void ExpectItemsShowTheState(const TFormHlav &form, const char *when)
{
    const ComMenuItems &items = form.State().ComMenu;
    for (int i = 0; i < kComMenuItemCount; ++i) {
        SCOPED_TRACE(testing::Message() << when << ", item " << i);
        QAction *a = ComItem(form, i);
        ASSERT_NE(a, nullptr);
        const ComMenuItem &item = items[size_t(i)];
        EXPECT_EQ(a->isVisible(), item.Visible);
        EXPECT_EQ(a->isSeparator(), item.Separator);
        EXPECT_EQ(a->text(), item.Separator ? QString() : item.Caption);
        EXPECT_EQ(a->isCheckable(), !item.Separator);
        EXPECT_EQ(a->isChecked(), item.Checked);
        // A hidden action is never enabled.
        EXPECT_EQ(a->isEnabled(), item.Visible && (item.Enabled || item.Separator));
        EXPECT_EQ(a->actionGroup() != nullptr, item.Radio && !item.Separator);
    }
}

// The ticks until the main loop's port scan has run once.
void TickUntilThePortScan(TFormHlav &form)
{
    MainLoopTimer(form)->stop();
    for (int i = 0; i < 8; ++i)
        form.Timer1Timer();
}

QStringList ShownCaptions(const TFormHlav &form)
{
    QStringList out;
    for (int i = 0; i < kComMenuItemCount; ++i)
        if (QAction *a = ComItem(form, i); a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST_F(ComMenuWindow, ThirtyItemsInTheComMenuShowTheMenusState)
{
    PresentPort(2);
    WriteSettings("ComPort=5\r\n");
    auto form = Start();
    const QList<QAction *> actions = Part<QMenu>(*form, "MenuCom")->actions();
    ASSERT_EQ(actions.size(), kComMenuItemCount);
    for (int i = 0; i < kComMenuItemCount; ++i)
        EXPECT_EQ(actions[i], ComItem(*form, i));
    TickUntilThePortScan(*form);
    ExpectItemsShowTheState(*form, "COM5 chosen");
    const QStringList shown = ShownCaptions(*form);
    ASSERT_GE(shown.size(), 5);
    EXPECT_EQ(shown.mid(0, 3), (QStringList{"COM &offline", "COM &auto", "-"}));
    EXPECT_TRUE(shown.contains(QStringLiteral("COM&2")));
    // The chosen port, absent: checked, not to be clicked, no radio item.
    QAction *com5 = ComItemCaptioned(*form, QStringLiteral("COM&5"));
    ASSERT_NE(com5, nullptr);
    EXPECT_TRUE(com5->isChecked());
    EXPECT_FALSE(com5->isEnabled());
    EXPECT_EQ(com5->actionGroup(), nullptr);

    // The automatic search: the port items become radio items.
    ComItem(*form, 1)->trigger();
    ASSERT_EQ(form->State().Params.ComPort, -1);
    ExpectItemsShowTheState(*form, "automatic");
    EXPECT_TRUE(ComItem(*form, 1)->isChecked());
    EXPECT_NE(ComItemCaptioned(*form, QStringLiteral("COM&2"))->actionGroup(), nullptr);
}

TEST_F(ComMenuWindow, ClickingAnItemChoosesThePort)
{
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 2));
    WriteSettings("ComPort=5\r\n");
    auto form = Start();
    TickUntilThePortScan(*form);

    // The port item: its caption names the port.
    QAction *com2 = ComItemCaptioned(*form, QStringLiteral("COM&2"));
    ASSERT_NE(com2, nullptr);
    com2->trigger();
    EXPECT_EQ(form->State().Params.ComPort, 2);
    EXPECT_TRUE(com2->isChecked());
    EXPECT_EQ(com2->actionGroup(), nullptr);

    // The same item again changes nothing but the captions.
    com2->trigger();
    EXPECT_EQ(form->State().Params.ComPort, 2);
    EXPECT_TRUE(com2->isChecked());

    // The main loop opens the chosen port; the link comes up on it.
    ASSERT_TRUE(testsupport::WaitUntil("the link up on COM2", [&] { return form->State().Comms.Link.Connected == 1; },
                                       [&] { TickWindowWithUnit(*form, sim); }));
    ASSERT_TRUE(form->State().Comms.Port.PortHandle.IsOpen());

    // Offline closes the link; the main loop does not re-open it.
    ComItem(*form, 0)->trigger();
    EXPECT_EQ(form->State().Params.ComPort, -2);
    EXPECT_EQ(form->State().Comms.Link.Connected, 0);
    EXPECT_TRUE(ComItem(*form, 0)->isChecked());
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    for (int i = 0; i < 20; ++i)
        TickWindowWithUnit(*form, sim);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());

    // An action that is not one of the items does nothing.
    QAction stranger;
    form->MenuCom1Click(&stranger);
    EXPECT_EQ(form->State().Params.ComPort, -2);
}

// A port chosen while the port in use is being handed over to a loader: the
// port asked for is closed now, so the loader has it, and the hand-over ends
// there; the new choice is not let go.
TEST_F(ComMenuWindow, AChoiceMadeDuringAHandOverEndsIt)
{
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 2));
    WriteSettings("ComPort=2\r\n");
    auto form = Start();
    TickUntilThePortScan(*form);
    const QString caption = form->windowTitle();
    const platform::LoaderRecord handOver {platform::kMsgPortControl, 2, platform::kPortHandOverFresh};
    ASSERT_TRUE(platform::SendLoaderRecords(form->State().Comms.Loader.Path(), &handOver, 1));
    ASSERT_TRUE(testsupport::WaitUntil("the loader's record taken, the hand-over started",
                                       [&] { return form->State().Comms.Link.TransferMode == kTransferHandOver; }));

    ComItem(*form, 0)->trigger();  // COM offline
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferIdle);
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    for (int i = 0; i < 30; ++i)
        TickWindowWithUnit(*form, sim);
    EXPECT_EQ(form->State().Comms.Link.PortEnabled, 1);
    EXPECT_EQ(form->windowTitle(), caption);
}

// The menu offers only the numbers the parameter set keeps (COM1 to COM20):
// a ports/COMn link above them is not listed, and COM20 stays chosen after
// the set is clamped. (The automatic search over such links is tested with
// the main loop.)
TEST_F(ComMenuWindow, OnlyPortsTheSetKeepsAreOffered)
{
    for (int n : {20, 21, 25})
        PresentPort(n);
    WriteSettings("ComPort=-2\r\n");
    auto form = Start();
    TickUntilThePortScan(*form);
    const QStringList shown = ShownCaptions(*form);
    EXPECT_TRUE(shown.contains(QStringLiteral("COM&20"))) << shown.join(' ').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("COM&21")));
    EXPECT_FALSE(shown.contains(QStringLiteral("COM&25")));

    ComItemCaptioned(*form, QStringLiteral("COM&20"))->trigger();
    EXPECT_EQ(form->State().Params.ComPort, 20);
    ParamSet clamped = form->State().Params;
    clamped.Host = nullptr;
    ValidateParams(clamped);
    EXPECT_EQ(clamped.ComPort, 20);
}

// A stored choice the program does not keep (a settings file from elsewhere)
// chooses no port: nothing is opened or searched, not even a port where a
// unit answers, and the menu says so; the choice stays so at the next start.
TEST_F(ComMenuWindow, AStoredPortBeyondTheListOpensNothing)
{
    testsupport::SimUnit sim;
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(sim.LinkAs(InitAppFolders().DataFolder, 2));
    for (const char *stored : {"ComPort=21\r\n", "ComPort=25\r\nComPortAuto=2\r\n", "ComPort=-7\r\n"}) {
        SCOPED_TRACE(stored);
        WriteSettings(stored);
        for (int start = 0; start < 2; ++start) {
            auto form = Start();
            for (int i = 0; i < 100; ++i)
                TickWindowWithUnit(*form, sim);
            EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
            EXPECT_TRUE(sim.Commands().empty());
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(ComItem(*form, 0)->isChecked()) << "COM offline";
            ExpectItemsShowTheState(*form, stored);
            form->FormClose();
        }
    }
}
