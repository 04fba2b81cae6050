// The main loop without a window against the simulated unit: the real port
// layer on a pseudo-terminal linked as ports/COM9 in a temporary data folder,
// the link, the undo history and the tick, stepped one tick at a time with
// the unit pumped between ticks.
#pragma once

#include "link/live.h"
#include "link/live_values.h"
#include "link/port.h"
#include "link/transfer_start.h"
#include "link/unit_reply.h"
#include "mainwindow/core/main_loop.h"
#include "mainwindow/core/port_handover.h"
#include "mainwindow/core/undo_history.h"
#include "platform/messages.h"
#include "support/lib/sim_unit.h"
#include "support/lib/wait_until.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The window side, with the real English message slots.
struct LoopLinkHost : LinkHost {
    LanguageState lang;
    QString caption;
    QStringList calls;
    PortContext *port = nullptr;
    // When set, the port is lent as the window lends it (remembering which).
    LentPortState *lent = nullptr;
    UndoHistory *history = nullptr;
    UndoContext *undo = nullptr;

    LoopLinkHost()
    {
        LanguageIndex = LangEnglish;
        FillMessageSlots(lang);
        lang.MessageSlots[1] = QStringLiteral("data.vrt");
    }
    QString MessageSlot(int slot) override { return lang.MessageSlots[size_t(slot)]; }
    QString TranslateDict1(const QString &english) override { return TranslateText(1, english, LanguageIndex); }
    void ValidateParams() override { calls << "ValidateParams"; }
    void RefreshPages() override { calls << "RefreshPages"; }
    void UndoRecord() override
    {
        if (history && undo)
            history->Record(*undo);
    }
    void ComPortDisable() override
    {
        calls << "ComPortDisable";
        if (port && lent)
            LendPort(*port, *lent);
        else if (port)
            ::ComPortDisable(*port);
    }
    void SetMainCaption(const QString &c) override { caption = c; }
};

struct LoopPortHost : PortHost {
    LinkContext *link = nullptr;
    QStringList errors;
    int comMenuRefreshes = 0;
    QString comLabel;
    int opens = 0;
    void ShowPortError(const QString &text) override { errors << text; }
    QString TranslateDict1(const QString &english) override { return TranslateText(1, english, LanguageIndex); }
    void SetComLabel(const QString &c) override
    {
        comLabel = c;
        ++opens;
    }
    void RefreshComMenu() override { ++comMenuRefreshes; }
    void DecodeMonitorFrame(const uint8_t *f) override { ::DecodeMonitorFrame(*link, f); }
    void HandleUnitReply(const uint8_t *f) override { ::HandleUnitReply(*link, f); }
};

struct LoopUndoHost : UndoHost {
    LinkState *state = nullptr;
    LinkHost *linkHost = nullptr;
    bool programAfterChange = false;
    bool ProgramAfterChange() override { return programAfterChange; }
    void StartProgramChanged() override { ::StartProgramChanged(*state, *linkHost); }
};

struct LoopLoopHost : MainLoopHost {
    bool printMode = false;
    bool programAfterChange = false;
    int pushes = 0;
    int monitorOpens = 0;
    int injectionLooks = 0;
    bool PrintMode() override { return printMode; }
    bool ProgramAfterChange() override { return programAfterChange; }
    void PushLiveValues() override { ++pushes; }
    void OpenExternalMonitor() override { ++monitorOpens; }
    void SetInjectionMapLook() override { ++injectionLooks; }
};

// Captures the message boxes shown while it lives.
struct BoxCapture {
    QStringList texts;
    platform::MessageHandler previous;
    BoxCapture()
    {
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            texts << r.text;
            return platform::MsgResult::Ok;
        });
    }
    ~BoxCapture() { platform::SetMessageHandler(previous); }
};

class MainLoopRig : public ::testing::Test {
protected:
    static constexpr int kSimPort = 9;

    void SetUp() override
    {
        ResetLiveValueTable();
        ASSERT_TRUE(data.isValid() && devRoot.isValid());
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.LinkAs(data.path(), kSimPort));
        port.DataFolder = data.path();
        port.DevRoot = devRoot.path();  // an empty /dev: only the links count
        portHost.link = &link;
        linkHost.port = &pctx;
        linkHost.history = &history;
        linkHost.undo = &undo;
        undoHost.state = &state;
        undoHost.linkHost = &linkHost;
        for (int i = 0; i < DeviceImage::kSize; ++i)
            image.Bytes[size_t(i)] = uint8_t(i * 13 + 1);
        sim.Memory() = image.Bytes;
        // As the start-up leaves it.
        state.LinkWatchdog = 18;
        state.PortErrorShown = 0;
        history.Reset(undo);
        ComPortOpen(pctx);
        ASSERT_TRUE(port.PortHandle.IsOpen());
    }
    void TearDown() override
    {
        ComPortClose(pctx);
        ResetLiveValueTable();
    }

    // One tick of the program, then the unit answers what it got (waiting
    // for every frame the tick wrote, so that a loaded machine cannot shift
    // an answer by a tick).
    void Tick()
    {
        const int before = writes;
        const int opensBefore = portHost.opens;
        MainLoopTick(loop);
        // A re-open in the tick's watchdog step drops what the tick wrote.
        if (writes > before && portHost.opens == opensBefore)
            sim.PumpExpecting(writes - before);
        else
            sim.Pump();
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    // Ticks until the transfer is over.
    void RunTransfer()
    {
        EXPECT_TRUE(testsupport::WaitUntil("the transfer over", [this] { return state.TransferMode == kTransferIdle; },
                                           [this] { Tick(); }));
    }

    QTemporaryDir data;
    QTemporaryDir devRoot;
    testsupport::SimUnit sim;
    LinkState state;
    DeviceImage image;
    int currentPage = 0;
    LiveMembers live;
    UnitIdentState ident;
    int comPort = kSimPort;
    int comPortAuto = 0;
    PortMembers port;
    LoopLinkHost linkHost;
    LoopPortHost portHost;
    LoopUndoHost undoHost;
    LoopLoopHost loopHost;
    MainLabels labels;
    int extMonVisible = 0;
    QString statusText = QStringLiteral("status");
    PortContext pctx{state, comPort, comPortAuto, port, portHost};
    int writes = 0;  // frames the program wrote
    LinkContext link{state, image, currentPage, live, ident, linkHost,
                     [this](const uint8_t *d, std::size_t n) {
                         const bool ok = PortWriteFrame(port, d, n);
                         writes += ok ? 1 : 0;
                         return ok;
                     }};
    UndoHistory history;
    UndoContext undo{image, currentPage, state.BlocksToProgram, undoHost};
    MainLoopContext loop{link, pctx, loopHost, labels, extMonVisible, statusText};
};
