#include "pages/pages.h"

#include "link/link_state.h"
#include "mapeditor/tab.h"
#include "pages/core/idle_tables.h"
#include "pages/page_base.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "platform/key_codes.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

// The sheets that exist before any page is built, with their names and
// their tab texts before the first language switch: the English of the
// sheet's caption row where it has one.
struct FixedSheet {
    int page;
    const char *name;
    const char *caption;
};

const FixedSheet kFixedSheets[] = {
    {PgBike, "TabSheet_Bike", EnglishCaption("TabSheet_Bike")},
    {PgCorrections, "TabSheet_Korekce", EnglishCaption("TabSheet_Korekce")},
    {PgSensors, "TabSheet_Cidla", EnglishCaption("TabSheet_Cidla")},
    {PgPowerOut, "TabSheet_PowerOut1", "Power out"},
    {PgRace, "TabSheet_Race", "Race"},
    {PgGear, "TabSheet_Gear", EnglishCaption("TabSheet_Gear")},
    {PgIdle, "TabSheet_Idle", "Idle"},
    {PgN2O, "TabSheet_Gas", EnglishCaption("TabSheet_Gas")},
    {PgTuning, "TabSheet_Ladeni", EnglishCaption("TabSheet_Ladeni")},
    {PgMonitor, "TabSheet_Monitor", "Monitor"},
    {PgTest, "TabSheet_Test", "Test"},
};

// The sheets the page builders make, inserted at their own index.
struct RuntimeSheet {
    int page;
    const char *name;
    const char *caption;
};

const RuntimeSheet kRuntimeSheets[] = {
    {PgAdvance, "TabSheet_Advance", EnglishCaption("TabSheet_Advance")},
    {PgInjection, "TabSheet_Injection", EnglishCaption("TabSheet_Injection")},
    {PgInjPosition, "TabSheet_InjPosition", "Position"},
    {PgServo, "TabSheet_Servo", EnglishCaption("TabSheet_Servo")},
};

// The least share of its height a map that gives way keeps (LetMapGiveWay).
constexpr int kLeastMapShareNum = 3;
constexpr int kLeastMapShareDen = 5;
// The properties of such a map: that it gives way, and the height it gave
// up.
constexpr char kGivesWay[] = "pageMapGivesWay";
constexpr char kYielded[] = "pageYieldedHeight";

// The shown map of a sheet that gives way, if any.
TTab *YieldingMap(const QWidget *sheet)
{
    for (QObject *o : sheet->children())
        if (auto *map = qobject_cast<TTab *>(o); map && !map->isHidden() && map->property(kGivesWay).toBool())
            return map;
    return nullptr;
}

// The bounding box of a sheet's shown controls; atFullHeight: as they stand
// with its map at the height it has without giving any up.
QRect ShownControls(const QWidget *sheet, bool atFullHeight)
{
    const TTab *map = atFullHeight ? YieldingMap(sheet) : nullptr;
    const int yielded = map ? map->property(kYielded).toInt() : 0;
    const int mapBottom = map ? map->y() + map->height() : 0;
    QRect shown;
    for (const QObject *o : sheet->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        QRect r = w->geometry();
        if (yielded > 0 && w == map)
            r.setHeight(r.height() + yielded);
        else if (yielded > 0 && r.top() >= mapBottom)
            r.translate(0, yielded);
        shown |= r;
    }
    return shown;
}

// A page's sheet. Its controls sit at fixed places of a layout of
// kSheetClientWidth x kSheetClientHeight; the room it asks for is what the
// controls shown take: their bounding box and a margin (the margin only as
// far as the layout's size, a control itself always whole), with its map at
// its own height. Where the controls fit the room its scroller shows, it
// takes no more than that room: the margin never makes a page scroll whose
// controls are all in sight.
class PageSheet : public QWidget {
public:
    QSize sizeHint() const override { return Need(QSize(), true); }
    QSize minimumSizeHint() const override
    {
        return Need(parentWidget() ? parentWidget()->size() : QSize(), false);
    }

private:
    // room: what the scroller shows of the sheet (its viewport), if known.
    QSize Need(QSize room, bool atFullHeight) const
    {
        const QRect shown = ShownControls(this, atFullHeight);
        if (shown.isNull())
            return {0, 0};
        const QSize controls(shown.right() + 1, shown.bottom() + 1);
        const QSize margin(kSheetMargin, kSheetMargin);
        QSize need = (controls + margin).boundedTo(QSize(kSheetClientWidth, kSheetClientHeight)).expandedTo(controls);
        if (room.isValid()) {
            if (controls.width() <= room.width())
                need.setWidth(controls.width());
            if (controls.height() <= room.height())
                need.setHeight(controls.height());
        }
        return need;
    }
};

