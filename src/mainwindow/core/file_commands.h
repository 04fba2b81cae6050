// The File menu of the main window and its toolbar buttons: New for the
// whole set or the active page, Open of a whole parameter file or of the
// active page's part of it, Save, the variants that start the dialogs at the
// program's own "data.vrt", Exit and the recent-file items.
//
// While a transfer runs (Program, Verify, Read, the port's hand-over), New
// and every way of opening a file are refused with the reason: the blocks
// still to go would come from another set than those gone, or the unit's
// set would replace the file's under its name.
//
// Save takes the active page into the image, clamps it and writes the file.
// Before anything it looks at what the save would replace: a target it
// would refuse (a FIFO, another user's link in /tmp, ...) is told with the
// reason, and a file that exists is replaced only on the user's Yes to a
// question that names it (the file a link leads to, when the name chosen
// is a link).
// Open of a whole file commits a pending edit first and loads without
// clamping and without an undo step; Open for the active page loads, then
// commits, so the page is clamped and recorded. Both put the file into the
// caption and at the top of the recent list only when the file held an
// accepted format key.
#pragma once

#include "mainwindow/core/recent_files.h"

#include <QString>
#include <QStringList>
#include <optional>

struct ParamSet;
struct LanguageState;
struct SettingsState;

// The Bike list's row of the separator (rows 0 to 10 are bikes).
inline constexpr int kBikeListSeparatorRow = 11;

// What the commands need of the window. Every hook does nothing by default.
struct FileCommandHost {
    virtual ~FileCommandHost() = default;
    // ComboBoxBike's ItemIndex.
    virtual int BikeComboIndex() const { return 0; }
    // The index of the table the Injection page's map editor shows.
    virtual int InjectionTableIndex() const { return 0; }
    // A Ctrl key (left or right) is held down now.
    virtual bool CtrlKeyHeld() const { return false; }
    // Runs the open dialog (default extension "vrt", filter "Ignition
    // Parameters (*.vrt)|*.vrt|All Files (*.*)|*.*") starting at fileName;
    // the chosen file, or nothing when cancelled.
    virtual std::optional<QString> RunOpenDialog(const QString & /*fileName*/) { return {}; }
    // Runs the save dialog (default extension "vrt", filter "Ignition
    // Parameters (*.vrt)|*.vrt") with the given filter. The dialog asks
    // nothing about a file that exists: Save asks itself, naming the file
    // a link leads to.
    virtual std::optional<QString> RunSaveDialog(const QString & /*fileName*/, int /*filterIndex*/)
    {
        return {};
    }
    // The page framework: end every pending change (map editors, a waiting
    // click, typed text) and commit the active page now; take the active page's
    // controls into the image; the record and the active page from the
    // image; every page's controls from the record.
    virtual void CommitEditNow() {}
    virtual void StoreActivePage() {}
    virtual void RefreshPages() {}
    virtual void RecordToPages() {}
    // A file's set is about to be shown: what the pages say once for a set
    // (a bike code the list does not hold) is said for this one again.
    virtual void SetFromFileArrives() {}
    // Hides LabelHlaseni and CGaugeProgram.
    virtual void HideTransferDisplay() {}
    // Rebuilds the window caption: slot 0, seven blanks, slot 1.
    virtual void UpdateCaption() {}
    // Shows the recent-file items as given.
    virtual void ShowHistoryMenu(const HistoryMenu &) {}
    // Closes the main form (the shut-down runs from its close).
    virtual void CloseMainForm() {}
    // The name of a page (PageIndex) as its tab shows it, in the interface
    // language.
    virtual QString PageName(int /*page*/) const { return QString(); }
    // The link's transfer mode (TransferModes); idle by default.
    virtual int RunningTransfer() const { return 0; }
};

struct FileCommandContext {
    // Image, the page flags, CurrentPage and the parameter-set host (the
    // injection maps of the bike, TabsChanged).
    ParamSet &Params;
    // Message slots: 0 and 1 (the caption), 25 to 27.
    LanguageState &Lang;
    // IniFileDir, the dialogs' file names and the recent-file list.
    SettingsState &State;
    // The program's folder followed by "data.vrt".
    const QString &DefaultFileName;
    FileCommandHost &Host;
};

// Where a command came from: the toolbar button looks at the Ctrl key.
enum class CommandSender { Menu, ToolButton };

void MenuNewClick(FileCommandContext &ctx);
void MenuNewActPageClick(FileCommandContext &ctx);
void MenuOpenClick(FileCommandContext &ctx, CommandSender sender);
void MenuOpenExeDirClick(FileCommandContext &ctx, CommandSender sender);
void MenuOpenActPageClick(FileCommandContext &ctx);
void MenuSaveClick(FileCommandContext &ctx, CommandSender sender);
void MenuSaveExeDirClick(FileCommandContext &ctx, CommandSender sender);
void MenuExitClick(FileCommandContext &ctx);
// A recent-file item, n = 1 for MenuHistory1 ... 9 for MenuHistory9.
void MenuHistory(FileCommandContext &ctx, int n);

// Of the files dropped on the window, the one that opens: the first whose
// name ends in ".vrt" (in any case), or nothing. What stands there is the
// reader's to judge: one that is no regular file is told, not passed over.
std::optional<QString> PickDroppedFile(const QStringList &paths);

// Opens a whole parameter file (also the road of a dropped file and of a
// recent-file item).
void OpenParamFile(FileCommandContext &ctx, const QString &path);

// True while a transfer runs that keeps the set shown from being replaced
// (the commands above refuse then, with the reason).
bool TransferHoldsTheSet(const FileCommandContext &ctx);

// AddRecentFile, then the menu refreshed.
void AddRecentFileAndRefresh(FileCommandContext &ctx, const QString &path);

// True while the active page's New and Open do nothing: the Injection page
// in coupled mode with one of its first four tables shown.
bool ActivePageCommandsLocked(const FileCommandContext &ctx);
