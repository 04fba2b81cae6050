// Undo and redo through the window as a user reaches them: the change that
// goes is always the one made last, whatever has the focus and whatever is
// still waiting to be reported.
#include "edit_window_rig.h"
#include "support/lib/sim_unit.h"
#include "window_sim_step.h"

#include "pages/page_bike.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <random>

using testsupport::SimUnit;

namespace {

using UndoWindow = EditWindowTest;

constexpr int kDwellByte = 954;

} // namespace

TEST_F(UndoWindow, UndoWithTheCursorInAnEditOfAnotherPageRestoresTheChange)
{
    Start();
    ShowPage(PgBike);
    const uint8_t dwell = Image().Byte(kDwellByte);
    TypeInto("EditDwellTime", QStringLiteral("2700"));
    PressEnter("EditDwellTime");
    ASSERT_EQ(Image().Byte(kDwellByte), 27);

    // The cursor waits in the Test page's rpm edit.
    ShowPage(PgTest);
    TypeInto("EditTestRpm", QString());
    Control<QToolButton>("SpeedButtonZpet")->click();
    QApplication::processEvents();
    EXPECT_EQ(Params().CurrentPage, PgBike) << "the page of the undone change";
    EXPECT_EQ(Image().Byte(kDwellByte), dwell);
    EXPECT_EQ(Control<TEdit>("EditDwellTime")->text().remove(QLatin1Char(',')).toInt(), dwell * 100);
    EXPECT_TRUE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
    EXPECT_FALSE(History().CanUndo());

    Control<QToolButton>("SpeedButtonZnovu")->click();
    QApplication::processEvents();
    EXPECT_EQ(Image().Byte(kDwellByte), 27);
    EXPECT_FALSE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
}

TEST_F(UndoWindow, UndoRightAfterMapStepsTakesOnlyTheSteps)
{
    Start();
    ShowPage(PgAdvance);
    TTab *map = form->TabAdvance();
    MapCell(map, 2, 2);
    MapKeys(map, "10\r");
    const int32_t ten = Cell(map, 2, 2);
    MapKeys(map, "20\r");
    const int32_t twenty = Cell(map, 2, 2);
    ASSERT_NE(ten, twenty);
    MapKeys(map, "+++");
    const int32_t stepped = Cell(map, 2, 2);
    ASSERT_NE(stepped, twenty);

    // At once, before the steps were reported.
    Control<QToolButton>("SpeedButtonZpet")->click();
    QApplication::processEvents();
    EXPECT_EQ(Cell(map, 2, 2), twenty);
    Control<QToolButton>("SpeedButtonZpet")->click();
    QApplication::processEvents();
    EXPECT_EQ(Cell(map, 2, 2), ten);
    Control<QToolButton>("SpeedButtonZnovu")->click();
    Control<QToolButton>("SpeedButtonZnovu")->click();
    QApplication::processEvents();
    EXPECT_EQ(Cell(map, 2, 2), stepped);
    EXPECT_FALSE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
    // Nothing is left to be reported later.
    Tick(10);
    EXPECT_EQ(Cell(map, 2, 2), stepped);
    EXPECT_FALSE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
}

