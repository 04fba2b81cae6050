#include "hlav_test_access.h"
#include "mainwindow/core/main_loop.h"
#include "params/validate.h"
#include "test_menus_rig.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

using ComMenuWindow = MainFormTest;

QStringList ShownCaptions(TFormHlav &form)
{
    QStringList out;
    for (QAction *a : HlavTestAccess::ComMenu(form).ComMenuItemActions)
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST_F(ComMenuWindow, ThirtyItemsInTheComMenuFollowThePresenceTable)
{
    auto form = Start();
    const QList<QAction *> actions = HlavTestAccess::Menus(*form).MenuCom->actions();
    ASSERT_EQ(actions.size(), kComMenuItemCount);
    for (int i = 0; i < kComMenuItemCount; ++i)
        EXPECT_EQ(actions[i], HlavTestAccess::ComMenu(*form).ComMenuItemActions[size_t(i)]);

    HlavTestAccess::Link(*form).PortPresent = {};
    for (int p : {1, 3, 7})
        HlavTestAccess::Link(*form).PortPresent[size_t(p)] = 1;
    form->Params.ComPort = 5;
    HlavTestAccess::RefreshComMenu(*form);
    EXPECT_EQ(ShownCaptions(*form),
              (QStringList{"COM &offline", "COM &auto", "-", "COM&1", "COM&3", "COM&5", "COM&7"}));
    QAction *com5 = HlavTestAccess::ComMenu(*form).ComMenuItemActions[5];
    EXPECT_TRUE(com5->isChecked());
    EXPECT_FALSE(com5->isEnabled());
    EXPECT_EQ(com5->actionGroup(), nullptr);

    // Automatic mode with the link alive on COM3: a checked radio item.
    form->Params.ComPort = -1;
    form->Params.ComPortAuto = 3;
    HlavTestAccess::Link(*form).Connected = 1;
    HlavTestAccess::RefreshComMenu(*form);
    EXPECT_TRUE(HlavTestAccess::ComMenu(*form).ComMenuItemActions[1]->isChecked());
    QAction *com3 = HlavTestAccess::ComMenu(*form).ComMenuItemActions[4];
    EXPECT_EQ(com3->text(), "COM&3");
    EXPECT_TRUE(com3->isChecked());
    EXPECT_NE(com3->actionGroup(), nullptr);
    HlavTestAccess::Link(*form).Connected = 0;
    HlavTestAccess::RefreshComMenu(*form);
    EXPECT_FALSE(com3->isChecked());
}

TEST_F(ComMenuWindow, ClickingAnItemChoosesThePort)
{
    auto form = Start();
    HlavTestAccess::Link(*form).PortPresent = {};
    HlavTestAccess::Link(*form).PortPresent[2] = 1;
    form->Params.ComPort = -1;
    HlavTestAccess::RefreshComMenu(*form);

    // The port item: its caption names the port.
    HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->trigger();
    EXPECT_EQ(form->Params.ComPort, 2);
    EXPECT_TRUE(HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->isChecked());
    EXPECT_EQ(HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->actionGroup(), nullptr);

    // The same item again changes nothing but the captions.
    HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->trigger();
    EXPECT_EQ(form->Params.ComPort, 2);
    EXPECT_TRUE(HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->isChecked());

    // Offline closes the link; the main loop does not re-open it.
    HlavTestAccess::Link(*form).Connected = 1;
    HlavTestAccess::ComMenu(*form).ComMenuItemActions[0]->trigger();
    EXPECT_EQ(form->Params.ComPort, -2);
    EXPECT_EQ(HlavTestAccess::Link(*form).Connected, 0);
    EXPECT_TRUE(HlavTestAccess::ComMenu(*form).ComMenuItemActions[0]->isChecked());
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    for (int i = 0; i < 20; ++i)
        form->Timer1Timer();
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.IsOpen());

    // An action that is not one of the items does nothing.
    QAction stranger;
    form->MenuCom1Click(&stranger);
    EXPECT_EQ(form->Params.ComPort, -2);
}

// The menu offers only the numbers the parameter set keeps (COM1 to COM20):
// a ports/COMn link above them is neither listed nor reached by the
// automatic search, and COM20 stays chosen, or found by the search, after
// the set is clamped.
TEST_F(ComMenuWindow, OnlyPortsTheSetKeepsAreOffered)
{
    auto form = Start();
    const QString ports = HlavTestAccess::Folders(*form).DataFolder + QStringLiteral("ports/");
    ASSERT_TRUE(QDir().mkpath(ports));
    for (int n : {20, 21, 25})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), ports + QStringLiteral("COM%1").arg(n)));
    // No device of this machine takes part.
    QTemporaryDir noDevices;
    HlavTestAccess::Port(*form).DevRoot = noDevices.path();
    form->Params.ComPort = -2;
    HlavTestAccess::Link(*form).PortPresent = {};
    ComPortsScan(HlavTestAccess::PortCtx(*form));
    HlavTestAccess::RefreshComMenu(*form);
    EXPECT_EQ(ShownCaptions(*form), (QStringList{"COM &offline", "COM &auto", "-", "COM&20"}));

    HlavTestAccess::ComMenu(*form).ComMenuItemActions[3]->trigger();
    EXPECT_EQ(form->Params.ComPort, 20);
    ValidateParams(form->Params);
    EXPECT_EQ(form->Params.ComPort, 20);

    HlavTestAccess::ComMenu(*form).ComMenuItemActions[1]->trigger();
    ASSERT_EQ(form->Params.ComPort, -1);
    form->Params.ComPortAuto = 20;
    EXPECT_EQ(NextPresentPort(HlavTestAccess::Link(*form), 20), 20);
    ValidateParams(form->Params);
    EXPECT_EQ(form->Params.ComPortAuto, 20);
}
