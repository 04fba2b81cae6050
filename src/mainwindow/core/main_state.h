// The main window's state without its widgets: the members the main form
// keeps, grouped as the logic takes them (the parameter set, the link, the
// settings, the language, the undo history). The window owns one and shows
// it; the link, the main loop, the commands and the settings work on its
// groups by reference, so that all of it runs in tests without a window.
// Also here: what the window's own controls show of it.
#pragma once

#include "link/link_state.h"
#include "link/live.h"
#include "link/port.h"
#include "link/unit_ident.h"
#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/com_menu_items.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/undo_history.h"
#include "params/param_set.h"
#include "platform/loader_socket.h"
#include "platform/tcolor.h"
#include "texts/message_slots.h"

#include <QString>
#include <QStringList>

// The link: its state, the port, the live members and the unit's
// identification, the labels the main loop sets, and the firmware loader's
// messages.
struct MainLink {
    LinkState Link;
    PortMembers Port;
    LiveMembers Live;
    UnitIdentState Ident;
    // LabelSpojeni, LabelVersion and status panel 4 as the main loop sets
    // them; LabelHlaseni and CGaugeProgram are Link.Display.
    MainLabels Labels;
    // The loader's messages.
    LentPortState Lent;
    MonitorLineState MonitorLine;
    platform::LoaderSocket Loader;
    // The frames the link has written whole to the port.
    int FramesWritten = 0;
};

// The texts of the COM label and the status bar.
struct StatusTexts {
    QString LabelCom;    // "COM= COMn"
    QString StatusText;  // the status-bar text of the unit
    // The version line of status panel 2 and the build-date key in it.
    QString VersionLine;
    QString BuildDateKey;
};

// States of controls that the link and the undo history read: the pages'
// switches (they stand in while there is no page) and the enabled states of
// the undo and redo controls.
struct ControlStates {
    bool CheckBoxProgHned = false;  // "Programming after change"
    bool CheckBoxLadeniOn = false;
    int RadioGroupLadeniOnByTLSIndex = 0;
    bool UndoEnabled = false;
    bool RedoEnabled = false;
};

struct MainState {
    // The command-line arguments after the program name.
    QStringList Arguments;
    // The settings' members (IniFileDir, the dialogs' file names, the
    // recent files, the stored extra bytes, the test mode).
    SettingsState Settings;
    // The program's folder followed by "data.vrt".
    QString DefaultFileName;
    // MessageSlots and LanguageScratch.
    LanguageState Lang;
    // The Monitor page's labels that the language rewrites while the link
    // is down.
    MonitorLinkDownLabels MonitorLabels;
    // DeviceImage, ParamRecord and the members the parameter set shares.
    ParamSet Params;
    AppFolders Folders;
    MainLink Comms;
    StatusTexts Status;
    // A printout is being made.
    int PrintMode = 0;
    ControlStates States;
    // What the COM menu's items show.
    ComMenuItems ComMenu;
    // The undo and redo steps of the parameter set.
    UndoHistory History;
    // A monitor layout has been loaded or built in this run.
    int MonitorLayoutLoaded = 0;
    // The start-up sequence has finished; the window has closed.
    bool FormCreated = false;
    bool Closed = false;
};

// What the window's own controls show of the state.
struct MainControlsView {
    // LabelHlaseni: the transfer's message.
    QString MessageText;
    TColor MessageColour = tc::clBtnFace;
    bool MessageVisible = false;
    // CGaugeProgram: a progress outside 0..maximum shows at the nearer end.
    int GaugeMaximum = 0;
    int GaugeValue = 0;
    bool GaugeVisible = false;
    // LabelSpojeni, "No Connection".
    bool LinkLostVisible = false;
    // LabelVersion: the unit's version.
    QString VersionText;
    TColor VersionColour = tc::clBtnFace;
    bool VersionVisible = false;
    // LabelCom.
    QString ComText;
    // Status panels 2 (the version line) and 4 (the unit; the main loop's
    // own text stands there while it has one).
    QString VersionLine;
    QString UnitStatus;
    // "Programming after change".
    bool ProgramAfterChange = false;
};

MainControlsView ControlsView(const MainState &state);

// Undo is there when the history has a step to go back to or a change waits
// to be recorded (which Undo records first); redo when the history has one
// to go forward to.
struct UndoControlsView {
    bool Undo = false;
    bool Redo = false;
};
UndoControlsView UndoControls(const ControlStates &states, bool changeWaiting);

// The window caption while no hand-over note stands in it: slot 0, seven
// blanks, slot 1.
QString MainCaption(const LanguageState &lang);

// The manual of the language: in the program's folder, named by slot 3.
QString ManualPath(const QString &programFolder, const LanguageState &lang);
