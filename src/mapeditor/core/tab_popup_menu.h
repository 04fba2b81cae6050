// The popup menu of the map editor control: the entries the place under the
// pointer offers, the list of them the widget turns into its menu, and
// running the entry chosen. Built with its control, over whose sheets, views
// and table it works.
#pragma once

#include <QString>

#include <vector>

class TabCoreFace;

class TabPopupMenu {
public:
    explicit TabPopupMenu(TabCoreFace &core) : core_(core) {}
    TabPopupMenu(const TabPopupMenu &) = delete;
    TabPopupMenu &operator=(const TabPopupMenu &) = delete;

    // One entry of the menu as BuildPopupMenu leaves it in PopupItems; the
    // widget runs RunPopupItem(Action) when an entry is chosen. A separator
    // has Action PopupSeparator.
    struct PopupItem {
        int Action = 0;
        QString Caption;
        int Checked = 0;
    };
    enum PopupAction : int {
        PopupSeparator = -1,
        // 0..1000: DoCommand codes (0, 1, 2, 13..19, 40, 101)
        PopupInsertRow = 2001,
        PopupInsertColumn = 2002,
        PopupDeleteRows = 2003,
        PopupDeleteColumns = 2004,
        PopupAutoscrollOn = 2011,
        PopupAutoscrollOff = 2012,
        PopupQualityBase = 2100,    // + GraphQuality 0..5
        PopupValueLabelBase = 2200, // + ValueLabelMode 0..3
        PopupViewBase = 2300,       // + view mask 1, 2 or 4
    };

    // The entries for the place under the pointer, which is kept for the
    // insert entries.
    void BuildPopupMenu();
    const std::vector<PopupItem> &PopupItems() const { return popupItems_; }
    void RunPopupItem(int action);

private:
    // The steps BuildPopupMenu takes (tab_popup_menu.cpp).
    struct PopupSteps;
    // The point the menu was built at is over the table's items (hit-tests it).
    bool OverTable();

    TabCoreFace &core_;
    std::vector<PopupItem> popupItems_;
};
