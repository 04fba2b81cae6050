#include "mainwindow/core/file_commands.h"

#include "link/link_state.h"
#include "mainwindow/core/settings.h"
#include "params/defaults.h"
#include "params/param_file.h"
#include "params/param_file_reader.h"
#include "params/param_host.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "platform/messages.h"
#include "platform/read_file.h"
#include "platform/save_file.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "texts/reasons.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int kInjectionModeCoupled = 1;

const QString &Slot(const FileCommandContext &ctx, int slot)
{
    return ctx.Lang.MessageSlots[size_t(slot)];
}

// The message of a file that cannot be opened or written: the heading, then
// the reason (naming the file) on a line of its own.
void ShowFileError(FileCommandContext &ctx, const QString &heading, const QString &reason)
{
    const QString text = reason.isEmpty() ? heading : heading + u'\n' + reason;
    platform::ShowMessage(text, Slot(ctx, msg::Title).trimmed());
}

void ShowOpenFileError(FileCommandContext &ctx, const QString &reason)
{
    ShowFileError(ctx, Slot(ctx, msg::OpenFileError), reason);
}

void ShowSaveFileError(FileCommandContext &ctx, const QString &reason)
{
    ShowFileError(ctx, TranslateText(1, lng1::kSaveFileError, LanguageIndex), reason);
}

// After a read that found no format key: a file that holds none at all
// (an empty one too) is told with what is wrong; one whose key names
// another version was told by the reader.
void TellNoParameterSet(FileCommandContext &ctx, const QString &path, const QByteArray &content)
{
    if (ctx.Params.FileVersion != 0 || content.contains("MARVOLEN_KEY"))
        return;
    ShowOpenFileError(ctx, PathReason(path, ReasonText(content.isEmpty() ? why::kEmptyFile : why::kNoParameterFile)));
}

// After a read of a file that ends before all that its format holds: once,
// the file, where it ends and what it lacks, and what that holds now.
void TellCutShort(FileCommandContext &ctx, const QString &path, const ParamFileCut &cut)
{
    if (ctx.Params.FileVersion == 0 || !cut.IsCut())
        return;
    QStringList lines{PathReason(path, ReasonText(why::kCutShort))};
    if (cut.EndsInPage >= 0)
        lines << ReasonText(why::kCutInPage).arg(ctx.Host.PageName(cut.EndsInPage));
    if (!cut.MissingPages.empty()) {
        QStringList pages;
        for (int page : cut.MissingPages)
            pages << ctx.Host.PageName(page);
        lines << ReasonText(why::kCutPagesMissing).arg(pages.join(QStringLiteral(", ")));
    }
    if (cut.MemoMissing)
        lines << ReasonText(why::kCutMemoMissing).arg(ctx.Host.PageName(0));
    lines << ReasonText(cut.BikeRead ? why::kCutBikeDefaults : why::kCutKeepsShown);
    platform::ShowMessage(lines.join(u'\n'), Slot(ctx, msg::Title).trimmed(), platform::MsgIcon::Warning);
}

// Why the set shown may not be replaced now: the transfer that runs, in
// words; empty when none runs.
QString TransferHoldingTheSet(const FileCommandContext &ctx)
{
    switch (ctx.Host.RunningTransfer()) {
    case kTransferProgram: return TranslateText(1, lng1::kWhileProgramming, LanguageIndex);
    case kTransferVerify: return TranslateText(1, lng1::kWhileVerifying, LanguageIndex);
    case kTransferRead: return TranslateText(1, lng1::kWhileReading, LanguageIndex);
    case kTransferHandOver: return TranslateText(1, lng1::kWhileHandingOver, LanguageIndex);
    default: return QString();
    }
}

// True, after telling why, when a transfer keeps the set shown from being
// replaced: by the file at path, by a file still to be chosen (path empty),
// or by the defaults.
enum class Replacement { File, FileToChoose, Defaults };
bool RefusedWhileTransferring(FileCommandContext &ctx, Replacement by, const QString &path = QString())
{
    const QString why = TransferHoldingTheSet(ctx);
    if (why.isEmpty())
        return false;
    QString text;
    switch (by) {
    case Replacement::File:
        text = TranslateText(1, lng1::kFileNotOpenedNow, LanguageIndex).arg(QDir::toNativeSeparators(path), why);
        break;
    case Replacement::FileToChoose:
        text = TranslateText(1, lng1::kNoFileOpenedNow, LanguageIndex).arg(why);
        break;
    case Replacement::Defaults:
        text = TranslateText(1, lng1::kDefaultsNotTakenNow, LanguageIndex).arg(why);
        break;
    }
    platform::ShowMessage(text, Slot(ctx, msg::Title).trimmed(), platform::MsgIcon::Warning);
    return true;
}

bool Confirm(FileCommandContext &ctx, int slot)
{
    // Yes replaces settings with defaults, and no undo step brings them back.
    return platform::ShowMessage(Slot(ctx, slot), TranslateText(1, lng1::kConfirm, LanguageIndex),
                                 platform::MsgIcon::Question, platform::MsgButtons::YesNoCancel,
                                 platform::MsgResult::No)
           == platform::MsgResult::Yes;
}

