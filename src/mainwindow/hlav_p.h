// The main window's insides, for its own source files only: the state
// (MainState), the controls, the hosts and contexts through which the logic
// works on the state and calls back, and the window's steps.
#pragma once

#include "extmonitor/core/mon_members.h"
#include "link/link_context.h"
#include "mainwindow/core/close_question.h"
#include "mainwindow/core/com_menu_items.h"
#include "mainwindow/core/file_commands.h"
#include "mainwindow/core/main_state.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/transfer_commands.h"
#include "mainwindow/hlav.h"
#include "mainwindow/link_glue.h"
#include "mainwindow/map_host.h"
#include "mainwindow/menus.h"
#include "pages/core/pages_core_host.h"
#include "pages/live_display.h"
#include "pages/pages.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QMessageBox;
class QTabWidget;
class QLabel;
class QProgressBar;
class QCheckBox;
class QPushButton;
class QTimer;
class QToolButton;
class ClickModifierButton;
class QActionGroup;
class TStatusBar1;
class MainFormPrint;
class HintRoute;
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
    ClickModifierButton *SpeedButtonOpen = nullptr; // Ctrl: the dialogs start in the program's folder
    ClickModifierButton *SpeedButtonSave = nullptr;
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

// The COM menu's actions (they show MainState::ComMenu).
struct ComMenuControls {
    std::array<QAction *, kComMenuItemCount> ComMenuItemActions{};
    QActionGroup *ComRadioGroup = nullptr;
};

// The external monitor as the main window sees it.
struct MainExtMonitor {
    // What the monitor shares with the window (its Place, the data flag, the
    // test mode); CreateForms hands it to the monitor.
    MonitorMembers Monitor;
    // The monitor's window (handed over by CreateForms after the start-up;
    // null in a window made on its own).
    TFormEM *FormEM = nullptr;
};

struct FormHlavPrivate : MainState {
    explicit FormHlavPrivate(TFormHlav &window);
    ~FormHlavPrivate();
    FormHlavPrivate(const FormHlavPrivate &) = delete;
    FormHlavPrivate &operator=(const FormHlavPrivate &) = delete;

    TFormHlav &q;

    PagesCoreHost Host;
    QTimer *Timer1 = nullptr;
    bool InTick_ = false;
    bool Shown = false;
    // A close asked while the unit was being programmed, answered with
    // "finish, then close": the close goes on once the run has ended (and
    // asks again when the run left part of the set).
    bool CloseAfterProgramming = false;
    // The close question while it is open: a box of the window's own, shown
    // window-modal without an event loop of its own, so the main loop goes
    // on as always and the box follows what it asks about.
    QMessageBox *CloseBox = nullptr;
    CloseHold CloseBoxHold = CloseHold::None;
    // "Close anyway" was the answer to the question about part of a set.
    bool CloseAnyway = false;
    // The desktop session ends the program (SIGTERM, SIGHUP): nothing is
    // asked, nobody is there to answer.
    bool EndingSession = false;
    // The shut-down runs (and may be asking whether to stay).
    bool InFormClose = false;

    // Hosts and contexts through which the logic works on the state. The
    // hosts are the window's own glue, written out in link_glue.cpp.
    HlavPortHost PortGlue{*this};
    HlavLinkHost LinkGlue{*this};
    HlavUndoHost UndoGlue{*this};
    HlavLoopHost LoopGlue{*this};
    HlavHandOverHost HandOverGlue{*this};
    HlavPagesHost PagesGlue{*this};
    HlavSettingsHost SettingsGlue{*this};
    HlavFileHost FileGlue{*this};
    PortContext PortCtx{Comms.Link, Params.ComPort, Params.ComPortAuto, Comms.Port, PortGlue};
    LinkContext LinkCtx{Comms.Link, Params.Image, Params.CurrentPage, Comms.Live, Comms.Ident, LinkGlue,
                        [this](const uint8_t *data, std::size_t size) { return WriteFrame(data, size); }};
    UndoContext UndoCtx{Params.Image, Params.CurrentPage, Comms.Link.BlocksToProgram, UndoGlue};
    MainLoopContext LoopCtx{LinkCtx, PortCtx, LoopGlue, Comms.Labels, Settings.ExtMonVisible, Status.StatusText};

    // The parameter pages (built in FormCreate).
    std::unique_ptr<TPages> Pages;
    MainExtMonitor ExtMon;
    // The About box (handed over by CreateForms after the start-up; null in
    // a window made on its own).
    TFormAbout *FormAbout = nullptr;

    // ---- the map editor host ----
    // The map editors of the pages and their host lines.
    MapEditorHost MapHost{Params.Record, &q};

    // ---- the window's controls ----
    MainControls Controls;
    MainMenus Menus;
    // Shows each good live frame on the controls above (found by name).
    LiveDisplay LiveView{&q};
    ComMenuControls ComMenuActions;

