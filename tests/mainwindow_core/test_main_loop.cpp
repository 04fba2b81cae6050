// One tick at a time against the simulated unit: the idle rhythm, the
// transfers with their retries and error texts, the watchdog with the
// re-open and the automatic port search, and the read-back of changed
// blocks.
#include "mainwindow/core/transfer_commands.h"
#include "params/defaults.h"
#include "test_main_loop_rig.h"
#include "support/lib/child_process.h"
#include "support/lib/pty_pair.h"

#include "params/param_set.h"
#include "params/validate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using testsupport::SimUnit;

namespace {

std::vector<uint8_t> WritesOf(std::initializer_list<int> blocks)
{
    std::vector<uint8_t> v;
    for (int b : blocks)
        v.push_back(uint8_t(b));
    return v;
}

} // namespace

TEST_F(MainLoopRig, IdleAsksIdentificationFirstThenEveryTwentyPolls)
{
    extMonVisible = 1;
    Ticks(5);
    EXPECT_TRUE(sim.Commands().empty());
    Ticks(121);  // 126 ticks
    std::vector<uint8_t> expected(21, 0x30);  // the identification, then 20 polls
    expected[0] = 0x40;
    EXPECT_EQ(sim.Commands(), expected);
    Ticks(6);
    expected.push_back(0x40);
    EXPECT_EQ(sim.Commands(), expected);

    // The answers kept the link up and the unit identified.
    EXPECT_EQ(ident.UnitIdent[UidProtocol], 90);
    EXPECT_LT(state.LinkWatchdog, 24);
    EXPECT_EQ(state.Connected, 1);
    EXPECT_FALSE(labels.LabelSpojeniVisible);
    EXPECT_TRUE(labels.LabelVersionVisible);
    EXPECT_EQ(labels.StatusPanel4, "status");
    // Once-only and every-tick steps.
    EXPECT_EQ(loopHost.injectionLooks, 1);
    EXPECT_EQ(loopHost.monitorOpens, 1);
    EXPECT_EQ(extMonVisible, 0);
    EXPECT_EQ(loopHost.pushes, 132);
}

TEST_F(MainLoopRig, LinkIsLostTwentyFourTicksAfterTheLastGoodFrameAndReopened)
{
    // Up to a tick that took in a good frame.
    Ticks(20);
    ASSERT_EQ(state.Connected, 1);
    ASSERT_TRUE(testsupport::WaitUntil("a tick after a good frame", [this] { return state.LinkWatchdog == 1; },
                                       [this] { Tick(); }));
    sim.SetFault(SimUnit::Fault::NoAnswer);
    int lostAfter = -1;
    for (int t = 1; t <= 60 && lostAfter < 0; ++t) {
        Tick();
        if (state.Connected == 0)
            lostAfter = t;
    }
    EXPECT_EQ(lostAfter, 24);
    EXPECT_TRUE(labels.LabelSpojeniVisible);
    EXPECT_FALSE(labels.LabelVersionVisible);

    // The port is closed and opened again when the loss reaches 30 ticks,
    // and from then on no opening error is shown.
    portHost.comLabel.clear();
    int reopenedAt = -1;
    for (int t = 2; t <= 40 && reopenedAt < 0; ++t) {
        Tick();
        if (!portHost.comLabel.isEmpty())
            reopenedAt = t;
    }
    EXPECT_EQ(reopenedAt, 30);
    EXPECT_EQ(portHost.comLabel, "COM= COM9");
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.PortErrorShown, 1);

    // The unit answers again: the link is back.
    sim.SetFault(SimUnit::Fault::None);
    Ticks(14);
    EXPECT_EQ(state.Connected, 1);
    EXPECT_FALSE(labels.LabelSpojeniVisible);
    EXPECT_TRUE(portHost.errors.isEmpty());
}

