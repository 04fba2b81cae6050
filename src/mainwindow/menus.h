// The main window's menu bar: the menus and items by the names their
// captions and hints are set under, and the language switch of their texts.
#pragma once

#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

struct MainMenus {
    QMenu *MenuFile = nullptr;
    QAction *MenuNew = nullptr;
    QAction *MenuNewActPage = nullptr;
    QAction *MenuOpen = nullptr;
    QAction *MenuOpenExeDir = nullptr;
    QAction *MenuOpenActPage = nullptr;
    QAction *MenuSave = nullptr;
    QAction *MenuSaveExeDir = nullptr;
    QAction *MenuPrint = nullptr;
    // MenuHistory1 .. MenuHistory9 at indices 1 to 9 (0 unused), then the
    // separator after them.
    std::array<QAction *, 10> MenuHistory{};
    QAction *MenuHistoryEnd = nullptr;
    QAction *MenuExit = nullptr;

    QMenu *MenuCom = nullptr;

    QMenu *MenuDevice = nullptr;
    QAction *MenuRead = nullptr;
    QAction *MenuVerify = nullptr;
    QAction *MenuProgram = nullptr;
    QMenu *Menu_Jet123Mode = nullptr;
    QAction *Menu_Jet123Normal = nullptr;
    QAction *Menu_Jet123Coupled = nullptr;
    QAction *Menu_Jet123Stejny = nullptr;

    QMenu *MenuTools = nullptr;
    QAction *MenuToolsMinus = nullptr;
    QAction *MenuToolsPlus = nullptr;
    QAction *MenuZpet = nullptr;
    QAction *MenuZnovu = nullptr;
    QAction *MenuLadeniOn = nullptr;
    QAction *MenuInterpol = nullptr;

    QMenu *MenuExternalMonitor = nullptr;
    QAction *MenuMonitorView = nullptr;
    QAction *MenuMonitorLoad = nullptr;
    QAction *MenuMonitorStore = nullptr;
    QAction *MenuMonitorSet1 = nullptr;
    QAction *MenuMonitorSet2 = nullptr;
    QAction *MenuMonitorSet3 = nullptr;
    QAction *MenuMonitorSet0 = nullptr;

    QMenu *MenuLanguage = nullptr;
    QAction *MenuEnglish = nullptr;
    QAction *MenuGerman = nullptr;
    QAction *MenuFrench = nullptr;
    QAction *MenuCzech = nullptr;

    QMenu *MenuHelp = nullptr;
    QAction *MenuContens = nullptr;
    QAction *MenuAbout = nullptr;
};

// Makes the menus and items on bar, each named (objectName) as its member,
// with the layout's captions and shortcuts. Nothing is connected here.
MainMenus BuildMainMenus(QMenuBar *bar);

// The captions of the named menus, items and transfer buttons under root in
// the given language, then the language check marks (the French item is
// hidden every time), then the language and help menus' captions.
void ApplyLanguageMenus(QObject *root, int language);
// The hints (tool tip: the short hint; status tip: the long hint) of the
// named components under root in the given language.
void ApplyLanguageHints(QObject *root, int language);

// The caption of a named menu, item or button under root ("" when none).
QString ComponentCaption(QObject *root, const char *name);
