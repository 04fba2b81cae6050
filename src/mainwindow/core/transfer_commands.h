// The window side of the three transfer commands: Program (write the whole
// set, then verify it), Verify and Read (take the unit's set, then verify).
// They only prepare the set and start the link's mode; the main loop sends
// the first frame at its next step. Each replaces a transfer that runs.
#pragma once

#include <QString>
#include <functional>

struct LinkState;
struct LinkHost;
struct DeviceImage;

struct TransferCommandContext {
    LinkState &State;
    DeviceImage &Image;
    // Message slots, the clamps, the page refresh and the window caption.
    LinkHost &Host;
    // Message slot 1, the name of the parameter file.
    QString &FileName;
    // Takes the active page's controls into the record and the image; none
    // while there are no pages.
    std::function<void()> StoreActivePage;
};

// Program: the active page into the image, the marker byte set back to its
// fixed value, the clamps, then every block from the identification on,
// followed by a verify.
void ProgramCommand(TransferCommandContext &ctx);

// Verify: the active page into the image, the clamps, then blocks 1 to 13
// compared with the unit's.
void VerifyCommand(TransferCommandContext &ctx);

// Read: the unit's identification and blocks 1 to 13 (the active page is not
// taken first); the set read belongs to no file, so the file name leaves the
// caption at once.
void ReadCommand(TransferCommandContext &ctx);
