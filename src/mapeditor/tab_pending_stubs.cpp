// Stand-in for the clipboard probe until the clipboard code provides it:
// it reports plain text only.
#include "mapeditor/tab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

int ClipboardProbeFormats(unsigned int format)
{
    (void)format;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return 0;
    const QMimeData *data = clipboard->mimeData();
    return (data && data->hasText()) ? 1 : 0;
}
