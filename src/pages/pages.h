// The parameter pages of the main window: 15 sheets of the page control,
// built in a fixed order, each served by one page object. The framework runs
// the refresh chain between the page controls, ParamRecord and DeviceImage
// and commits edits: at once for most controls, five timer ticks after the
// last click for up-down buttons. A commit takes the active page into the
// image, clamps the image, writes it back into the controls and records an
// undo step (which may start programming of the changed blocks).
#pragma once

#include "mapeditor/core/tab_flags.h"
#include "pages/core/edit_commit.h"
#include "pages/core/pages_core_host.h"
#include "params/param_set.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QString;
class QTabWidget;
class QWidget;
class TTab;
class CSheet;
struct ParamSet;
struct LanguageState;
struct LinkState;
struct LiveMembers;
struct UnitIdentState;
struct PageBase;

// PageIndex: the tab order after building.
enum PageIndex : int {
    PgBike = 0,
    PgAdvance = 1,
    PgInjection = 2,
    PgInjPosition = 3,
    PgCorrections = 4,
    PgSensors = 5,
    PgServo = 6,
    PgPowerOut = 7,
    PgRace = 8,
    PgGear = 9,
    PgIdle = 10,
    PgN2O = 11,
    PgTuning = 12,
    PgMonitor = 13,
    PgTest = 14,
    PageCount = 15
};

// Client size of every page sheet: the pages lay their controls out on it.
inline constexpr int kSheetClientWidth = 800;
inline constexpr int kSheetClientHeight = 500;
// Room a sheet keeps right of and below its controls, within that size; a
// page asks for no more than its controls and this margin.
inline constexpr int kSheetMargin = 8;

// The index of the page control's tab that shows a sheet (the tab holds the
// sheet in a scroller), or -1.
int PageTabIndex(const QTabWidget &pageControl, const QWidget *sheet);

// The map that fills the top of its sheet gives up height where the room
// the page shows is too short for the sheet (a laptop's screen), down to
// three fifths of its own: the controls below it move up with its bottom
// edge, so that they show together with its tool row. With room again it
// takes its height back; the sheet asks for the room of its full height.
void LetMapGiveWay(TTab *map);

// The kind of an edit noted by the edit gate.
inline constexpr int kEditImmediate = EditCommit::kImmediate;
inline constexpr int kEditUpDown = EditCommit::kUpDown;
// Ticks an up-down click waits for a further click before it is committed.
inline constexpr int kUpDownCommitTicks = EditCommit::kUpDownTicks;

// What the pages need of the main window. Every hook has a safe default so
// the pages run (and are tested) without a window.
struct PagesHost {
    virtual ~PagesHost() = default;
    // A new map editor on the given sheet, or null when no more may exist.
    // The default makes a plain one.
    virtual TTab *CreateTab(int width, int height, TabCreateFlags flags, QWidget *parent);
    // Records an undo step of the image; with "Programming after change"
    // this starts programming of the changed blocks.
    virtual void UndoRecord() {}
    // The whole language switch of the window (message slots, menus, hints,
    // then TPages::ApplyLanguageCaptions).
    virtual void ApplyLanguage() {}
    // The "Programming after change" check box.
    virtual bool ProgrammingAfterChange() { return false; }
    // The lambda band display after the pages were filled.
    virtual void UpdateLambdaBands() {}
    // The window's map editor count (reset before the pages are built).
    virtual void SetTabCount(int) {}
    // The window's TabSyncEnabled member.
    virtual void SetTabSyncEnabled(int) {}
    virtual bool TabSyncEnabled() const { return true; }
    // Push of the host lines and live values into every map editor.
    virtual void PushLiveValues() {}
    // The window's TabsChanged member.
    virtual void SetTabsChanged(int) {}
    // The external monitor window's caption (when that window exists; it
    // lays itself out again afterwards).
    virtual void ApplyExternalMonitorCaption(const QString &) {}
    // Visibility of the link-lost label (the live values are missing then).
    virtual bool LinkLost() const { return false; }
    // A change waits to be committed (an up-down click within its delay):
    // the window's Undo takes it.
    virtual void ChangeWaiting() {}
    // The window's Undo, asked for from a page edit (Ctrl+Z there).
    virtual void Undo() {}
    // The page of that index is being shown (before it is filled from the
    // record): the live values it missed go to it.
    virtual void PageShowing(int) {}
};

// The state the pages work on, owned by the main window.
struct PagesContext {
    ParamSet &Params;
    LanguageState &Lang;
    LinkState &Link;
    LiveMembers &Live;
    UnitIdentState &Ident;
    PagesHost &Host;
};

class TPages;

