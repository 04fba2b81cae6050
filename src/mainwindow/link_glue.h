// The main form's side of the link, the undo history, the main loop and the
// port hand-over: small hosts that forward each upward call to the form.
#pragma once

#include "link/link_host.h"
#include "link/port.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/undo_history.h"

class TFormHlav;

struct HlavPortHost : PortHost {
    explicit HlavPortHost(TFormHlav &form) : F(form) {}
    QString MessageSlot(int slot) override;
    void SetComLabel(const QString &caption) override;
    void RefreshComMenu() override;
    void DecodeMonitorFrame(const uint8_t *frame) override;
    void HandleUnitReply(const uint8_t *frame) override;
    TFormHlav &F;
};

struct HlavLinkHost : LinkHost {
    explicit HlavLinkHost(TFormHlav &form) : F(form) {}
    QString MessageSlot(int slot) override;
    QString TranslateDict1(const QString &english) override;
    void ValidateParams() override;
    void RefreshPages() override;
    void RecordToPagesAll() override;
    void LoadInjectionMapsFromImage(int block) override;
    void UpdateBikeControls() override;
    void UndoRecord() override;
    void ComPortDisable() override;
    void SetMainCaption(const QString &caption) override;
    bool TuningSwitchOn() override;
    int TuningSourceIndex() override;
    int InjectionMapShown() override;
    TFormHlav &F;
};

struct HlavUndoHost : UndoHost {
    explicit HlavUndoHost(TFormHlav &form) : F(form) {}
    void ShowPage(int page) override;
    void RefreshPages() override;
    void UpdateUndoButtons(bool undoEnabled, bool redoEnabled) override;
    bool ProgramAfterChange() override;
    void StartProgramChanged() override;
    TFormHlav &F;
};

struct HlavLoopHost : MainLoopHost {
    explicit HlavLoopHost(TFormHlav &form) : F(form) {}
    void OpenExternalMonitor(int mode) override;
    void SetInjectionMapLook() override;
    void PushLiveValues() override;
    void PollDeferredEdit() override;
    void ShowLivePage() override;
    bool PrintMode() override;
    TFormHlav &F;
};

struct HlavHandOverHost : HandOverHost {
    explicit HlavHandOverHost(TFormHlav &form) : F(form) {}
    void ApplyLanguageCaptions() override;
    TFormHlav &F;
};
