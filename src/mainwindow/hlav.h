// The main form: owns the program's state and runs the 55 ms main loop.
#pragma once

#include "extmonitor/core/mon_members.h"
#include "link/link_context.h"
#include "link/link_state.h"
#include "link/live.h"
#include "link/port.h"
#include "link/unit_ident.h"
#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/com_menu.h"
#include "mainwindow/core/file_commands.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/transfer_commands.h"
#include "mainwindow/core/undo_history.h"
#include "mainwindow/link_glue.h"
#include "mainwindow/map_host.h"
#include "mainwindow/menus.h"
#include "pages/core/pages_core_host.h"
#include "pages/live_display.h"
#include "pages/pages.h"
#include "params/param_set.h"
#include "platform/loader_socket.h"
#include "texts/message_slots.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QTabWidget;
class QLabel;
class QProgressBar;
class QCheckBox;
class QPushButton;
class QToolButton;
class QActionGroup;
class TStatusBar1;
struct PrintFormContext;
class HintRoute;
class TTab;
class TTabCore;
class TFormEM;
class TFormAbout;
class TuningPage;
struct InjectionPage;

// The window's own controls, made by BuildLayout (owned by their Qt parents).
struct MainControls {
    QTabWidget *PageControl1 = nullptr;
    QLabel *LabelHlaseni = nullptr;
    QProgressBar *CGaugeProgram = nullptr;
    QLabel *LabelSpojeni = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelComPort = nullptr;  // shows Status.LabelCom
    TStatusBar1 *StatusBar1 = nullptr;
    QCheckBox *CheckBoxProgHnedControl = nullptr;
    QPushButton *ButtonRead = nullptr;
    QPushButton *ButtonVerify = nullptr;
    QPushButton *ButtonProgram = nullptr;
    QToolButton *SpeedButtonNew = nullptr;
    QToolButton *SpeedButtonOpen = nullptr;
    QToolButton *SpeedButtonSave = nullptr;
    QToolButton *SpeedButtonPrint = nullptr;
    QToolButton *SpeedButtonZpet = nullptr;
    QToolButton *SpeedButtonZnovu = nullptr;
    HintRoute *Hints = nullptr;
    // The live panel above the pages: the live values, their gauges, the
    // lambda band labels and "Extended Monitor".
    QWidget *PanelLive = nullptr;
    QCheckBox *CheckBoxExtMonitor = nullptr;
    QProgressBar *CGaugeLambda1 = nullptr;
    QWidget *LabelLambda1Blue = nullptr;
    QWidget *LabelLambda1Green = nullptr;
    QWidget *LabelLambda1Red = nullptr;
    QLabel *LabelSnimacCmps = nullptr;
    QLabel *LabelEeDataErr = nullptr;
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

// The COM menu's actions and the items they show.
struct ComMenuControls {
    std::array<QAction *, kComMenuItemCount> ComMenuItemActions{};
    ComMenuItems ComMenuState;
    QActionGroup *ComRadioGroup = nullptr;
};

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
};

// The external monitor as the main window sees it.
struct MainExtMonitor {
    // What the monitor shares with the window (its Place, the data flag, the
    // test mode); CreateForms hands it to the monitor.
    MonitorMembers Monitor;
    // The monitor's window (handed over by CreateForms after the start-up;
    // null in a window made on its own).
    TFormEM *FormEM = nullptr;
    // A layout has been loaded or built in this run.
    int MonitorLayoutLoaded = 0;
};

class TFormHlav : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormHlav(QWidget *owner = nullptr);
    ~TFormHlav() override;

    // Start-up sequence (runs once, right after construction).
    void FormCreate();
    // Shut-down sequence (runs when the window closes). False when a settings
    // file could not be written and the user chose to stay: the window then
    // goes on (the main loop opens the port again as after a lost link).
    bool FormClose();

    // One tick of the main loop: what Timer1 runs every 55 ms. A tick asked
    // for while one runs (from a nested event loop) is skipped, and message
    // boxes that the tick raises are shown only after it has returned.
    void Timer1Timer();
    bool InTick() const { return InTick_; }

    // The transfer commands (F9, F8, F7).
    void MenuProgramClick();
    void MenuVerifyClick();
    void MenuReadClick();
    // Undo and redo.
    void SpeedButtonZpetClick();
    void SpeedButtonZnovuClick();

