#include "mainwindow/link_glue.h"

#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "extmonitor/ExtMon.h"
#include "extmonitor/core/mon_file.h"
#include "mainwindow/app.h"
#include "mainwindow/core/version_texts.h"
#include "pages/page_test.h"
#include "mainwindow/hlav.h"
#include "mainwindow/window_place.h"
#include "params/validate.h"
#include "texts/lngstr.h"
#include "mapeditor/tab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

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
void HlavLinkHost::EndPendingMapChanges()
{
    // A value still being typed into a cell stays in its editor: it goes in
    // when the user ends it.
    if (F.Pages)
        F.Pages->Commits.EndMapChanges(false);
}
void HlavLinkHost::ComPortDisable() { LendPort(F.PortCtx, F.Lent); }
void HlavLinkHost::SetMainCaption(const QString &caption) { F.setWindowTitle(caption); }
bool HlavLinkHost::TuningSwitchOn() { return F.TuningSwitchOn(); }
int HlavLinkHost::TuningSourceIndex() { return F.TuningSourceIndex(); }
int HlavLinkHost::InjectionMapShown() { return F.InjectionMapShown(); }
void HlavLinkHost::MakeStatusTexts()
{
    MakeVersionLine(F.VersionLine, F.BuildDateKey);
    MakeStatusText(F.StatusText, F.Live, F.Ident);
}
void HlavLinkHost::ShowLiveFrame(const uint8_t *frame, const LiveMembers &live)
{
    F.LiveView.ShowLiveFrame(frame, live, LiveDisplayInputs{&F.Lang.MessageSlots, F.ExtMonitorChecked(), &F.Params.Image});
}
void HlavLinkHost::UpdateLambdaBands() { F.UpdateLambdaBands(); }
void HlavLinkHost::UpdateTestButtons()
{
    if (F.Pages)
        ::UpdateTestButtons(*F.Pages);
}
void HlavLinkHost::MarkMonitorData() { ::MarkMonitorData(); }

