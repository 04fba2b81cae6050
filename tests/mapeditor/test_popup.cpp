// The popup menu of the map editor widget as a QMenu: its entries follow
// the core's items, ticks included, and choosing one runs its command.
#include "mapeditor/tab.h"
#include "mapeditor/tab_popup.h"
#include "platform/gui/tab_clipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Clears the clipboard after installing the tab clipboard, so every control starts with nothing to
// paste, then builds one 15 x 10 sheet with a live cursor and an enable box and selects it.
std::unique_ptr<TTab> MakeControl()
{
    InstallTabClipboard();
    QGuiApplication::clipboard()->clear();
    auto tab = std::make_unique<TTab>(640, 400, CreateFlag::AllViews);
    tab->AddTable("Servo", "RPM", "TPS", "Advance", 15, 10, SheetFlag::LiveCursor | SheetFlag::EnableBox);
    CSheet &s = tab->Sheet(0);
    s.Y().SetMax(100000);
    s.X().SetMax(100000);
    // Axis values rise in even steps: X is 100, 200, 300 and so on, Y is 10, 20, 30 and so on, all
    // below the raised maxima of 100000.
    for (int i = 0; i < 50; ++i)
        s.X().Values()[size_t(i)] = 100 * (i + 1);
    for (int j = 0; j < 30; ++j)
        s.Y().Values()[size_t(j)] = 10 * (j + 1);
    tab->SelectTable(0);
    return tab;
}

// Flattens the menu into its entry texts, with "-" for each separator, so that tests can compare
// them with the core's items by position.
QStringList Texts(const QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(PopupMenu, EntriesFollowTheItemsAndRunTheirCommands)
{
    auto tab = MakeControl();
    const TabTableLayout &layout = tab->Table().Layout();
    // Puts the pointer at the middle of the cell in column 2, row 1 (2.5 column widths right of
    // the cells' left edge, 1.5 row heights down), so the menu is built for a table cell.
    tab->SetMousePos(int(layout.CellsLeft + layout.ColumnWidth * 2.5),
                     int(layout.CellsTop + layout.RowHeight * 1.5));
    tab->Popup().BuildPopupMenu();
    QMenu menu;
    FillPopupMenu(menu, *tab);
    const QStringList texts = Texts(menu);
    // Every core item, separators included, becomes exactly one action.
    ASSERT_EQ(int(texts.size()), int(tab->Popup().PopupItems().size()));
    EXPECT_EQ(texts[0], "Disable Servo");
    EXPECT_EQ(texts[1], "-");
    EXPECT_TRUE(texts.contains("View as table"));

    QAction *table = nullptr;
    QAction *disable = menu.actions().value(0);
    for (QAction *a : menu.actions())
        if (a->text() == "View as table")
            table = a;
    ASSERT_TRUE(table && disable);
    EXPECT_TRUE(table->isCheckable() && table->isChecked());
    EXPECT_FALSE(disable->isChecked());

    // Triggering the action runs the core command at once, with no menu shown.
    disable->trigger();
    EXPECT_EQ(tab->Current()->Enabled(), 0);
    // The core items must be rebuilt before filling, or the menu would show the items from before
    // the sheet was disabled.
    tab->Popup().BuildPopupMenu();
    FillPopupMenu(menu, *tab); // the menu is built anew each time
    EXPECT_EQ(Texts(menu).value(0), "Enable Servo");
    EXPECT_FALSE(Texts(menu).contains("View as table"));
}

TEST(PopupMenu, ViewAndGraphItems)
{
    auto tab = MakeControl();
    const TabTableLayout &layout = tab->Table().Layout();
    tab->SetMousePos(int(layout.CellsLeft + layout.ColumnWidth * 2.5),
                     int(layout.CellsTop + layout.RowHeight * 1.5));
    tab->Popup().BuildPopupMenu();
    QMenu menu;
    FillPopupMenu(menu, *tab);
    for (QAction *a : menu.actions())
        if (a->text() == "View as graph 3D")
            a->trigger();
    EXPECT_EQ(static_cast<const TabCoreFace &>(*tab).ViewMode(), 4);
    // Over the 3-D graph the presets and the quality items appear.
    tab->SetMousePos(tab->Width() / 2, tab->Height() / 2);
    tab->Popup().BuildPopupMenu();
    FillPopupMenu(menu, *tab);
    const QStringList texts = Texts(menu);
    EXPECT_TRUE(texts.contains("ISO2 view"));
    EXPECT_TRUE(texts.contains("Height colors (grain 3)"));
    for (QAction *a : menu.actions())
        if (a->text() == "Top view")
            a->trigger();
    EXPECT_EQ(tab->Graph().AngleX(), -18);
    EXPECT_EQ(tab->Zones().Zone(16).Down(), 1);
}

} // namespace