// The commit's steps and the map editors, from the pages.
class PagesCommitHost : public EditCommitHost {
public:
    explicit PagesCommitHost(TPages &pages) : pages_(pages) {}
    void StoreActivePage() override;
    void ValidateParams() override;
    void RefreshPages() override;
    void RecordUndo() override;
    std::vector<TTabCore *> MapEditors() override;
    void ReportMapChange(TTabCore *tab) override;

private:
    TPages &pages_;
};

// The parameter set's calls into the pages: the widget-free parts come from
// PagesCoreHost, the controls' layout, redraw and tables from the pages'
// map editors, the rest is handed to the window.
class PagesParamHost : public PagesCoreHost {
public:
    explicit PagesParamHost(TPages &pages) : pages_(pages) {}

    void UpdateIdleLabels(ParamSet &set) override;
    void PushLiveValues(ParamSet &set) override;
    void SetTabsChanged(ParamSet &set, int value) override;
    void LayoutTab(ParamSet &set, PageTab tab) override;
    void RequestRedraw(ParamSet &set, PageTab tab, int bits) override;
    void ValidateTabSheet(ParamSet &set, PageTab tab, int table, DimMask mask) override;
    CSheet *CorrectionsTable(ParamSet &set, int control) override;
    const CSheet *InjectionCurrentTable(const ParamSet &set) const override;

private:
    TPages &pages_;
};

// The map editors of the pages, one each.
enum class PageMap : int {
    Advance,
    Injection,
    InjPosition,
    CorrInjection,  // injection temperature corrections
    CorrAdvance,    // advance temperature corrections
    CorrStart,      // starting corrections
    TempSensors,
    Lambda1,
    FuelSensor,
    PressureSensor,
    Servo,
    Idle,           // the idle curves (idle tables 0 and 1)
    IdleAdvance,    // the idle advance curve (idle table 2)
    Tuning,
};
inline constexpr size_t kPageMapCount = size_t(PageMap::Tuning) + 1;

class TPages : public QObject {
    Q_OBJECT
public:
    TPages(QTabWidget *pageControl, PagesContext context);
    ~TPages() override;

    // The window's hooks (the page builders make their map editors with
    // them).
    PagesHost &Host() const { return ctx_.Host; }

    QTabWidget *PageControl() const { return pageControl_; }
    const PagesContext &Context() const { return ctx_; }
    ParamSet &Params() const { return params_; }
    // The commit discipline of every edit (see edit_commit.h).
    EditCommit &Commits() { return commits_; }
    const EditCommit &Commits() const { return commits_; }

    // Zeroes the record, makes the 15 sheets and builds every page in
    // PageIndex order, then PagesBuilt and TabSyncEnabled = 1.
    void BuildPages();
    bool PagesBuilt() const { return built_ != 0; }
    // Refreshing; ImageToRecord; the active page from the record.
    void RefreshPages();
    // The record is being taken from the image and put into the active page.
    bool Refreshing() const { return refreshing_ != 0; }
    // The record into the controls of one page (-1: every page, in index
    // order), then the lambda bands.
    void RecordToPages(int page);
    // The active page's controls into the record.
    void ActivePageToRecord();
    // Unless Refreshing: the active page into the record and the image
    // (only the bytes the record changed since it was taken).
    void StoreActivePage();
    // Store, clamp, refresh, one undo step; nothing while the program works.
    void CommitEdit();
    // The edit gate: commits at once (kind 0) or after the up-down delay.
    void NoteEdit(QObject *sender, int kind);
    // Commits the active page now, taking any pending edit with it.
    void CommitEditNow();
    // The same for a click that writes more than its page holds: writes
    // runs on the set right after the page is stored, inside the one
    // commit, so the click is one undo step whatever order its writes take.
    void CommitEditNowWriting(const std::function<void(ParamSet &)> &writes);
    // Before a command that reads or replaces the image: every map editor's
    // open cell editor and merged change, then the active page, ended and
    // recorded.
    void EndPendingEdits();
    // Each tick: the pending edit is committed once its deadline is reached.
    void PollDeferredEdit();
    // Each tick: the live values of the active page.
    void ShowLivePage();
    // OnChange of the page control: CurrentPage, then the active page.
    // BuildPages binds it to the page control's change of tab. A switch the
    // user made first ends what is pending on the page being left.
    void PageControl1Change();
    // Shows a page and runs the page-change handler once (undo, settings):
    // the program's own switch, which commits nothing.
    void ShowPage(int page);
    // The captions of every page and its controls in the current language.
    void ApplyLanguageCaptions();
    // A map editor ended a change: its owning page's MapChanged.
    void MapChanged(TTab *tab);
    // What the map editor host does with a map editor's report: the owning
    // page's MapChanged, then (once the pages are built) a commit. A change
    // (not a mere selection) that ends while the program works waits.
    void RefreshTabPage(TTab *tab, bool changed);
    // The map tables from the image after the idle read-back of a block.
    void LoadMapsFromImage(int block);
    void LoadInjectionMapsFromImage(int block) { LoadMapsFromImage(block); }

