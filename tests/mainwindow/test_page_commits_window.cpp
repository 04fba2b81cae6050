// What the window's pages and commands put into the image: only what the
// user changed, once, and nothing that the program's own fills and page
// switches fire.
#include "edit_window_rig.h"
#include "mainwindow/core/file_commands.h"

#include "params/param_convert.h"
#include "params/param_file.h"
#include "params/validate.h"
#include "support/lib/wait_until.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>

#include <functional>

namespace {

using PageCommits = EditWindowTest;

} // namespace

TEST_F(PageCommits, ModeBytesOutsideTheChoicesSurviveACommitOfTheirPage)
{
    Start();
    // Values a file or the unit may hold, outside the radio groups' items.
    struct Byte {
        int index;
        int page;
    };
    const Byte bytes[] = {{993, PgSensors}, {1104, PgSensors}, {1034, PgRace}, {1050, PgGear},
                          {1052, PgGear},   {1133, PgIdle},    {1360, PgPowerOut}, {1361, PgPowerOut}};
    // The set the window starts with: the last one of the settings.
    ParamSet set = Params();
    set.Host = nullptr;
    for (const Byte &b : bytes)
        set.Image.SetByte(b.index, 9);
    ValidateParams(set);
    StartWithTheLastSet(set.Image);
    const DeviceImage loaded = Image();
    for (const Byte &b : bytes)
        ASSERT_EQ(loaded.Byte(b.index), 9) << b.index;
    ASSERT_FALSE(History().CanUndo());
    for (const Byte &b : bytes) {
        SCOPED_TRACE(b.index);
        ShowPage(b.page);
        CommitPage();
        EXPECT_EQ(Image().Byte(b.index), loaded.Byte(b.index));
        EXPECT_NE(Image().Byte(b.index), 0xFF);
    }
    EXPECT_EQ(Image().Bytes, loaded.Bytes);
    EXPECT_FALSE(History().CanUndo()) << "nothing was changed";
}

TEST_F(PageCommits, ACommandChangesTheImageOnceWithTheInjectionMaps)
{
    Start();
    TTab *tab = form->TabInjection();
    ASSERT_NE(tab, nullptr);
    form->Menu_Jet123NormalClick();
    // "Inj. 2" on an rpm axis of its own, so that "Coupled" re-samples it.
    CSheet &inj2 = tab->Sheet(1);
    for (int c = 0; c < inj2.X().Count(); ++c)
        inj2.X().Values()[size_t(c)] = 20 + 10 * c;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            inj2.Data().Values()[size_t(inj2.CellIndex(c, r))] = 10 * (1000 + 100 * r + 10 * c);
    CommitPage();
    const DeviceImage normal = Image();

    form->Menu_Jet123CoupledClick();
    EXPECT_EQ(Image().Byte(AdrbInjectionMode), 1);
    // The image carries the re-sampled map the table shows.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            ASSERT_EQ(int(Image().Word(225 + 15 * r + c)) * 10,
                      inj2.Data().Values()[size_t(inj2.CellIndex(c, r))])
                << r << "," << c;
    const DeviceImage coupled = Image();
    EXPECT_NE(coupled.Bytes, normal.Bytes);

    // One undo step takes the mode and the map back, redo brings both.
    form->SpeedButtonZpetClick();
    EXPECT_EQ(Image().Bytes, normal.Bytes);
    form->SpeedButtonZnovuClick();
    EXPECT_EQ(Image().Bytes, coupled.Bytes);
}

// A set with a bike code the program does not know, opened while another
// page shows, then the Bike page shown: the fills of the open and of the tab
// change say so once.
TEST_F(PageCommits, ATabChangeFillsThePageOnce)
{
    Start();
    ShowPage(PgAdvance);
    const QString twelve = WriteFileWith(*form, dir.filePath(QStringLiteral("twelve.vrt")), {{AdrbBikeCode, 12}});
    boxes.clear();
    OpenFile(*form, twelve);
    ASSERT_EQ(Params().Record.BikeCode, 12);
    ShowPage(PgBike);
    EXPECT_EQ(Control<QComboBox>("ComboBoxBike")->currentIndex(), kBikeListSeparatorRow);
    int notForBike = 0;
    for (const platform::MessageRequest &r : boxes)
        notForBike += r.text == "This version of program Kalmorra_Max_Power.exe is not for required bike!" ? 1 : 0;
    EXPECT_EQ(notForBike, 1);
}

