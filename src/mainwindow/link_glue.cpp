/*
 * Implements the host interfaces by forwarding each call into FormHlavPrivate: its language slots,
 * status texts, parameters, pages, map editor host, undo history, live view and controls. Most
 * methods are one-line delegations. The rest first check that the pages, the external monitor
 * window, the page control or the injection tab exist, and otherwise return a neutral value or do
 * nothing. State is shared through the form alone, except for HlavSettingsHost, which keeps its
 * own ExtMonitor flag.
 */
#include "mainwindow/link_glue.h"

#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "extmonitor/monitor_window.h"
#include "extmonitor/core/mon_file.h"
#include "mainwindow/app.h"
#include "mainwindow/click_button.h"
#include "mainwindow/core/version_texts.h"
#include "pages/page_bike.h"
#include "pages/page_test.h"
#include "mainwindow/hlav_p.h"
#include "mainwindow/window_place.h"
#include "params/validate.h"
#include "platform/gui/plain_texts.h"
#include "texts/lngstr.h"
#include "mapeditor/tab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QTabWidget>

// A slot outside 0..MessageSlotCount-1, such as -1 or MessageSlotCount itself, gives an empty
// string instead of an index past the array.
QString HlavPortHost::MessageSlot(int slot)
{
    return slot >= 0 && slot < MessageSlotCount ? Form.Lang.MessageSlots[size_t(slot)] : QString();
}
QString HlavPortHost::TranslateDict1(const QString &english) { return TranslateText(1, english, LanguageIndex); }
void HlavPortHost::SetComLabel(const QString &caption) { Form.Status.LabelCom = caption; }
void HlavPortHost::RefreshComMenu() { Form.RefreshComMenu(); }
// The leading :: calls the free function of the same name rather than this member, which would
// recurse; the same holds for the other ::-qualified calls below.
void HlavPortHost::DecodeMonitorFrame(const uint8_t *frame) { ::DecodeMonitorFrame(Form.LinkCtx, frame); }
void HlavPortHost::HandleUnitReply(const uint8_t *frame) { ::HandleUnitReply(Form.LinkCtx, frame); }

// The same bounds check as the port host's: a slot out of range gives an empty string.
QString HlavLinkHost::MessageSlot(int slot)
{
    return slot >= 0 && slot < MessageSlotCount ? Form.Lang.MessageSlots[size_t(slot)] : QString();
}
QString HlavLinkHost::TranslateDict1(const QString &english) { return TranslateText(1, english, LanguageIndex); }
void HlavLinkHost::ValidateParams() { ::ValidateParams(Form.Params); }
void HlavLinkHost::RefreshPages() { Form.RefreshPages(); }
void HlavLinkHost::RecordToPagesAll() { Form.RecordToPagesAll(); }
void HlavLinkHost::LoadInjectionMapsFromImage(int block) { Form.LoadInjectionMapsFromImage(block); }
void HlavLinkHost::UpdateBikeControls() { Form.UpdateBikeControls(); }
// Records without programming, unlike HlavPagesHost::UndoRecord, which goes through
// RecordAndProgram.
void HlavLinkHost::UndoRecord() { Form.History.Record(Form.UndoCtx); }
void HlavLinkHost::EndPendingMapChanges()
{
    // A value still being typed into a cell stays in its editor: it goes in
    // when the user ends it.
    if (Form.Pages)
        Form.Pages->Commits().EndMapChanges(false);
}
void HlavLinkHost::ComPortDisable() { LendPort(Form.PortCtx, Form.Comms.Lent); }
// The caption holds the file's name, which shows as it stands.
void HlavLinkHost::SetMainCaption(const QString &caption) { Form.q.setWindowTitle(platform::CaptionAsIs(caption)); }
// The slot is cleared before the title is rebuilt from Form.Lang, so the new title is built from
// the already cleared slot.
void HlavLinkHost::ForgetFileName()
{
    Form.Lang.MessageSlots[msg::FileName].clear();
    Form.q.setWindowTitle(platform::CaptionAsIs(MainCaption(Form.Lang)));
}
bool HlavLinkHost::TuningSwitchOn() { return Form.TuningSwitchOn(); }
int HlavLinkHost::TuningSourceIndex() { return Form.TuningSourceIndex(); }
int HlavLinkHost::InjectionMapShown() { return Form.InjectionMapShown(); }
// Both texts are rebuilt on each call: the version line from the build date key, the status text
// from the live data and identification in Form.Comms.
void HlavLinkHost::MakeStatusTexts()
{
    MakeVersionLine(Form.Status.VersionLine, Form.Status.BuildDateKey);
    MakeStatusText(Form.Status.StatusText, Form.Comms.Live, Form.Comms.Ident);
}
void HlavLinkHost::ShowLiveFrame(const uint8_t *frame, const LiveMembers &live)
{
    // The live view gets the raw frame together with the message slots, the current
    // extended-monitor state and the parameter image, packed into LiveDisplayInputs.
    Form.LiveView.ShowLiveFrame(frame, live, LiveDisplayInputs{&Form.Lang.MessageSlots, Form.ExtMonitorChecked(), &Form.Params.Image});
}
void HlavLinkHost::UpdateLambdaBands() { Form.UpdateLambdaBands(); }
void HlavLinkHost::UpdateTestButtons()
{
    // Without pages, no test buttons are updated.
    if (Form.Pages)
        ::UpdateTestButtons(*Form.Pages);
}
void HlavLinkHost::MarkMonitorData() { ::MarkMonitorData(Form.ExtMon.Monitor); }

