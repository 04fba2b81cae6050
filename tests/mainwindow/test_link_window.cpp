// The main window against the simulated unit: start-up opens the port (the
// unit linked as ports/COM1 in a temporary data folder) and listens for the
// loader, the function keys start the transfers, the loader borrows and
// gives back the port over the real socket, and message boxes raised by a
// tick never run the tick inside itself.
#include "hlav_test_access.h"
#include "mainwindow/hlav.h"
#include "mainwindow/status_bar.h"
#include "mapeditor/tab.h"
#include "platform/loader_socket.h"
#include "platform/messages.h"
#include "support/lib/sim_unit.h"
#include "window_sim_step.h"
#include "texts/lngstr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QCheckBox>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using testsupport::SimUnit;

namespace {

struct Box {
    QString text;
    bool duringTick;
    uint8_t mode;
    bool formCreated;
};

class LinkWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");  // the loader's socket goes into the data folder
        LanguageIndex = 0;
        ASSERT_TRUE(sim.Start());
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes.push_back(Box{r.text, form && form->InTick(), form ? HlavTestAccess::Link(*form).TransferMode : uint8_t(0),
                                form && HlavTestAccess::FormCreated(*form)});
            if (onBox)
                onBox();
            return platform::MsgResult::Ok;
        });
    }
    void TearDown() override
    {
        form.reset();
        platform::SetMessageHandler(previous);
        qunsetenv("XDG_DATA_HOME");
        if (!runtimeDir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
    }

    // Creates the form with the unit as COM1 (or without it) and stops its
    // timer: the test steps the loop itself.
    template <class Form = TFormHlav>
    void Start(bool linked = true)
    {
        form = std::make_unique<Form>();
        if (linked) {
            ASSERT_TRUE(sim.LinkAs(HlavTestAccess::Folders(*form).DataFolder, 1));
        }
        HlavTestAccess::Arguments(*form) = {};
        form->FormCreate();
        CountWindowFrames(*form, writes);
    }
    void Tick() { TickWindowWithUnit(*form, sim, writes); }
    int RunTransfer(int limit = 600)
    {
        int n = 0;
        while (HlavTestAccess::Link(*form).TransferMode != kTransferIdle && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }
    // Sends loader records over the socket and lets the event loop take them.
    void SendLoader(std::initializer_list<platform::LoaderRecord> records, const std::function<bool()> &done)
    {
        const std::vector<platform::LoaderRecord> v(records);
        ASSERT_TRUE(platform::SendLoaderRecords(HlavTestAccess::Loader(*form).Path(), v.data(), int(v.size())));
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(done());
    }

    QTemporaryDir dir;
    QByteArray runtimeDir;
    SimUnit sim;
    std::unique_ptr<TFormHlav> form;
    int writes = 0;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    platform::MessageHandler previous;
};

} // namespace

TEST_F(LinkWindow, StartUpOpensThePortAndListensShutDownUndoesBoth)
{
    Start();
    EXPECT_TRUE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    EXPECT_EQ(HlavTestAccess::Link(*form).LinkWatchdog, 18);
    EXPECT_EQ(HlavTestAccess::Link(*form).PortErrorShown, 0);
    EXPECT_EQ(HlavTestAccess::Status(*form).LabelCom, "COM= COM1");
    EXPECT_FALSE(HlavTestAccess::Link(*form).Display.LabelVisible);
    EXPECT_FALSE(HlavTestAccess::Link(*form).Display.GaugeVisible);
    EXPECT_EQ(HlavTestAccess::Link(*form).Display.Maximum, 14);
    EXPECT_FALSE(HlavTestAccess::States(*form).UndoEnabled);
    ASSERT_TRUE(HlavTestAccess::Loader(*form).IsListening());
    const QString socket = HlavTestAccess::Loader(*form).Path();
    EXPECT_EQ(socket, HlavTestAccess::Folders(*form).DataFolder + "loader.sock");
    EXPECT_TRUE(QFileInfo::exists(socket));

    // The first idle step asks for the identification; the link comes up.
    for (int i = 0; i < 7; ++i)
        Tick();
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x40});
    EXPECT_EQ(HlavTestAccess::Link(*form).Connected, 1);
    EXPECT_TRUE(HlavTestAccess::Labels(*form).LabelVersionVisible);
    EXPECT_TRUE(boxes.empty());

    form->FormClose();
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    EXPECT_EQ(HlavTestAccess::Link(*form).Connected, 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
}