private:
    // The program's state. The window, its glue and its tests (through
    // HlavTestAccess) reach it; the members after a public: label are also
    // reached by the application and the map editors' focus step.

    // The command-line arguments after the program name; taken from the
    // application unless a test sets them before FormCreate.
    QStringList Arguments;

    // Members the constructor sets.
    // The settings' members (IniFileDir, the dialogs' file names, the
    // recent files, the stored extra bytes, the test mode).
    SettingsState Settings;
    QString DefaultFileName;
    // MessageSlots and LanguageScratch.
    LanguageState Lang;
    // The Monitor page's labels that the language rewrites while the link is down.
    MonitorLinkDownLabels MonitorLabels;

public:
    // DeviceImage, ParamRecord and the members the parameter set shares.
    ParamSet Params;

private:
    PagesCoreHost Host;
    AppFolders Folders;

    MainLink Comms;
    StatusTexts Status;
    int PrintMode = 0;
    ControlStates States;
    // The undo and redo steps of the parameter set.
    UndoHistory History;

    QTimer *Timer1 = nullptr;
    bool FormCreated = false;

    // Hosts and contexts through which the logic works on the members above.
    // The hosts are the form's own glue, written out in link_glue.cpp; tests
    // reach what they need of them through HlavTestAccess.
    friend struct HlavPortHost;
    friend struct HlavLinkHost;
    friend struct HlavUndoHost;
    friend struct HlavLoopHost;
    friend struct HlavHandOverHost;
    friend struct HlavPagesHost;
    friend struct HlavSettingsHost;
    friend struct HlavFileHost;
    friend struct HlavTestAccess;
    HlavPortHost PortGlue{*this};
    HlavLinkHost LinkGlue{*this};
    HlavUndoHost UndoGlue{*this};
    HlavLoopHost LoopGlue{*this};
    HlavHandOverHost HandOverGlue{*this};
    HlavPagesHost PagesGlue{*this};
    HlavSettingsHost SettingsGlue{*this};
    HlavFileHost FileGlue{*this};
    PortContext PortCtx{Comms.Link, Params.ComPort, Params.ComPortAuto, Comms.Port, PortGlue};
    LinkContext LinkCtx{Comms.Link, Params.Image, Params.CurrentPage, Comms.Live, Comms.Ident, LinkGlue, PortFrameSink(Comms.Port)};
    UndoContext UndoCtx{Params.Image, Params.CurrentPage, Comms.Link.BlocksToProgram, UndoGlue};
    MainLoopContext LoopCtx{LinkCtx, PortCtx, LoopGlue, Comms.Labels, Settings.ExtMonVisible, Status.StatusText};

    // The parameter pages (built in FormCreate).
    std::unique_ptr<TPages> Pages;

public:
    MainExtMonitor ExtMon;
    // The About box (handed over by CreateForms after the start-up; null in
    // a window made on its own).
    TFormAbout *FormAbout = nullptr;

    // The live values to the map editors of the page shown (tests stand in
    // for it).
    virtual void PushLiveValues();

    // Tab, Enter, Space and the arrows go to the focused map editor first;
    // true when it took the key (key is the virtual key code).
    bool ShortCut(int key);
    // The Advance and Injection pages' map editors (null without pages).
    TTab *TabAdvance() const;
    TTab *TabInjection() const;

