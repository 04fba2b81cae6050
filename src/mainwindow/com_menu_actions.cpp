// The COM menu of the main window: 30 items made once, re-captioned from
// the port choice, the present ports and the link state.
#include "mainwindow/hlav_p.h"

#include "link/port.h"
#include "texts/message_slots.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

void FormHlavPrivate::BuildComMenu()
{
    // A filled first slot marks the menu as built, so a second call adds no duplicate items.
    if (ComMenuActions.ComMenuItemActions[0])
        return;
    ComMenuActions.ComRadioGroup = new QActionGroup(&q);
    // ExclusiveOptional lets the group have no checked item, which a plain exclusive group would
    // not allow.
    ComMenuActions.ComRadioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kComMenuItemCount; ++i) {
        auto *a = new QAction(InitialComItemCaption(i), &q);
        a->setObjectName(QStringLiteral("ComMenuItem%1").arg(i));
        a->setCheckable(true);
        // The items stay hidden until RefreshComMenu applies each item's Visible flag.
        a->setVisible(false);
        Menus.ComMenu()->addAction(a);
        QObject::connect(a, &QAction::triggered, &q, [this, a] { q.MenuCom1Click(a); });
        ComMenuActions.ComMenuItemActions[size_t(i)] = a;
        // The caption is mirrored into ComMenu so that MenuCom1Click can pass it to ComMenuChoice.
        ComMenu[size_t(i)].Caption = a->text();
    }
    FileGlue.ShowHistoryMenu(RefreshHistoryMenu(Settings.Recent));
}

void FormHlavPrivate::RefreshComMenu()
{
    // Before BuildComMenu has run there are no actions to update.
    if (!ComMenuActions.ComMenuItemActions[0])
        return;
    ComMenuInput in;
    in.ComPort = Params.ComPort;
    in.ComPortAuto = Params.ComPortAuto;
    in.Connected = Comms.Link.Connected;
    in.PortPresent = &Comms.Link.PortPresent;
    in.OfflineCaption = Lang.MessageSlots[msg::ComOffline];
    in.AutoCaption = Lang.MessageSlots[msg::ComAuto];
    RefreshComMenuItems(ComMenu, in);
    for (int i = 0; i < kComMenuItemCount; ++i) {
        QAction *a = ComMenuActions.ComMenuItemActions[size_t(i)];
        const ComMenuItem &item = ComMenu[size_t(i)];
        a->setSeparator(item.Separator);
        // A separator shows as a line only (its caption "-" stays in the state).
        a->setText(item.Separator ? QString() : item.Caption);
        // Only radio items that are not separators join the group, so checking any other item
        // leaves the radio choice alone.
        a->setActionGroup(item.Radio && !item.Separator ? ComMenuActions.ComRadioGroup : nullptr);
        a->setCheckable(!item.Separator);
        a->setChecked(item.Checked);
        // Separators are kept enabled whatever their Enabled flag says.
        a->setEnabled(item.Enabled || item.Separator);
        a->setVisible(item.Visible);
    }
}

void TFormHlav::MenuCom1Click(QAction *sender)
{
    int index = -1;
    for (int i = 0; i < kComMenuItemCount; ++i)
        if (d->ComMenuActions.ComMenuItemActions[size_t(i)] == sender)
            index = i;
    if (index < 0)
        return;
    const int old = d->Params.ComPort;
    // When ComMenuChoice gives no port, the choice is unchanged and nothing below is closed.
    if (const auto choice = ComMenuChoice(index, d->ComMenu[size_t(index)].Caption))
        d->Params.ComPort = *choice;
    // The port is re-opened by the main loop's watchdog with the new choice.
    if (d->Params.ComPort != old) {
        // The port is closed only on a real change, so choosing the current port again keeps the
        // link open.
        ComPortClose(d->PortCtx);
        PortChoiceChanged(d->Comms.Link);
    }
    d->RefreshComMenu();
    d->UpdateControls();
}