TEST_F(LinkWindow, AFixedPortThatFailsAtStartIsReportedOnceAfterStartUp)
{
    Start(false);
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    EXPECT_TRUE(boxes.empty());  // not from inside the start-up
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Com opening error!");
    EXPECT_TRUE(boxes[0].formCreated);
    // Later re-opens stay silent.
    for (int i = 0; i < 70; ++i)
        Tick();
    EXPECT_EQ(HlavTestAccess::Link(*form).PortErrorShown, 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(HlavTestAccess::Labels(*form).LabelSpojeniVisible);
}

TEST_F(LinkWindow, TheBikePageNamesTheUnitAsSoonAsItIsIdentified)
{
    Start();
    auto *type = form->findChild<QLabel *>(QStringLiteral("LabelVerze1"));
    auto *date = form->findChild<QLabel *>(QStringLiteral("LabelVerze2"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(date, nullptr);
    const QString before = type->text();
    for (int i = 0; i < 200 && HlavTestAccess::Ident(*form).UnitTypeText.isEmpty(); ++i)
        Tick();
    // No page was filled since the start: the identification itself shows it.
    ASSERT_FALSE(HlavTestAccess::Ident(*form).UnitTypeText.isEmpty());
    ASSERT_NE(HlavTestAccess::Ident(*form).UnitTypeText, before);
    EXPECT_EQ(type->text(), HlavTestAccess::Ident(*form).UnitTypeText);
    EXPECT_EQ(date->text(), HlavTestAccess::Ident(*form).UnitDateText);
    // A file saved now names the unit that answered.
    EXPECT_EQ(form->Params.LabelVerze1, HlavTestAccess::Ident(*form).UnitTypeText);
    EXPECT_EQ(form->Params.LabelVerze2, HlavTestAccess::Ident(*form).UnitDateText);
    EXPECT_EQ(form->Params.LabelVerze3, HlavTestAccess::Ident(*form).UnitTimeText);
}

TEST_F(LinkWindow, FunctionKeysStartReadVerifyAndProgram)
{
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    for (auto &b : sim.Memory())
        b = 0x33;
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferProgram);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->Params.Image.Bytes);
    // The run as a whole reports the programming, from the first idle tick
    // after the last reply (which may have been taken between ticks).
    Tick();
    EXPECT_EQ(HlavTestAccess::Link(*form).Display.Text, "Program device: OK");

    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferVerify);
    RunTransfer();
    EXPECT_EQ(HlavTestAccess::Link(*form).Display.Text, "Verify: OK");

    HlavTestAccess::Lang(*form).MessageSlots[1] = "bike.vrt";
    form->setWindowTitle(HlavTestAccess::MainCaption(*form));
    sim.Memory()[5] ^= 0x01;
    QTest::keyClick(form.get(), Qt::Key_F7);
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferRead);
    EXPECT_EQ(form->windowTitle(), "  Torvik       ");
    RunTransfer();
    EXPECT_EQ(HlavTestAccess::Link(*form).Display.Text, "Verify: OK");
    EXPECT_EQ(form->Params.Image.Bytes[5], sim.Memory()[5]);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinkWindow, BlocksAFailedProgramLeftAreSaidAndGoOutWhenProgrammingAfterChangeIsTicked)
{
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (int i = 0; i < 10; ++i)
        Tick();
    for (auto &b : sim.Memory())
        b = 0x33;
    // The unit stops answering once it has taken block 3.
    QTest::keyClick(form.get(), Qt::Key_F9);
    for (int i = 0; i < 200 && std::count(sim.Commands().begin(), sim.Commands().end(), uint8_t(3)) == 0; ++i)
        Tick();
    sim.SetFault(SimUnit::Fault::NoAnswer);
    RunTransfer();
    ASSERT_EQ(HlavTestAccess::Link(*form).Display.Text, "Program error!");

    const char *const texts[4] = {
        "Not yet in the ignition: blocks 4–13",
        "Noch nicht in der Zündung: Blöcke 4–13",
        "Pas encore dans le boîtier d'allumage : blocs 4–13",
        "Dosud není v zapalování: bloky 4–13",
    };
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        Tick();
        EXPECT_EQ(HlavTestAccess::Controls(*form).StatusBar1->PanelText(TStatusBar1::PanelStatus),
                  QString::fromUtf8(texts[language]));
    }
    LanguageIndex = 0;

    // The unit is back; ticking the box sends what waits, and the note goes.
    sim.SetFault(SimUnit::Fault::None);
    for (int i = 0; i < 30; ++i)
        Tick();
    ASSERT_EQ(HlavTestAccess::Link(*form).Connected, 1);
    HlavTestAccess::Controls(*form).CheckBoxProgHnedControl->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferProgram);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->Params.Image.Bytes);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(HlavTestAccess::Labels(*form).StatusPanel4, HlavTestAccess::Status(*form).StatusText);
    EXPECT_FALSE(HlavTestAccess::Labels(*form).StatusPanel4.startsWith("Not yet"));
}