TEST_F(PageCommits, TheNotForThisBikeBoxComesOnceForEachFileOpened)
{
    Start();
    const QString twelve = WriteFileWith(*form, dir.filePath(QStringLiteral("twelve.vrt")), {{AdrbBikeCode, 12}});
    const QString alsoTwelve = WriteFileWith(*form, dir.filePath(QStringLiteral("also12.vrt")), {{AdrbBikeCode, 12}});
    const QString thirteen = WriteFileWith(*form, dir.filePath(QStringLiteral("thirteen.vrt")), {{AdrbBikeCode, 13}});
    auto notForBike = [this] {
        int n = 0;
        for (const platform::MessageRequest &r : boxes)
            n += r.text == "This version of program Kalmorra_Max_Power.exe is not for required bike!" ? 1 : 0;
        return n;
    };
    ShowPage(PgBike);
    boxes.clear();
    OpenFile(*form, twelve);
    ASSERT_EQ(Image().Byte(AdrbBikeCode), 12);
    EXPECT_EQ(notForBike(), 1) << "opening";
    // Fills of the same set say nothing more.
    QTest::mouseClick(Control<QCheckBox>("CheckBoxProgHned"), Qt::LeftButton, {},
                      QPoint(8, Control<QCheckBox>("CheckBoxProgHned")->height() / 2));
    QApplication::processEvents();
    ShowPage(PgAdvance);
    ShowPage(PgBike);
    EXPECT_EQ(notForBike(), 1) << "ticking, page switches";
    // The tick started programming the set (no unit answers): no file
    // opens until that run has ended.
    ASSERT_TRUE(testsupport::WaitUntil(
        "the programming run over",
        [&] { return Params().CurrentPage != PgBike || form->State().Comms.Link.TransferMode == 0; },
        [&] { Tick(); }));
    ASSERT_EQ(form->State().Comms.Link.TransferMode, 0);
    // Every file opened says it, whatever the last one had.
    OpenFile(*form, twelve);
    EXPECT_EQ(notForBike(), 2) << "the same file again";
    OpenFile(*form, alsoTwelve);
    EXPECT_EQ(notForBike(), 3) << "another file with the same code";
    OpenFile(*form, thirteen);
    EXPECT_EQ(notForBike(), 4) << "another code";
    form->OpenAnswer = [&](const QString &) { return std::optional<QString>(twelve); };
    Item(*form, "MenuOpenActPage")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(notForBike(), 5) << "the Bike page from a file";
}