QWidget *NewSheet(const char *name)
{
    auto *sheet = new PageSheet;
    sheet->setObjectName(QString::fromLatin1(name));
    sheet->resize(kSheetClientWidth, kSheetClientHeight);
    return sheet;
}

bool ValidPage(int page) { return page >= 0 && page < PageCount; }

// What a page's tab holds: its sheet, scrolled when the window is smaller
// than the room the sheet's controls take (a laptop's screen), else filled
// by it. It asks for that room, so a window with room shows every page whole
// as it would without it. The room follows the controls: one shown, hidden,
// moved or resized (a language switch, a page's own settings) changes it.
class PageScroller : public QScrollArea {
public:
    explicit PageScroller(QWidget *sheet)
    {
        setObjectName(sheet->objectName() + QStringLiteral("Scroller"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // The tab's own face shows through, as it does behind a sheet that
        // is not scrolled.
        viewport()->setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
        setWidget(sheet);
        sheet->installEventFilter(this);
        for (QObject *o : sheet->children())
            o->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        QSize need = widget() ? widget()->minimumSize().expandedTo(widget()->sizeHint()) : QSize();
        return need + QSize(2 * frameWidth(), 2 * frameWidth());
    }

    bool event(QEvent *event) override
    {
        // The controls moved or the room changed: the map takes the height
        // the room leaves it before the scroll range is taken.
        if (event->type() == QEvent::LayoutRequest)
            FitMapToRoom();
        return QScrollArea::event(event);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        FitMapToRoom();
        QScrollArea::resizeEvent(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *sheet = widget();
        if (sheet && watched == sheet) {
            if (event->type() == QEvent::ChildAdded) {
                static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
                NeedChanged();
            } else if (event->type() == QEvent::ChildRemoved) {
                NeedChanged();
            }
        } else if (sheet && watched->parent() == sheet) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
                NeedChanged();
                break;
            default:
                break;
            }
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void showEvent(QShowEvent *event) override
    {
        // A control of a page out of sight reports its new place only when
        // it is shown again.
        QScrollArea::showEvent(event);
        FitMapToRoom();
        NeedChanged();
    }

private:
    // The sheet's map gives up the height the room lacks for the controls
    // (at most down to its least share) or takes back what the room has.
    void FitMapToRoom()
    {
        QWidget *sheet = widget();
        TTab *map = sheet ? YieldingMap(sheet) : nullptr;
        if (!map)
            return;
        const int now = map->height();
        const int full = now + map->property(kYielded).toInt();
        const QRect laid = ShownControls(sheet, true);
        int room = contentsRect().height();
        if (laid.right() + 1 > contentsRect().width())
            room -= horizontalScrollBar()->sizeHint().height();
        const int over = std::max(0, laid.bottom() + 1 - room);
        const int want = std::clamp(full - over, full * kLeastMapShareNum / kLeastMapShareDen, full);
        if (want == now)
            return;
        const int bottom = map->y() + now;
        const int delta = want - now;
        map->setProperty(kYielded, full - want);
        for (QObject *o : sheet->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && w != map && !w->isWindow() && w->y() >= bottom)
                w->move(w->x(), w->y() + delta);
        map->SetClientSize(map->width(), want);
    }

    // The scroll range is taken again once the controls have settled; the
    // page control and the window learn of the new room at once.
    void NeedChanged()
    {
        if (QWidget *sheet = widget())
            sheet->updateGeometry();
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
};

} // namespace

void LetMapGiveWay(TTab *map)
{
    if (map)
        map->setProperty(kGivesWay, true);
}

int PageTabIndex(const QTabWidget &pageControl, const QWidget *sheet)
{
    for (const QWidget *w = sheet; w && !w->isWindow(); w = w->parentWidget())
        if (const int index = pageControl.indexOf(w); index >= 0)
            return index;
    return -1;
}

TTab *PagesHost::CreateTab(int width, int height, TabCreateFlags flags, QWidget *parent)
{
    return new TTab(width, height, flags, parent);
}

TPages::TPages(QTabWidget *pageControl, PagesContext context)
    : QObject(pageControl), pageControl_(pageControl), ctx_(context),
      params_(context.Params), commits_(commitHost_, context.Link.TickCount)
{
    previousHost_ = params_.Host;
    params_.Host = &paramHost_;
}

TPages::~TPages()
{
    // The parameter set must not call into pages that are gone.
    if (params_.Host == &paramHost_)
        params_.Host = previousHost_;
}

int TPages::CurrentPage() const { return params_.CurrentPage; }

QWidget *TPages::Sheet(int page) const { return ValidPage(page) ? sheets_[size_t(page)] : nullptr; }

PageBase *TPages::Page(int index) const
{
    return ValidPage(index) ? pages_[size_t(index)].get() : nullptr;
}

std::vector<TTab *> TPages::TabsOfPage(int page) const
{
    std::vector<TTab *> tabs;
    auto add = [&tabs](TTab *t) {
        if (t)
            tabs.push_back(t);
    };
    switch (page) {
    case PgAdvance: add(Map(PageMap::Advance)); break;
    case PgInjection: add(Map(PageMap::Injection)); break;
    case PgInjPosition: add(Map(PageMap::InjPosition)); break;
    case PgCorrections:
        add(Map(PageMap::CorrInjection));
        add(Map(PageMap::CorrAdvance));
        add(Map(PageMap::CorrStart));
        break;
    case PgSensors:
        add(Map(PageMap::TempSensors));
        add(Map(PageMap::Lambda1));
        add(Map(PageMap::FuelSensor));
        add(Map(PageMap::PressureSensor));
        break;
    case PgServo: add(Map(PageMap::Servo)); break;
    case PgIdle:
        add(Map(PageMap::Idle));
        add(Map(PageMap::IdleAdvance));
        break;
    case PgTuning: add(Map(PageMap::Tuning)); break;
    default: break;
    }
    return tabs;
}

int TPages::PageOfTab(const TTab *tab) const
{
    if (!tab)
        return -1;
    for (int page = 0; page < PageCount; ++page)
        for (TTab *t : TabsOfPage(page))
            if (t == tab)
                return page;
    return -1;
}

TTab *TPages::TabOf(PageTab tab) const
{
    switch (tab) {
    case PageTab::Advance: return Map(PageMap::Advance);
    case PageTab::Injection: return Map(PageMap::Injection);
    case PageTab::InjPosition: return Map(PageMap::InjPosition);
    case PageTab::Corrections1: return Map(PageMap::CorrInjection);
    case PageTab::Corrections2: return Map(PageMap::CorrAdvance);
    case PageTab::Corrections3: return Map(PageMap::CorrStart);
    case PageTab::Sensors: return Map(PageMap::TempSensors);
    case PageTab::Servo: return Map(PageMap::Servo);
    case PageTab::Idle1: return Map(PageMap::Idle);
    case PageTab::Idle2: return Map(PageMap::IdleAdvance);
    case PageTab::Tuning: return Map(PageMap::Tuning);
    }
    return nullptr;
}

void TPages::BuildPages()
{
    // The page control's own change events would run the page-change
    // handler on pages not built yet.
    if (built_)
        return; // once at start
    const QSignalBlocker blocker(pageControl_);
    const UpdatingGuard building(*this);

    params_.Record = ParamRecord{};
    for (const FixedSheet &f : kFixedSheets) {
        QWidget *sheet = NewSheet(f.name);
        sheets_[size_t(f.page)] = sheet;
        pageControl_->addTab(new PageScroller(sheet), QString::fromUtf8(f.caption));
    }
    Host().SetTabCount(0);

    for (int page = 0; page < PageCount; ++page) {
        for (const RuntimeSheet &r : kRuntimeSheets) {
            if (r.page != page)
                continue;
            QWidget *sheet = NewSheet(r.name);
            sheets_[size_t(page)] = sheet;
            pageControl_->insertTab(page, new PageScroller(sheet), QString::fromUtf8(r.caption));
        }
        pages_[size_t(page)] = factory_ ? factory_(page, *this) : nullptr;
        if (!pages_[size_t(page)])
            pages_[size_t(page)] = CreatePage(page, *this);
        pages_[size_t(page)]->Build();
    }

    built_ = 1;
    Host().SetTabSyncEnabled(1);
    params_.CurrentPage = std::max(0, pageControl_->currentIndex());
    connect(pageControl_, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

void TPages::ActivePageToRecord()
{
    if (PageBase *page = Page(CurrentPage()))
        page->PageToRecord();
}

void TPages::RecordToPages(int page)
{
    const UpdatingGuard filling(*this);
    for (int i = 0; i < PageCount; ++i) {
        if (page >= 0 && i != page)
            continue;
        if (PageBase *p = Page(i))
            p->RecordToPage();
    }
    Host().UpdateLambdaBands();
}

void TPages::StoreActivePage()
{
    if (refreshing_)
        return;
    // What was typed goes into the record now.
    typed_ = false;
    ActivePageToRecord();
    // Only what the record says differently from when it was taken goes
    // into the image: a byte nobody changed on the pages keeps what the
    // image holds now, even when the image was changed past the record (a
    // block read back from the unit, a command that wrote the image).
    const DeviceImage current = params_.Image;
    RecordToImage(params_);
    if (recordBase_)
        KeepUnchangedBytes(params_.Image, current, *recordBase_);
}

void TPages::TakeRecordBase()
{
    const DeviceImage current = params_.Image;
    RecordToImage(params_);
    recordBase_ = params_.Image;
    params_.Image = current;
}

void TPages::RefreshPages()
{
    const UpdatingGuard filling(*this);
    refreshing_ = 1;
    ImageToRecord(params_);
    TakeRecordBase();
    RecordToPages(CurrentPage());
    refreshing_ = 0;
}

void TPages::CommitEdit() { commits_.Commit(); }

void TPages::NoteEdit(QObject *sender, int kind) { commits_.NoteEdit(sender, kind); }

void TPages::CommitEditNow() { NoteEdit(FormSender(), kEditImmediate); }

void TPages::CommitEditNowWriting(const std::function<void(ParamSet &)> &writes)
{
    commits_.NoteEditWriting([&] { writes(params_); });
}

void TPages::EndPendingEdits() { commits_.EndPendingEdits(FormSender()); }

void TPages::PollDeferredEdit() { commits_.PollDeferred(); }

void TPages::ShowLivePage()
{
    switch (CurrentPage()) {
    case PgAdvance:
    case PgRace:
    case PgGear:
    case PgIdle:
        if (PageBase *p = Page(CurrentPage()))
            p->ShowLive();
        break;
    default:
        break;
    }
}

void TPages::PageControl1Change()
{
    // The user's switch: what is pending on the page being left (still
    // CurrentPage) is ended and recorded first (an edit that had the focus
    // there has committed as it lost it). The program's own switches run
    // while it works and end nothing.
    commits_.EndPendingChanges();
    const UpdatingGuard filling(*this);
    const int index = pageControl_->currentIndex();
    params_.CurrentPage = ValidPage(index) ? index : 0;
    Host().PageShowing(index);
    RecordToPages(CurrentPage());
}

void TPages::ShowPage(int page)
{
    if (!ValidPage(page) || page >= pageControl_->count())
        return;
    // Leaving a focused edit of the page shown before is no edit.
    const UpdatingGuard switching(*this);
    {
        const QSignalBlocker blocker(pageControl_);
        pageControl_->setCurrentIndex(page);
    }
    PageControl1Change();
}

void TPages::MapChanged(TTab *tab)
{
    const int page = PageOfTab(tab);
    if (PageBase *p = Page(page))
        p->MapChanged(tab);
}

void TPages::RefreshTabPage(TTab *tab, bool changed)
{
    if (changed && built_ && commits_.HoldMapChange(tab))
        return;
    Host().SetTabSyncEnabled(0);
    MapChanged(tab);
    if (built_)
        CommitEdit();
    Host().SetTabSyncEnabled(1);
}

namespace {

// One map that the idle read-back reloads: its cells in the image, 10 rows
// of 15, and how a cell becomes a table value.
enum class CellKind { SignedByte, WordTimes10, Byte };

// Copies the map's cells from the image into the table; true when a cell
// changed. A table without room for 10 x 15 cells is left alone.
bool ReloadMap(const DeviceImage &image, CSheet *table, int first, CellKind kind)
{
    if (!table)
        return false;
    const std::span<int32_t> values = table->Data().Values();
    bool changed = false;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 15; ++c) {
            const size_t cell = size_t(table->CellIndex(c, r));
            if (cell >= values.size())
                return changed;
            const int k = first + 15 * r + c;
            int32_t v = 0;
            switch (kind) {
            case CellKind::SignedByte: v = image.Signed(k); break;
            case CellKind::WordTimes10: v = int32_t(image.Word(k)) * 10; break;
            case CellKind::Byte: v = image.Byte(k); break;
            }
            if (values[cell] != v) {
                values[cell] = v;
                changed = true;
            }
        }
    }
    return changed;
}

// True when block n (1..13) holds a byte of the byte range [from, to).
bool BlockHolds(int block, int from, int to)
{
    const int start = (block - 1) * DeviceImage::kBlockSize;
    const int end = start + DeviceImage::kBlockSize;
    return block >= 1 && block <= 13 && start < to && from < end;
}

} // namespace

void TPages::LoadMapsFromImage(int block)
{
    const UpdatingGuard filling(*this);
    const DeviceImage &image = params_.Image;
    ParamRecord &rec = params_.Record;

    // The advance map after every block. Every map whose cells changed asks
    // the Injection page's editor to redraw; the advance editor redraws too.
    bool injectionChanged = false;
    if (ReloadMap(image, rec.AdvanceTable, 1500, CellKind::SignedByte)) {
        injectionChanged = true;
        if (TTab *advance = Map(PageMap::Advance))
            advance->RequestRedraw(RedrawFlag::Picture);
    }

    // Injection map 1: words 75.., bytes 150..449.
    if (BlockHolds(block, 150, 450))
        injectionChanged |= ReloadMap(image, rec.InjTables[0], 75, CellKind::WordTimes10);
    // Injection map 2: words 225.., bytes 450..749.
    if (BlockHolds(block, 450, 750))
        injectionChanged |= ReloadMap(image, rec.InjTables[1], 225, CellKind::WordTimes10);
    // Compensation map: bytes 1650..1799.
    if (BlockHolds(block, 1650, 1800))
        injectionChanged |= ReloadMap(image, rec.CompTable, 1650, CellKind::Byte);
    if (TTab *injection = Map(PageMap::Injection); injectionChanged && injection)
        injection->RequestRedraw(RedrawFlag::Picture);

    // What the pages remember of the maps (the coupling base) is taken from
    // the reloaded tables, so the reload itself is never taken for an edit.
    for (int i = 0; i < PageCount; ++i)
        if (PageBase *p = Page(i))
            p->MapsReloaded();
}

// ---- shared handlers ----

bool TPages::FormKeyPress(QObject *sender, int key)
{
    if (key != KeyNumber(Key::Enter))
        return false;
    if (auto *w = qobject_cast<QWidget *>(sender)) {
        // The next control of the focus chain that takes the focus by Tab.
        for (QWidget *next = w->nextInFocusChain(); next && next != w;
             next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(w->window()) &&
                next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    // Moving the focus may already have committed this edit (its exit
    // handler); the gate then finds nothing pending and commits again,
    // which records no second undo step since the image is unchanged.
    NoteEdit(sender, kEditImmediate);
    return true;
}

void TPages::FormEditLooseFocus(QObject *sender)
{
    if (!Updating())
        NoteEdit(sender, kEditImmediate);
}

void TPages::FormUpDownClick(QObject *sender)
{
    if (Updating())
        return;
    NoteEdit(sender, kEditUpDown);
    if (commits_.PendingSender())
        ctx_.Host.ChangeWaiting();
}

void TPages::FormEditTyped(QObject *)
{
    if (Updating())
        return;
    typed_ = true;
    ctx_.Host.ChangeWaiting();
}

bool TPages::ChangeWaiting() const
{
    if (typed_ || commits_.PendingSender() || !commits_.HeldMapChanges().empty())
        return true;
    // Asked after every tick: the slots are read as they are, without the
    // pages' lists.
    for (const TTab *tab : maps_)
        if (tab && EditCommit::MapChangePending(*tab))
            return true;
    return false;
}

void TPages::CheckBoxClick(QObject *sender)
{
    if (!Updating())
        NoteEdit(sender, kEditImmediate);
}

void TPages::RadioGroupClick(QObject *sender)
{
    if (!Updating())
        NoteEdit(sender, kEditImmediate);
}

// ---- the commit's steps ----

void PagesCommitHost::StoreActivePage() { pages_.StoreActivePage(); }
void PagesCommitHost::ValidateParams() { ::ValidateParams(pages_.Params()); }
void PagesCommitHost::RefreshPages() { pages_.RefreshPages(); }
void PagesCommitHost::RecordUndo() { pages_.Host().UndoRecord(); }

std::vector<TTabCore *> PagesCommitHost::MapEditors()
{
    std::vector<TTabCore *> tabs;
    for (int page = 0; page < PageCount; ++page)
        for (TTab *t : pages_.TabsOfPage(page))
            tabs.push_back(t);
    return tabs;
}

void PagesCommitHost::ReportMapChange(TTabCore *tab)
{
    if (auto *t = dynamic_cast<TTab *>(tab))
        pages_.RefreshTabPage(t, true);
}

// ---- the parameter set's host ----

void PagesParamHost::UpdateIdleLabels(ParamSet &set)
{
    UpdateIdleTables(set, pages_.Map(PageMap::Idle));
}

void PagesParamHost::PushLiveValues(ParamSet &) { pages_.Host().PushLiveValues(); }

void PagesParamHost::SetTabsChanged(ParamSet &, int value) { pages_.Host().SetTabsChanged(value); }

void PagesParamHost::LayoutTab(ParamSet &, PageTab tab)
{
    if (tab == PageTab::Sensors) {
        for (TTab *t : pages_.TabsOfPage(PgSensors))
            t->LayoutControls();
        return;
    }
    if (TTab *t = pages_.TabOf(tab))
        t->LayoutControls();
}

void PagesParamHost::RequestRedraw(ParamSet &, PageTab tab, int bits)
{
    if (tab == PageTab::Sensors) {
        for (TTab *t : pages_.TabsOfPage(PgSensors))
            t->RequestRedraw(RedrawFlags::fromInt(bits));
        return;
    }
    if (TTab *t = pages_.TabOf(tab))
        t->RequestRedraw(RedrawFlags::fromInt(bits));
}

void PagesParamHost::ValidateTabSheet(ParamSet &, PageTab tab, int table, DimMask mask)
{
    auto validate = [table, mask](TTab *t) {
        if (t && table >= 0 && table < t->SheetCount() && table < TTabCore::kMaxSheets)
            t->ValidateSheet(&t->Sheet(size_t(table)), mask);
    };
    if (tab == PageTab::Sensors) {
        for (TTab *t : pages_.TabsOfPage(PgSensors))
            validate(t);
        return;
    }
    validate(pages_.TabOf(tab));
}

CSheet *PagesParamHost::CorrectionsTable(ParamSet &, int control)
{
    TTab *t = nullptr;
    switch (control) {
    case 0: t = pages_.Map(PageMap::CorrInjection); break;
    case 1: t = pages_.Map(PageMap::CorrAdvance); break;
    case 2: t = pages_.Map(PageMap::CorrStart); break;
    default: break;
    }
    return t ? t->Current() : nullptr;
}

const CSheet *PagesParamHost::InjectionCurrentTable(const ParamSet &) const
{
    const TTab *t = pages_.Map(PageMap::Injection);
    return t ? t->Current() : nullptr;
}