void HlavUndoHost::ShowPage(int page) { Form.ShowPage(page); }
void HlavUndoHost::RefreshPages() { Form.RefreshPages(); }
// Both flags are stored before UpdateControls, so one pass of it sees the new undo and redo state.
void HlavUndoHost::UpdateUndoButtons(bool undoEnabled, bool redoEnabled)
{
    Form.States.UndoEnabled = undoEnabled;
    Form.States.RedoEnabled = redoEnabled;
    Form.UpdateControls();
}
// Reads the form's stored state field, not a widget.
bool HlavUndoHost::ProgramAfterChange() { return Form.States.CheckBoxProgHned; }
void HlavUndoHost::StartProgramChanged() { ::StartProgramChanged(Form.Comms.Link, Form.LinkGlue); }

void HlavLoopHost::OpenExternalMonitor() { Form.OpenExternalMonitor(MonOpenLastLayout); }
void HlavLoopHost::SetInjectionMapLook() { Form.SetInjectionMapLook(); }
void HlavLoopHost::PushLiveValues() { Form.PushLiveValues(); }
void HlavLoopHost::PollDeferredEdit() { Form.PollDeferredEdit(); }
void HlavLoopHost::ShowLivePage() { Form.ShowLivePage(); }
// Any non-zero PrintMode counts as on.
bool HlavLoopHost::PrintMode() { return Form.PrintMode != 0; }
bool HlavLoopHost::ProgramAfterChange() { return Form.States.CheckBoxProgHned; }

void HlavHandOverHost::ApplyLanguageCaptions() { Form.ApplyLanguage(); }

