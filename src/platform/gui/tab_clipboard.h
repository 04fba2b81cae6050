// The system clipboard under the map editor: the port over QClipboard that
// the editor's copy and paste commands use (plain text, the sheet format
// under its registered name, images).
#pragma once

#include "platform/clipboard_port.h"

// Installs the port over the application's clipboard for every control. Safe
// to call more than once; the first call installs, later ones do nothing.
void InstallTabClipboard();

// The port itself, for callers that install it by hand.
TabClipboardPort &QtTabClipboard();