void HlavUndoHost::ShowPage(int page) { F.ShowPage(page); }
void HlavUndoHost::RefreshPages() { F.RefreshPages(); }
void HlavUndoHost::UpdateUndoButtons(bool undoEnabled, bool redoEnabled)
{
    F.UndoEnabled = undoEnabled;
    F.RedoEnabled = redoEnabled;
    F.UpdateControls();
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

void HlavTabHost::TabChanged(TTabCore *tab)
{
    if (auto *t = dynamic_cast<TTab *>(tab))
        F.TabChanged(t);
}
void HlavTabHost::TabSelected(TTabCore *tab)
{
    if (auto *t = dynamic_cast<TTab *>(tab))
        F.TabSelected(t);
}

TTab *HlavPagesHost::CreateTab(int width, int height, int flags, QWidget *parent)
{
    return F.CreateTab(width, height, flags, parent);
}
void HlavPagesHost::UndoRecord() { UndoHistory::Instance().RecordAndProgram(F.UndoCtx); }
void HlavPagesHost::ApplyLanguage() { F.ApplyLanguage(); }
bool HlavPagesHost::ProgrammingAfterChange() { return F.CheckBoxProgHned; }
void HlavPagesHost::UpdateLambdaBands() { F.UpdateLambdaBands(); }
void HlavPagesHost::SetTabCount(int count)
{
    // Controls already made stay in the list; only a smaller count is taken.
    if (count >= 0 && count <= F.TabCount)
        F.TabCount = count;
}
void HlavPagesHost::SetTabSyncEnabled(int value) { F.TabSyncEnabled = value; }
bool HlavPagesHost::TabSyncEnabled() const { return F.TabSyncEnabled != 0; }
void HlavPagesHost::PushLiveValues() { F.PushLiveValues(); }
void HlavPagesHost::SetTabsChanged(int value) { F.TabsChanged = value; }
void HlavPagesHost::ApplyExternalMonitorCaption(const QString &caption)
{
    // The monitor's window is made after the main form's start-up.
    if (!F.FormEM)
        return;
    F.FormEM->setWindowTitle(caption);
    F.FormEM->OnResize();
}
bool HlavPagesHost::LinkLost() const { return F.Labels.LabelSpojeniVisible; }

QRect HlavSettingsHost::WindowBounds() const { return F.geometry(); }
void HlavSettingsHost::SetWindowBounds(const QRect &bounds) { ApplyWindowBounds(&F, bounds); }
void HlavSettingsHost::FitFormToScreen() { FitWindowToScreen(&F); }
bool HlavSettingsHost::ExtMonitorChecked() const
{
    return F.CheckBoxExtMonitor ? F.CheckBoxExtMonitor->isChecked() : ExtMonitor;
}
void HlavSettingsHost::SetExtMonitorChecked(bool on)
{
    ExtMonitor = on;
    if (F.CheckBoxExtMonitor)
        F.CheckBoxExtMonitor->setChecked(on);
}
bool HlavSettingsHost::ExtMonitorWindowVisible() const { return F.FormEM && F.FormEM->isVisible(); }
void HlavSettingsHost::WriteMonitorLayout(const QString &path)
{
    if (F.FormEM && F.FormEM->MonImg)
        StoreLastMonitorLayout(*F.FormEM->MonImg, path);
}
int HlavSettingsHost::ActivePageIndex() const
{
    return F.PageControl1 ? F.PageControl1->currentIndex() : 0;
}
void HlavSettingsHost::SetActivePageIndex(int page)
{
    if (!F.PageControl1 || page < 0 || page >= F.PageControl1->count())
        return;
    const QSignalBlocker block(F.PageControl1);
    F.PageControl1->setCurrentIndex(page);
}
int HlavSettingsHost::InjectionTableIndex() const
{
    TTab *tab = F.TabInjection();
    return tab ? tab->CurrentIndex : 0;
}
void HlavSettingsHost::SelectInjectionTable(int table)
{
    TTab *tab = F.TabInjection();
    if (tab && table >= 0 && table < tab->SheetCount)
        tab->SelectTable(table);
}
void HlavSettingsHost::SetUpdating(bool on)
{
    if (F.Pages)
        F.Pages->Updating += on ? 1 : -1;
}

int HlavFileHost::BikeComboIndex() const
{
    auto *combo = F.findChild<QComboBox *>(QStringLiteral("ComboBoxBike"));
    return combo ? combo->currentIndex() : 0;
}
int HlavFileHost::InjectionTableIndex() const
{
    TTab *tab = F.TabInjection();
    return tab ? tab->CurrentIndex : 0;
}
bool HlavFileHost::CtrlKeyHeld() const
{
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}
std::optional<QString> HlavFileHost::RunOpenDialog(const QString &fileName)
{
    if (OpenDialogOverride)
        return OpenDialogOverride(fileName);
    QFileDialog dialog(&F);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vrt"));
    dialog.setNameFilters({QStringLiteral("Ignition Parametrs(*.vrt)"), QStringLiteral("All Files (*.*)")});
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
std::optional<QString> HlavFileHost::RunSaveDialog(const QString &fileName, int filterIndex)
{
    if (SaveDialogOverride)
        return SaveDialogOverride(fileName, filterIndex);
    QFileDialog dialog(&F);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vrt"));
    dialog.setNameFilters({QStringLiteral("Ignition Parametrs(*.vrt)")});
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
void HlavFileHost::CommitEditNow() { F.EndPendingEdits(); }
void HlavFileHost::StoreActivePage() { F.StoreActivePage(); }
void HlavFileHost::RefreshPages() { F.RefreshPages(); }
void HlavFileHost::RecordToPages() { F.RecordToPagesAll(); }
void HlavFileHost::HideTransferDisplay()
{
    F.Link.Display.LabelVisible = false;
    F.Link.Display.GaugeVisible = false;
    F.UpdateControls();
}
void HlavFileHost::UpdateCaption() { F.setWindowTitle(F.MainCaption()); }
void HlavFileHost::ShowHistoryMenu(const HistoryMenu &menu)
{
    for (int i = 1; i < kRecentFileCount; ++i)
        if (QAction *a = F.Menus.MenuHistory[size_t(i)]) {
            a->setText(menu.Items[size_t(i)].Caption);
            a->setVisible(menu.Items[size_t(i)].Visible);
        }
    if (F.Menus.MenuHistoryEnd)
        F.Menus.MenuHistoryEnd->setVisible(menu.EndVisible);
}
void HlavFileHost::CloseMainForm() { F.close(); }