TTab *HlavPagesHost::CreateTab(int width, int height, TabCreateFlags flags, QWidget *parent)
{
    return Form.CreateTab(width, height, flags, parent);
}
// A change made on the pages is recorded through RecordAndProgram, unlike the link host's plain
// Record.
void HlavPagesHost::UndoRecord() { Form.History.RecordAndProgram(Form.UndoCtx); }
void HlavPagesHost::ApplyLanguage() { Form.ApplyLanguage(); }
bool HlavPagesHost::ProgrammingAfterChange() { return Form.States.CheckBoxProgHned; }
void HlavPagesHost::UpdateLambdaBands() { Form.UpdateLambdaBands(); }
void HlavPagesHost::SetTabCount(int count) { Form.MapHost.SetTabCount(count); }
void HlavPagesHost::SetTabSyncEnabled(int value) { Form.MapHost.SetTabSyncEnabled(value); }
bool HlavPagesHost::TabSyncEnabled() const { return Form.MapHost.TabSyncEnabled(); }
void HlavPagesHost::PushLiveValues() { Form.PushLiveValues(); }
void HlavPagesHost::SetTabsChanged(int value) { Form.MapHost.SetTabsChanged(value); }
void HlavPagesHost::ApplyExternalMonitorCaption(const QString &caption)
{
    // The monitor's window is made after the main form's start-up.
    if (!Form.ExtMon.FormEM)
        return;
    Form.ExtMon.FormEM->setWindowTitle(caption);
    // OnResize runs after each caption change.
    Form.ExtMon.FormEM->OnResize();
}
// The link counts as lost while LabelSpojeniVisible is set.
bool HlavPagesHost::LinkLost() const { return Form.Comms.Labels.LabelSpojeniVisible; }
void HlavPagesHost::ChangeWaiting() { Form.UpdateUndoControls(); }
// Undo from the pages runs SpeedButtonZpetClick, the same handler as the button's click.
void HlavPagesHost::Undo() { Form.q.SpeedButtonZpetClick(); }
void HlavPagesHost::PageShowing(int page) { Form.LiveView.ShowPage(page); }

QRect HlavSettingsHost::WindowBounds() const { return Form.q.geometry(); }
void HlavSettingsHost::SetWindowBounds(const QRect &bounds) { ApplyWindowBounds(&Form.q, bounds); }
void HlavSettingsHost::FitFormToScreen() { FitWindowToScreen(&Form.q); }
bool HlavSettingsHost::ExtMonitorChecked() const
{
    // When the check box exists it answers; otherwise the value last given to
    // SetExtMonitorChecked, or false before any call.
    return Form.Controls.CheckBoxExtMonitor ? Form.Controls.CheckBoxExtMonitor->isChecked() : ExtMonitor;
}
void HlavSettingsHost::SetExtMonitorChecked(bool on)
{
    // The member is set in every case, so ExtMonitorChecked gives the same answer with or without
    // the check box.
    ExtMonitor = on;
    if (Form.Controls.CheckBoxExtMonitor)
        Form.Controls.CheckBoxExtMonitor->setChecked(on);
}
bool HlavSettingsHost::ExtMonitorWindowVisible() const { return Form.ExtMon.FormEM && Form.ExtMon.FormEM->isVisible(); }
bool HlavSettingsHost::WriteMonitorLayout(const QString &path, QString *error)
{
    // Without the monitor window there is nothing to store, and the call counts as success;
    // otherwise only MonSetOk counts as success.
    if (Form.ExtMon.FormEM)
        return StoreLastMonitorLayout(Form.ExtMon.FormEM->Img(), path, error) == MonSetOk;
    return true;
}
int HlavSettingsHost::ActivePageIndex() const
{
    return Form.Controls.PageControl1 ? Form.Controls.PageControl1->currentIndex() : 0;
}
void HlavSettingsHost::SetActivePageIndex(int page)
{
    // A negative page or one past the last tab is ignored; with 5 tabs, page 5 does nothing.
    if (!Form.Controls.PageControl1 || page < 0 || page >= Form.Controls.PageControl1->count())
        return;
    // Signals are blocked so the change of index fires none of the page control's handlers; the
    // live view is told of the page directly instead.
    const QSignalBlocker block(Form.Controls.PageControl1);
    Form.Controls.PageControl1->setCurrentIndex(page);
    Form.LiveView.ShowPage(page);
}
int HlavSettingsHost::InjectionTableIndex() const
{
    TTab *tab = Form.q.TabInjection();
    return tab ? tab->CurrentIndex() : 0;
}
void HlavSettingsHost::SelectInjectionTable(int table)
{
    TTab *tab = Form.q.TabInjection();
    // Only indexes 0..SheetCount-1 are selected; any other leaves the current table as it is.
    if (tab && table >= 0 && table < tab->SheetCount())
        tab->SelectTable(table);
}
void HlavSettingsHost::SetUpdating(bool on)
{
    // While on, the pages hold their commits back; without pages the call does nothing.
    if (Form.Pages)
        Form.Pages->Commits().HoldCommits(on);
}

