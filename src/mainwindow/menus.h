// The main window's menu bar: the menus and items by the names their
// captions and hints are set under (their object names), the items' states
// the window sets, and the language switch of their texts.
#pragma once

class TStatusBar1;

#include "mainwindow/core/recent_files.h"

#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

class MainMenus {
public:
    // The items that run a command, by the names they are made under.
    enum class Item : int {
        // File
        MenuNew, MenuNewActPage, MenuOpen, MenuOpenExeDir, MenuOpenActPage, MenuSave, MenuSaveExeDir,
        MenuPrint, MenuExit,
        // Ignition, with its injection-mode submenu
        MenuRead, MenuVerify, MenuProgram, Menu_Jet123Normal, Menu_Jet123Coupled, Menu_Jet123Stejny,
        // Tools
        MenuToolsMinus, MenuToolsPlus, MenuZpet, MenuZnovu, MenuLadeniOn, MenuInterpol,
        // External monitor
        MenuMonitorView, MenuMonitorLoad, MenuMonitorStore, MenuMonitorSet1, MenuMonitorSet2,
        MenuMonitorSet3, MenuMonitorSet0,
        // Language and Help
        MenuEnglish, MenuGerman, MenuFrench, MenuCzech, MenuContens, MenuAbout,
        Count  // the number of items
    };
    // The recent-file items MenuHistory1 .. MenuHistory9.
    static constexpr int kHistoryItems = 9;

    // The items by Item, and the recent-file items (index 0 unused).
    using Actions = std::array<QAction *, size_t(Item::Count)>;
    using HistoryActions = std::array<QAction *, kHistoryItems + 1>;

    // No menus (before they are built).
    MainMenus() = default;
    // The menus BuildMainMenus made: the items, the recent-file items and the
    // separator after them, and the COM menu.
    MainMenus(const Actions &items, const HistoryActions &history, QAction *historyEnd, QMenu *comMenu)
        : Items(items), MenuHistory(history), MenuHistoryEnd(historyEnd), MenuCom(comMenu)
    {
    }

    QAction *Action(Item item) const { return Items[size_t(item)]; }
    // MenuHistory1 .. MenuHistory9 for n = 1 to 9; null otherwise.
    QAction *History(int n) const;
    // The COM menu, whose items the window makes itself.
    QMenu *ComMenu() const { return MenuCom; }

    // The recent-file items (and the separator after them) as given; a
    // caption shows as it stands (an '&' in a file's name marks no letter).
    void ShowHistory(const HistoryMenu &menu);
    // The undo and redo items on or off.
    void SetUndoEnabled(bool undo, bool redo);

private:
    Actions Items{};
    HistoryActions MenuHistory{};
    QAction *MenuHistoryEnd = nullptr;
    QMenu *MenuCom = nullptr;
};

// Makes the menus and items on bar, each named (objectName) as the captions
// and hints name it (an item as its Item), with the layout's captions and
// shortcuts. Nothing is connected here.
// From then on, Alt and a letter that a menu of the bar holds opens that
// menu, before any other control of the window that holds the letter; where
// several menus hold it, each press opens the next of them.
MainMenus BuildMainMenus(QMenuBar *bar);

// From now on, in every menu of bar (its submenus too), the item the mouse
// rests on shows its whole hint as a tool tip whenever status, which shows
// the hint of the highlighted item, has to cut it (its hint panel is too
// narrow for it); a hint that status shows whole brings no tool tip over
// the items. Safe to call more than once.
void ShowCutMenuHintsAsToolTips(QMenuBar *bar, TStatusBar1 *status);

// The captions of the named menus, items and transfer buttons under root in
// the given language, then the language check marks (the French item is
// hidden every time), then the language and help menus' captions.
void ApplyLanguageMenus(QObject *root, int language);
// The hints (tool tip: the short hint; status tip: the long hint) of the
// named components under root in the given language.
void ApplyLanguageHints(QObject *root, int language);

// The caption of a named menu, item or button under root ("" when none).
QString ComponentCaption(QObject *root, const char *name);