private:
    // The window caption while no hand-over note stands in it: slot 0,
    // seven blanks, slot 1.
    QString MainCaption() const;

    // Steps of the pages and the external monitor. The pages' steps hand
    // over to Pages, the external monitor's to its window. Virtual are the
    // steps that tests stand in for.
    void StoreActivePage();
    void RefreshPages();
    void RecordToPagesAll();
    void LoadInjectionMapsFromImage(int block);
    void UpdateBikeControls();
    void ShowPage(int page);
    void RefreshComMenu();
    // The three band labels under the first lambda gauge and the colour of
    // "Programming after change", from the image's lambda-bar points.
    void UpdateLambdaBands();
    // "Extended Monitor" is ticked.
    bool ExtMonitorChecked() const;
    void SetInjectionMapLook();
    void PollDeferredEdit();
    void ShowLivePage();
    void CommitEditNow();
    // Before a command that reads or replaces the image: every pending
    // change (cell editor, merged map steps, waiting click, typed text)
    // ended and recorded.
    void EndPendingEdits();
    // Which injection map the Injection page shows (1, 2, or 0 for neither).
    int InjectionMapShown();
    // The injection page's map steps of the mode menu: map 1 copied into
    // map 2, and one map re-sampled onto the other's axes.
    virtual void CopyInjection1To2();
    virtual void ResampleInjectionMap();
    // The Tuning page's switch and its source group (the poll frames carry
    // them); States stands in while there is no Tuning page.
    bool TuningSwitchOn() const;
    int TuningSourceIndex() const;
    // The Tuning and Injection pages (null without pages).
    TuningPage *Tuning() const;
    InjectionPage *Injection() const;

    // ---- the map editor host ----
    // The map editors of the pages and their host lines.
    MapEditorHost MapHost{Params.Record, this};
    // A new map editor on parent, or null when 20 exist.
    TTab *CreateTab(int width, int height, int createFlags, QWidget *parent);
    // The map editor the tools commands act on (see MapEditorHost).
    TTab *FocusPageTab();
    void StepFocusedTab(int dir);

    // ---- the window's controls ----
    MainControls Controls;
    MainMenus Menus;
    // Shows each good live frame on the controls above (found by name).
    LiveDisplay LiveView{this};
    // ---- the COM menu ----
    ComMenuControls ComMenu;

    // Copies the link's display state and the labels into the controls.
    void UpdateControls();
    // Undo is there when the history has a step to go back to or a change
    // waits to be recorded (which Undo records first).
    void UpdateUndoControls();
    PrintFormContext PrintContext();
    // The manual's path: the program's folder and message slot 3.
    QString ManualPath() const;

public:
    void MenuCom1Click(QAction *sender);

    // ---- menu commands ----
    void Menu_Jet123NormalClick();
    void Menu_Jet123CoupledClick();
    void Menu_Jet123StejnyClick();
    void MenuLadeniOnClick();
    void MenuExtMonStoreClick();
    void MenuLanguageClick(int language);
    void MenuEnglishClick() { MenuLanguageClick(0); }
    void MenuCzechClick() { MenuLanguageClick(3); }
    void MenuContensClick();

    // ---- the File menu ----
    // Dropped files: the first regular file whose name ends in ".vrt" (in
    // any case) opens as a whole parameter file; true when one was opened.
    bool DropFiles(const QStringList &paths);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The receive step between the ticks, run by the port's watch as soon as
    // a whole frame waits: the same step as the tick's, under the same guard.
    void FrameWaitingBetweenTicks();
    // A window message of the firmware loader (0x405 or 0x8309).
    void LoaderMessage(uint32_t msg, int32_t wparam, int32_t lparam);
    // Brings the external monitor on screen (0 the last layout, 1 the load
    // dialog, -1 to -3 a built-in layout, -1000 the empty layout in edit
    // mode); nothing while the monitor's window does not exist yet. Tests
    // stand in for it and for the store below.
    virtual void OpenExternalMonitor(int mode);
    // Writes the loaded external-monitor layout (Store monitor).
    virtual void StoreExternalMonitor();
    // The Tuning page's "Tunning On-Off" colours and the menu check mark.
    void UpdateTuningControls();
    void InterpolateFocusedTab();
    void BuildComMenu();

    // Menu commands that only the window's menus and buttons run.
    void MenuToolsMinusClick() { StepFocusedTab(-1); }
    void MenuToolsPlusClick() { StepFocusedTab(1); }
    void MenuToolsInterpolOnClick() { InterpolateFocusedTab(); }
    void MenuExtMonClick() { OpenExternalMonitor(0); }
    void MenuExtMonLoadClick() { OpenExternalMonitor(1); }
    void MenuMonitorSetClick(QAction *sender);
    void MenuGermanClick() { MenuLanguageClick(1); }
    void MenuFrenchClick() { MenuLanguageClick(2); }
    void MenuAboutClick();
    // Print (the print dialog, then the window on one page).
    void MenuPrintClick();
    // A recent-file item (1 to 9).
    void MenuHistoryClick(int n);

    FileCommandContext FileContext();
    SettingsContext SettingsCtx();
    // The dropped file that is taken, or nothing.
    static std::optional<QString> PickDroppedFile(const QStringList &paths);
    // The language switch: message slots, then the window's own captions.
    void ApplyLanguage();

    void BuildLayout();
    QWidget *BuildLivePanel(QWidget *parent);
    TransferCommandContext CommandContext();
    // Runs one step of the main loop under the tick's guard (see Timer1Timer).
    void RunLoopStep(void (*step)(TFormHlav &));
    bool InTick_ = false;
    bool Closed = false;
    bool Shown = false;
};
