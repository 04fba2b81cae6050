// The page framework: build order, the room a page asks for and scrolls
// through, the commit road from a control through the record and the image
// back to the control, the edit gate with its up-down delay, the shared
// handlers and the captions.
#include "mainwindow/core/undo_history.h"
#include "mapdata/sheet.h"
#include "mapeditor/tab.h"
#include "pages/page_base.h"
#include "pages/page_controls.h"
#include "pages/page_corrections.h"
#include "pages/page_idle.h"
#include "pages/pages.h"
#include "params/param_convert.h"
#include "params/param_set.h"
#include "params/validate.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "page_test_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives a table's cells count values, all set to value.
void FillCells(CSheet &sheet, int count, int32_t value)
{
    sheet.Data().AllocValues(count, false);
    std::ranges::fill(sheet.Data().Values(), value);
}

// The window as the pages see it: counts the undo steps through a real
// history and logs the calls that matter.
struct FakeHost : PagesHost, UndoHost {
    explicit FakeHost(ParamSet &params) : Params(params) {}
    ParamSet &Params;
    std::vector<std::string> *Log = nullptr;
    int UndoCalls = 0;
    int UndoSteps = 0;
    int LambdaBands = 0;
    int TabCountSet = -1;
    int TabSync = 0;
    bool Lost = false;
    QString MonitorCaption;
    UndoHistory History;
    std::array<uint8_t, 14> Blocks{};
    UndoContext Undo{Params.Image, Params.CurrentPage, Blocks, *this};

    void UndoRecord() override
    {
        ++UndoCalls;
        if (History.Record(Undo))
            ++UndoSteps;
        if (Log)
            Log->push_back("undo");
    }
    void UpdateLambdaBands() override
    {
        ++LambdaBands;
        if (Log)
            Log->push_back("lambda");
    }
    void SetTabCount(int n) override
    {
        TabCountSet = n;
        if (Log)
            Log->push_back("tabcount" + std::to_string(n));
    }
    void SetTabSyncEnabled(int v) override
    {
        TabSync = v;
        if (Log)
            Log->push_back("tabsync" + std::to_string(v));
    }
    bool LinkLost() const override { return Lost; }
    void ApplyExternalMonitorCaption(const QString &c) override { MonitorCaption = c; }
};

// A page that logs each step with its index.
struct LogPage : PageBase {
    LogPage(TPages &pages, int index, std::vector<std::string> &log) : PageBase(pages, index), Log(log) {}
    std::vector<std::string> &Log;
    int SheetIndexAtBuild = -2;
    // Runs after the fill's log entry (a handler the fill sets off).
    std::function<void()> OnFill;
    void Build() override
    {
        Log.push_back("build" + std::to_string(Index()));
        SheetIndexAtBuild = PageTabIndex(*Pages.PageControl(), Sheet());
    }
    void PageToRecord() override { Log.push_back("to" + std::to_string(Index())); }
    void RecordToPage() override
    {
        Log.push_back("from" + std::to_string(Index()));
        if (OnFill)
            OnFill();
    }
    void ShowLive() override { Log.push_back("live" + std::to_string(Index())); }
    void MapChanged(TTab *) override { Log.push_back("map" + std::to_string(Index())); }
};

// A real page with its map editors, its map step logged.
template <class Real> struct MapLogPage : Real {
    MapLogPage(TPages &pages, std::vector<std::string> &log) : Real(pages), Log(log) {}
    std::vector<std::string> &Log;
    void MapChanged(TTab *) override { Log.push_back("map" + std::to_string(this->Index())); }
};

// A page with one edit/up-down pair for the base advance (clamped in the
// image to -20..60) and a check box for the dwell's low bit, as a page
// would make them.
struct EditPage : PageBase {
    using PageBase::PageBase;
    TEdit *Edit = nullptr;
    TUpDown *UpDown = nullptr;
    TEdit *Edit2 = nullptr;
    TUpDown *UpDown2 = nullptr;
    QCheckBox *Check = nullptr;
    TRadioGroup *Radio = nullptr;
    int Fills = 0;
    void Build() override
    {
        CreateEditUpDown(Pages, Edit, UpDown, Sheet(), 10, 10, -100, 100, 1, 30, "EditBaseAdvance");
        CreateEditUpDown(Pages, Edit2, UpDown2, Sheet(), 10, 40, 0, 25000, 100, 50, "EditDwellTime");
        Check = new QCheckBox(QStringLiteral("x"), Sheet());
        Check->setObjectName("CheckBoxNoFuelInd");
        BindCheckBox(Pages, Check);
        Radio = new TRadioGroup(Sheet());
        Radio->setObjectName("RadioGroupPinEngine23");
        Radio->SetItems({"a", "b"});
        BindRadioGroup(Pages, Radio);
    }
    void PageToRecord() override
    {
        Record().AdvanceBase = UpDown->Position();
        Record().Dwell = UpDown2->Position();
        Record().NoFuelInd = Check->isChecked() ? 1 : 0;
        Record().PinEngine23 = Radio->ItemIndex();
    }
    void RecordToPage() override
    {
        UpdatingGuard guard(Pages);
        ++Fills;
        SetUpDownValue(UpDown, Edit, Record().AdvanceBase);
        SetUpDownValue(UpDown2, Edit2, Record().Dwell);
        SetCheckedSilently(Check, Record().NoFuelInd);
        SetRadioIndex(Radio, Record().PinEngine23);
    }
};

