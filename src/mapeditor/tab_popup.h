// The map editor's popup menu as a QMenu: the entries that
// TabPopupMenu::BuildPopupMenu leaves in PopupItems, each running
// TabPopupMenu::RunPopupItem when chosen.
#pragma once

class QMenu;
class QPoint;
class QWidget;
class TTabCore;

// Clears the menu and fills it from tab.Popup().PopupItems (build them first).
void FillPopupMenu(QMenu &menu, TTabCore &tab);

// Fills a menu from the items of the last BuildPopupMenu and shows it at a
// global position (nothing when there are no items); returns when the menu
// has closed, after the chosen entry has run.
void ExecPopupMenu(TTabCore &tab, QWidget *parent, const QPoint &globalPos);
