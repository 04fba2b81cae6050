// The whole program against the simulated unit: the five forms made as at
// program start, the main loop stepped by hand until the link is up, live
// values on the window, on a map editor and on the external monitor, a
// programming run checked by the unit, a parameter file saved and opened
// again, and the settings written when the window closes.
#include "extmonitor/monitor_window.h"
#include "extmonitor/core/mon_component.h"
#include "mainwindow/app.h"
#include "mainwindow/core/app_folders.h"
#include "mainwindow/hlav.h"
#include "mapeditor/tab.h"
#include "pages/live_display.h"
#include "pages/pages.h"
#include "platform/messages.h"
#include "support/lib/sim_unit.h"
#include "support/lib/test_data_home.h"
#include "window_sim_step.h"
#include "texts/lngstr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using testsupport::SimUnit;

namespace {

class Integration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dir.Enter();
        LanguageIndex = LangEnglish;
        ASSERT_TRUE(sim.Start());
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes << r.text;
            return platform::MsgResult::Yes;
        });
    }
    void TearDown() override
    {
        DestroyForms(forms);
        platform::SetMessageHandler(previous);
        dir.Leave();
    }

    // The forms as the program makes them, the unit linked as COM1 first;
    // the main loop's timer is stopped, the test steps it.
    void Start()
    {
        const AppFolders folders = InitAppFolders();
        ASSERT_FALSE(folders.DataFolder.isEmpty());
        ASSERT_TRUE(sim.LinkAs(folders.DataFolder, 1));
        forms = CreateForms();
        form = forms.FormHlav;
        MainLoopTimer(*form)->stop();
    }
    void Tick() { TickWindowWithUnit(*form, sim); }
    // Ticks until the link is up and live frames are coming.
    void LinkUp()
    {
        ASSERT_TRUE(TickUntil("the link up with live frames", [this] {
            return form->State().Comms.Link.Connected && form->State().Comms.Live.StatusState == 2;
        }));
    }
    // Ticks until done() holds; whether it came, and if not what was awaited.
    testing::AssertionResult TickUntil(std::string_view what, const std::function<bool()> &done)
    {
        return testsupport::WaitUntil(what, done, [this] { Tick(); });
    }
    void RunTransfer()
    {
        ASSERT_TRUE(TickUntil("the transfer over", [this] { return form->State().Comms.Link.TransferMode == kTransferIdle; }));
    }
    QString LabelText(const char *name) const
    {
        auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }

    testsupport::TestDataHome dir;
    SimUnit sim;
    AppForms forms;
    TFormHlav *form = nullptr;
    QStringList boxes;
    platform::MessageHandler previous;
};

} // namespace

