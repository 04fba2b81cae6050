/*
 * Installs one application-wide event filter that acts the first time each QFileDialog is shown.
 * It marks the dialog with a property, then runs FitColumns once the event loop is back and again
 * whenever the dialog's file system model finishes loading a folder. FitColumns widens the places
 * side bar to its widest entry and sizes the detail columns to their contents. It grows the dialog
 * within its screen when the name column would otherwise be squeezed, and gives the name column
 * the rest of the view.
 */
#include "platform/gui/file_dialog_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

constexpr char kFitted[] = "platformColumnsFitted";

// The side bar of places as wide as its widest entry.
void FitSidebar(QFileDialog *dialog)
{
    auto *sidebar = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!sidebar || !sidebar->model() || !splitter || splitter->count() < 2)
        return;
    int widest = 0;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        widest = std::max(widest, sidebar->sizeHintForIndex(sidebar->model()->index(row, 0)).width());
    const int need = widest + 2 * sidebar->frameWidth() + sidebar->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = splitter->sizes();
    // The side bar is only ever widened, never narrowed; the room it gains comes out of the second
    // pane, which does not go below zero.
    if (sizes[0] >= need)
        return;
    sizes[1] = std::max(0, sizes[1] - (need - sizes[0]));
    sizes[0] = need;
    splitter->setSizes(sizes);
}

void FitColumns(QFileDialog *dialog)
{
    FitSidebar(dialog);
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree || !tree->model())
        return;
    QHeaderView *header = tree->header();
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        tree->resizeColumnToContents(column);
        others += header->sectionSize(column);
    }
    // The name column: what its entries need, and the rest of the view.
    tree->resizeColumnToContents(0);
    const int names = header->sectionSize(0);
    // How far the columns run past the viewport. For example, names 300 plus others 250 in a
    // viewport of 500 gives 50, which the dialog grows by unless the screen leaves less room.
    const int missing = names + others - tree->viewport()->width();
    if (missing > 0) {
        int room = missing;
        if (const QScreen *screen = dialog->screen())
            room = std::min(room, screen->availableGeometry().width() - dialog->frameGeometry().width());
        if (room > 0)
            dialog->resize(dialog->width() + room, dialog->height());
    }
    // The name column fills what the other columns leave, but never less than its entries need.
    header->resizeSection(0, std::max(names, tree->viewport()->width() - others));
}

class FileDialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<QFileDialog *>(watched);
            // The property keeps a later Show of the same dialog from connecting the model a
            // second time.
            if (dialog && !dialog->property(kFitted).toBool()) {
                dialog->setProperty(kFitted, true);
                if (auto *model = dialog->findChild<QFileSystemModel *>())
                    connect(model, &QFileSystemModel::directoryLoaded, dialog, [dialog] { FitColumns(dialog); });
                // After the dialog has laid itself out.
                QTimer::singleShot(0, dialog, [dialog] { FitColumns(dialog); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FitFileDialogColumns()
{
    static QPointer<FileDialogWatch> watch;
    if (watch || !qApp)
        return;
    watch = new FileDialogWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace platform