void SetFileName(FileCommandContext &ctx, const QString &path)
{
    ctx.Lang.MessageSlots[msg::FileName] = path;
    ctx.Host.UpdateCaption();
}

// The defaults of the whole set (page -1) or of the active page, after the
// question was answered with Yes.
void ApplyDefaults(FileCommandContext &ctx, int page)
{
    ParamSet &set = ctx.Params;
    NewParams(set, page);
    ctx.Host.HideTransferDisplay();
    SetFileName(ctx, QString());
    HostOf(set).SetTabsChanged(set, 1);
    HostOf(set).LoadInjectionMapsForBike(set);
    ctx.Host.RefreshPages();
}

// Before a save to path: a target the save would refuse is told now, with
// its reason; a file that stands there is replaced only on the user's Yes,
// and when path is a link the question names the file it leads to, which
// is the one replaced. True when the save may go on.
bool ConfirmSaveTarget(FileCommandContext &ctx, const QString &path)
{
    platform::FileError why;
    QString target;
    if (!platform::CheckSaveTarget(path, &why, &target)) {
        ShowSaveFileError(ctx, ReasonText(why::kCannotWrite).arg(QDir::toNativeSeparators(path), FileErrorText(why)));
        return false;
    }
    if (platform::NothingAtPath(target))
        return true;
    const bool elsewhere = QFileInfo(target).absoluteFilePath() != QFileInfo(path).absoluteFilePath();
    const QString question =
        elsewhere ? TranslateText(1, lng1::kReplaceLinkTarget, LanguageIndex)
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target))
                  : TranslateText(1, lng1::kReplaceFile, LanguageIndex).arg(QDir::toNativeSeparators(path));
    return platform::ShowMessage(question, Slot(ctx, msg::Title).trimmed(), platform::MsgIcon::Question,
                                 platform::MsgButtons::YesNo, platform::MsgResult::No)
           == platform::MsgResult::Yes;
}

void BothDialogsAt(FileCommandContext &ctx, const QString &fileName)
{
    ctx.State.OpenDialogFileName = fileName;
    ctx.State.SaveDialogFileName = fileName;
}

} // namespace

bool TransferHoldsTheSet(const FileCommandContext &ctx)
{
    return !TransferHoldingTheSet(ctx).isEmpty();
}

bool ActivePageCommandsLocked(const FileCommandContext &ctx)
{
    return ctx.Params.CurrentPage == kInjectionPageIndex && ctx.Host.InjectionTableIndex() < 4
           && ctx.Params.Image.Byte(AdrbInjectionMode) == kInjectionModeCoupled;
}

void AddRecentFileAndRefresh(FileCommandContext &ctx, const QString &path)
{
    AddRecentFile(ctx.State.Recent, path);
    ctx.Host.ShowHistoryMenu(RefreshHistoryMenu(ctx.State.Recent));
}

void MenuNewClick(FileCommandContext &ctx)
{
    if (ctx.Host.BikeComboIndex() >= kBikeListSeparatorRow)
        return;
    if (RefusedWhileTransferring(ctx, Replacement::Defaults))
        return;
    if (!Confirm(ctx, msg::AskDefaults))
        return;
    // A loader may have taken the port while the question was open.
    if (RefusedWhileTransferring(ctx, Replacement::Defaults))
        return;
    ctx.Host.CommitEditNow();
    ctx.Params.ActivePageOnly = 0;
    ApplyDefaults(ctx, -1);
}

void MenuNewActPageClick(FileCommandContext &ctx)
{
    if (ActivePageCommandsLocked(ctx))
        return;
    if (ctx.Host.BikeComboIndex() >= kBikeListSeparatorRow)
        return;
    if (RefusedWhileTransferring(ctx, Replacement::Defaults))
        return;
    if (!Confirm(ctx, msg::AskPageDefaults))
        return;
    if (RefusedWhileTransferring(ctx, Replacement::Defaults))
        return;
    // What is pending is the user's and is recorded before the defaults.
    ctx.Host.CommitEditNow();
    ctx.Params.ActivePageOnly = 1;
    ApplyDefaults(ctx, ctx.Params.CurrentPage);
}

void OpenParamFile(FileCommandContext &ctx, const QString &path)
{
    if (RefusedWhileTransferring(ctx, Replacement::File, path))
        return;
    QByteArray content;
    QString error;
    if (LoadParamFileBytes(path, &content, &error)) {
        ParamSet &set = ctx.Params;
        set.ActivePageOnly = 0;
        ctx.Host.CommitEditNow();
        ParamFileCut cut;
        ReadParamFile(set, -1, true, std::string_view(content.constData(), size_t(content.size())),
                      ctx.Lang, &cut);
        ctx.Host.SetFromFileArrives();
        ctx.Host.RefreshPages();
        ctx.Host.RecordToPages();
        TellNoParameterSet(ctx, path, content);
        TellCutShort(ctx, path, cut);
        if (set.FileVersion != 0) {
            SetFileName(ctx, path);
            ctx.State.IniFileDir = path;
            ctx.State.SaveDialogFileName = ctx.State.IniFileDir;
            AddRecentFileAndRefresh(ctx, path);
        }
    } else {
        ShowOpenFileError(ctx, error);
    }
    ctx.Host.HideTransferDisplay();
}

