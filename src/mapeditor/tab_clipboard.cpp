// QClipboard glue of the map editor: plain text as text/plain, the sheet
// text as the bytes of its named format, graphs as images.
#include "mapeditor/tab_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Yields null when there is no application object or it is not a QGuiApplication, such as a plain
// QCoreApplication. Every port method below then does nothing or reports nothing.
QClipboard *SystemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

// Adapts the core's clipboard port to QClipboard. It holds no state, so the single static instance
// can serve every control.
class QtClipboardPort final : public TabClipboardPort {
public:
    int ProbeFormats(const QString &format) override
    {
        QClipboard *cb = SystemClipboard();
        const QMimeData *m = cb ? cb->mimeData() : nullptr;
        if (!m)
            return 0;
        // Bit 1 means plain text is present and bit 2 means the named format is present. For
        // example, text plus that format gives 3. An empty format name never sets bit 2.
        int bits = 0;
        if (m->hasText())
            bits |= 1;
        if (!format.isEmpty() && m->hasFormat(format))
            bits |= 2;
        return bits;
    }

    void PutText(const QString &text) override
    {
        if (QClipboard *cb = SystemClipboard())
            cb->setText(text);
    }

    void PutTextAndFormat(const QString &text, const QString &format,
                          const QByteArray &data) override
    {
        QClipboard *cb = SystemClipboard();
        if (!cb)
            return;
        // Text and format bytes go into one QMimeData so that a single copy offers both. Two
        // separate set calls would let the second replace the first.
        auto *m = new QMimeData;
        m->setText(text);
        if (!format.isEmpty())
            m->setData(format, data);
        cb->setMimeData(m); // the clipboard takes the data over
    }

    // Returns the same bits as ProbeFormats. Text and data are written only for the bits set, so
    // otherwise the caller's values stay unchanged.
    int GetTextAndFormat(QString &text, const QString &format, QByteArray &data) override
    {
        QClipboard *cb = SystemClipboard();
        const QMimeData *m = cb ? cb->mimeData() : nullptr;
        if (!m)
            return 0;
        int found = 0;
        if (m->hasText()) {
            text = m->text();
            found |= 1;
        }
        if (!format.isEmpty() && m->hasFormat(format)) {
            data = m->data(format);
            found |= 2;
        }
        return found;
    }

    void PutImage(const QImage &image) override
    {
        if (QClipboard *cb = SystemClipboard())
            cb->setImage(image);
    }
};

} // namespace

TabClipboardPort &QtTabClipboard()
{
    // Built on the first call and shared by every later caller.
    static QtClipboardPort port;
    return port;
}

void InstallTabClipboard()
{
    // A port that is already installed is kept, so a repeated call changes nothing.
    if (GetTabClipboardPort() == nullptr)
        SetTabClipboardPort(&QtTabClipboard());
}
