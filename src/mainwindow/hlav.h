// The main form: owns the program's state and runs the 55 ms main loop.
#pragma once

#include "link/link_context.h"
#include "link/link_state.h"
#include "link/live.h"
#include "link/port.h"
#include "link/unit_ident.h"
#include "mainwindow/core/app_folders.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/transfer_commands.h"
#include "mainwindow/core/undo_history.h"
#include "mainwindow/link_glue.h"
#include "pages/core/pages_core_host.h"
#include "params/param_set.h"
#include "platform/loader_socket.h"
#include "texts/message_slots.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>

class QShortcut;

class TFormHlav : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormHlav(QWidget *owner = nullptr);
    ~TFormHlav() override;

    // Start-up sequence (runs once, right after construction).
    void FormCreate();
    // Shut-down sequence (runs when the window closes).
    void FormClose();

    // The window caption while no hand-over note stands in it: slot 0,
    // seven blanks, slot 1.
    QString MainCaption() const;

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

    // A window message of the firmware loader (0x405 or 0x8309).
    void LoaderMessage(uint32_t msg, int32_t wparam, int32_t lparam);

    // The command-line arguments after the program name; taken from the
    // application unless a test sets them before FormCreate.
    QStringList Arguments;

    // Members the constructor sets.
    QString IniFileDir;
    QString DefaultFileName;
    std::array<QString, 3> SpareTexts;
    // MessageSlots and LanguageScratch.
    LanguageState Lang;
    // The Monitor page's labels that the language rewrites while the link is down.
    MonitorLinkDownLabels MonitorLabels;
    // DeviceImage, ParamRecord and the members the parameter set shares.
    ParamSet Params;
    PagesCoreHost Host;
    int MonitorLayoutLoaded = 0;
    AppFolders Folders;
    int PagesBuilt = 0;
    int TestRunning = 0;

    // The link: its state, the port, the live members and the unit's
    // identification.
    LinkState Link;
    PortMembers Port;
    LiveMembers Live;
    UnitIdentState Ident;
    // LabelSpojeni, LabelVersion and status panel 4 as the main loop sets
    // them; LabelHlaseni and CGaugeProgram are Link.Display.
    MainLabels Labels;
    QString LabelCom;   // "COM= COMn"
    QString StatusText; // the status-bar text of the unit
    int ExtMonVisible = 0;
    int PrintMode = 0;
    // Page controls the link and the undo history read.
    bool CheckBoxProgHned = false;  // "Programming after change"
    bool CheckBoxLadeniOn = false;
    int RadioGroupLadeniOnByTLSIndex = 0;
    // Enabled states of the undo and redo controls.
    bool UndoEnabled = false;
    bool RedoEnabled = false;
    // The loader's messages.
    LentPortState Lent;
    MonitorLineState MonitorLine;
    platform::LoaderSocket Loader;

    QTimer *Timer1 = nullptr;
    int &TickCount = Link.TickCount;
    bool FormCreated = false;

    // Hosts and contexts through which the logic works on the members above.
    HlavPortHost PortGlue{*this};
    HlavLinkHost LinkGlue{*this};
    HlavUndoHost UndoGlue{*this};
    HlavLoopHost LoopGlue{*this};
    HlavHandOverHost HandOverGlue{*this};
    PortContext PortCtx{Link, Params.ComPort, Params.ComPortAuto, Port, PortGlue};
    LinkContext LinkCtx{Link, Params.Image, Params.CurrentPage, Live, Ident, LinkGlue, PortFrameSink(Port)};
    UndoContext UndoCtx{Params.Image, Params.CurrentPage, Link.BlocksToProgram, UndoGlue};
    MainLoopContext LoopCtx{LinkCtx, PortCtx, LoopGlue, Labels, ExtMonVisible, StatusText};

    // Steps of parts of the window that come with the pages, the map editor
    // host and the external monitor; until then they do what the parameter
    // set alone can do (or nothing).
    virtual void StoreActivePage() {}
    virtual void RefreshPages();
    virtual void RecordToPagesAll() {}
    virtual void LoadInjectionMapsFromImage(int /*block*/) {}
    virtual void UpdateBikeControls() {}
    virtual void ShowPage(int page);
    virtual void RefreshComMenu() {}
    virtual void OpenExternalMonitor(int /*mode*/) {}
    virtual void SetInjectionMapLook() {}
    virtual void PushLiveValues() {}
    virtual void PollDeferredEdit() {}
    virtual void ShowLivePage() {}
    virtual void CommitEditNow() {}
    // Which injection map the Injection page shows (1, 2, or 0 for neither).
    virtual int InjectionMapShown() { return 0; }

    // The language switch: message slots, then the window's own captions.
    void ApplyLanguage();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TransferCommandContext CommandContext();
    bool InTick_ = false;
    bool Closed = false;
    QShortcut *ShortcutRead = nullptr;
    QShortcut *ShortcutVerify = nullptr;
    QShortcut *ShortcutProgram = nullptr;
};