class PagesTest : public ::testing::Test, protected pagetest::PagesParts {
protected:
    void SetUp() override
    {
        control = std::make_unique<QTabWidget>();
        pages = MakePages(control.get(), host);
    }
    void TearDown() override
    {
        pages.reset();
        control.reset();
        LanguageIndex = LangEnglish;
    }

    // Builds the pages with LogPage everywhere except an EditPage at `editPage`.
    void Build(int editPage = -1)
    {
        pages->SetPageFactory([this, editPage](int i, TPages &p) -> std::unique_ptr<PageBase> {
            if (i == editPage) {
                auto page = std::make_unique<EditPage>(p, i);
                edit = page.get();
                return page;
            }
            auto page = std::make_unique<LogPage>(p, i, log);
            logPages[size_t(i)] = page.get();
            return page;
        });
        host.Log = &log;
        pages->BuildPages();
        // Settle the image (the clamps move a zeroed image), then start the
        // history from there.
        ValidateParams(params);
        pages->RefreshPages();
        host.History.Reset(host.Undo);
        host.UndoCalls = host.UndoSteps = host.LambdaBands = 0;
        log.clear();
    }

    void Show(int page) { pages->ShowPage(page); }
    // The scroll area a sheet sits in.
    static QScrollArea *ScrollerOf(const QWidget &sheet)
    {
        return qobject_cast<QScrollArea *>(sheet.parentWidget()->parentWidget());
    }
    // Sizes the page control until the scroll area shows room of its page's
    // height (a few rounds: the control's own parts take their share);
    // whether it does.
    bool ShowRoom(const QScrollArea &scroller, int room)
    {
        for (int round = 0; round < 3 && scroller.viewport()->height() != room; ++round) {
            control->resize(control->width(), control->height() + room - scroller.viewport()->height());
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        return scroller.viewport()->height() == room;
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++link.TickCount;
            pages->PollDeferredEdit();
        }
    }

    FakeHost host{params};
    std::unique_ptr<QTabWidget> control;
    std::unique_ptr<TPages> pages;
    std::vector<std::string> log;
    std::array<LogPage *, PageCount> logPages{};
    EditPage *edit = nullptr;
};

TEST_F(PagesTest, BuildsFifteenSheetsInPageOrder)
{
    params.Record.Dwell = 1234;
    int dwellAtFirstBuild = -1;
    pages->SetPageFactory([&](int i, TPages &p) -> std::unique_ptr<PageBase> {
        if (i == 0)
            dwellAtFirstBuild = params.Record.Dwell;
        auto page = std::make_unique<LogPage>(p, i, log);
        logPages[size_t(i)] = page.get();
        return page;
    });
    host.Log = &log;
    pages->BuildPages();

    std::vector<std::string> want{"tabcount0"};
    for (int i = 0; i < PageCount; ++i)
        want.push_back("build" + std::to_string(i));
    want.push_back("tabsync1");
    EXPECT_EQ(log, want);
    EXPECT_EQ(dwellAtFirstBuild, 0) << "the record is zeroed before the pages are built";
    EXPECT_EQ(pages->PagesBuilt(), true);

    ASSERT_EQ(control->count(), PageCount);
    const char *names[PageCount] = {"TabSheet_Bike",  "TabSheet_Advance",   "TabSheet_Injection",
                                    "TabSheet_InjPosition", "TabSheet_Korekce", "TabSheet_Cidla",
                                    "TabSheet_Servo", "TabSheet_PowerOut1", "TabSheet_Race",
                                    "TabSheet_Gear",  "TabSheet_Idle",      "TabSheet_Gas",
                                    "TabSheet_Ladeni", "TabSheet_Monitor",  "TabSheet_Test"};
    for (int i = 0; i < PageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PageTabIndex(*control, pages->Sheet(i)), i);
        EXPECT_EQ(pages->Sheet(i)->objectName(), names[i]);
        EXPECT_EQ(pages->Page(i), logPages[size_t(i)]);
    }
    // A run-time sheet sits at its own index when its builder runs.
    for (int i : {1, 2, 3, 6})
        EXPECT_EQ(logPages[size_t(i)]->SheetIndexAtBuild, i);
    EXPECT_EQ(pages->Page(15), nullptr);
    EXPECT_EQ(pages->Page(-1), nullptr);
}

