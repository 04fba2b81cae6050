#include "platform/gui/files_by_name.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>
#include <QPointer>

namespace platform {

namespace {

class ByNameProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (IsRoot(info))
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        if (info.isFile()) {
            const QIcon themed = QIcon::fromTheme(ByName(info).iconName());
            if (!themed.isNull())
                return themed;
        }
        return icon(File);
    }

    QString type(const QFileInfo &info) const override
    {
        // A drive, a folder and a link to nothing: Qt's own words, which
        // read nothing.
        if (IsRoot(info) || info.isDir() || !info.exists())
            return QFileIconProvider::type(info);
        const QMimeType mime = ByName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static bool IsRoot(const QFileInfo &info) { return info.isDir() && QDir(info.absoluteFilePath()).isRoot(); }

    // By the name's ending; what is not a regular file Qt tells by a look at
    // its kind (FIFO, socket, device), never by its content.
    QMimeType ByName(const QFileInfo &info) const
    {
        return mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }

    QMimeDatabase mimes_;
};

class DialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown before its event loop runs, so before the lists it made
        // take in what they were sent from their reading threads.
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                ListFilesByName(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QAbstractFileIconProvider *FilesByNameIconProvider()
{
    // Kept to the end: the lists of dialogs made late still refer to it.
    static ByNameProvider *const provider = new ByNameProvider;
    return provider;
}

void ListFilesByName(QWidget *window)
{
    if (!window)
        return;
    QAbstractFileIconProvider *provider = FilesByNameIconProvider();
    auto *dialog = qobject_cast<QFileDialog *>(window);
    // The dialog's own call also renews its side bar's icons.
    if (dialog && dialog->iconProvider() != provider)
        dialog->setIconProvider(provider);
    const auto models = window->findChildren<QFileSystemModel *>();
    for (QFileSystemModel *model : models) {
        if (model->iconProvider() != provider)
            model->setIconProvider(provider);
    }
}

void ListFilesByNameInEveryDialog()
{
    static QPointer<DialogWatch> watch;
    if (watch || !qApp)
        return;
    watch = new DialogWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace platform