void MenuOpenClick(FileCommandContext &ctx, CommandSender sender)
{
    if (RefusedWhileTransferring(ctx, Replacement::FileToChoose))
        return;
    if (sender == CommandSender::ToolButton && ctx.Host.CtrlKeyHeld())
        BothDialogsAt(ctx, ctx.DefaultFileName);
    const std::optional<QString> chosen = ctx.Host.RunOpenDialog(ctx.State.OpenDialogFileName);
    if (!chosen)
        return;
    ctx.State.OpenDialogFileName = *chosen;
    OpenParamFile(ctx, *chosen);
}

void MenuOpenExeDirClick(FileCommandContext &ctx, CommandSender sender)
{
    BothDialogsAt(ctx, ctx.DefaultFileName);
    MenuOpenClick(ctx, sender);
}

void MenuOpenActPageClick(FileCommandContext &ctx)
{
    if (ActivePageCommandsLocked(ctx))
        return;
    if (RefusedWhileTransferring(ctx, Replacement::FileToChoose))
        return;
    const std::optional<QString> chosen = ctx.Host.RunOpenDialog(ctx.State.OpenDialogFileName);
    if (!chosen)
        return;
    ctx.State.OpenDialogFileName = *chosen;
    // A transfer that began while the dialog was open.
    if (RefusedWhileTransferring(ctx, Replacement::File, *chosen))
        return;

    QByteArray content;
    QString error;
    if (LoadParamFileBytes(*chosen, &content, &error)) {
        ParamSet &set = ctx.Params;
        // What is pending is recorded before the file replaces the page.
        ctx.Host.CommitEditNow();
        set.ActivePageOnly = 1;
        ParamFileCut cut;
        ReadParamFile(set, set.CurrentPage, true,
                      std::string_view(content.constData(), size_t(content.size())), ctx.Lang, &cut);
        ctx.Host.SetFromFileArrives();
        ctx.Host.RefreshPages();
        ctx.Host.RecordToPages();
        TellNoParameterSet(ctx, *chosen, content);
        TellCutShort(ctx, *chosen, cut);
        if (set.FileVersion != 0) {
            // Committing after the load clamps the page, records it as an
            // undo step and, with "Programming after change", programs it.
            ctx.Host.CommitEditNow();
            SetFileName(ctx, *chosen);
            ctx.State.IniFileDir = *chosen;
            ctx.State.SaveDialogFileName = ctx.State.IniFileDir;
            AddRecentFileAndRefresh(ctx, *chosen);
        }
    } else {
        ShowOpenFileError(ctx, error);
    }
    ctx.Host.HideTransferDisplay();
}

void MenuSaveClick(FileCommandContext &ctx, CommandSender sender)
{
    if (sender == CommandSender::ToolButton && ctx.Host.CtrlKeyHeld())
        BothDialogsAt(ctx, ctx.DefaultFileName);
    const std::optional<QString> chosen = ctx.Host.RunSaveDialog(ctx.State.SaveDialogFileName, 1);
    if (!chosen)
        return;
    ctx.State.SaveDialogFileName = *chosen;
    if (!ConfirmSaveTarget(ctx, *chosen))
        return;

    ParamSet &set = ctx.Params;
    // What is pending is recorded first; the save itself records nothing.
    ctx.Host.CommitEditNow();
    ctx.Host.StoreActivePage();
    ValidateParams(set);
    ctx.Host.RefreshPages();
    QString error;
    if (!SaveParamFile(set, *chosen, &error)) {
        // The file that stood there is left as it was.
        ShowSaveFileError(ctx, error);
        return;
    }
    SetFileName(ctx, *chosen);
    ctx.State.IniFileDir = *chosen;
    ctx.State.OpenDialogFileName = ctx.State.IniFileDir;
    AddRecentFileAndRefresh(ctx, *chosen);
}

void MenuSaveExeDirClick(FileCommandContext &ctx, CommandSender sender)
{
    BothDialogsAt(ctx, ctx.DefaultFileName);
    MenuSaveClick(ctx, sender);
}

void MenuExitClick(FileCommandContext &ctx)
{
    ctx.Host.CloseMainForm();
}

void MenuHistory(FileCommandContext &ctx, int n)
{
    if (n < 1 || n >= kRecentFileCount)
        return;
    // A copy: opening moves the entries.
    const QString path = HistoryEntryToOpen(ctx.State.Recent, n);
    OpenParamFile(ctx, path);
}

std::optional<QString> PickDroppedFile(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.size() < 4 || path.right(4).toLower() != QStringLiteral(".vrt"))
            continue;
        // Whatever stands there: the reader refuses what is no regular file
        // (without waiting on it) and tells why.
        return path;
    }
    return std::nullopt;
}