// A page scrolls only where the controls it shows do not fit the room the
// page control gives it, and then as far as a margin below (or right of)
// them, within the layout's size; the room follows a control moved, hidden
// or shown. The margin is never a reason to scroll.
TEST_F(PagesTest, APageScrollsOnlyAsFarAsItsControlsReach)
{
    Build();
    control->resize(1000, 600);
    control->show();
    Show(0);
    QWidget *sheet = pages->Sheet(0);
    QScrollArea *scroller = ScrollerOf(*sheet);
    ASSERT_NE(scroller, nullptr);
    auto *box = new QWidget(sheet);
    box->setGeometry(10, 10, 100, 300);
    box->show();
    const auto travel = [&] {
        QCoreApplication::processEvents();
        return scroller->verticalScrollBar()->maximum();
    };
    struct Case {
        int room;   // the height the page control shows of the page
        int travel; // how far the page scrolls down
    };
    // The box ends at 310.
    const Case cases[] = {{400, 0}, {312, 0}, {310, 0}, {309, kSheetMargin + 1}, {200, kSheetMargin + 110}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(ShowRoom(*scroller, c.room));
        EXPECT_EQ(travel(), c.travel);
        EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0);
    }

    // Moved to the layout's bottom edge, the box keeps no margin past it;
    // moved past it, it is still reached whole.
    box->move(10, kSheetClientHeight - 300);
    EXPECT_EQ(travel(), kSheetClientHeight - 200);
    box->move(10, kSheetClientHeight - 250);
    EXPECT_EQ(travel(), kSheetClientHeight + 50 - 200);
    // Hidden, it takes no room; shown again, it does.
    box->hide();
    EXPECT_EQ(travel(), 0);
    box->show();
    EXPECT_EQ(travel(), kSheetClientHeight + 50 - 200);
    // The page control asks for the room of the whole page, margin included.
    box->move(10, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->sizeHint(), QSize(110 + kSheetMargin, 310 + kSheetMargin));
}

// A map that gives way takes the height a short room leaves it above the
// controls below it, down to three fifths of its own, which move up with
// its edge; with less room the page scrolls as far as they reach; with room
// again both are back at their places. The sheet asks for the room of the
// whole layout throughout, and the map's picture has its new size.
TEST_F(PagesTest, AMapThatGivesWayLeavesTheRoomToTheControlsBelowIt)
{
    Build();
    control->resize(1000, 600);
    control->show();
    Show(0);
    QWidget *sheet = pages->Sheet(0);
    QScrollArea *scroller = ScrollerOf(*sheet);
    ASSERT_NE(scroller, nullptr);
    auto *map = new TTab(700, 400, CreateFlag::AllViews, sheet);
    map->AddTable(QStringLiteral("Map"), "RPM", "TPS", "Advance", 15, 10, SheetFlag::RpmMap);
    map->SelectTable(0);
    map->show();
    LetMapGiveWay(map);
    auto *row = new QWidget(sheet);
    row->setGeometry(10, 404, 100, 24);
    row->show();
    auto *beside = new QWidget(sheet);
    beside->setGeometry(710, 20, 60, 30);
    beside->show();
    struct Case {
        int room;      // the height the page control shows of the page
        int mapHeight; // the map's height then
        int travel;    // how far the page scrolls down
    };
    // The row ends at 428 below the map at its full height.
    const Case cases[] = {{500, 400, 0}, {428, 400, 0}, {400, 372, 0}, {300, 272, 0},
                          {268, 240, 0}, {200, 240, 268 + kSheetMargin - 200}, {450, 400, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        ASSERT_TRUE(ShowRoom(*scroller, c.room));
        EXPECT_EQ(map->height(), c.mapHeight);
        EXPECT_EQ(map->Height(), c.mapHeight);
        EXPECT_EQ(map->OffScreen().height(), c.mapHeight);
        EXPECT_EQ(map->width(), 700);
        EXPECT_EQ(row->geometry(), QRect(10, c.mapHeight + 4, 100, 24));
        EXPECT_EQ(beside->geometry(), QRect(710, 20, 60, 30));
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), c.travel);
        EXPECT_EQ(sheet->sizeHint(), QSize(770 + kSheetMargin, 428 + kSheetMargin));
    }
}

TEST_F(PagesTest, RegistryGivesAPageForEveryIndex)
{
    for (int i = 0; i < PageCount; ++i) {
        auto page = CreatePage(i, *pages);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Index(), i);
    }
}

TEST_F(PagesTest, SheetCaptionsInEachLanguage)
{
    Build();
    struct Row {
        int page;
        const char *text[4];
    };
    const Row rows[] = {
        {PgBike, {"Bike", "Motorrad", "Bike", "Motocykl"}},
        {PgInjPosition, {"Position", "Lage", "Position", "Poloha"}},
        {PgAdvance, {"Advance", "Zündverstellung", "Avance", "Předstih"}},
        {PgSensors, {"Sensors", "Sensoren", "Sensors", "Čidla"}},
        // Tabs without a caption of their own keep the layout's text.
        {PgPowerOut, {"Power out", "Power out", "Power out", "Power out"}},
        {PgTest, {"Test", "Test", "Test", "Test"}},
    };
    for (uint8_t language = 0; language < 4; ++language) {
        SCOPED_TRACE(language);
        LanguageIndex = language;
        FillMessageSlots(lang);
        pages->ApplyLanguageCaptions();
        for (const Row &row : rows)
            EXPECT_EQ(control->tabText(row.page), QString::fromUtf8(row.text[language])) << row.page;
        // The Idle tab shows slot 79; slots 43 and 50 are filled here.
        EXPECT_EQ(control->tabText(PgIdle), lang.MessageSlots[msg::IdlePage]);
        EXPECT_EQ(lang.MessageSlots[msg::Position], control->tabText(PgInjPosition));
        const char *shift[4] = {"Gear shift light", "Schaltblitz", "Voyant de changement de rapport",
                                "Kontrolka řazení"};
        EXPECT_EQ(lang.MessageSlots[msg::GearShiftLight], QString::fromUtf8(shift[language]));
    }
}

