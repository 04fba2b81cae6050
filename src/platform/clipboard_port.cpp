/*
 * Holds the installed clipboard port in one file-level pointer, which setting swaps and getting
 * reads.
 */
#include "platform/clipboard_port.h"

namespace {

// Null until a port is installed, so callers find no port.
TabClipboardPort *g_port = nullptr;

} // namespace

TabClipboardPort *SetTabClipboardPort(TabClipboardPort *port)
{
    TabClipboardPort *old = g_port;
    g_port = port;
    return old;
}

TabClipboardPort *GetTabClipboardPort()
{
    return g_port;
}
