// The popup menu of the map editor control: the entries the place under the
// pointer offers, the list of them the widget turns into its menu, and
// running the entry chosen. Built with its control, over whose sheets, views
// and table it works.
#pragma once

#include "mapeditor/core/tab_core_face.h"

#include <QString>

#include <vector>

class TabPopupMenu {
public:
    explicit TabPopupMenu(TabCoreFace &core) : core_(core) {}
    TabPopupMenu(const TabPopupMenu &) = delete;
    TabPopupMenu &operator=(const TabPopupMenu &) = delete;

    // What an entry runs, by the number the menu has always given it: a
    // command of the control (the TabCommand of the same number, 0..1000),
    // one of the menu's own (2001..), or a setting picked from the range
    // above a base.
    enum class PopupAction : int {
        Separator = -1,
        InsertRow = 2001,
        InsertColumn = 2002,
        DeleteRows = 2003,
        DeleteColumns = 2004,
        AutoscrollOn = 2011,
        AutoscrollOff = 2012,
        QualityBase = 2100,    // + GraphQuality 0..5
        ValueLabelBase = 2200, // + ValueLabelMode 0..3
        ViewBase = 2300,       // + view mask 1, 2 or 4
    };
    // The entry that runs a command of the control.
    static constexpr PopupAction CommandAction(TabCommand command) { return PopupAction(int(command)); }
    // The entry offset steps above a base.
    static constexpr PopupAction RangeAction(PopupAction base, int offset)
    {
        return PopupAction(int(base) + offset);
    }
    // How far action lies above base when it is one of the count entries
    // there; -1 when it is not.
    static constexpr int OffsetIn(PopupAction action, PopupAction base, int count)
    {
        const int offset = int(action) - int(base);
        return offset >= 0 && offset < count ? offset : -1;
    }

    // One entry of the menu as BuildPopupMenu leaves it in PopupItems; the
    // widget runs RunPopupItem(Action) when an entry is chosen. A separator
    // has Action Separator.
    struct PopupItem {
        PopupAction Action{};
        QString Caption;
        int Checked = 0;
    };

    // The entries for the place under the pointer, which is kept for the
    // insert entries.
    void BuildPopupMenu();
    const std::vector<PopupItem> &PopupItems() const { return popupItems_; }
    void RunPopupItem(PopupAction action);

private:
    // The steps BuildPopupMenu takes (tab_popup_menu.cpp).
    struct PopupSteps;
    // The point the menu was built at is over the table's items (hit-tests it).
    bool OverTable();

    TabCoreFace &core_;
    std::vector<PopupItem> popupItems_;
};