int HlavFileHost::BikeComboIndex() const
{
    // The combo box is looked up by object name on every call; without it, index 0 is returned.
    auto *combo = Form.q.findChild<QComboBox *>(QStringLiteral("ComboBoxBike"));
    return combo ? combo->currentIndex() : 0;
}
int HlavFileHost::InjectionTableIndex() const
{
    TTab *tab = Form.q.TabInjection();
    return tab ? tab->CurrentIndex() : 0;
}
bool HlavFileHost::CtrlKeyHeld() const
{
    // Ctrl as the click on the Open or Save button carried it.
    const Qt::KeyboardModifiers held =
        Form.Controls.SpeedButtonOpen->ClickModifiers() | Form.Controls.SpeedButtonSave->ClickModifiers();
    return (held & Qt::ControlModifier) != 0;
}
std::optional<QString> HlavFileHost::RunOpenDialog(const QString &fileName)
{
    return Form.RunOpenDialog(fileName);
}
std::optional<QString> HlavFileHost::RunSaveDialog(const QString &fileName, int filterIndex)
{
    return Form.RunSaveDialog(fileName, filterIndex);
}
void HlavFileHost::CommitEditNow() { Form.EndPendingEdits(); }
void HlavFileHost::StoreActivePage() { Form.StoreActivePage(); }
void HlavFileHost::RefreshPages() { Form.RefreshPages(); }
void HlavFileHost::RecordToPages() { Form.RecordToPagesAll(); }
void HlavFileHost::SetFromFileArrives()
{
    // Only an existing bike page of type BikePage is told to report an unknown bike code again.
    if (auto *page = Form.Pages ? dynamic_cast<BikePage *>(Form.Pages->Page(PgBike)) : nullptr)
        page->SayUnknownBikeCodeAgain();
}
void HlavFileHost::HideTransferDisplay()
{
    // The transfer label and gauge are hidden through their state flags; UpdateControls then
    // brings the widgets in line.
    Form.Comms.Link.Display.LabelVisible = false;
    Form.Comms.Link.Display.GaugeVisible = false;
    Form.UpdateControls();
}
void HlavFileHost::UpdateCaption() { Form.q.setWindowTitle(platform::CaptionAsIs(MainCaption(Form.Lang))); }
void HlavFileHost::ShowHistoryMenu(const HistoryMenu &menu) { Form.Menus.ShowHistory(menu); }
void HlavFileHost::CloseMainForm() { Form.q.close(); }
int HlavFileHost::RunningTransfer() const { return Form.Comms.Link.TransferMode; }
QString HlavFileHost::PageName(int page) const
{
    QWidget *sheet = Form.Pages ? Form.Pages->Sheet(page) : nullptr;
    // -1 when there are no pages, the page has no sheet or the sheet sits on no tab; each gives an
    // empty name.
    const int tab = sheet ? PageTabIndex(*Form.Controls.PageControl1, sheet) : -1;
    if (tab < 0)
        return QString();
    // The tab's caption without its accelerator marks ("&&" stands for "&").
    QString name = Form.Controls.PageControl1->tabText(tab);
    // For example, "Save && &Load": "&&" is parked as \x01, the single "&" marks are removed, and
    // \x01 becomes "&" again, giving "Save & Load".
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(u'&');
    name.replace(u'\x01', u'&');
    return name;
}
