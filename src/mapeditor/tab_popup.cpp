// The popup menu of a map editor control, made from the core's item list.
#include "mapeditor/tab_popup.h"

#include "mapeditor/core/tab_core.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

void FillPopupMenu(QMenu &menu, TTabCore &tab)
{
    // Cleared first, so each showing rebuilds the menu from the current item list instead of
    // adding to the last one.
    menu.clear();
    for (const TabPopupMenu::PopupItem &item : tab.Popup().PopupItems()) {
        if (item.Action == TabPopupMenu::PopupAction::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(item.Caption);
        if (item.Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const TabPopupMenu::PopupAction id = item.Action;
        TTabCore *core = &tab;
        // The lambda captures the core pointer and the action id, not the item. The menu as
        // context object ends the connection when the menu goes.
        QObject::connect(action, &QAction::triggered, &menu, [core, id] { core->Popup().RunPopupItem(id); });
    }
}

void ExecPopupMenu(TTabCore &tab, QWidget *parent, const QPoint &globalPos)
{
    QMenu menu(parent);
    FillPopupMenu(menu, tab);
    // An empty item list shows no menu at all.
    if (!menu.isEmpty())
        menu.exec(globalPos);
}