    // PageIndex of the active page: the parameter set's member itself, so
    // the undo history and the settings see the same value.
    int CurrentPage() const;
    // The page's sheet in the page control (null when out of range or not
    // made yet).
    QWidget *Sheet(int page) const;
    // The program fills controls (or does other work of its own): the
    // shared handlers ignore events and nothing is committed meanwhile.
    bool Updating() const { return !commits_.MayCommit(); }

    // A page's map editor; null when not built.
    TTab *Map(PageMap map) const { return maps_[size_t(map)]; }
    // The page builders put their map editors here (null: none was made).
    void SetMap(PageMap map, TTab *tab) { maps_[size_t(map)] = tab; }
    // The map editor a PageTab names (the first of the Sensors page for
    // PageTab::Sensors); null when not built.
    TTab *TabOf(PageTab tab) const;

    // The page object of an index (null when out of range or not built).
    PageBase *Page(int index) const;
    // The PageIndex of the page that owns a map editor; -1 when none.
    int PageOfTab(const TTab *tab) const;
    // The map editors of a page (none for a page without one).
    std::vector<TTab *> TabsOfPage(int page) const;

    // The shared event handlers the page controls are bound to.
    // Enter (Key::Enter): focus moves on and the edit is committed, even while
    // Updating. True when the key is swallowed.
    bool FormKeyPress(QObject *sender, int key);
    void FormEditLooseFocus(QObject *sender);
    void FormUpDownClick(QObject *sender);
    // The user typed into a page edit: the text waits for Enter, the focus
    // leaving or a command.
    void FormEditTyped(QObject *sender);
    // A change waits to be recorded: an up-down click within its delay, text
    // typed into a page edit, a map editor's open cell editor or merged
    // steps, or a map change held while the program worked.
    bool ChangeWaiting() const;
    void CheckBoxClick(QObject *sender);
    void RadioGroupClick(QObject *sender);

    // A control of the window by its object name (null when none). The
    // captions are applied by name, so page controls carry the names the
    // captions use (run-time ones too: LabelCylinderCorr, LabelBaseAdvance,
    // CheckBoxServoEnable, ButtonMoveCompensations, RadioGroupPowerOutMode1/2,
    // GroupBoxPowerOutMap1/2, ButtonGear1..6).
    QWidget *FindControl(const QString &name) const;
    // The caption of a sheet's tab, a group box, a label or a button.
    void SetControlCaption(QWidget *control, const QString &text);

    // The form itself, the sender of CommitEditNow.
    QObject *FormSender() { return this; }

    // Makes the page of an index in place of the registry when set and it
    // returns one (tests put their own pages in). Before BuildPages.
    using PageFactory = std::function<std::unique_ptr<PageBase>(int, TPages &)>;
    void SetPageFactory(PageFactory factory) { factory_ = std::move(factory); }

private:
    // The image as the record wrote it when it was last taken from the image
    // (by RefreshPages); none before the first refresh.
    void TakeRecordBase();

    QTabWidget *pageControl_;
    PagesContext ctx_;
    ParamSet &params_;
    // The parameter set's host; the constructor installs it as
    // Params.Host (the one there before comes back when the pages go).
    PagesParamHost paramHost_{*this};
    PagesCommitHost commitHost_{*this};
    EditCommit commits_;
    std::optional<DeviceImage> recordBase_;
    std::array<QWidget *, PageCount> sheets_{};
    std::array<TTab *, kPageMapCount> maps_{};
    uint8_t refreshing_ = 0;
    // Text was typed into a page edit since the page was last stored.
    bool typed_ = false;
    uint8_t built_ = 0;
    PageFactory factory_;
    std::array<std::unique_ptr<PageBase>, PageCount> pages_;
    ::ParamHost *previousHost_ = nullptr;
};

// Every control name the captions are applied to (in the window of the
// page control), a name once for each row that names it.
std::vector<QString> CaptionControlNames();

// The English texts of the caption table, which the page builders give
// their controls: the text of the control's caption row, empty for a name
// without one (UTF-8, never null).
const char *EnglishCaption(const char *objectName);
inline QString EnglishText(const char *objectName) { return QString::fromUtf8(EnglishCaption(objectName)); }
// The English items of a radio group's item rows, in item order (empty for
// a name without any).
QStringList EnglishItems(const char *objectName);
// Every text of the caption tables in every language they hold, for the
// checks of the texts.
std::vector<QString> CaptionTableTexts();

// Holds the pages' commits off for a scope (TPages::Updating meanwhile).
class UpdatingGuard : public UpdatingScope {
public:
    explicit UpdatingGuard(TPages &pages) : UpdatingScope(pages.Commits()) {}
};
