// The window side of Program, Verify and Read: what each prepares before the
// main loop takes over.
#include "mainwindow/core/transfer_commands.h"
#include "params/defaults.h"
#include "test_main_loop_rig.h"

namespace {

// Fake link state, image and host that a command acts on; the store callback writes to both order
// and host.calls, so a test can see where the store falls among the host's calls.
struct CommandRig {
    LinkState state;
    DeviceImage image;
    LoopLinkHost host;
    QStringList order;
    // Slot 1 of the host's message texts is the one the commands treat as the file name, as the
    // read tests show by finding it cleared.
    TransferCommandContext ctx{state, image, host, host.lang.MessageSlots[1],
                               [this] { order << "StoreActivePage"; host.calls << "StoreActivePage"; }};
    // Every field a command must reset starts non-zero or non-default, so each reset shows up as a
    // change.
    CommandRig()
    {
        // A read is running when the command comes: it is replaced.
        state.TransferMode = kTransferRead;
        state.CommandByte = 0x47;
        state.RetryCount = 3;
        state.TransferDone = 1;
        state.Display.Colour = tc::clRed;
    }
};

} // namespace

TEST(TransferCommands, ProgramSetsTheMarkerClampsAndFlagsEveryBlock)
{
    CommandRig rig;
    // The marker byte holds a value other than kProgramMarkerValue, so Program's overwrite is
    // visible and Verify and Read can be shown to leave it.
    rig.image.SetByte(kProgramMarkerByte, 0x11);
    ProgramCommand(rig.ctx);
    // The store comes first, so the active page's edit is in the image before it is validated and
    // the pages are refreshed.
    EXPECT_EQ(rig.host.calls, (QStringList{"StoreActivePage", "ValidateParams", "RefreshPages"}));
    EXPECT_EQ(rig.image.Byte(kProgramMarkerByte), kProgramMarkerValue);
    EXPECT_EQ(rig.state.VerifyAfterProgram, 1);
    for (int b = 0; b < kLinkBlockCount; ++b)
        EXPECT_EQ(rig.state.BlocksToProgram[size_t(b)], 1) << b;
    EXPECT_EQ(rig.state.TransferMode, kTransferProgram);
    EXPECT_EQ(rig.state.CommandByte, 0);  // the identification first
    EXPECT_EQ(rig.state.RetryCount, 0);
    EXPECT_EQ(rig.state.TransferDone, 0);
    EXPECT_EQ(rig.state.Display.Text, "Program device:");
    EXPECT_EQ(rig.state.Display.Colour, tc::clBtnFace);
    EXPECT_EQ(rig.state.Display.Progress, 0);
    EXPECT_TRUE(rig.state.Display.LabelVisible);
    EXPECT_TRUE(rig.state.Display.GaugeVisible);
    EXPECT_EQ(rig.state.MessageCountdown, 200);
}

TEST(TransferCommands, VerifyAndReadStartTheirModes)
{
    struct Case {
        const char *name;
        void (*command)(TransferCommandContext &);
        uint8_t mode;
        uint8_t commandByte;
        const char *text;
        QStringList calls;
        bool fileNameKept;
    };
    // Verify takes in the active page like Program does; Read keeps no file name and calls nothing
    // on the host.
    const Case cases[] = {
        {"verify", VerifyCommand, kTransferVerify, 0x41, "Verify:",
         {"StoreActivePage", "ValidateParams", "RefreshPages"}, true},
        // The active page is not taken in before a read.
        {"read", ReadCommand, kTransferRead, 0x40, "Read:", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandRig rig;
        rig.image.SetByte(kProgramMarkerByte, 0x11);
        c.command(rig.ctx);
        EXPECT_EQ(rig.host.calls, c.calls);
        EXPECT_EQ(rig.image.Byte(kProgramMarkerByte), 0x11);
        EXPECT_EQ(rig.state.TransferMode, c.mode);
        EXPECT_EQ(rig.state.CommandByte, c.commandByte);
        EXPECT_EQ(rig.state.RetryCount, 0);
        EXPECT_EQ(rig.state.TransferDone, 0);
        EXPECT_EQ(rig.state.Display.Text, c.text);
        EXPECT_EQ(rig.state.Display.Colour, tc::clBtnFace);
        EXPECT_EQ(rig.state.Display.Progress, 0);
        EXPECT_TRUE(rig.state.Display.LabelVisible);
        EXPECT_TRUE(rig.state.Display.GaugeVisible);
        // With fileNameKept, the file-name slot stays filled and the caption stays empty; for Read
        // the slot is cleared and the caption is set.
        EXPECT_EQ(rig.host.lang.MessageSlots[1].isEmpty(), !c.fileNameKept);
        EXPECT_EQ(rig.host.caption.isEmpty(), c.fileNameKept);
    }
}

TEST_F(MainLoopRig, ReadClearsTheFileNameAtOnceEvenWhenItFails)
{
    sim.SetFault(testsupport::SimUnit::Fault::NoAnswer);
    // No store callback is given, because Read never stores the active page.
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1], {}};
    ReadCommand(cmd);
    // The caption and the cleared name are already set before RunTransfer, and the unit that does
    // not answer only changes the later display text.
    EXPECT_EQ(linkHost.caption, "  Torvik       ");
    EXPECT_TRUE(linkHost.lang.MessageSlots[1].isEmpty());
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Read error!");
}

TEST_F(MainLoopRig, VerifyComparesTheValueTakenFromTheActivePage)
{
    // Unit and image agree; the page holds an edit not yet in the image.
    TransferCommandContext cmd{state, image, linkHost, linkHost.lang.MessageSlots[1],
                               [this] { image.Bytes[160] ^= 1; }};  // block 2
    // The callback flips one bit of byte 160 when Verify stores the page, so the image no longer
    // matches the simulated unit.
    VerifyCommand(cmd);
    RunTransfer();
    EXPECT_EQ(state.Display.Text, "Verify error!");
    const auto &cmds = sim.Commands();
    // One 0x41 command starts the run and is followed only by 0x42 commands, six commands in all.
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0], 0x41);
    EXPECT_TRUE(std::all_of(cmds.begin() + 1, cmds.end(), [](uint8_t c) { return c == 0x42; }));
}
