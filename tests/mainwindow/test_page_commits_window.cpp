// What the window's pages and commands put into the image: only what the
// user changed, once, and nothing that the program's own fills and page
// switches fire.
#include "hlav_test_access.h"
#include "edit_window_rig.h"

#include "params/param_convert.h"
#include "params/param_file.h"
#include "params/validate.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>

namespace {

using PageCommits = EditWindowTest;

// A parameter file of the window's set with some bytes changed; the
// window's set itself stays as it is.
QString WriteFileWith(TFormHlav &form, const QString &path, std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    const DeviceImage kept = form.Params.Image;
    for (const auto &[index, value] : bytes)
        form.Params.Image.SetByte(index, value);
    QString error;
    EXPECT_TRUE(SaveParamFile(form.Params, path, &error)) << error.toStdString();
    form.Params.Image = kept;
    return path;
}

void OpenFile(TFormHlav &form, const QString &path)
{
    HlavTestAccess::OpenDialogAnswer(form) = [path](const QString &) { return std::optional<QString>(path); };
    HlavTestAccess::Menus(form).MenuOpen->trigger();
    QApplication::processEvents();
}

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
    for (const Byte &b : bytes)
        form->Params.Image.SetByte(b.index, 9);
    ValidateParams(form->Params);
    const DeviceImage loaded = form->Params.Image;
    HlavTestAccess::RefreshPages(*form);
    HlavTestAccess::RecordToPagesAll(*form);
    History().Reset(HlavTestAccess::UndoCtx(*form));
    for (const Byte &b : bytes) {
        SCOPED_TRACE(b.index);
        ShowPage(b.page);
        HlavTestAccess::CommitEditNow(*form);
        EXPECT_EQ(form->Params.Image.Byte(b.index), loaded.Byte(b.index));
        EXPECT_NE(form->Params.Image.Byte(b.index), 0xFF);
    }
    EXPECT_EQ(form->Params.Image.Bytes, loaded.Bytes);
    EXPECT_FALSE(History().CanUndo()) << "nothing was changed";
}

TEST_F(PageCommits, ACommandChangesTheImageOnceWithTheInjectionMaps)
{
    Start();
    TTab *tab = form->TabInjection();
    ASSERT_NE(tab, nullptr);
    form->Menu_Jet123NormalClick();
    // "Inj. 2" on an rpm axis of its own, so that "Coupled" re-samples it.
    CSheet &inj2 = tab->Sheets[1];
    for (int c = 0; c < inj2.X.Count; ++c)
        inj2.X.Values[size_t(c)] = 20 + 10 * c;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            inj2.Data.Values[size_t(inj2.CellIndex(c, r))] = 10 * (1000 + 100 * r + 10 * c);
    HlavTestAccess::CommitEditNow(*form);
    const DeviceImage normal = form->Params.Image;

    form->Menu_Jet123CoupledClick();
    EXPECT_EQ(form->Params.Image.Byte(AdrbInjectionMode), 1);
    // The image carries the re-sampled map the table shows.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 15; ++c)
            ASSERT_EQ(int(form->Params.Image.Word(225 + 15 * r + c)) * 10,
                      inj2.Data.Values[size_t(inj2.CellIndex(c, r))])
                << r << "," << c;
    const DeviceImage coupled = form->Params.Image;
    EXPECT_NE(coupled.Bytes, normal.Bytes);

    // One undo step takes the mode and the map back, redo brings both.
    form->SpeedButtonZpetClick();
    EXPECT_EQ(form->Params.Image.Bytes, normal.Bytes);
    form->SpeedButtonZnovuClick();
    EXPECT_EQ(form->Params.Image.Bytes, coupled.Bytes);
}

TEST_F(PageCommits, ATabChangeFillsThePageOnce)
{
    Start();
    ShowPage(PgAdvance);
    // A bike code the program does not know: the Bike page's fill says so.
    form->Params.Record.BikeCode = 12;
    boxes.clear();
    ShowPage(PgBike);
    int notForBike = 0;
    for (const platform::MessageRequest &r : boxes)
        notForBike += r.text == "This version of program Kalmorra_Max_Power.exe is not for required bike!" ? 1 : 0;
    EXPECT_EQ(notForBike, 1);
}

