/*
 * Prepares the set for each of the three transfer commands and starts the link's mode through the
 * start functions. Program and Verify first take the active page into the image, then run the
 * clamps and the page refresh. Read starts first, and clears the file name only when the link has
 * really entered read mode.
 */
#include "mainwindow/core/transfer_commands.h"

#include "link/link_host.h"
#include "link/link_state.h"
#include "link/transfer_start.h"
#include "params/defaults.h"
#include "params/device_image.h"
#include "texts/message_slots.h"

namespace {

void StoreActivePage(TransferCommandContext &ctx)
{
    // The callback is empty while there are no pages, and calling an empty std::function throws.
    if (ctx.StoreActivePage)
        ctx.StoreActivePage();
}

} // namespace

void ProgramCommand(TransferCommandContext &ctx)
{
    StoreActivePage(ctx);
    // Set before the clamps and the refresh, so that the pages show the fixed value and the unit
    // is sent it.
    ctx.Image.SetByte(kProgramMarkerByte, kProgramMarkerValue);
    ctx.Host.ValidateParams();
    ctx.Host.RefreshPages();
    ctx.State.VerifyAfterProgram = 1;
    // Every block is flagged, so the changed-blocks start sends the whole set rather than only
    // what was edited.
    ctx.State.BlocksToProgram.fill(1);
    StartProgramChanged(ctx.State, ctx.Host);
}

void VerifyCommand(TransferCommandContext &ctx)
{
    StoreActivePage(ctx);
    ctx.Host.ValidateParams();
    ctx.Host.RefreshPages();
    StartVerify(ctx.State, ctx.Host);
}

void ReadCommand(TransferCommandContext &ctx)
{
    StartRead(ctx.State, ctx.Host);
    // A read that could not start leaves the set and its file name.
    if (ctx.State.TransferMode != kTransferRead)
        return;
    ctx.FileName.clear();
    ctx.Host.SetMainCaption(ctx.Host.MessageSlot(msg::Title) + QStringLiteral("       ") + ctx.FileName);
}
