// QClipboard glue of the map editor: plain text as text/plain, the sheet
// text as the bytes of its named format, graphs as images.
#include "platform/gui/tab_clipboard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>

namespace {

QClipboard *SystemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                         : nullptr;
}

class QtClipboardPort final : public TabClipboardPort {
public:
    int ProbeFormats(const QString &format) override
    {
        // Every control probes on the same ticks, and a look at the system
        // clipboard may cost round trips to the display server: a probe made
        // a moment ago answers for the others, unless the clipboard changed.
        QClipboard *cb = SystemClipboard();
        Watch(cb);
        if (probed_ && probeAge_.isValid() && probeAge_.elapsed() < kProbeReuseMs && probedFormat_ == format)
            return probedBits_;
        const QMimeData *m = cb ? cb->mimeData() : nullptr;
        int bits = 0;
        if (m && m->hasText())
            bits |= 1;
        if (m && !format.isEmpty() && m->hasFormat(format))
            bits |= 2;
        probed_ = true;
        probedFormat_ = format;
        probedBits_ = bits;
        probeAge_.start();
        return bits;
    }

    void PutText(const QString &text) override
    {
        probed_ = false;
        if (QClipboard *cb = SystemClipboard())
            cb->setText(text);
    }

    void PutTextAndFormat(const QString &text, const QString &format,
                          const QByteArray &data) override
    {
        probed_ = false;
        QClipboard *cb = SystemClipboard();
        if (!cb)
            return;
        auto *m = new QMimeData;
        m->setText(text);
        if (!format.isEmpty())
            m->setData(format, data);
        cb->setMimeData(m); // the clipboard takes the data over
    }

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
        probed_ = false;
        if (QClipboard *cb = SystemClipboard())
            cb->setImage(image);
    }

private:
    static constexpr int kProbeReuseMs = 20;

    void Watch(QClipboard *cb)
    {
        if (cb == watched_)
            return;
        QObject::disconnect(changed_);
        watched_ = cb;
        probed_ = false;
        if (cb)
            changed_ = QObject::connect(cb, &QClipboard::dataChanged, [this] { probed_ = false; });
    }

    QPointer<QClipboard> watched_;
    QMetaObject::Connection changed_;
    bool probed_ = false;
    QString probedFormat_;
    int probedBits_ = 0;
    QElapsedTimer probeAge_;
};

} // namespace

TabClipboardPort &QtTabClipboard()
{
    static QtClipboardPort port;
    return port;
}

void InstallTabClipboard()
{
    if (GetTabClipboardPort() == nullptr)
        SetTabClipboardPort(&QtTabClipboard());
}