TEST_F(PageCommits, TheNotForThisBikeBoxComesOnceForEachBikeCodeLoaded)
{
    Start();
    const QString twelve = WriteFileWith(*form, dir.filePath(QStringLiteral("twelve.vrt")), {{AdrbBikeCode, 12}});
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
    ASSERT_EQ(form->Params.Image.Byte(AdrbBikeCode), 12);
    EXPECT_EQ(notForBike(), 1) << "opening";
    // Fills of the same set say nothing more.
    QTest::mouseClick(HlavTestAccess::Controls(*form).CheckBoxProgHnedControl, Qt::LeftButton, {},
                      QPoint(8, HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->height() / 2));
    QApplication::processEvents();
    ShowPage(PgAdvance);
    ShowPage(PgBike);
    OpenFile(*form, twelve);
    EXPECT_EQ(notForBike(), 1) << "ticking, page switches, the same code again";
    OpenFile(*form, thirteen);
    EXPECT_EQ(notForBike(), 2) << "another code";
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
         [this] { TypeInto("EditDwellTime", QString::number((form->Params.Image.Byte(954) + 1) * 100)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ShowPage(PgBike);
        const uint8_t dwell = form->Params.Image.Byte(954);
        c.edit();
        ASSERT_EQ(form->Params.Image.Byte(954), dwell) << "the edit waits";
        QTest::mouseClick(HlavTestAccess::Controls(*form).CheckBoxProgHnedControl, Qt::LeftButton, {},
                          QPoint(8, HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->height() / 2));
        QApplication::processEvents();
        EXPECT_TRUE(HlavTestAccess::States(*form).CheckBoxProgHned);
        EXPECT_EQ(form->Params.Image.Byte(954), dwell + 1);
        EXPECT_TRUE(HlavTestAccess::States(*form).UndoEnabled);
        EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferProgram) << "the change goes to the unit";
        EXPECT_EQ(HlavTestAccess::Link(*form).BlocksToProgram[954 / 150 + 1], 1);
        form.reset();
    }
}

TEST_F(PageCommits, NewGivesTheSameSetWhateverWasLoadedBefore)
{
    Start();
    const DeviceImage fresh = form->Params.Image;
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
             ASSERT_EQ(form->Params.Image.Word(375), 10);
         }},
        {"every parameter changed",
         [this, &fresh] {
             for (int i = 0; i < DeviceImage::kSize; ++i)
                 form->Params.Image.SetByte(i, uint8_t(fresh.Byte(i) + 37 + i));
             // The bike code New keeps, and the bytes that hold no parameter.
             for (int i : {int(AdrbBikeCode), 951, 1422})
                 form->Params.Image.SetByte(i, fresh.Byte(i));
             for (auto [first, last] : {std::pair{128, 149}, {770, 949}, {1435, 1499}})
                 for (int i = first; i <= last; ++i)
                     form->Params.Image.SetByte(i, fresh.Byte(i));
             ValidateParams(form->Params);
             HlavTestAccess::RefreshPages(*form);
             HlavTestAccess::RecordToPagesAll(*form);
         }},
    };
    std::vector<DeviceImage> results;
    for (const Prior &p : priors) {
        SCOPED_TRACE(p.name);
        ShowPage(PgAdvance);
        p.make();
        answer = platform::MsgResult::Yes;
        HlavTestAccess::Menus(*form).MenuNew->trigger();
        QApplication::processEvents();
        answer = platform::MsgResult::Ok;
        results.push_back(form->Params.Image);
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
             form->Params.Image.SetByte(1361, 3);  // power out 2: N2O
             HlavTestAccess::RefreshPages(*form);
             HlavTestAccess::RecordToPagesAll(*form);
             ShowPage(PgN2O);
             TypeInto("EditGasD", QString());
         }},
        {"Injection page showing Inj. 2",
         [this] {
             form->Menu_Jet123NormalClick();
             ShowPage(PgInjection);
             form->TabInjection()->SelectTable(1);
             ASSERT_EQ(form->TabInjection()->CurrentIndex, 1);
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
        History().Reset(HlavTestAccess::UndoCtx(*form));
        OpenFile(*form, path);
        EXPECT_EQ(form->Params.Image.Byte(1016), 255) << "as the file holds it";
        EXPECT_EQ(form->Params.Image.Byte(AdrbInjectionMode), 2);
        EXPECT_FALSE(History().CanUndo()) << "opening records no undo step";
        EXPECT_FALSE(HlavTestAccess::Controls(*form).PageControl1->isTabVisible(PgN2O));
        EXPECT_EQ(form->TabInjection()->CurrentIndex, 0);
        form.reset();
    }
}