TEST_F(MainLoopRig, APortThatHangsUpIsClosedAndOpenedAgainAtTheNextTick)
{
    Ticks(20);
    ASSERT_EQ(state.Connected, 1);
    sim.Disconnect();
    Tick();
    // The hang-up is seen at once: the port is closed and the link lost.
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.Connected, 0);
    EXPECT_TRUE(labels.LabelSpojeniVisible);
    // While the device is away there is nothing to open, and no message.
    Ticks(40);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(state.PortHungUp, 1);

    ASSERT_TRUE(sim.Reconnect());
    Tick();
    EXPECT_TRUE(port.PortHandle.IsOpen()) << "opened at the next tick";
    int backAfter = -1;
    for (int t = 2; t <= 40 && backAfter < 0; ++t) {
        Tick();
        if (state.Connected)
            backAfter = t;
    }
    EXPECT_GT(backAfter, 0);
    EXPECT_LE(backAfter, 8) << "within the next poll period";
    EXPECT_FALSE(labels.LabelSpojeniVisible);
    EXPECT_TRUE(portHost.errors.isEmpty());
}

TEST_F(MainLoopRig, APortInUseByAnotherProgramIsSaidOnce)
{
    ComPortClose(pctx);
    platform::SerialPort other;  // another program has the port
    ASSERT_TRUE(other.Open(sim.SlavePath()));
    // At start the opening error names the cause; the status bar does not
    // say it again, also not after the re-opens that fail the same way.
    ComPortOpen(pctx);
    ASSERT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(portHost.errors, QStringList{"Com opening error!\nPort tried: COM9 (" + data.path() + "/ports/COM9 → "
                                           + sim.SlavePath() + ")\nCOM9 is in use by another program"});
    Ticks(70);
    EXPECT_EQ(portHost.errors.size(), 1);
    EXPECT_EQ(labels.StatusPanel4, statusText);

    // A port that was taken without a box (chosen from the menu once the
    // first error was shown) is said in the status bar.
    ComPortClose(pctx);
    other.Close();
    comPort = 3;
    ASSERT_TRUE(sim.LinkAs(data.path(), 3));
    ASSERT_TRUE(other.Open(sim.SlavePath()));
    ComPortOpen(pctx);
    const char *const texts[4] = {
        "COM3 is in use by another program",
        "COM3 wird von einem anderen Programm benutzt",
        "COM3 est utilisé par un autre programme",
        "COM3 používá jiný program",
    };
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        Tick();
        EXPECT_EQ(labels.StatusPanel4, QString::fromUtf8(texts[language]));
    }
    LanguageIndex = LangEnglish;
    EXPECT_EQ(portHost.errors.size(), 1);
    // Once the other program lets it go, the next re-open takes it.
    other.Close();
    Ticks(30);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    EXPECT_EQ(labels.StatusPanel4, statusText);
}

// A port that is the program's own terminal, chosen once the first opening
// error was shown (from the menu), is not opened and the status bar says
// why, in the user's language, until another port is chosen.
TEST_F(MainLoopRig, APortThatIsTheProgramsOwnTerminalChosenLaterIsSaidInTheStatusBar)
{
    testsupport::PtyPair terminal;
    ASSERT_TRUE(terminal.Open());
    ASSERT_TRUE(testsupport::LinkComPort(data.path(), 4, terminal.SlavePath()));
    // Closed here: the port's lock would stay with this process's copy.
    ComPortClose(pctx);
    const auto seen = testsupport::RunWithControllingTerminal(terminal.SlavePath(), [&] {
        // As the menu and the main loop's re-open do it: no more boxes.
        comPort = 4;
        state.PortErrorShown = 1;
        ComPortOpen(pctx);
        QByteArray out = port.PortHandle.IsOpen() ? "open" : "closed";
        for (uint8_t language : {LangEnglish, LangCzech}) {
            LanguageIndex = language;
            Tick();
            out += '|' + labels.StatusPanel4.toUtf8();
        }
        LanguageIndex = LangEnglish;
        out += '|' + QByteArray::number(portHost.errors.size());
        // Back on the unit's port the note goes.
        ComPortClose(pctx);
        comPort = kSimPort;
        ComPortOpen(pctx);
        Ticks(10);
        out += '|' + labels.StatusPanel4.toUtf8();
        return out;
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->toStdString(), "closed|COM4 is the terminal this program was started from, not a port of the ignition: it is "
                     "not opened.|COM4 je terminál, ze kterého byl tento program spuštěn, ne port zapalování: "
                     "neotevírá se.|0|status");
}

// The box of a port that cannot be opened keeps its first line and names,
// on the second, the port and the device it stands for, in the user's
// language: by the numbering rule, or by a link of the data folder, also one
// that leads nowhere.
TEST_F(MainLoopRig, TheOpeningErrorNamesThePortAndItsDevice)
{
    ComPortClose(pctx);
    ASSERT_TRUE(testsupport::LinkComPort(data.path(), 4, data.filePath("nothing-here")));
    struct Case {
        int port;
        QString device;
    };
    const Case cases[] = {
        {3, devRoot.path() + "/ttyUSB2"},
        {12, devRoot.path() + "/ttyACM1"},
        {4, data.path() + "/ports/COM4 → " + data.filePath("nothing-here")},
    };
    const char *const words[4] = {"Port tried: ", "Versuchter Anschluss: ", "Port essayé : ", "Zkoušený port: "};
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << int(language) << " COM" << c.port);
            portHost.errors.clear();
            state.PortErrorShown = 0;
            comPort = c.port;
            ComPortOpen(pctx);
            ASSERT_EQ(portHost.errors.size(), 1);
            const QStringList lines = portHost.errors[0].split(u'\n');
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0], "Com opening error!");  // this host has no message slots
            EXPECT_EQ(lines[1], QString::fromUtf8(words[language]) + QStringLiteral("COM%1 (").arg(c.port) + c.device + ")");
        }
    }
    LanguageIndex = LangEnglish;
}