TEST_F(Integration, StartUpBuildsTheLivePanelAndItsStartState)
{
    Start();
    // Every control the live display writes on the window exists once, with
    // its own name.
    for (const char *name : {"LabelRpm", "LabelNapeti", "LabelTlak", "LabelTpsMon", "LabelLambda1", "LabelVoda",
                             "LabelVzduch", "LabelLadeniMsg", "LabelLadeniMsg2", "LabelMon_Ign", "LabelMon_Jet_A",
                             "LabelMaxInjProcent", "LabelGear", "LabelMonSpeed", "LabelMonServo", "LabelSnimacCmps",
                             "LabelMonBlokOut", "LabelEeDataErr", "LabelVersion", "LabelLambda1Blue",
                             "LabelLambda1Green", "LabelLambda1Red", "LabelTest1", "LabelTest8"})
        EXPECT_EQ(form->findChildren<QLabel *>(QString::fromLatin1(name)).size(), 1) << name;
    for (const char *name : {"CGaugeRpm", "CGaugeDuty", "CGaugeTps", "CGaugeVoda", "CGaugeLambda1", "CGaugeLambda2"})
        EXPECT_EQ(form->findChildren<QProgressBar *>(QString::fromLatin1(name)).size(), 1) << name;
    ASSERT_NE(Part<QCheckBox>(*form, "CheckBoxExtMonitor"), nullptr);
    EXPECT_EQ(Part<QCheckBox>(*form, "CheckBoxExtMonitor")->objectName(), "CheckBoxExtMonitor");

    // Hidden at start: the message label, the progress gauge, the data-error
    // label and the test values.
    EXPECT_TRUE(Part<QLabel>(*form, "LabelHlaseni")->isHidden());
    EXPECT_TRUE(Part<QProgressBar>(*form, "CGaugeProgram")->isHidden());
    EXPECT_EQ(Part<QProgressBar>(*form, "CGaugeProgram")->maximum(), 14);
    EXPECT_TRUE(Part<QLabel>(*form, "LabelEeDataErr")->isHidden());
    EXPECT_TRUE(form->findChild<QLabel *>("LabelTest1")->isHidden());

    // The version line carries the build-date key kept for later redraws.
    EXPECT_FALSE(form->State().Status.BuildDateKey.isEmpty());
    EXPECT_TRUE(form->State().Status.VersionLine.endsWith("COMPILE=" + form->State().Status.BuildDateKey)) << form->State().Status.VersionLine.toStdString();

    // The lambda bands were laid out under the gauge from the image's points
    // (after the pages were filled): they run from the gauge's left end to
    // its right end without a gap.
    const QWidget *gauge = Part<QProgressBar>(*form, "CGaugeLambda1");
    EXPECT_EQ(Part(*form, "LabelLambda1Blue")->x(), gauge->x());
    EXPECT_EQ(Part(*form, "LabelLambda1Green")->x(), Part(*form, "LabelLambda1Blue")->x() + Part(*form, "LabelLambda1Blue")->width());
    EXPECT_EQ(Part(*form, "LabelLambda1Red")->x(), Part(*form, "LabelLambda1Green")->x() + Part(*form, "LabelLambda1Green")->width());
    EXPECT_EQ(Part(*form, "LabelLambda1Red")->x() + Part(*form, "LabelLambda1Red")->width(), gauge->x() + gauge->width());
    EXPECT_GT(Part(*form, "LabelLambda1Green")->width(), 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

TEST_F(Integration, LiveValuesReachTheWindowAMapEditorAndTheExternalMonitor)
{
    Start();
    sim.SetLiveWord(1, 3456);    // rpm
    sim.SetLiveWord(11, 12500);  // battery, mV
    LinkUp();
    Tick();
    EXPECT_EQ(LabelText("LabelRpm"), "RPM = 3456 ");
    EXPECT_EQ(LabelText("LabelNapeti"), "U = 12.5 V");
    EXPECT_EQ(ControlColour(form->findChild<QLabel *>("LabelNapeti")), tc::clBtnFace);
    // The map editors get the live values every tick.
    ASSERT_NE(form->TabAdvance(), nullptr);
    EXPECT_EQ(form->TabAdvance()->LiveCursor().Live().Rpm, 3456);
    EXPECT_EQ(form->TabAdvance()->LiveCursor().Live().Missing & livemissing::All, 0);
    // The status bar's connection text follows the unit.
    EXPECT_FALSE(form->State().Status.StatusText.isEmpty());
    EXPECT_NE(form->State().Status.StatusText, "not connected");

    // "Extended Monitor" adds the sensor voltage to the texts.
    sim.SetLiveWord(6, 1013);  // pressure x 10
    sim.SetLiveWord(5, 2345);  // its sensor, mV
    EXPECT_TRUE(TickUntil("the pressure shown", [&] { return LabelText("LabelTlak") == "AP = 101.3 kPa"; }))
        << LabelText("LabelTlak").toStdString();
    Part<QCheckBox>(*form, "CheckBoxExtMonitor")->setChecked(true);
    EXPECT_TRUE(TickUntil("the pressure shown with its sensor voltage",
                          [&] { return LabelText("LabelTlak") == "AP = 101.3 kPa= 2345 mV"; }))
        << LabelText("LabelTlak").toStdString();

    // The external monitor with the first built-in layout: shown, read-only,
    // its store item enabled only by a loaded layout of its own.
    ASSERT_NE(forms.FormEM, nullptr);
    EXPECT_FALSE(forms.FormEM->isVisible());
    Item(*form, "MenuMonitorSet1")->trigger();
    ASSERT_TRUE(forms.FormEM->isVisible());
    EXPECT_EQ(form->State().MonitorLayoutLoaded, 1);
    EXPECT_EQ(forms.FormEM->LinkLabel(), &form->State().Comms.Labels.LabelSpojeniVisible);
    EXPECT_EQ(form->MonitorShared().MonitorPlace, &forms.FormEM->Img().Place());
    EXPECT_FALSE(forms.FormEM->Img().Place().items().empty());
    // A changed live value marks it for its next redraw, which draws.
    sim.SetLiveWord(1, 5120);
    EXPECT_TRUE(TickUntil("the new rpm taken", [&] { return form->State().Comms.Live.LiveRpm == 5120; }));
    EXPECT_EQ(form->MonitorShared().MonitorDataArrived, 1);
    forms.FormEM->OnTimer();
    const QImage &picture = forms.FormEM->Img().Picture();
    ASSERT_FALSE(picture.isNull());
    const QRgb first = picture.pixel(0, 0);
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; y += 2)
        for (int x = 0; x < picture.width() && !drawn; x += 2)
            drawn = picture.pixel(x, y) != first;
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

TEST_F(Integration, ALiveFrameReachesTheLabelsAndTheMapEditorsInTheTickThatTakesIt)
{
    Start();
    LinkUp();
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    // On the Advance page and off it: a map editor out of sight takes the
    // values as well.
    for (const int page : {int(PgAdvance), 0}) {
        SCOPED_TRACE(page);
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const uint16_t rpm = page == PgAdvance ? 6543 : 2345;
        sim.SetLiveWord(1, rpm);
        // Tick by tick up to the tick whose own receive step takes a frame
        // with the new value; before it, nothing shows the value.
        bool taken = false;
        int before = 0;
        ASSERT_TRUE(testsupport::WaitUntil(
            "a tick taking a frame with the new rpm",
            [&] {
                EXPECT_NE(map->LiveCursor().Live().Rpm, rpm) << "before the tick that takes it";
                before = FramesWritten(*form);
                form->Timer1Timer();
                taken = form->State().Comms.Port.ReadCount > 0 && form->State().Comms.Live.LiveRpm == rpm;
                return taken;
            },
            [&] {
                const int written = FramesWritten(*form) - before;
                if (written > 0)
                    sim.PumpExpecting(written);
                else
                    sim.Pump();
                QCoreApplication::processEvents();
            }));
        EXPECT_EQ(LabelText("LabelRpm"), QStringLiteral("RPM = %1 ").arg(rpm));
        EXPECT_EQ(map->LiveCursor().Live().Rpm, rpm);
    }
}

TEST_F(Integration, APageShownTakesTheLastLiveFrameBeforeItIsPainted)
{
    Start();
    sim.SetLiveWord(1, 3456);  // rpm
    sim.SetLiveWord(4, 1500);  // fuel, mV: the Monitor page
    LinkUp();
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages->currentIndex(), int(PgMonitor));
    sim.SetLiveWord(1, 4321);
    sim.SetLiveWord(4, 1750);
    ASSERT_TRUE(TickUntil("rpm 4321 shown", [&] { return LabelText("LabelRpm") == "RPM = 4321 "; }));

    // The user's switch shows the page with the frame's values, before any
    // further tick or frame.
    pages->setCurrentIndex(PgMonitor);
    EXPECT_EQ(LabelText("LabelMonFuelMv"), "Fuel = 1750 mV");

    // A page out of sight is left as it is while frames come (they are
    // worked out only for what can be seen); before a language switch it
    // takes the last one, in the language that frame was shown in.
    pages->setCurrentIndex(0);
    sim.SetLiveWord(1, 2222);
    sim.SetLiveWord(4, 2000);
    ASSERT_TRUE(TickUntil("rpm 2222 shown", [&] { return LabelText("LabelRpm") == "RPM = 2222 "; }));
    EXPECT_EQ(LabelText("LabelMonFuelMv"), "Fuel = 1750 mV");
    form->MenuLanguageClick(LangGerman);
    EXPECT_EQ(LabelText("LabelMonFuelMv"), "Fuel = 2000 mV");
    pages->setCurrentIndex(PgMonitor);
    EXPECT_EQ(LabelText("LabelMonFuelMv"), "Fuel = 2000 mV");
    // The next frame speaks the new language.
    const QString english = LabelText("LabelMonFuelMv");
    ASSERT_TRUE(TickUntil("the next frame in German", [&] { return LabelText("LabelMonFuelMv") != english; }));
    EXPECT_TRUE(LabelText("LabelMonFuelMv").endsWith(" = 2000 mV")) << LabelText("LabelMonFuelMv").toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

TEST_F(Integration, ProgramVerifySaveOpenAndCloseWithTheSettingsWritten)
{
    Start();
    LinkUp();

    // F9's command programs and verifies the whole image.
    for (auto &b : sim.Memory())
        b = 0x33;
    form->MenuProgramClick();
    EXPECT_EQ(form->State().Comms.Link.TransferMode, kTransferProgram);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->State().Params.Image.Bytes);
    // The last reply may have been taken between ticks: the next idle tick
    // puts the programming result over the verify result.
    Tick();
    EXPECT_EQ(Part<QLabel>(*form, "LabelHlaseni")->text(), "Program device: OK");
    EXPECT_FALSE(Part<QLabel>(*form, "LabelHlaseni")->isHidden());

    // Saved, changed, and opened again through the file dialogs: the saved
    // set comes back.
    const QString path = dir.path() + "/bike.vrt";
    bool answered = false;
    AnswerNextFileDialog(path, &answered);
    Item(*form, "MenuSave")->trigger();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(form->State().Lang.MessageSlots[msg::FileName], path);
    const auto saved = form->State().Params.Image.Bytes;
    if (form->State().Params.Image.Byte(AdrbInjectionMode) == 2)
        form->Menu_Jet123NormalClick();
    else
        form->Menu_Jet123StejnyClick();
    RunTransfer();
    ASSERT_NE(form->State().Params.Image.Bytes, saved);
    answered = false;
    AnswerNextFileDialog(path, &answered);
    Item(*form, "MenuOpen")->trigger();
    ASSERT_TRUE(answered);
    EXPECT_EQ(form->State().Params.Image.Bytes, saved);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

    // The monitor opened in this run: its layout and the settings are
    // written at close.
    Part<QCheckBox>(*form, "CheckBoxExtMonitor")->setChecked(true);
    Item(*form, "MenuMonitorSet2")->trigger();
    ASSERT_TRUE(forms.FormEM->isVisible());
    const AppFolders folders = form->State().Folders;
    form->close();
    EXPECT_FALSE(form->State().Comms.Port.PortHandle.IsOpen());
    ASSERT_TRUE(QFileInfo(folders.ApplicationIniPath).isFile());
    ASSERT_TRUE(QFileInfo(folders.MonitorIniPath).isFile());
    QFile ini(folders.ApplicationIniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("CheckBoxExtMonitor->Checked=1")) << text.toStdString();
    EXPECT_TRUE(text.contains("FormEM->Visible=1")) << text.toStdString();
    EXPECT_TRUE(text.contains("File=" + path.toLocal8Bit())) << text.toStdString();
}

TEST_F(Integration, TheStoredVisibleFlagOpensTheMonitorAtTheFirstTick)
{
    {
        QFile ini(InitAppFolders().ApplicationIniPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[BASIC]\r\nFormEM->Visible=1\r\n");
    }
    Start();
    ASSERT_FALSE(Item(*form, "MenuMonitorStore")->isEnabled());
    ASSERT_EQ(form->State().Settings.ExtMonVisible, 1);
    Tick();
    EXPECT_EQ(form->State().Settings.ExtMonVisible, 0);
    EXPECT_TRUE(forms.FormEM->isVisible());
    EXPECT_EQ(form->State().MonitorLayoutLoaded, 1);
    // The last layout (none yet) was taken: the store item is on.
    EXPECT_TRUE(Item(*form, "MenuMonitorStore")->isEnabled());
    EXPECT_TRUE(forms.FormEM->Img().Place().items().empty());

    // The language switch names the monitor's window too.
    form->MenuCzechClick();
    EXPECT_EQ(forms.FormEM->windowTitle(), QString::fromUtf8("Externí monitor"));
    form->MenuEnglishClick();
    EXPECT_EQ(forms.FormEM->windowTitle(), "External monitor");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}

// The Bike page's list starts the window's own New: the new set has no file
// name.
TEST_F(Integration, ChoosingABikeInTheListIsTheWindowsNew)
{
    Start();
    const QString path = dir.path() + "/bike.vrt";
    bool answered = false;
    AnswerNextFileDialog(path, &answered);
    Item(*form, "MenuSave")->trigger();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(form->windowTitle().endsWith(path));
    auto *combo = Part<QComboBox>(*form, "ComboBoxBike");
    ASSERT_NE(combo, nullptr);
    // The next bike of the list (a row before the separator row).
    const int from = combo->currentIndex();
    ASSERT_LT(from, 10);
    QTest::keyClick(combo, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(combo->currentIndex(), from + 1);
    EXPECT_TRUE(form->State().Lang.MessageSlots[msg::FileName].isEmpty());
    EXPECT_FALSE(form->windowTitle().endsWith(path));
}
