// The system clipboard as the program's logic reaches it: an interface that
// the GUI implements over the real clipboard (platform/gui/tab_clipboard.h)
// and tests replace with their own. Without an installed port the clipboard
// counts as one that cannot be opened: copies place nothing, pastes find
// nothing.
#pragma once

#include <QByteArray>
#include <QString>

class QImage;

class TabClipboardPort {
public:
    virtual ~TabClipboardPort() = default;
    // Bit 0 plain text, bit 1 data under the format name.
    virtual int ProbeFormats(const QString &format) = 0;
    virtual void PutText(const QString &text) = 0;
    // Both in one go; the format name carries bytes.
    virtual void PutTextAndFormat(const QString &text, const QString &format,
                                  const QByteArray &data) = 0;
    // Returns 0 nothing, 1 text only, 2 the format only, 3 both.
    virtual int GetTextAndFormat(QString &text, const QString &format, QByteArray &data) = 0;
    virtual void PutImage(const QImage &image) = 0;
};
// Installs a port and returns the previous one (null uninstalls).
TabClipboardPort *SetTabClipboardPort(TabClipboardPort *port);
TabClipboardPort *GetTabClipboardPort();