TEST_F(PageCommits, TickingProgrammingAfterChangeCommitsAndProgramsWhatWaits)
{
    struct Case {
        const char *name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"a waiting up-down click", [this] { Control<TUpDown>("UpDownDwellTime")->ClickStep(+1); }},
        {"text typed into an edit",
         [this] { TypeInto("EditDwellTime", QString::number((Image().Byte(954) + 1) * 100)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ShowPage(PgBike);
        const uint8_t dwell = Image().Byte(954);
        c.edit();
        ASSERT_EQ(Image().Byte(954), dwell) << "the edit waits";
        QTest::mouseClick(Control<QCheckBox>("CheckBoxProgHned"), Qt::LeftButton, {},
                          QPoint(8, Control<QCheckBox>("CheckBoxProgHned")->height() / 2));
        QApplication::processEvents();
        EXPECT_TRUE(Control<QCheckBox>("CheckBoxProgHned")->isChecked());
        EXPECT_EQ(Image().Byte(954), dwell + 1);
        EXPECT_TRUE(History().CanUndo());
        const LinkState &link = form->State().Comms.Link;
        EXPECT_EQ(link.TransferMode, kTransferProgram) << "the change goes to the unit";
        EXPECT_EQ(link.BlocksToProgram[954 / 150 + 1], 1);
        form.reset();
    }
}

TEST_F(PageCommits, NewGivesTheSameSetWhateverWasLoadedBefore)
{
    Start();
    const DeviceImage fresh = Image();
    struct Prior {
        const char *name;
        std::function<void()> make;
    };
    const Prior priors[] = {
        {"the set of the start", [] {}},
        {"idle mode 2 and the Bike page's inputs ticked",
         [this] {
             ShowPage(PgIdle);
             Control<TRadioGroup>("RadioGroupIdleMode")->SetItemIndex(2);
             ShowPage(PgBike);
             Control<QCheckBox>("CheckBoxNoFuelInd")->click();
             Control<QCheckBox>("CheckBoxAktClutch")->click();
             QApplication::processEvents();
             ASSERT_EQ(Image().Word(375), 10);
         }},
        {"every parameter changed",
         [this, &fresh] {
             OpenFile(*form, WriteSet(*form, dir.filePath(QStringLiteral("changed.vrt")), [&](ParamSet &set) {
                          for (int i = 0; i < DeviceImage::kSize; ++i)
                              set.Image.SetByte(i, uint8_t(fresh.Byte(i) + 37 + i));
                          // The bike code New keeps, and the bytes that hold no
                          // parameter.
                          for (int i : {int(AdrbBikeCode), 951, 1422})
                              set.Image.SetByte(i, fresh.Byte(i));
                          for (auto [first, last] : {std::pair{128, 149}, {770, 949}, {1435, 1499}})
                              for (int i = first; i <= last; ++i)
                                  set.Image.SetByte(i, fresh.Byte(i));
                          ValidateParams(set);
                      }));
             ASSERT_NE(Image().Byte(960), fresh.Byte(960));
         }},
    };
    std::vector<DeviceImage> results;
    for (const Prior &p : priors) {
        SCOPED_TRACE(p.name);
        ShowPage(PgAdvance);
        p.make();
        answer = platform::MsgResult::Yes;
        Item(*form, "MenuNew")->trigger();
        QApplication::processEvents();
        answer = platform::MsgResult::Ok;
        results.push_back(Image());
    }
    for (size_t k = 1; k < results.size(); ++k) {
        SCOPED_TRACE(priors[k].name);
        for (int i = 0; i < DeviceImage::kSize; ++i)
            ASSERT_EQ(results[k].Byte(i), results[0].Byte(i)) << "byte " << i;
    }
}

TEST_F(PageCommits, ALoadedSetHidingTheShownTabOrTableCommitsNothing)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"N2O page with the cursor in an edit",
         [this] {
             // Power out 2: N2O.
             OpenFile(*form, WriteFileWith(*form, dir.filePath(QStringLiteral("n2o.vrt")), {{1361, 3}}));
             ShowPage(PgN2O);
             TypeInto("EditGasD", QString());
         }},
        {"Injection page showing Inj. 2",
         [this] {
             form->Menu_Jet123NormalClick();
             ShowPage(PgInjection);
             form->TabInjection()->SelectTable(1);
             ASSERT_EQ(form->TabInjection()->CurrentIndex(), 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The set to load: power out 2 off, one map for both cylinders, and a
        // delay the clamps would lower.
        const QString path = WriteFileWith(*form, dir.filePath(QStringLiteral("loaded.vrt")),
                                           {{1361, 0}, {AdrbInjectionMode, 2}, {1016, 255}});
        c.prepare();
        const int stepBefore = History().Current();
        OpenFile(*form, path);
        EXPECT_EQ(Image().Byte(1016), 255) << "as the file holds it";
        EXPECT_EQ(Image().Byte(AdrbInjectionMode), 2);
        EXPECT_EQ(History().Current(), stepBefore) << "opening records no undo step";
        EXPECT_FALSE(Control<QTabWidget>("PageControl1")->isTabVisible(PgN2O));
        EXPECT_EQ(form->TabInjection()->CurrentIndex(), 0);
        form.reset();
    }
}

// Whatever key moves the focus into a page edit (Enter, Tab, Shift+Tab)
// leaves its whole text selected, also after the commit that the key makes
// has written the page's values back: what is typed next replaces the value.
TEST_F(PageCommits, AKeyThatMovesTheFocusIntoAnEditSelectsItsWholeText)
{
    Start();
    ShowPage(0);
    struct Case {
        const char *from, *to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int fan;  // the fan whose temperature the edit moved into holds
    };
    const Case cases[] = {
        {"EditFan1", "EditFan2", Qt::Key_Return, Qt::NoModifier, 1},
        {"EditFan1", "EditFan2", Qt::Key_Tab, Qt::NoModifier, 1},
        {"EditFan2", "EditFan1", Qt::Key_Backtab, Qt::ShiftModifier, 0},
    };
    int typed = 80;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + std::string(" to ") + c.to);
        TypeInto(c.from, QString::number(++typed));
        auto *to = Control<TEdit>(c.to);
        ASSERT_NE(to, nullptr);
        QTest::keyClick(Control<TEdit>(c.from), c.key, c.modifiers);
        QApplication::processEvents();
        ASSERT_TRUE(to->hasFocus());
        EXPECT_FALSE(to->text().isEmpty());
        EXPECT_EQ(to->selectedText(), to->text());
        QTest::keyClicks(to, QStringLiteral("90"));
        EXPECT_EQ(to->text(), QStringLiteral("90"));
        PressEnter(c.to);
        EXPECT_EQ(Params().Record.FanTemp[size_t(c.fan)], 90);
    }
}