TEST_F(PagesTest, ControlCaptionsByName)
{
    Build();
    QWidget *sheet = pages->Sheet(PgBike);
    auto *radio = new TRadioGroup(sheet);
    radio->setObjectName("RadioGroupPinEngine23");
    radio->SetItems({"x", "y"});
    radio->SetItemIndex(1);
    auto *mode2 = new TRadioGroup(pages->Sheet(PgPowerOut));
    mode2->setObjectName("RadioGroupPowerOutMode2");
    auto *map1 = new QGroupBox(pages->Sheet(PgPowerOut));
    map1->setObjectName("GroupBoxPowerOutMap1");
    auto *potenc = new TRadioGroup(pages->Sheet(PgSensors));
    potenc->setObjectName("RadioGroupPotencMode");
    potenc->SetItems({"1", "2", "3", "4", "5"});
    auto *cyl = new QLabel(pages->Sheet(PgAdvance));
    cyl->setObjectName("LabelCylinderCorr");
    auto *speed = new QLabel(pages->Sheet(PgGear));
    speed->setObjectName("LabelMonSpeed");
    speed->setText("kept");
    auto *msgLabel = new QLabel(pages->Sheet(PgTuning));
    msgLabel->setObjectName("LabelLadeniMsg");
    msgLabel->setText("kept");
    auto *gauge = new QWidget(pages->Sheet(PgTest));
    gauge->setObjectName("CGaugeLambda2");
    auto *hyster = new QLabel(pages->Sheet(PgIdle));
    hyster->setObjectName("LabelIdleHyster");

    // Before the first live frame the live labels show their link-down
    // texts, whatever the link state.
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(speed->text(), QStringLiteral("Speed = --- [km/h]"));
    speed->setText("kept");
    gauge->show();

    // Link up after a frame: placeholders untouched.
    live.StatusState = 2;
    params.Record.CylinderCount = 2;
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(radio->title(), "Function of pin Engine 23");
    EXPECT_EQ(radio->Items(), QStringList({"Neutral", "Oil"}));
    EXPECT_EQ(radio->ItemIndex(), 1) << "renaming the items keeps the choice";
    EXPECT_EQ(mode2->title(), "Mode power out 2");
    EXPECT_EQ(mode2->Items(), QStringList({"Off", "Pilot light", "Special setting", "N2O"}));
    EXPECT_EQ(map1->title(), "Setting power out 1");
    EXPECT_EQ(potenc->Items(),
              QStringList({"No", "Injection", "Advance", "Start Limiter", "5"}))
        << "items set by index keep the rest";
    EXPECT_EQ(cyl->text(), "Correction for cylinder 1,2");
    EXPECT_EQ(speed->text(), "kept");
    EXPECT_EQ(hyster->text(), "Hysteresis [rpm]");
    EXPECT_EQ(host.MonitorCaption, "External monitor");
    EXPECT_FALSE(gauge->isHidden());

    // Link down, Czech: placeholders from the slots, the gauge hidden.
    host.Lost = true;
    LanguageIndex = LangCzech;
    FillMessageSlots(lang);
    params.Record.CylinderCount = 0;
    pages->ApplyLanguageCaptions();
    EXPECT_EQ(speed->text(), QStringLiteral("Rychlost = --- [km/h]"));
    EXPECT_TRUE(speed->text().startsWith("Rychlost"));
    EXPECT_EQ(msgLabel->text(), "");
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_EQ(mode2->title(), QString::fromUtf8("Typ výkonového výstupu 2"));
    EXPECT_EQ(radio->Items(), QStringList({QString::fromUtf8("Neutrál"), "Olej"}));
    EXPECT_EQ(cyl->text(), TranslateText(4, "Correction for cylinder", 3)) << "no suffix at 0";
    EXPECT_EQ(host.MonitorCaption, QString::fromUtf8("Externí monitor"));
}

TEST(EnglishCaptions, LookUpTheCaptionTableByControlName)
{
    EXPECT_STREQ(EnglishCaption("LabelIdleHyster"), "Hysteresis [rpm]");
    EXPECT_STREQ(EnglishCaption("RadioGroupPinEngine23"), "Function of pin Engine 23") << "the text row, not the items";
    EXPECT_STREQ(EnglishCaption("GroupBoxChlazeni"), "") << "a message-slot row has no English of its own";
    EXPECT_STREQ(EnglishCaption("NoSuchControl"), "");
    EXPECT_STREQ(EnglishCaption(nullptr), "");
    EXPECT_EQ(EnglishItems("RadioGroupPinEngine23"), QStringList({"Neutral", "Oil"}));
    EXPECT_EQ(EnglishItems("RadioGroupPotencMode"), QStringList({"No", "Injection", "Advance", "Start Limiter"}))
        << "item rows in item order";
    EXPECT_TRUE(EnglishItems("LabelIdleHyster").isEmpty());
}