    // The constructor's steps: the timer, the menus, the controls.
    void Construct();
    // A frame to the port, counted when it went whole.
    bool WriteFrame(const uint8_t *data, std::size_t size);

    // The window's start-up and shut-down (see TFormHlav).
    void FormCreate();
    bool FormClose();
    // The start-up's steps, in FormCreate's order: the hints, the COM menu,
    // the pages and the window's size and place; the menus that follow the
    // pages; the default set, the version line and the status text; the
    // settings and the recent files (the page stored at close); the bike's
    // fixed defaults, the language of the arguments, the validated set and
    // the undo history; the loader's socket and the port; the captions, the
    // labels shown, the diagnostic mode, the stored page and the controls'
    // states; the application-wide event filter and file dialog hooks.
    void BuildPagesAndPlaceWindow();
    void ConnectPageMenus();
    void MakeDefaultSetAndStatusTexts();
    int ReadStoredSettings();
    void ApplyFixedDefaultsAndLanguage();
    void OpenPortAndLoaderSocket();
    void ShowStartState(int storedPage);
    void InstallWindowWideHooks();
    // The close may go on now. While the unit is being programmed, or holds
    // only part of the set shown, it asks first (and goes on or stays by
    // the answer); a close with nothing pending goes on at once.
    bool MayCloseNow();
    // The close question for a hold, replacing one that is open.
    void AskToClose(CloseHold hold);
    void CloseQuestionAnswered(CloseHold hold, bool yes);
    // After every step of the loop: the open question follows the state it
    // asks about, and a close that waited for a run goes on once it ended.
    void FollowCloseQuestion();
    // Takes the open question down without an answer.
    void DismissCloseQuestion();

    // The window's steps that tests stand in for (TFormHlav's virtuals).
    void PushLiveValues();
    void OpenExternalMonitor(int mode);
    std::optional<QString> RunOpenDialog(const QString &fileName);
    std::optional<QString> RunSaveDialog(const QString &fileName, int filterIndex);

    // Steps of the pages and the external monitor. The pages' steps hand
    // over to Pages, the external monitor's to its window.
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
    // The injection-mode items: the mode into the image and the record; then
    // the pages refreshed, the image clamped and the step recorded (and
    // programmed when "Programming after change" is ticked).
    void SetInjectionMode(int mode);
    void RecordInjectionMode();
    void PollDeferredEdit();
    void ShowLivePage();
    // Before a command that reads or replaces the image: every pending
    // change (cell editor, merged map steps, waiting click, typed text)
    // ended and recorded.
    void EndPendingEdits();
    // Which injection map the Injection page shows (1, 2, or 0 for neither).
    int InjectionMapShown();
    // The Tuning page's switch and its source group (the poll frames carry
    // them); States stands in while there is no Tuning page.
    bool TuningSwitchOn() const;
    int TuningSourceIndex() const;
    // The Tuning and Injection pages (null without pages).
    TuningPage *Tuning() const;
    InjectionPage *Injection() const;

    // ---- the map editor host ----
    // A new map editor on parent, or null when 20 exist.
    TTab *CreateTab(int width, int height, TabCreateFlags createFlags, QWidget *parent);
    // The map editor the tools commands act on (see MapEditorHost).
    TTab *FocusPageTab();
    void StepFocusedTab(int dir);
    void InterpolateFocusedTab();

    // Copies the link's display state and the labels into the controls.
    void UpdateControls();
    // Undo is there when the history has a step to go back to or a change
    // waits to be recorded (which Undo records first).
    void UpdateUndoControls();
    // The print command over the window as it is now.
    MainFormPrint PrintCommand();

    // The receive step between the ticks, run by the port's watch as soon as
    // a whole frame waits: the same step as the tick's, under the same guard.
    void FrameWaitingBetweenTicks();
    // A window message of the firmware loader (0x405 or 0x8309).
    // The answer the loader gets (see PortControlMessage).
    int32_t LoaderMessage(uint32_t msg, int32_t wparam, int32_t lparam);
    // The Tuning page's "Tuning On-Off" colours and the menu check mark.
    void UpdateTuningControls();
    void BuildComMenu();

    // Menu commands that only the window's menus and buttons run.
    void MenuMonitorSetClick(QAction *sender);
    void MenuAboutClick();
    // Print (the print dialog, then the window on one page).
    void MenuPrintClick();
    // A recent-file item (1 to 9).
    void MenuHistoryClick(int n);

    FileCommandContext FileContext();
    SettingsContext SettingsCtx();
    // The language switch: message slots, then the window's own captions.
    void ApplyLanguage();

    void BuildLayout();
    QWidget *BuildLivePanel(QWidget *parent);
    TransferCommandContext CommandContext();
    // Runs one step of the main loop under the tick's guard (see Timer1Timer).
    void RunLoopStep(void (*step)(FormHlavPrivate &));
};