TEST_F(UndoWindow, TheFirstChangeSinceTheStartIsUndoneAtOnce)
{
    struct Edit {
        const char *name;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"three up-down clicks",
         [this] {
             ShowPage(PgBike);
             QToolButton *up = Control<TUpDown>("UpDownDwellTime")->findChildren<QToolButton *>().at(0);
             for (int i = 0; i < 3; ++i)
                 QTest::mouseClick(up, Qt::LeftButton);
             ASSERT_EQ(Control<TEdit>("EditDwellTime")->text(), "2,200");
         }},
        {"three steps on a map cell",
         [this] {
             ShowPage(PgAdvance);
             MapCell(form->TabAdvance(), 3, 2);
             MapKeys(form->TabAdvance(), "+++");
             ASSERT_EQ(Cell(form->TabAdvance(), 3, 2), 39);
         }},
        {"a value typed into an edit, no Enter",
         [this] {
             ShowPage(PgBike);
             TypeInto("EditDwellTime", QStringLiteral("2700"));
         }},
    };
    struct Undo {
        const char *name;
        std::function<void()> run;
    };
    const Undo undos[] = {
        {"Ctrl+Z", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }},
        {"the toolbar's Undo",
         [this] { QTest::mouseClick(Control<QToolButton>("SpeedButtonZpet"), Qt::LeftButton); }},
    };
    for (const Edit &e : edits) {
        for (const Undo &u : undos) {
            SCOPED_TRACE(std::string(e.name) + ", " + u.name);
            Start();
            const DeviceImage start = Image();
            ASSERT_FALSE(History().CanUndo());
            e.make();
            // Undo is offered as soon as a change waits.
            EXPECT_TRUE(Control<QToolButton>("SpeedButtonZpet")->isEnabled());
            EXPECT_TRUE(Item(*form, "MenuZpet")->isEnabled());
            // At once: no tick between the change and the undo.
            u.run();
            QApplication::processEvents();
            EXPECT_EQ(Image().Bytes, start.Bytes);
            EXPECT_TRUE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled()) << "the change was recorded, then undone";
            Tick(10);
            EXPECT_EQ(Image().Bytes, start.Bytes) << "nothing comes back later";
            EXPECT_EQ(Control<TEdit>("EditDwellTime")->text(), "1,900");
            EXPECT_EQ(Cell(form->TabAdvance(), 3, 2), 36);
            form.reset();
        }
    }
}

TEST_F(UndoWindow, CtrlZInAPageEditIsTheProgramsUndo)
{
    struct Case {
        const char *name;
        bool enter;
    };
    for (const Case &c : {Case{"typed, Enter, the focus in the next edit", true}, Case{"typed, no Enter", false}}) {
        SCOPED_TRACE(c.name);
        Start();
        ShowPage(PgBike);
        const uint8_t dwell = Image().Byte(kDwellByte);
        TypeInto("EditDwellTime", QStringLiteral("2700"));
        if (c.enter) {
            PressEnter("EditDwellTime");
            ASSERT_EQ(Image().Byte(kDwellByte), 27);
        }
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<TEdit *>(focus), nullptr) << "the focus stays in an edit";
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Image().Byte(kDwellByte), dwell);
        EXPECT_EQ(Control<TEdit>("EditDwellTime")->text().remove(QLatin1Char(',')).toInt(), dwell * 100);
        // And Redo from there brings it back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(Image().Byte(kDwellByte), 27);
        form.reset();
    }
}

