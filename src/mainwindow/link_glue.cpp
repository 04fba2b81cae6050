#include "mainwindow/link_glue.h"

#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "mainwindow/hlav.h"
#include "params/validate.h"
#include "texts/lngstr.h"

QString HlavPortHost::MessageSlot(int slot)
{
    return slot >= 0 && slot < MessageSlotCount ? F.Lang.MessageSlots[size_t(slot)] : QString();
}
void HlavPortHost::SetComLabel(const QString &caption) { F.LabelCom = caption; }
void HlavPortHost::RefreshComMenu() { F.RefreshComMenu(); }
void HlavPortHost::DecodeMonitorFrame(const uint8_t *frame) { ::DecodeMonitorFrame(F.LinkCtx, frame); }
void HlavPortHost::HandleUnitReply(const uint8_t *frame) { ::HandleUnitReply(F.LinkCtx, frame); }

QString HlavLinkHost::MessageSlot(int slot)
{
    return slot >= 0 && slot < MessageSlotCount ? F.Lang.MessageSlots[size_t(slot)] : QString();
}
QString HlavLinkHost::TranslateDict1(const QString &english) { return TranslateText(1, english, LanguageIndex); }
void HlavLinkHost::ValidateParams() { ::ValidateParams(F.Params); }
void HlavLinkHost::RefreshPages() { F.RefreshPages(); }
void HlavLinkHost::RecordToPagesAll() { F.RecordToPagesAll(); }
void HlavLinkHost::LoadInjectionMapsFromImage(int block) { F.LoadInjectionMapsFromImage(block); }
void HlavLinkHost::UpdateBikeControls() { F.UpdateBikeControls(); }
void HlavLinkHost::UndoRecord() { UndoHistory::Instance().Record(F.UndoCtx); }
void HlavLinkHost::ComPortDisable() { LendPort(F.PortCtx, F.Lent); }
void HlavLinkHost::SetMainCaption(const QString &caption) { F.setWindowTitle(caption); }
bool HlavLinkHost::TuningSwitchOn() { return F.CheckBoxLadeniOn; }
int HlavLinkHost::TuningSourceIndex() { return F.RadioGroupLadeniOnByTLSIndex; }
int HlavLinkHost::InjectionMapShown() { return F.InjectionMapShown(); }

void HlavUndoHost::ShowPage(int page) { F.ShowPage(page); }
void HlavUndoHost::RefreshPages() { F.RefreshPages(); }
void HlavUndoHost::UpdateUndoButtons(bool undoEnabled, bool redoEnabled)
{
    F.UndoEnabled = undoEnabled;
    F.RedoEnabled = redoEnabled;
}
bool HlavUndoHost::ProgramAfterChange() { return F.CheckBoxProgHned; }
void HlavUndoHost::StartProgramChanged() { ::StartProgramChanged(F.Link, F.LinkGlue); }

void HlavLoopHost::OpenExternalMonitor(int mode) { F.OpenExternalMonitor(mode); }
void HlavLoopHost::SetInjectionMapLook() { F.SetInjectionMapLook(); }
void HlavLoopHost::PushLiveValues() { F.PushLiveValues(); }
void HlavLoopHost::PollDeferredEdit() { F.PollDeferredEdit(); }
void HlavLoopHost::ShowLivePage() { F.ShowLivePage(); }
bool HlavLoopHost::PrintMode() { return F.PrintMode != 0; }

void HlavHandOverHost::ApplyLanguageCaptions() { F.ApplyLanguage(); }
