// The main form's side of the link, the undo history, the main loop, the
// port hand-over, the pages, the settings and the File menu: small hosts
// that forward each upward call to the window's insides.
#pragma once

#include "link/link_host.h"
#include "mainwindow/core/file_commands.h"
#include "mainwindow/core/settings.h"
#include "pages/pages.h"
#include "link/port.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/undo_history.h"

#include <functional>
#include <optional>

// Only declared here. Every host below holds a reference to it, so no host may outlive the form.
struct FormHlavPrivate;

// The port's host: message slots, translation, the COM label and menu, and the two kinds of
// received frames, which go to the form's link context.
struct HlavPortHost : PortHost {
    explicit HlavPortHost(FormHlavPrivate &form) : Form(form) {}
    QString MessageSlot(int slot) override;
    QString TranslateDict1(const QString &english) override;
    void SetComLabel(const QString &caption) override;
    void RefreshComMenu() override;
    void DecodeMonitorFrame(const uint8_t *frame) override;
    void HandleUnitReply(const uint8_t *frame) override;

private:
    // Bound at construction; the reference member also rules out copy assignment of the host.
    FormHlavPrivate &Form;
};

// The link's host, the widest one: it reaches the parameters, pages, undo history, captions,
// status texts, live display, lambda bands, test buttons and monitor data.
struct HlavLinkHost : LinkHost {
    explicit HlavLinkHost(FormHlavPrivate &form) : Form(form) {}
    QString MessageSlot(int slot) override;
    QString TranslateDict1(const QString &english) override;
    void ValidateParams() override;
    void RefreshPages() override;
    void RecordToPagesAll() override;
    void LoadInjectionMapsFromImage(int block) override;
    void UpdateBikeControls() override;
    void UndoRecord() override;
    void EndPendingMapChanges() override;
    void ComPortDisable() override;
    void SetMainCaption(const QString &caption) override;
    void ForgetFileName() override;
    bool TuningSwitchOn() override;
    int TuningSourceIndex() override;
    int InjectionMapShown() override;
    void MakeStatusTexts() override;
    void ShowLiveFrame(const uint8_t *frame, const LiveMembers &live) override;
    void UpdateLambdaBands() override;
    void UpdateTestButtons() override;
    void MarkMonitorData() override;

private:
    FormHlavPrivate &Form;
};

// The undo history's host: it shows and refreshes pages, mirrors the undo and redo enablement into
// the form's state, and starts the program-changed transfer.
struct HlavUndoHost : UndoHost {
    explicit HlavUndoHost(FormHlavPrivate &form) : Form(form) {}
    void ShowPage(int page) override;
    void RefreshPages() override;
    void UpdateUndoButtons(bool undoEnabled, bool redoEnabled) override;
    bool ProgramAfterChange() override;
    void StartProgramChanged() override;

private:
    FormHlavPrivate &Form;
};

// The main loop's host: its periodic steps, such as pushing live values and polling a deferred
// edit, plus reads of the print mode and of programming after change.
struct HlavLoopHost : MainLoopHost {
    explicit HlavLoopHost(FormHlavPrivate &form) : Form(form) {}
    void OpenExternalMonitor() override;
    void SetInjectionMapLook() override;
    void PushLiveValues() override;
    void PollDeferredEdit() override;
    void ShowLivePage() override;
    bool PrintMode() override;
    bool ProgramAfterChange() override;

private:
    FormHlavPrivate &Form;
};

// The port hand-over's host; its only call reapplies the language to the captions.
struct HlavHandOverHost : HandOverHost {
    explicit HlavHandOverHost(FormHlavPrivate &form) : Form(form) {}
    void ApplyLanguageCaptions() override;

private:
    FormHlavPrivate &Form;
};

// The pages' host: it makes map editors through the form, and reads and sets the map host's tab
// count, sync and changed values.
struct HlavPagesHost : PagesHost {
    explicit HlavPagesHost(FormHlavPrivate &form) : Form(form) {}
    TTab *CreateTab(int width, int height, TabCreateFlags flags, QWidget *parent) override;
    void UndoRecord() override;
    void ApplyLanguage() override;
    bool ProgrammingAfterChange() override;
    void UpdateLambdaBands() override;
    void SetTabCount(int count) override;
    void SetTabSyncEnabled(int value) override;
    bool TabSyncEnabled() const override;
    void PushLiveValues() override;
    void SetTabsChanged(int value) override;
    void ApplyExternalMonitorCaption(const QString &caption) override;
    bool LinkLost() const override;
    void ChangeWaiting() override;
    void Undo() override;
    void PageShowing(int page) override;

private:
    FormHlavPrivate &Form;
};

// The settings' host: it reads and restores the window bounds, active page, injection table and
// extended-monitor state, and writes the monitor layout.
struct HlavSettingsHost : SettingsHost {
    explicit HlavSettingsHost(FormHlavPrivate &form) : Form(form) {}
    QRect WindowBounds() const override;
    void SetWindowBounds(const QRect &bounds) override;
    void FitFormToScreen() override;
    int ActivePageIndex() const override;
    void SetActivePageIndex(int page) override;
    int InjectionTableIndex() const override;
    void SelectInjectionTable(int table) override;
    // "Extended Monitor" of the window (the member stands in without it).
    bool ExtMonitorChecked() const override;
    void SetExtMonitorChecked(bool on) override;
    void SetUpdating(bool on) override;
    bool ExtMonitorWindowVisible() const override;
    bool WriteMonitorLayout(const QString &path, QString *error) override;

private:
    FormHlavPrivate &Form;
    // False until SetExtMonitorChecked is first called.
    bool ExtMonitor = false;
};

// The File menu's host: dialogs, Ctrl at the click, page names, caption, history menu, transfer
// state and closing the form.
struct HlavFileHost : FileCommandHost {
    explicit HlavFileHost(FormHlavPrivate &form) : Form(form) {}
    int BikeComboIndex() const override;
    int InjectionTableIndex() const override;
    bool CtrlKeyHeld() const override;
    std::optional<QString> RunOpenDialog(const QString &fileName) override;
    std::optional<QString> RunSaveDialog(const QString &fileName, int filterIndex) override;
    void CommitEditNow() override;
    void StoreActivePage() override;
    void RefreshPages() override;
    void RecordToPages() override;
    void SetFromFileArrives() override;
    void HideTransferDisplay() override;
    void UpdateCaption() override;
    void ShowHistoryMenu(const HistoryMenu &menu) override;
    void CloseMainForm() override;
    QString PageName(int page) const override;
    int RunningTransfer() const override;

private:
    FormHlavPrivate &Form;
};