TEST_F(LinkWindow, UndoAndRedoProgramTheirBlocksAfterAChange)
{
    Start();
    HlavTestAccess::States(*form).CheckBoxProgHned = true;
    sim.Memory() = form->Params.Image.Bytes;
    const auto original = form->Params.Image.Bytes;
    form->Params.Image.Bytes[20] ^= 0x40;    // block 1
    form->Params.Image.Bytes[1900] ^= 0x40;  // block 13
    const auto changed = form->Params.Image.Bytes;
    HlavTestAccess::History(*form).RecordAndProgram(HlavTestAccess::UndoCtx(*form));
    EXPECT_TRUE(HlavTestAccess::States(*form).UndoEnabled);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), changed);

    sim.ClearCommands();
    form->SpeedButtonZpetClick();
    EXPECT_FALSE(HlavTestAccess::States(*form).UndoEnabled);
    EXPECT_TRUE(HlavTestAccess::States(*form).RedoEnabled);
    RunTransfer();
    EXPECT_EQ(sim.Memory(), original);
    EXPECT_EQ(sim.Commands(), (std::vector<uint8_t>{0x01, 0x0D}));

    form->SpeedButtonZnovuClick();
    RunTransfer();
    EXPECT_EQ(sim.Memory(), changed);
    EXPECT_FALSE(HlavTestAccess::States(*form).RedoEnabled);
}

TEST_F(LinkWindow, LoaderBorrowsAndGivesBackThePortOverTheSocket)
{
    Start();
    for (int i = 0; i < 8; ++i)
        Tick();
    const QString caption = form->windowTitle();

    // A message for another port changes nothing.
    SendLoader({{platform::kMsgPortControl, 2, platform::kPortHandOverFresh},
                {platform::kMsgMonitorChar, 'W', 0}},
               [&] { return HlavTestAccess::MonitorLine(*form).MonitorLineBuffer == "W"; });
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferIdle);

    sim.ClearCommands();
    SendLoader({{platform::kMsgPortControl, 1, platform::kPortHandOverFresh}},
               [&] { return HlavTestAccess::Link(*form).TransferMode == kTransferHandOver; });
    Tick();  // the marked block-0 frame goes out at once
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
    EXPECT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2>{0xA5, 0x5A}));
    Tick();  // the unit's identification: the port is released
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferIdle);
    EXPECT_EQ(HlavTestAccess::Link(*form).PortEnabled, 0);
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    EXPECT_EQ(HlavTestAccess::Lent(*form).LentPort, 1);
    EXPECT_EQ(form->windowTitle(), caption + "     (Disconnected by bootloader)");
    for (int i = 0; i < 40; ++i)
        Tick();
    EXPECT_FALSE(HlavTestAccess::Labels(*form).LabelSpojeniVisible);
    EXPECT_TRUE(HlavTestAccess::Labels(*form).LabelVersionVisible);

    // The port is given back: opened again, the caption loses the note, the
    // link comes back.
    SendLoader({{platform::kMsgPortControl, 1, platform::kPortGivenBack}},
               [&] { return HlavTestAccess::Link(*form).PortEnabled == 1; });
    EXPECT_TRUE(HlavTestAccess::Port(*form).PortHandle.IsOpen());
    EXPECT_EQ(form->windowTitle(), caption);
    for (int i = 0; i < 14; ++i)
        Tick();
    EXPECT_EQ(HlavTestAccess::Link(*form).Connected, 1);

    // The monitor lines come the same way (the newline ends the "W" above).
    QByteArray line = "\nWMMON=ON\n";
    std::vector<platform::LoaderRecord> chars;
    for (char c : line)
        chars.push_back({platform::kMsgMonitorChar, c, 0});
    ASSERT_TRUE(platform::SendLoaderRecords(HlavTestAccess::Loader(*form).Path(), chars.data(), int(chars.size())));
    QElapsedTimer t;
    t.start();
    while (HlavTestAccess::MonitorLine(*form).MonitorFlag == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(HlavTestAccess::MonitorLine(*form).MonitorFlag, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinkWindow, AMessageBoxOfATickIsShownAfterTheTickHasReturned)
{
    Start();
    sim.SetProtocol(89);
    // The box's own event loop keeps the timer firing: stand in for it.
    int nestedTicks = 0;
    onBox = [&] {
        for (int i = 0; i < 3; ++i) {
            const int before = HlavTestAccess::Link(*form).TickCount;
            form->Timer1Timer();
            nestedTicks += HlavTestAccess::Link(*form).TickCount - before;
        }
    };
    form->MenuProgramClick();
    for (int i = 0; i < 20 && boxes.empty(); ++i)
        Tick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith("  PC-90, VRT-89"));
    EXPECT_FALSE(boxes[0].duringTick);
    EXPECT_EQ(boxes[0].mode, kTransferIdle);  // the transfer had ended cleanly
    EXPECT_EQ(nestedTicks, 3);                // the loop goes on while the box shows
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferIdle);
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>{0x00});
}