// The real pages, as built in English and before any caption is applied,
// already show the English of every caption row they have a control for.
TEST(EnglishCaptions, RealPagesAreBuiltWithTheTableTexts)
{
    pagetest::PagesParts parts;
    PagesHost host;
    QTabWidget control;
    auto pages = parts.MakePages(&control, host);
    pages->BuildPages();
    int checked = 0;
    for (const QString &name : CaptionControlNames()) {
        const QByteArray latin = name.toLatin1();
        const QString english = QString::fromUtf8(EnglishCaption(latin.constData()));
        QWidget *w = pages->FindControl(name);
        if (!w)
            continue;
        SCOPED_TRACE(latin.constData());
        if (!english.isEmpty()) {
            ++checked;
            QString shown;
            if (const int tab = PageTabIndex(control, w); tab >= 0 && pages->Sheet(tab) == w)
                shown = control.tabText(tab);
            else if (auto *group = qobject_cast<QGroupBox *>(w))
                shown = group->title();
            else if (auto *label = qobject_cast<QLabel *>(w))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                shown = button->text();
            EXPECT_EQ(shown, english);
        }
        const QStringList items = EnglishItems(latin.constData());
        auto *group = qobject_cast<TRadioGroup *>(w);
        if (group && !items.isEmpty()) {
            EXPECT_EQ(group->Items().mid(0, items.size()), items);
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(PagesTest, CommitRoadClampsAndFillsBackWithOneUndoStep)
{
    Build(PgAdvance);
    Show(PgAdvance);
    ASSERT_EQ(pages->CurrentPage(), PgAdvance);
    const int undoBefore = host.UndoSteps;

    // 90 typed: record 90, image 90, clamped to 60, back into the edit.
    edit->Edit->setText("90");
    pages->FormEditLooseFocus(edit->Edit);
    EXPECT_EQ(params.Image.Signed(982), 60);
    EXPECT_EQ(params.Record.AdvanceBase, 60);
    EXPECT_EQ(edit->Edit->text(), "60");
    EXPECT_EQ(edit->UpDown->StoredPosition(), 60);
    EXPECT_EQ(host.UndoSteps, undoBefore + 1);
    EXPECT_FALSE(pages->Refreshing());

    // The same value again: a commit, but no further undo step.
    pages->FormEditLooseFocus(edit->Edit);
    EXPECT_EQ(host.UndoCalls, 2);
    EXPECT_EQ(host.UndoSteps, undoBefore + 1);
}

TEST_F(PagesTest, UpDownWaitsFiveTicksAfterTheLastClick)
{
    Build(PgAdvance);
    Show(PgAdvance);
    edit->UpDown->ClickStep(+1);
    Tick(2);
    edit->UpDown->ClickStep(+1);
    Tick(2);
    edit->UpDown->ClickStep(+1);
    EXPECT_EQ(host.UndoCalls, 0);
    Tick(4);
    EXPECT_EQ(host.UndoCalls, 0) << "four ticks after the third click";
    Tick(1);
    EXPECT_EQ(host.UndoCalls, 1) << "five ticks after the third click";
    EXPECT_EQ(params.Image.Signed(982), 3);
    EXPECT_EQ(pages->Commits().PendingSender(), nullptr);
    Tick(10);
    EXPECT_EQ(host.UndoCalls, 1);
}

// Up and Down in an up-down's edit do what a click on its arrows does: a
// step by its increment within its range from the value typed there, the
// commit five ticks after the last step, one undo step for the run. With
// Ctrl, Alt or Shift held, or over a disabled up-down, the keys step nothing.
TEST_F(PagesTest, ArrowKeysInAnEditStepItsUpDown)
{
    Build(PgAdvance);
    Show(PgAdvance);
    TUpDown *ud = edit->UpDown2; // 0..25000, step 100
    TEdit *e = edit->Edit2;
    struct Case {
        const char *typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int position; // -1: no step
    };
    const Case cases[] = {
        {"500", Qt::Key_Up, Qt::NoModifier, 600},
        {"500", Qt::Key_Down, Qt::NoModifier, 400},
        {"1,200", Qt::Key_Up, Qt::KeypadModifier, 1300},
        {"24,950", Qt::Key_Up, Qt::NoModifier, 25000},
        {"50", Qt::Key_Down, Qt::NoModifier, 0},
        {"500", Qt::Key_Up, Qt::ControlModifier, -1},
        {"500", Qt::Key_Down, Qt::AltModifier, -1},
        {"500", Qt::Key_Up, Qt::ShiftModifier, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " key " << c.key << " modifiers " << int(c.modifiers));
        SetUpDownValue(ud, e, 300);
        pages->CommitEditNow();
        const int calls = host.UndoCalls;
        e->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(e, c.key, c.modifiers);
        if (c.position < 0) {
            EXPECT_EQ(e->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(pages->Commits().PendingSender(), nullptr);
            continue;
        }
        EXPECT_EQ(ud->StoredPosition(), c.position);
        EXPECT_EQ(e->text(), ud->FormatPosition(c.position));
        Tick(4);
        EXPECT_EQ(host.UndoCalls, calls);
        Tick(1);
        EXPECT_EQ(host.UndoCalls, calls + 1);
        EXPECT_EQ(params.Record.Dwell, c.position);
    }

    // Two runs of steps, each a step of its own in the history.
    SetUpDownValue(ud, e, 1000);
    pages->CommitEditNow();
    const int steps = host.UndoSteps;
    QTest::keyClick(e, Qt::Key_Up);
    Tick(2);
    QTest::keyClick(e, Qt::Key_Up);
    Tick(5);
    EXPECT_EQ(host.UndoSteps, steps + 1);
    EXPECT_EQ(params.Record.Dwell, 1200);
    QTest::keyClick(e, Qt::Key_Down);
    Tick(5);
    EXPECT_EQ(host.UndoSteps, steps + 2);
    EXPECT_EQ(params.Record.Dwell, 1100);

    ud->setEnabled(false);
    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(ud->StoredPosition(), 1100);
    EXPECT_EQ(pages->Commits().PendingSender(), nullptr);
}

TEST_F(PagesTest, AnotherControlTakesThePendingEditIntoOneCommit)
{
    struct Case {
        const char *name;
        std::function<void(EditPage &)> second;
    };
    const Case cases[] = {
        {"check box", [](EditPage &p) { p.Check->click(); }},
        {"other up-down", [](EditPage &p) { p.UpDown2->ClickStep(+1); }},
        {"radio group", [](EditPage &p) { p.Radio->Button(0)->click(); }},
        {"commit now", [this](EditPage &) { pages->CommitEditNow(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        params.Image = DeviceImage{};
        Build(PgAdvance);
        Show(PgAdvance);
        const int steps = host.UndoSteps;
        edit->UpDown->ClickStep(+1);
        Tick(2);
        c.second(*edit);
        EXPECT_EQ(host.UndoCalls, 1);
        EXPECT_EQ(host.UndoSteps, steps + 1);
        EXPECT_EQ(params.Image.Signed(982), 1) << "the waiting click went in";
        EXPECT_EQ(pages->Commits().PendingSender(), nullptr);
        Tick(10);
        EXPECT_EQ(host.UndoCalls, 1) << "nothing left for the timer";
    }
}

TEST_F(PagesTest, CommitEditNowWithNothingPendingCommits)
{
    Build(PgAdvance);
    Show(PgAdvance);
    pages->CommitEditNow();
    EXPECT_EQ(host.UndoCalls, 1);
    EXPECT_EQ(host.UndoSteps, 0) << "unchanged image, no undo step";
    edit->Edit->setText("7");
    pages->CommitEditNow();
    EXPECT_EQ(host.UndoCalls, 2);
    EXPECT_EQ(host.UndoSteps, 1);
    EXPECT_EQ(params.Image.Signed(982), 7);
}

TEST_F(PagesTest, NothingCommitsWhileTheProgramFills)
{
    Build(PgAdvance);
    Show(PgAdvance);
    {
        UpdatingGuard guard(*pages);
        edit->Check->click();
        edit->Radio->SetItemIndex(1);
        edit->UpDown->ClickStep(+1);
        pages->FormEditLooseFocus(edit->Edit);
        EXPECT_EQ(host.UndoCalls, 0);
        EXPECT_EQ(pages->Commits().PendingSender(), nullptr);

        // Enter is swallowed, but commits nothing in the middle of a fill;
        // neither do the commands' commits.
        EXPECT_TRUE(pages->FormKeyPress(edit->Edit, 13));
        EXPECT_FALSE(pages->FormKeyPress(edit->Edit, 'a'));
        pages->CommitEditNow();
        pages->CommitEdit();
        EXPECT_EQ(host.UndoCalls, 0);
    }
    // Outside it Enter commits.
    EXPECT_TRUE(pages->FormKeyPress(edit->Edit, 13));
    EXPECT_EQ(host.UndoCalls, 1);
    // The program's own fill (RecordToPage) does not commit either.
    const int calls = host.UndoCalls;
    params.Record.NoFuelInd = 0;
    params.Record.PinEngine23 = 0;
    pages->RecordToPages(PgAdvance);
    EXPECT_EQ(host.UndoCalls, calls);
}

TEST_F(PagesTest, EnterInAnEditMovesTheFocusOn)
{
    Build(PgAdvance);
    control->show();
    Show(PgAdvance);
    QApplication::processEvents();
    edit->Edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->Edit->hasFocus());
    edit->Edit->setText("5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit->Edit, &enter);
    QApplication::processEvents();
    EXPECT_FALSE(edit->Edit->hasFocus());
    EXPECT_EQ(params.Image.Signed(982), 5);
    EXPECT_EQ(host.UndoSteps, 1);
}

TEST_F(PagesTest, PageChangeFillsOnlyTheActivePage)
{
    Build();
    control->setCurrentIndex(PgPowerOut); // as the user's click on the tab
    EXPECT_EQ(pages->CurrentPage(), PgPowerOut);
    EXPECT_EQ(params.CurrentPage, PgPowerOut);
    EXPECT_EQ(log, (std::vector<std::string>{"from7", "lambda"}));

    log.clear();
    pages->ShowPage(PgPowerOut);
    EXPECT_EQ(log, (std::vector<std::string>{"from7", "lambda"})) << "the handler runs once";

    log.clear();
    pages->RecordToPages(-1);
    std::vector<std::string> all;
    for (int i = 0; i < PageCount; ++i)
        all.push_back("from" + std::to_string(i));
    all.push_back("lambda");
    EXPECT_EQ(log, all);
}

TEST_F(PagesTest, StoreSkippedWhileRefreshing)
{
    Build();
    Show(PgGear);
    log.clear();
    pages->StoreActivePage();
    EXPECT_EQ(log, (std::vector<std::string>{"to9"}));
    // A store that the refresh's fill sets off takes nothing.
    bool refreshing = false;
    logPages[PgGear]->OnFill = [&] {
        refreshing = pages->Refreshing();
        pages->StoreActivePage();
    };
    log.clear();
    pages->RefreshPages();
    EXPECT_TRUE(refreshing);
    EXPECT_EQ(log, (std::vector<std::string>{"from9", "lambda"}));
    EXPECT_FALSE(pages->Refreshing());
    logPages[PgGear]->OnFill = nullptr;
}

TEST_F(PagesTest, LiveValuesOnlyForTheirPages)
{
    Build();
    for (int page = 0; page < PageCount; ++page) {
        Show(page);
        log.clear();
        pages->ShowLivePage();
        const bool live = page == 1 || page == 8 || page == 9 || page == 10;
        EXPECT_EQ(log, live ? std::vector<std::string>{"live" + std::to_string(page)}
                            : std::vector<std::string>{})
            << page;
    }
}

TEST_F(PagesTest, MapChangedGoesToTheOwningPage)
{
    pages->SetPageFactory([this](int i, TPages &p) -> std::unique_ptr<PageBase> {
        if (i == PgCorrections)
            return std::make_unique<MapLogPage<CorrectionsPage>>(p, log);
        if (i == PgIdle)
            return std::make_unique<MapLogPage<IdlePage>>(p, log);
        return std::make_unique<LogPage>(p, i, log);
    });
    pages->BuildPages();
    log.clear();
    TTab foreign(100, 100, CreateFlag::AllViews);
    pages->MapChanged(pages->Map(PageMap::CorrAdvance));
    pages->MapChanged(pages->Map(PageMap::IdleAdvance));
    pages->MapChanged(&foreign);
    pages->MapChanged(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"map4", "map10"}));
}

TEST_F(PagesTest, IdleReadBackReloadsTheMapsOfTheBlock)
{
    Build();
    CSheet adv, inj1, inj2, comp;
    for (CSheet *s : {&adv, &inj1, &inj2, &comp})
        FillCells(*s, 1500, -7);
    params.Record.AdvanceTable = &adv;
    params.Record.InjTables = {&inj1, &inj2};
    params.Record.CompTable = &comp;
    params.Image.SetSigned(1500 + 15 * 9 + 14, -5);
    params.Image.SetWord(75 + 15 * 2 + 3, 123);
    params.Image.SetWord(225, 65535);
    params.Image.SetByte(1650 + 15, 200);

    struct Case {
        int block;
        bool inj1, inj2, comp;
    };
    const Case cases[] = {
        {4, false, true, false}, {12, false, false, true}, {7, false, false, false},
        {2, true, false, false}, {3, true, false, false},  {5, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        for (CSheet *s : {&adv, &inj1, &inj2, &comp})
            FillCells(*s, 1500, -7);
        pages->LoadMapsFromImage(c.block);
        EXPECT_EQ(adv.Data().Values()[size_t(adv.CellIndex(14, 9))], -5);
        EXPECT_EQ(adv.Data().Values()[size_t(adv.CellIndex(0, 0))], 0);
        EXPECT_EQ(inj1.Data().Values()[size_t(inj1.CellIndex(3, 2))], c.inj1 ? 1230 : -7);
        EXPECT_EQ(inj2.Data().Values()[0], c.inj2 ? 655350 : -7);
        EXPECT_EQ(comp.Data().Values()[size_t(comp.CellIndex(0, 1))], c.comp ? 200 : -7);
        // Cells outside the 10 x 15 block stay.
        EXPECT_EQ(adv.Data().Values()[size_t(adv.CellIndex(15, 0))], -7);
        EXPECT_EQ(adv.Data().Values()[size_t(adv.CellIndex(0, 10))], -7);
    }

    // A table without room for the cells is filled as far as it goes.
    FillCells(adv, 20, -7);
    pages->LoadMapsFromImage(1);
    EXPECT_EQ(adv.Data().Values().size(), 20u);
    params.Record = ParamRecord{};
}

TEST(PageControls, UpDownValueAndFormat)
{
    QWidget parent;
    TUpDown ud(&parent);
    QLineEdit e(&parent);
    ud.SetAssociate(&e);
    ud.SetRange(100, 25000);
    ud.SetIncrement(100);

    struct Case {
        int value;
        int position;
        const char *text;
    };
    const Case cases[] = {
        {500, 500, "500"},        {50, 100, "100"},       {999, 999, "999"},
        {1500, 1500, "1,500"},    {99999, 25000, "25,000"},
    };
    for (const Case &c : cases) {
        SetUpDownValue(&ud, &e, c.value);
        EXPECT_EQ(ud.StoredPosition(), c.position) << c.value;
        EXPECT_EQ(e.text(), c.text) << c.value;
        EXPECT_EQ(ud.Position(), c.position) << "the up-down reads its own text back";
    }

    // Typed values: taken and held in range; no number leaves the position.
    struct Typed {
        const char *text;
        int position;
    };
    SetUpDownValue(&ud, &e, 700);
    const Typed typed[] = {{"1200", 1200}, {" 2,000 ", 2000}, {"99999999999", 25000},
                           {"-5", 100},    {"abc", 100},      {"", 100}};
    for (const Typed &t : typed) {
        e.setText(t.text);
        EXPECT_EQ(ud.Position(), t.position) << t.text;
    }

    // Clicks step within the range.
    SetUpDownValue(&ud, &e, 24950);
    ud.ClickStep(+1);
    EXPECT_EQ(ud.StoredPosition(), 25000);
    SetUpDownValue(&ud, &e, 150);
    ud.ClickStep(-1);
    EXPECT_EQ(ud.StoredPosition(), 100);

    // Without separators the up-down writes, reads back and fits plain numbers.
    EXPECT_EQ(ud.FitAnchorTexts(), (QStringList{"100", "25,000"}));
    ud.SetThousands(false);
    ud.SetPosition(1500);
    EXPECT_EQ(e.text(), "1500");
    EXPECT_EQ(ud.Position(), 1500);
    EXPECT_EQ(ud.FitAnchorTexts(), (QStringList{"100", "25000"}));
}

// The up-down groups thousands as the desktop's regional settings do, and
// reads a typed value back with that grouping or without it.
TEST(PageControls, UpDownGroupsThousandsByTheDesktopsLocale)
{
    struct LocaleBack {
        QLocale saved;
        ~LocaleBack() { QLocale::setDefault(saved); }
    } back;
    QWidget parent;
    TUpDown ud(&parent);
    QLineEdit e(&parent);
    ud.SetAssociate(&e);
    ud.SetRange(-25000, 25000);

    struct Case {
        QLocale locale;
        const char16_t *shown;    // 5400
        const char16_t *negative; // -12345
        std::vector<std::pair<const char16_t *, int>> typed; // kNoNumber: the position stays
    };
    constexpr int kNoNumber = INT_MIN;
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), u"5.400", u"-12.345",
         {{u"5.400", 5400}, {u"5400", 5400}, {u"12.345", 12345}, {u"5,400", kNoNumber}}},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), u"5\u00a0400", u"-12\u00a0345",
         {{u"5 400", 5400}, {u"5\u00a0400", 5400}, {u"5400", 5400}, {u"5.400", kNoNumber}}},
        {QLocale(QLocale::French, QLocale::France), u"5\u202f400", u"-12\u202f345",
         {{u"5 400", 5400}, {u"5\u202f400", 5400}, {u"5400", 5400}}},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"5,400", u"-12,345",
         {{u"5,400", 5400}, {u"5400", 5400}, {u"-1,000", -1000}}},
        {QLocale::c(), u"5,400", u"-12,345", {{u"5,400", 5400}, {u"5400", 5400}}},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        ud.SetPosition(5400);
        EXPECT_EQ(e.text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(ud.Position(), 5400) << "its own text read back";
        ud.SetPosition(-12345);
        EXPECT_EQ(e.text(), QString::fromUtf16(c.negative));
        EXPECT_EQ(ud.Position(), -12345);
        ud.SetPosition(999);
        EXPECT_EQ(e.text(), QStringLiteral("999"));
        for (const auto &[text, value] : c.typed) {
            ud.SetPosition(100);
            e.setText(QString::fromUtf16(text));
            EXPECT_EQ(ud.Position(), value == kNoNumber ? 100 : value) << QString::fromUtf16(text).toStdString();
        }
    }
}

TEST(PageControls, CheckedSilentlyAndRadioGroup)
{
    QWidget parent;
    QCheckBox box(&parent);
    int toggles = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
    SetCheckedSilently(&box, 5);
    EXPECT_TRUE(box.isChecked());
    SetCheckedSilently(&box, 1);
    EXPECT_EQ(toggles, 1) << "same state: nothing happens";
    SetCheckedSilently(&box, 0);
    EXPECT_FALSE(box.isChecked());

    TRadioGroup group(&parent);
    group.SetItems({"a", "b", "c"});
    int clicks = 0;
    QObject::connect(&group, &TRadioGroup::Click, [&] { ++clicks; });
    SetRadioIndex(&group, 2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Button(2)->isChecked());
    EXPECT_TRUE(group.isEnabled());
    SetRadioIndex(&group, 2);
    EXPECT_EQ(clicks, 1) << "the same index again reports nothing";
    // A value that names no item checks none and is kept.
    SetRadioIndex(&group, 7);
    EXPECT_EQ(group.ItemIndex(), 7);
    EXPECT_FALSE(group.Button(2)->isChecked());
    EXPECT_EQ(clicks, 2);
    SetRadioIndex(&group, -1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(clicks, 3);
    SetRadioIndex(&group, 7);
    group.Button(0)->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(clicks, 5);
    group.SetItem(9, "x"); // ignored
    group.SetItems({"a"});
    EXPECT_EQ(group.Items(), QStringList({"a"}));
    EXPECT_EQ(group.Button(1), nullptr);
}

} // namespace