TEST_F(MainLoopRig, AutomaticModeFindsThePortOfTheUnit)
{
    ComPortClose(pctx);
    comPort = -1;
    comPortAuto = 3;  // nothing there
    state.LinkWatchdog = 18;
    ComPortOpen(pctx);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_TRUE(portHost.errors.isEmpty());

    for (int t = 1; t <= 6; ++t) {
        Tick();
        EXPECT_FALSE(labels.LabelSpojeniVisible) << t;
    }
    Tick();  // 7: the link counts as lost
    EXPECT_TRUE(labels.LabelSpojeniVisible);
    Tick();  // 8: the port scan finds COM9, the search moves there at once
    EXPECT_EQ(comPortAuto, kSimPort);
    EXPECT_TRUE(port.PortHandle.IsOpen());
    Ticks(12);
    EXPECT_EQ(state.Connected, 1);
    EXPECT_FALSE(labels.LabelSpojeniVisible);
    EXPECT_TRUE(portHost.errors.isEmpty());
}

TEST_F(MainLoopRig, WatchdogEdgeAndTheLinkLostLabel)
{
    struct Case {
        bool printMode;
        int portEnabled;
        bool labelShown;
        bool versionShown;
    };
    for (const Case &c : {Case{false, 1, true, false}, Case{true, 1, false, false},
                          Case{false, 0, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.printMode << c.portEnabled);
        sim.SetFault(SimUnit::Fault::NoAnswer);
        loopHost.printMode = c.printMode;
        state.PortEnabled = c.portEnabled;
        state.Connected = 1;
        state.LinkWatchdog = 23;
        Tick();
        // The watchdog reaches 24 (when it counts); the loss shows next tick.
        EXPECT_EQ(state.LinkWatchdog, c.portEnabled ? 24 : 23);
        if (!c.portEnabled)
            state.LinkWatchdog = 24;  // as the port's close leaves it
        EXPECT_FALSE(labels.LabelSpojeniVisible);
        Tick();
        EXPECT_EQ(state.Connected, 0);
        EXPECT_EQ(labels.LabelSpojeniVisible, c.labelShown);
        EXPECT_EQ(labels.LabelVersionVisible, c.versionShown);
        const uint16_t before = state.LinkWatchdog;
        Tick();
        EXPECT_EQ(state.LinkWatchdog, before);  // a lost link counts no further
    }
}

TEST(NextPresentPort, WalksUpThenWrapsToTheLowestPresentPort)
{
    struct Case {
        std::vector<int> present;
        int from;
        int next;
    };
    for (const Case &c : {Case{{3, 7}, 7, 3}, Case{{3, 7}, 3, 7}, Case{{7}, 7, 7}, Case{{3, 7}, 0, 3},
                          Case{{}, 5, 5}, Case{{255}, 200, 255}, Case{{1, 255}, 255, 1}}) {
        LinkState s;
        for (int n : c.present)
            s.PortPresent[size_t(n)] = 1;
        EXPECT_EQ(NextPresentPort(s, c.from), c.next) << c.from;
    }
}

TEST_F(MainLoopRig, TransfersWithoutAnswerFailAfterFiveSendings)
{
    struct Case {
        const char *name;
        void (*start)(LinkState &, LinkHost &);
        uint8_t command;
        const char *error;
    };
    const Case cases[] = {
        {"program", [](LinkState &s, LinkHost &h) { s.BlocksToProgram[5] = 1; StartProgramChanged(s, h); },
         0x05, "Program error!"},
        {"verify", [](LinkState &s, LinkHost &h) { StartVerify(s, h); }, 0x41, "Verify error!"},
        {"read", [](LinkState &s, LinkHost &h) { StartRead(s, h); }, 0x40, "Read error!"},
    };
    sim.SetFault(SimUnit::Fault::NoAnswer);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state.FrameTick = 0;
        // The silent unit is lost after 24 ticks; the re-open (30 ticks on)
        // stays beyond this case.
        state.LinkWatchdog = 0;
        state.ReopenCount = 0;
        sim.ClearCommands();
        c.start(state, linkHost);
        std::vector<int> sentAt;
        int failedAt = -1;
        for (int t = 1; t <= 60 && failedAt < 0; ++t) {
            const int before = writes;
            Tick();
            if (writes > before)
                sentAt.push_back(t);
            if (state.TransferMode == kTransferIdle)
                failedAt = t;
        }
        EXPECT_EQ(sentAt, (std::vector<int>{6, 12, 18, 24, 30}));
        EXPECT_EQ(failedAt, 36);
        EXPECT_EQ(sim.Commands(), std::vector<uint8_t>(5, c.command));
        EXPECT_EQ(state.Display.Text, c.error);
        EXPECT_EQ(state.Display.Colour, tc::clRed);
        EXPECT_EQ(state.MessageCountdown, 199);  // set to 200 at the failure; this tick counted
        EXPECT_EQ(state.TransferDone, 0);
        // Idle polling goes on.
        const int before = writes;
        Ticks(6);
        EXPECT_EQ(writes, before + 1);
    }
}