namespace {

// A window whose map-editor step asks for a tick, as a nested event loop
// inside the tick would.
struct NestingForm : TFormHlav {
    int nestedTickCounts = 0;
    bool nestedSeenInTick = false;
    void PushLiveValues() override
    {
        // The start-up's own pushes (from the record's refresh) run before
        // any tick; only the ticks' pushes ask for a nested tick.
        if (!HlavTestAccess::FormCreated(*this)) {
            TFormHlav::PushLiveValues();
            return;
        }
        nestedSeenInTick = InTick();
        const int before = HlavTestAccess::Link(*this).TickCount;
        Timer1Timer();
        nestedTickCounts += HlavTestAccess::Link(*this).TickCount - before;
    }
};

} // namespace

TEST_F(LinkWindow, ATickAskedForInsideATickIsSkipped)
{
    Start<NestingForm>();
    auto *f = static_cast<NestingForm *>(form.get());
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(HlavTestAccess::Link(*f).TickCount, 10);
    EXPECT_TRUE(f->nestedSeenInTick);
    EXPECT_EQ(f->nestedTickCounts, 0);
    EXPECT_FALSE(f->InTick());
}

namespace {

// Ticks until the unit's changed blocks have been read back and the window
// has taken the last of them.
void ReadBackChangedBlocks(TFormHlav &form, SimUnit &sim, const int &writes)
{
    for (int i = 0; i < 80 && sim.ChangedBlocks() != 0; ++i)
        TickWindowWithUnit(form, sim, writes);
    for (int i = 0; i < 4; ++i)
        TickWindowWithUnit(form, sim, writes);
}

} // namespace

TEST_F(LinkWindow, ACoupledMapReadBackIsNoEditOfIt)
{
    Start();
    for (int i = 0; i < 60 && !HlavTestAccess::Link(*form).Connected; ++i)
        Tick();
    form->Menu_Jet123CoupledClick();
    HlavTestAccess::ShowPage(*form, PgInjection);
    TTab *tab = form->TabInjection();
    ASSERT_NE(tab, nullptr);
    tab->SelectTable(0);
    const DeviceImage before = form->Params.Image;
    const int k = 15 * 1 + 3;  // row 1, column 3: block 2
    sim.Memory() = before.Bytes;
    const uint16_t inj1 = before.Word(75 + k);
    ASSERT_GT(inj1, 0);
    // The unit doubled the cell itself.
    sim.Memory()[size_t(2 * (75 + k))] = uint8_t((2 * inj1) & 0xFF);
    sim.Memory()[size_t(2 * (75 + k) + 1)] = uint8_t((2 * inj1) >> 8);
    sim.SetChangedBlocks(1u << 1);
    ReadBackChangedBlocks(*form, sim, writes);
    ASSERT_EQ(form->Params.Image.Word(75 + k), 2 * inj1);
    CSheet &inj2 = tab->Sheets[1];
    const int32_t inj2Cell = inj2.Data.Values[size_t(inj2.CellIndex(3, 1))];
    EXPECT_EQ(inj2Cell, int32_t(before.Word(225 + k)) * 10);

    // Choosing a table is no edit of "Inj. 1" either.
    for (int table : {2, 0}) {
        tab->SelectTable(table);
        EXPECT_EQ(inj2.Data.Values[size_t(inj2.CellIndex(3, 1))], inj2Cell) << table;
        EXPECT_EQ(form->Params.Image.Word(225 + k), before.Word(225 + k)) << table;
    }
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_EQ(form->Params.Image.Word(225 + k), before.Word(225 + k));
    EXPECT_EQ(HlavTestAccess::Link(*form).TransferMode, kTransferIdle) << "nothing to program";
}