TEST_F(UndoWindow, CommandsEndTheWaitingStepsFirst)
{
    struct Case {
        const char *name;
        std::function<void(TFormHlav &)> command;
    };
    const Case cases[] = {
        {"page switch", [](TFormHlav &f) { f.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(PgBike); }},
        {"program", [](TFormHlav &f) { f.MenuProgramClick(); }},
        {"language", [](TFormHlav &f) { f.MenuLanguageClick(LangGerman); }},
        {"close", [](TFormHlav &f) { f.FormClose(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ShowPage(PgAdvance);
        TTab *map = form->TabAdvance();
        MapCell(map, 4, 3);
        MapKeys(map, "12\r");
        MapKeys(map, "++");
        const int32_t stepped = Cell(map, 4, 3);
        c.command(*form);
        QApplication::processEvents();
        EXPECT_EQ(Image().Signed(1500 + 15 * 3 + 4), stepped);
        // The steps are an undo step of their own.
        form->SpeedButtonZpetClick();
        EXPECT_EQ(Image().Signed(1500 + 15 * 3 + 4), 12);
        form.reset();
    }
}

// A click whose control writes more than its own value (a mode's default
// curves, a bike's defaults and fixed parts) is one step: one Undo gives
// back the set as it was before the click, one Redo the set after it.
TEST_F(UndoWindow, OneClickThatWritesDefaultsIsOneUndoStep)
{
    // The user picks a row of the bike list.
    auto chooseBike = [this](int code) {
        auto *list = Control<QComboBox>("ComboBoxBike");
        list->setCurrentIndex(BikeRowOfCode(code));
        emit list->activated(list->currentIndex());
    };
    struct Case {
        const char *name;
        int page;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"an idle-control mode", PgIdle,
         [this] { Control<TRadioGroup>("RadioGroupIdleMode")->Button(1)->click(); }},
        {"another idle-control mode", PgIdle,
         [this] { Control<TRadioGroup>("RadioGroupIdleMode")->Button(2)->click(); }},
        {"the kind of lambda sensor 1", PgSensors,
         [this] {
             auto *group = Control<TRadioGroup>("RadioGroupCidloLambda1Mode");
             group->Button(1 - group->ItemIndex())->click();
         }},
        {"a bike with its defaults", PgBike,
         [this, chooseBike] {
             answer = platform::MsgResult::Yes;
             chooseBike(5);
         }},
        {"a bike without its defaults", PgBike,
         [this, chooseBike] {
             answer = platform::MsgResult::No;
             chooseBike(9);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // A change before, which the Undo must leave.
        ShowPage(PgBike);
        TypeInto("EditDwellTime", QStringLiteral("2700"));
        PressEnter("EditDwellTime");
        ShowPage(c.page);
        const DeviceImage before = Image();
        c.click();
        QApplication::processEvents();
        Tick(10);
        const DeviceImage after = Image();
        ASSERT_NE(after.Bytes, before.Bytes);
        form->SpeedButtonZpetClick();
        QApplication::processEvents();
        EXPECT_EQ(Image().Bytes, before.Bytes);
        form->SpeedButtonZnovuClick();
        QApplication::processEvents();
        EXPECT_EQ(Image().Bytes, after.Bytes);
        EXPECT_FALSE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
        form.reset();
        answer = platform::MsgResult::Ok;
    }
}

// The image keeps no column count for the Advance map (always 15 points):
// after a column is deleted the map shows what the image then holds, so Undo
// takes back what the user saw change, and never an older edit of another
// page in place of a change the screen showed.
TEST_F(UndoWindow, AfterDeletingAnAdvanceColumnTheMapShowsWhatTheImageHolds)
{
    constexpr int kRpmAxis = 1182, kMap = 1500;
    struct Case {
        const char *name;
        int column;
        const char *lastColumnCell; // typed into cell (14, 2) first, or null
    };
    const Case cases[] = {
        {"the last column, equal to the one before it", 14, nullptr},
        {"the last column, unlike the one before it", 14, "40\r"},
        {"a middle column", 5, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        TTab *advance = form->TabAdvance();
        TTab *injection = form->TabInjection();
        auto showsTheImage = [&] {
            const CSheet &s = *advance->Current();
            EXPECT_EQ(s.X().Count(), 15);
            for (int col = 0; col < 15; ++col) {
                EXPECT_EQ(s.X().Values()[size_t(col)], Image().Byte(kRpmAxis + col)) << "rpm point " << col;
                for (int r = 0; r < 10; ++r)
                    ASSERT_EQ(Cell(advance, col, r), Image().Signed(kMap + 15 * r + col)) << col << "," << r;
            }
        };
        if (c.lastColumnCell) {
            ShowPage(PgAdvance);
            MapCell(advance, 14, 2);
            MapKeys(advance, c.lastColumnCell);
            Tick(10);
        }
        const DeviceImage beforeInjection = Image();
        ShowPage(PgInjection);
        MapCell(injection, 3, 3);
        MapKeys(injection, "5\r");
        Tick(10);
        const DeviceImage beforeDelete = Image();
        ASSERT_NE(beforeDelete.Bytes, beforeInjection.Bytes);

        ShowPage(PgAdvance);
        showsTheImage();
        advance->setFocus(Qt::MouseFocusReason);
        advance->Table().MoveCursorCell(10000 + c.column, 9999, 0); // the column's rpm head
        advance->Popup().RunPopupItem(TabPopupMenu::PopupAction::DeleteColumns);
        QApplication::processEvents();
        Tick(10);
        showsTheImage();
        const DeviceImage afterDelete = Image();
        const bool changed = afterDelete.Bytes != beforeDelete.Bytes;
        EXPECT_EQ(changed, c.column != 14 || c.lastColumnCell != nullptr)
            << "the last column, equal to the one before it, leaves the image as it was";

        form->SpeedButtonZpetClick();
        QApplication::processEvents();
        // What the screen showed change last goes: the delete where it
        // changed the map, else the injection edit.
        EXPECT_EQ(Image().Bytes, changed ? beforeDelete.Bytes : beforeInjection.Bytes);
        showsTheImage();
        if (changed) {
            form->SpeedButtonZnovuClick();
            QApplication::processEvents();
            EXPECT_EQ(Image().Bytes, afterDelete.Bytes);
            showsTheImage();
        }
        form.reset();
    }
}

namespace {

// The window against the simulated unit, for the read-back of blocks.
class UndoWithUnit : public EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        ASSERT_TRUE(sim.Start());
        beforeCreate = [this](TFormHlav &f) { ASSERT_TRUE(sim.LinkAs(f.State().Folders.DataFolder, 1)); };
    }
    void StartLinked()
    {
        Start();
        ASSERT_TRUE(testsupport::WaitUntil(
            "the link up with live frames",
            [this] { return form->State().Comms.Link.Connected && form->State().Comms.Live.StatusState == 2; },
            [this] { UnitTick(); }));
    }
    void UnitTick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            TickWindowWithUnit(*form, sim);
    }
    SimUnit sim;
};

// Where an edit of the test lands in the image.
struct Field {
    const char *edit;
    const char *upDown;
    int byte;
    int scale;     // the control shows byte x scale
    int low, high; // the values the test types (control units)
};

const Field kBikeFields[] = {
    {"EditDwellTime", "UpDownDwellTime", 954, 100, 1000, 6000},
    {"EditFan1", "UpDownFan1", 969, 1, 80, 110},
};

std::string Describe(const DeviceImage &want, const DeviceImage &got)
{
    std::string out;
    int n = 0;
    for (int i = 0; i < DeviceImage::kSize; ++i)
        if (want.Bytes[size_t(i)] != got.Bytes[size_t(i)] && ++n <= 6)
            out += " [" + std::to_string(i) + "] want " + std::to_string(want.Bytes[size_t(i)]) + " got "
                   + std::to_string(got.Bytes[size_t(i)]);
    return n ? std::to_string(n) + " bytes differ:" + out : std::string();
}

} // namespace

// A hundred and fifty actions as a user mixes them: typed edits and up-down
// clicks on a page, typed cells and +/- steps on a map, page switches, undo,
// redo, pauses and blocks the unit changed and the window reads back. The
// test keeps the states the user made, one per action that changed the set;
// after every undo the image is the state before the undone action, after
// every redo the one after it, and between actions the image is what the
// user's last action left.
TEST_F(UndoWithUnit, RandomActionsUndoAndRedoToTheStatesTheUserMade)
{
    const unsigned seed = 20240611u;
    std::mt19937 rng(seed);
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    StartLinked();
    ShowPage(PgBike);
    // Nothing was recorded since the start: the first state is the oldest.
    ASSERT_FALSE(History().CanUndo());

    std::vector<DeviceImage> states{Image()};
    size_t current = 0;
    DeviceImage expected = Image();
    // What waits to be reported: none, a map step burst, an up-down burst.
    enum class Waiting { None, Map, UpDown } waiting = Waiting::None;
    std::vector<std::string> log;
    auto made = [&](const DeviceImage &next) {
        if (next.Bytes == expected.Bytes)
            return;
        states.resize(current + 1);
        states.push_back(next);
        if (states.size() > size_t(UndoHistory::kEntries))
            states.erase(states.begin());
        current = states.size() - 1;
        expected = next;
    };
    auto check = [&](const char *when) {
        std::string last;
        for (size_t i = log.size() > 12 ? log.size() - 12 : 0; i < log.size(); ++i)
            last += "\n  " + std::to_string(i) + ": " + log[i];
        ASSERT_EQ(Describe(expected, Image()), "")
            << when << " (seed " << seed << "), the last actions:" << last;
    };

    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    for (int action = 0; action < 150; ++action) {
        const int page = Params().CurrentPage;
        int kind = pick(0, 99);
        // Right after a burst the next action is one that ends it on its own
        // (another edit would take it along into one undo step, by design).
        if (waiting != Waiting::None && kind < 55 && !(waiting == Waiting::Map && kind >= 30 && kind < 40))
            kind = 55 + pick(0, 44);
        if (waiting == Waiting::UpDown && kind >= 90)
            kind = 85;  // a read-back would come before the click's deadline

        if (kind < 15) {  // a typed edit on the Bike page, Enter
            {
                if (page != PgBike) {
                    log.push_back("switch to Bike");
                    ShowPage(PgBike);
                    waiting = Waiting::None;
                }
                const Field &f = kBikeFields[size_t(pick(0, 1))];
                const int value = pick(f.low / f.scale, f.high / f.scale) * f.scale;
                log.push_back(std::string("type ") + f.edit + " " + std::to_string(value));
                TypeInto(f.edit, QString::number(value));
                PressEnter(f.edit);
                DeviceImage next = expected;
                next.SetByte(f.byte, uint8_t(value / f.scale));
                made(next);
            }
        } else if (kind < 25) {  // up-down clicks on the Bike page
            {
                if (page != PgBike) {
                    log.push_back("switch to Bike");
                    ShowPage(PgBike);
                    waiting = Waiting::None;
                }
                const Field &f = kBikeFields[size_t(pick(0, 1))];
                auto *upDown = Control<TUpDown>(f.upDown);
                const int clicks = pick(1, 3);
                const int dir = pick(0, 1) ? 1 : -1;
                log.push_back(std::string("click ") + f.upDown + " " + std::to_string(clicks * dir));
                for (int i = 0; i < clicks; ++i)
                    upDown->ClickStep(dir);
                DeviceImage next = expected;
                next.SetByte(f.byte, uint8_t(upDown->StoredPosition() / f.scale));
                made(next);
                waiting = Waiting::UpDown;
            }
        } else if (kind < 40) {  // a typed cell of the advance map, Enter
            {
                if (page != PgAdvance) {
                    log.push_back("switch to Advance");
                    ShowPage(PgAdvance);
                    waiting = Waiting::None;
                }
                const int c = pick(0, 4), r = pick(0, 3), value = pick(5, 35);
                log.push_back("map cell " + std::to_string(c) + "," + std::to_string(r) + " = " + std::to_string(value));
                MapCell(map, c, r);
                MapKeys(map, std::to_string(value) + "\r");
                waiting = Waiting::None;  // a burst waiting there was ended first
                DeviceImage next = expected;
                next.SetSigned(1500 + 15 * r + c, int8_t(Cell(map, c, r)));
                made(next);
            }
        } else if (kind < 55) {  // +/- steps on a map cell
            {
                if (page != PgAdvance) {
                    log.push_back("switch to Advance");
                    ShowPage(PgAdvance);
                    waiting = Waiting::None;
                }
                const int c = pick(0, 4), r = pick(0, 3), n = pick(1, 3);
                const char key = pick(0, 1) ? '+' : '-';
                log.push_back("map steps " + std::to_string(c) + "," + std::to_string(r) + " " + std::string(size_t(n), key));
                MapCell(map, c, r);
                MapKeys(map, std::string(size_t(n), key));
                DeviceImage next = expected;
                next.SetSigned(1500 + 15 * r + c, int8_t(Cell(map, c, r)));
                made(next);
                waiting = Waiting::Map;
            }
        } else if (kind < 65) {  // the user switches the page
            const int pages[] = {PgBike, PgAdvance, PgSensors, PgTest};
            int to = pages[pick(0, 3)];
            if (to == page)
                to = page == PgTest ? PgBike : PgTest;
            log.push_back("switch to " + std::to_string(to));
            ShowPage(to);
            if (to == PgTest)
                TypeInto("EditTestRpm", QString());  // the cursor waits in an edit
            waiting = Waiting::None;
        } else if (kind < 77) {
            // A button that is off cannot be clicked (before anything was
            // recorded, a burst still waiting included).
            if (!Control<QToolButton>("SpeedButtonZpet")->isEnabled()) {
                log.push_back("undo (off)");
                continue;
            }
            log.push_back("undo");
            Control<QToolButton>("SpeedButtonZpet")->click();
            QApplication::processEvents();
            waiting = Waiting::None;
            if (current > 0)
                --current;
            expected = states[current];
            check("undo");
        } else if (kind < 85) {
            if (!Control<QToolButton>("SpeedButtonZnovu")->isEnabled()) {
                log.push_back("redo (off)");
                continue;
            }
            log.push_back("redo");
            Control<QToolButton>("SpeedButtonZnovu")->click();
            QApplication::processEvents();
            waiting = Waiting::None;
            if (current + 1 < states.size())
                ++current;
            expected = states[current];
            check("redo");
        } else if (kind < 90) {  // a pause long enough for what waits
            log.push_back("pause");
            UnitTick(pick(6, 9));
            waiting = Waiting::None;
        } else {  // the unit changed a block; the window reads it back
            const bool advance = pick(0, 1) != 0;
            const int block = advance ? 11 : 7;
            sim.Memory() = Image().Bytes;
            const int byte = advance ? 1500 + 15 * pick(0, 3) + pick(0, 4) : kBikeFields[size_t(pick(0, 1))].byte;
            const uint8_t value = advance ? uint8_t(pick(5, 35)) : (byte == 954 ? uint8_t(pick(10, 60)) : uint8_t(pick(80, 110)));
            sim.Memory()[size_t(byte)] = value;
            log.push_back("unit sets " + std::to_string(byte) + " = " + std::to_string(value));
            sim.SetChangedBlocks(uint16_t(1u << (block - 1)));
            ASSERT_TRUE(testsupport::WaitUntil("the changed block asked for", [this] { return sim.ChangedBlocks() == 0; },
                                               [this] { UnitTick(); }));
            UnitTick(2);  // the window takes the answer at the next tick
            waiting = Waiting::None;
            DeviceImage next = expected;
            for (int i = (block - 1) * 150; i < block * 150; ++i)
                next.Bytes[size_t(i)] = sim.Memory()[size_t(i)];
            made(next);
        }
        if (waiting == Waiting::None)
            check("settled");
        if (HasFatalFailure())
            return;
    }
    // At the end, every state back to the oldest one kept and forward again.
    UnitTick(8);
    while (current > 0) {
        form->SpeedButtonZpetClick();
        --current;
        expected = states[current];
        log.push_back("undo to the start");
        check("undo to the start");
        if (HasFatalFailure())
            return;
    }
    EXPECT_FALSE(History().CanUndo());
    while (current + 1 < states.size()) {
        form->SpeedButtonZnovuClick();
        ++current;
        expected = states[current];
        log.push_back("redo to the end");
        check("redo to the end");
        if (HasFatalFailure())
            return;
    }
    EXPECT_FALSE(Control<QToolButton>("SpeedButtonZnovu")->isEnabled());
}