TEST_F(MainLoopRig, BlocksAFailedProgrammingLeftAreNamedInTheStatusBar)
{
    struct Case {
        std::vector<int> blocks;
        uint8_t language;
        const char *text;
    };
    const Case cases[] = {
        {{11}, 0, "Not yet in the ignition: block 11"},
        {{11}, 1, "Noch nicht in der Zündung: Block 11"},
        {{11}, 2, "Pas encore dans le boîtier d'allumage : bloc 11"},
        {{11}, 3, "Dosud není v zapalování: blok 11"},
        {{0, 1}, 0, "Not yet in the ignition: block 1"},  // the identification is no parameter block
        {{2, 4, 5, 6, 13}, 0, "Not yet in the ignition: blocks 2, 4–6, 13"},
        {{12, 13}, 3, "Dosud není v zapalování: bloky 12–13"},
    };
    state.ProgramUnfinished = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        state.BlocksToProgram.fill(0);
        for (int b : c.blocks)
            state.BlocksToProgram[size_t(b)] = 1;
        LanguageIndex = c.language;
        Tick();
        EXPECT_EQ(labels.StatusPanel4, QString::fromUtf8(c.text));
    }
    LanguageIndex = LangEnglish;
}

// With "Programming after change" ticked the unit is to hold what the window
// shows: what a programming run could not write while the unit was silent
// goes out as soon as the unit answers again.
TEST_F(MainLoopRig, WhatASilentUnitMissedGoesOutWhenItAnswersAgain)
{
    BoxCapture boxes;
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    struct Case {
        const char *name;
        bool ticked;
        std::function<void()> act;
        bool verifies;
    };
    int n = 0;
    const Case cases[] = {
        {"a change", true, [&] {
             image.Bytes[size_t(1600 + n)] ^= 0x5A;  // block 11
             history.RecordAndProgram(undo);
         }, false},
        {"the Program command", true, [&] { ProgramCommand(cmd); }, true},
        {"the Program command, box not ticked", false, [&] { ProgramCommand(cmd); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        undoHost.programAfterChange = c.ticked;
        loopHost.programAfterChange = c.ticked;
        Ticks(20);
        ASSERT_EQ(state.Connected, 1);
        sim.SetFault(SimUnit::Fault::NoAnswer);
        c.act();
        RunTransfer();
        ASSERT_EQ(state.Display.Text, "Program error!");
        Tick();
        EXPECT_TRUE(labels.StatusPanel4.startsWith("Not yet in the ignition: block")) << labels.StatusPanel4.toStdString();
        Ticks(40);  // silent for a while longer

        sim.SetFault(SimUnit::Fault::None);
        sim.ClearCommands();
        int inUnitAfter = -1;
        for (int t = 1; t <= 120 && inUnitAfter < 0; ++t) {
            Tick();
            if (state.ProgramUnfinished == 0 && state.TransferMode == kTransferIdle)
                inUnitAfter = t;
        }
        if (!c.ticked) {
            EXPECT_LT(inUnitAfter, 0);
            EXPECT_EQ(std::count_if(sim.Commands().begin(), sim.Commands().end(), [](uint8_t x) { return x < 0x30; }), 0);
            EXPECT_TRUE(labels.StatusPanel4.startsWith("Not yet in the ignition: block"));
            // Ticking the box sends them (as before); the unit then holds the set.
            StartProgramWaiting(state, linkHost);
            RunTransfer();
            EXPECT_EQ(sim.Memory(), image.Bytes);
            continue;
        }
        // The link is back within a poll period or two; the blocks follow at once.
        EXPECT_GT(inUnitAfter, 0);
        EXPECT_LE(inUnitAfter, c.verifies ? 60 : 20);
        EXPECT_EQ(sim.Memory(), image.Bytes);
        EXPECT_EQ(state.Display.Text, "Program device: OK");
        // After the Program command the set is verified as well.
        EXPECT_EQ(std::count(sim.Commands().begin(), sim.Commands().end(), uint8_t(0x4D)), c.verifies ? 1 : 0);
        EXPECT_EQ(state.VerifyAfterProgram, 0);
        Tick();
        EXPECT_EQ(labels.StatusPanel4, statusText);
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A unit that answers but does not take a block gets no new run by itself:
// the failure stands until the user acts.
TEST_F(MainLoopRig, AProgrammingThatFailsWithTheUnitAnsweringIsNotRepeated)
{
    undoHost.programAfterChange = true;
    loopHost.programAfterChange = true;
    Ticks(20);
    sim.SetFault(SimUnit::Fault::WrongData);
    image.Bytes[1600] ^= 0x5A;
    history.RecordAndProgram(undo);
    RunTransfer();
    ASSERT_EQ(state.Display.Text, "Program error!");
    sim.ClearCommands();
    Ticks(100);
    EXPECT_EQ(state.Connected, 1);
    EXPECT_EQ(std::count_if(sim.Commands().begin(), sim.Commands().end(), [](uint8_t x) { return x < 0x30; }), 0);
    EXPECT_EQ(labels.StatusPanel4, "Not yet in the ignition: block 11");
}

TEST_F(MainLoopRig, HandOverWithoutAnswerSendsTwiceThenGivesThePortUp)
{
    sim.SetFault(SimUnit::Fault::NoAnswer);
    EnterResetState(state);
    state.TransferMode = kTransferHandOver;
    state.Display.LabelVisible = true;
    std::vector<int> sentAt;
    int doneAt = -1;
    for (int t = 1; t <= 30 && doneAt < 0; ++t) {
        const int before = writes;
        Tick();
        if (writes > before)
            sentAt.push_back(t);
        if (state.TransferMode == kTransferIdle)
            doneAt = t;
    }
    EXPECT_EQ(sentAt, (std::vector<int>{1, 7}));
    EXPECT_EQ(doneAt, 13);
    EXPECT_EQ(sim.Commands(), std::vector<uint8_t>(2, 0x00));
    EXPECT_EQ(sim.LastHandOverMarker(), (std::array<uint8_t, 2>{0xA5, 0x5A}));
    EXPECT_EQ(state.Display.Text, "Reset error");
    EXPECT_EQ(state.Display.Colour, tc::clRed);
    EXPECT_EQ(state.PortEnabled, 0);
    EXPECT_FALSE(port.PortHandle.IsOpen());
    EXPECT_EQ(linkHost.caption, "  Torvik       data.vrt     (Disconnected by bootloader)");
    // Lent out: nothing is sent, the link-lost label stays hidden.
    const int before = writes;
    Ticks(40);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(labels.LabelSpojeniVisible);
    EXPECT_TRUE(labels.LabelVersionVisible);
}

TEST_F(MainLoopRig, ProgramWritesEveryBlockThenVerifies)
{
    BoxCapture boxes;
    for (auto &b : sim.Memory())
        b = 0;
    image.SetByte(kProgramMarkerByte, 0);
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ProgramCommand(cmd);
    EXPECT_EQ(image.Byte(kProgramMarkerByte), kProgramMarkerValue);
    RunTransfer();
    std::vector<uint8_t> expected{0x00};
    for (int b = 1; b <= 13; ++b)
        expected.push_back(uint8_t(b));
    for (int b = 1; b <= 13; ++b)
        expected.push_back(uint8_t(0x40 + b));
    EXPECT_EQ(sim.Commands(), expected);
    EXPECT_EQ(sim.Memory(), image.Bytes);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The programming result stands, and goes with the countdown.
    Tick();
    EXPECT_EQ(state.Display.Text, "Program device: OK");
    EXPECT_EQ(state.Display.Progress, 14);
    EXPECT_TRUE(state.Display.LabelVisible);
    Ticks(200);
    EXPECT_FALSE(state.Display.LabelVisible);
    EXPECT_FALSE(state.Display.GaugeVisible);
    EXPECT_EQ(state.TransferDone, 0);
}

TEST_F(MainLoopRig, ChangesUndoAndRedoProgramOnlyTheirBlocks)
{
    undoHost.programAfterChange = true;
    const auto original = image.Bytes;
    image.Bytes[300] ^= 0xFF;   // block 3
    image.Bytes[1649] ^= 0xFF;  // block 11
    const auto changed = image.Bytes;

    struct Step {
        const char *name;
        std::function<void()> act;
        std::array<uint8_t, DeviceImage::kSize> unitAfter;
    };
    const Step steps[] = {
        {"change", [this] { history.RecordAndProgram(undo); }, changed},
        {"undo", [this] { history.Undo(undo); }, original},
        {"redo", [this] { history.Redo(undo); }, changed},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        sim.ClearCommands();
        s.act();
        EXPECT_EQ(state.TransferMode, kTransferProgram);
        RunTransfer();
        EXPECT_EQ(sim.Commands(), WritesOf({3, 11}));
        EXPECT_EQ(sim.Memory(), s.unitAfter);
        EXPECT_EQ(state.Display.Text, "Program device: OK");
        EXPECT_EQ(state.VerifyAfterProgram, 0);
    }
    // Without the check box the change is recorded but not sent.
    undoHost.programAfterChange = false;
    sim.ClearCommands();
    history.Undo(undo);
    EXPECT_EQ(state.TransferMode, kTransferIdle);
    EXPECT_EQ(state.BlocksToProgram[3], 1);
    EXPECT_EQ(state.BlocksToProgram[11], 1);
}

TEST_F(MainLoopRig, ReadTakesTheUnitsSetAndVerifiesIt)
{
    BoxCapture boxes;
    for (int i = 0; i < SimUnit::kMemorySize; ++i)
        sim.Memory()[size_t(i)] = uint8_t(200 - i % 100);
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ReadCommand(cmd);
    EXPECT_EQ(linkHost.caption, "  Torvik       ");
    RunTransfer();
    EXPECT_EQ(image.Bytes, sim.Memory());
    EXPECT_EQ(state.Display.Text, "Verify: OK");
    EXPECT_TRUE(linkHost.calls.contains("ValidateParams"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MainLoopRig, ChangedBlocksAreReadBackShownPageFirst)
{
    struct Case {
        int page;
        std::vector<uint8_t> order;
    };
    for (const Case &c : {Case{1, {0x4B, 0x43}}, Case{0, {0x43, 0x4B}}}) {
        SCOPED_TRACE(c.page);
        currentPage = c.page;
        sim.ClearCommands();
        history.Reset(undo);
        state.BlocksToProgram.fill(0);
        for (int i = 300; i < 450; ++i)
            sim.Memory()[size_t(i)] = uint8_t(i + c.page);
        for (int i = 1500; i < 1650; ++i)
            sim.Memory()[size_t(i)] = uint8_t(i * 3 + c.page);
        sim.SetChangedBlocks((1 << 2) | (1 << 10));
        Ticks(60);
        std::vector<uint8_t> reads;
        for (uint8_t cmd : sim.Commands())
            if (cmd > 0x40)
                reads.push_back(cmd);
        EXPECT_EQ(reads, c.order);
        EXPECT_EQ(image.Bytes, sim.Memory());
        EXPECT_EQ(sim.ChangedBlocks(), 0);
        // Recorded as a change (blocks flagged), but nothing programmed.
        EXPECT_TRUE(history.CanUndo());
        EXPECT_EQ(state.BlocksToProgram[3], 1);
        EXPECT_EQ(state.BlocksToProgram[11], 1);
        EXPECT_EQ(state.TransferMode, kTransferIdle);
    }
}

TEST_F(MainLoopRig, SavingIsShownOnlyWhileTheLinkIsUp)
{
    sim.SetBytesLeftToSave(1978);
    state.Display.LabelVisible = true;
    state.MessageCountdown = 200;
    Ticks(13);  // the first poll's answer is in
    EXPECT_EQ(state.Display.Text, "Saving:");
    EXPECT_EQ(state.Display.Progress, 7);
    EXPECT_EQ(state.MessageCountdown, 199);
    // The unit goes silent: the last count it sent no longer keeps the
    // message up.
    sim.SetFault(SimUnit::Fault::NoAnswer);
    Ticks(30 + 200);
    EXPECT_EQ(state.Connected, 0);
    EXPECT_EQ(state.MessageCountdown, 0);
    EXPECT_FALSE(state.Display.LabelVisible);
}

TEST_F(MainLoopRig, UnitOfAnotherProtocolStopsTheProgramBeforeAnyWrite)
{
    BoxCapture boxes;
    sim.SetProtocol(89);
    const auto before = sim.Memory();
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ProgramCommand(cmd);
    RunTransfer();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Unmatched version of PC and Ignition programs!"));
    EXPECT_TRUE(boxes.texts[0].endsWith("  PC-90, VRT-89"));
    EXPECT_EQ(sim.Commands(), WritesOf({0}));
    EXPECT_EQ(sim.Memory(), before);
    EXPECT_EQ(state.Display.Text, "Program device:");
}

TEST(DeferredMessages, NoticesWaitQuestionsGoThrough)
{
    BoxCapture shown;
    std::vector<platform::MessageRequest> held;
    {
        DeferredMessages hold;
        EXPECT_EQ(platform::ShowMessage("notice", "t"), platform::MsgResult::Ok);
        EXPECT_EQ(platform::ShowMessage("question", "t", platform::MsgIcon::Question, platform::MsgButtons::YesNo),
                  platform::MsgResult::Ok);  // the capture's answer
        EXPECT_EQ(shown.texts, QStringList{"question"});
        held = hold.Take();
        // After Take the boxes show again at once.
        platform::ShowMessage("later", "t");
    }
    EXPECT_EQ(shown.texts, (QStringList{"question", "later"}));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].text, "notice");
    ShowMessages(held);
    EXPECT_EQ(shown.texts.last(), "notice");
}

// The automatic search reaches only the numbers the parameter set keeps
// (COM1 to COM20): a ports/COMn link above them is not present for it, and
// COM20 stays the chosen port and the search's port after the set is
// clamped.
TEST(PortSearch, OnlyPortsTheSetKeepsAreSearched)
{
    QTemporaryDir data;
    QTemporaryDir noDevices;  // no device of this machine takes part
    ASSERT_TRUE(data.isValid() && noDevices.isValid());
    const QString ports = data.path() + QStringLiteral("/ports/");
    ASSERT_TRUE(QDir().mkpath(ports));
    for (int n : {20, 21, 25})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), ports + QStringLiteral("COM%1").arg(n)));
    LinkState state;
    PortMembers port;
    port.DataFolder = data.path();
    port.DevRoot = noDevices.path();
    int comPort = -1;
    int comPortAuto = 20;
    PortHost host;
    PortContext ctx{state, comPort, comPortAuto, port, host};
    ComPortsScan(ctx);
    for (int n = 1; n < 256; ++n)
        EXPECT_EQ(state.PortPresent[size_t(n)], n == 20 ? 1 : 0) << n;
    EXPECT_EQ(NextPresentPort(state, 20), 20);

    ParamSet set;
    set.ComPort = 20;
    ValidateParams(set);
    EXPECT_EQ(set.ComPort, 20);
    set.ComPort = -1;
    set.ComPortAuto = 20;
    ValidateParams(set);
    EXPECT_EQ(set.ComPort, -1);
    EXPECT_EQ(set.ComPortAuto, 20);
}