TEST_F(LinkWindow, MapStepsWaitingWhenABlockIsReadBackAreKept)
{
    Start();
    for (int i = 0; i < 60 && !HlavTestAccess::Link(*form).Connected; ++i)
        Tick();
    HlavTestAccess::ShowPage(*form, PgAdvance);
    TTab *map = form->TabAdvance();
    ASSERT_NE(map, nullptr);
    map->MoveCursorCell(10000 + 2, 10000 + 2, 0);
    const int32_t start = map->Current->Data.Values[size_t(map->Current->CellIndex(2, 2))];
    const DeviceImage before = form->Params.Image;
    sim.Memory() = before.Bytes;
    // The unit changed a byte of block 2 (the first injection map) and the
    // window has asked for the block; the steps come before its answer.
    sim.Memory()[300 - 1] ^= 0x01;
    sim.SetChangedBlocks(1u << 1);
    sim.ClearCommands();
    const auto asked = [this] {
        for (uint8_t c : sim.Commands())
            if (c == 0x42)
                return true;
        return false;
    };
    // The unit answers at once; the window takes the answer only after the
    // steps (no events are run between the ask and the steps).
    for (int i = 0; i < 40 && !asked(); ++i) {
        const int sent = writes;
        form->Timer1Timer();
        if (writes > sent)
            sim.PumpExpecting(writes - sent);
        else
            sim.Pump();
    }
    ASSERT_TRUE(asked());
    map->KeyDown(0, '+');
    map->KeyDown(0, '+');
    const int32_t stepped = map->Current->Data.Values[size_t(map->Current->CellIndex(2, 2))];
    ASSERT_NE(stepped, start);
    Tick();
    EXPECT_EQ(sim.ChangedBlocks(), 0) << "the answer came in before the steps were reported";
    ReadBackChangedBlocks(*form, sim, writes);
    EXPECT_EQ(form->Params.Image.Bytes[300 - 1], sim.Memory()[300 - 1]) << "the block was read";
    EXPECT_EQ(map->Current->Data.Values[size_t(map->Current->CellIndex(2, 2))], stepped);
    EXPECT_EQ(form->Params.Image.Signed(1500 + 15 * 2 + 2), stepped);
    // Undo goes back over the read-back first, then over the steps.
    form->SpeedButtonZpetClick();
    EXPECT_EQ(form->Params.Image.Bytes[300 - 1], before.Bytes[300 - 1]);
    EXPECT_EQ(form->Params.Image.Signed(1500 + 15 * 2 + 2), stepped);
    form->SpeedButtonZpetClick();
    EXPECT_EQ(form->Params.Image.Signed(1500 + 15 * 2 + 2), start);
}

namespace {

// A window whose map-editor step runs a nested event loop inside the tick,
// as a box opened there would.
struct NestedEventsForm : TFormHlav {
    bool nest = false;
    int commandAfterNesting = -1;
    void PushLiveValues() override
    {
        TFormHlav::PushLiveValues();
        if (!nest || !HlavTestAccess::FormCreated(*this))
            return;
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        commandAfterNesting = HlavTestAccess::Link(*this).CommandByte;
    }
};

} // namespace

TEST_F(LinkWindow, RepliesAreTakenBetweenTicksButNeverInsideOne)
{
    Start<NestedEventsForm>();
    auto *f = static_cast<NestedEventsForm *>(form.get());
    for (int i = 0; i < 40 && HlavTestAccess::Link(*form).Connected == 0; ++i)
        Tick();
    ASSERT_EQ(HlavTestAccess::Link(*form).Connected, 1);
    ASSERT_TRUE(HlavTestAccess::Port(*form).PortHandle.Watching());

    // Between ticks: the identification that starts the programming run is
    // taken at once, and the window shows the run's progress without a tick.
    form->MenuProgramClick();
    for (int i = 0; i < 8 && sim.Commands().empty(); ++i) {
        sim.ClearCommands();
        Tick();
    }
    ASSERT_EQ(sim.Commands().back(), 0x00);
    EXPECT_EQ(HlavTestAccess::Link(*form).CommandByte, 1);  // block 1 went out after the reply
    EXPECT_EQ(HlavTestAccess::Controls(*form).CGaugeProgram->value(), 1);

    // Inside a tick: the reply to block 1 waits through the nested loop and
    // is taken by the tick's own receive step.
    sim.PumpExpecting(1);
    f->nest = true;
    const int before = writes;
    form->Timer1Timer();
    f->nest = false;
    EXPECT_EQ(f->commandAfterNesting, 1);
    EXPECT_EQ(HlavTestAccess::Link(*form).CommandByte, 2);
    EXPECT_EQ(writes, before + 1);
    EXPECT_FALSE(HlavTestAccess::Port(*form).PortHandle.WatchPaused());
    RunTransfer();
    EXPECT_EQ(sim.Memory(), form->Params.Image.Bytes);
}
