// The program's file dialogs (Open, Save, the print dialog's file to print
// to and its "..." browser) list a folder and complete a typed path by the
// names only: a FIFO and a file whose opening blocks (as one of /proc does)
// are listed with a type, and neither is ever opened, so the window goes on
// answering.
#include "mainwindow/hlav.h"
#include "platform/messages.h"
#include "support/lib/special_files.h"
#include "support/lib/wait_until.h"
#include "window_parts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

class FileDialogLists : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        LanguageIndex = LangEnglish;
        previous = platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            boxes << r.text;
            return platform::MsgResult::Ok;
        });
        fifo = folder.filePath(QStringLiteral("pipe.vrt"));
        held = folder.filePath(QStringLiteral("held.vrt"));
        plain = folder.filePath(QStringLiteral("plain.vrt"));
        ASSERT_TRUE(testsupport::MakeFifo(fifo));
        for (const QString &path : {held, plain}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("MARVOLEN_KEY 90\n");
        }
        form = std::make_unique<TFormHlav>();
        form->FormCreate();
        // No link: its boxes would come between (and the one of the port
        // no unit is on, at start, is not looked at).
        MainLoopTimer(*form)->stop();
        form->show();
        QCoreApplication::processEvents();
        boxes.clear();
    }
    void TearDown() override
    {
        form.reset();
        platform::SetMessageHandler(previous);
        qunsetenv("XDG_DATA_HOME");
    }

    // True once model lists the folder's regular files, each with its type
    // (the column Qt fills from what it learnt of the file). The FIFO is
    // looked at too, and shown where the dialog shows what is no regular
    // file.
    bool Listed(const QFileSystemModel *model) const
    {
        for (const QString &path : {held, plain}) {
            const QModelIndex name = model->index(path);
            if (!name.isValid() || model->index(name.row(), 2, name.parent()).data().toString().isEmpty())
                return false;
        }
        return true;
    }
    bool ListedByOneOf(const QWidget &dialog) const
    {
        const auto models = dialog.findChildren<QFileSystemModel *>();
        for (const QFileSystemModel *model : models) {
            if (Listed(model))
                return true;
        }
        return false;
    }

    QTemporaryDir data;
    QTemporaryDir folder;
    QString fifo, held, plain;
    QStringList boxes;
    std::unique_ptr<TFormHlav> form;
    platform::MessageHandler previous;
};

// The print dialog's last printer, the file, chosen as a person would.
void ChooseTheFile(QPrintDialog &dialog)
{
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    ASSERT_GT(printers->count(), 0);
    printers->setCurrentIndex(printers->count() - 1);
}

} // namespace

TEST_F(FileDialogLists, AFifoAndAFileWhoseOpeningBlocksAreListedWithoutBeingOpened)
{
    struct Case {
        const char *name;
        const char *menuItem;
        // Inside the dialog the item opened: lists the folder as a person
        // makes it do, and says whether the folder's files were listed.
        std::function<testing::AssertionResult(FileDialogLists &, QWidget &)> list;
    };
    // Into a file dialog's name field: the folder's path and "/", which
    // completes; then the dialog opened at the folder.
    const auto typeTheFolder = [](FileDialogLists &t, QWidget &dialog) {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return testing::AssertionFailure() << "no name field";
        name->setFocus();
        QTest::keyClicks(name, t.folder.path() + QStringLiteral("/"));
        const testing::AssertionResult completed = testsupport::WaitUntil(
            "the folder's files listed for the path typed", [&] { return t.ListedByOneOf(dialog); });
        if (!completed)
            return completed;
        static_cast<QFileDialog &>(dialog).setDirectory(t.folder.path());
        return testsupport::WaitUntil("the folder's files listed in the folder opened",
                                      [&] { return t.ListedByOneOf(dialog); });
    };
    const Case cases[] = {
        {"Open", "MenuOpen", typeTheFolder},
        {"Save", "MenuSave", typeTheFolder},
        {"print to the file typed", "MenuPrint",
         [](FileDialogLists &t, QWidget &dialog) {
             ChooseTheFile(static_cast<QPrintDialog &>(dialog));
             auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
             if (!file || !file->isEnabled())
                 return testing::AssertionFailure() << "no file name field to type in";
             file->setFocus();
             file->clear();
             QTest::keyClicks(file, t.folder.path() + QStringLiteral("/h"));
             return testsupport::WaitUntil("the folder's files listed for the path typed",
                                           [&] { return t.ListedByOneOf(dialog); });
         }},
        {"print to a file browsed for", "MenuPrint",
         [](FileDialogLists &t, QWidget &dialog) {
             ChooseTheFile(static_cast<QPrintDialog &>(dialog));
             auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
             auto *browse = dialog.findChild<QToolButton *>(QStringLiteral("fileBrowser"));
             if (!file || !browse)
                 return testing::AssertionFailure() << "no file name field or browse button";
             // The file held typed first: the browser starts at it.
             file->setText(t.held);
             bool browsed = false;
             testing::AssertionResult listed = testing::AssertionFailure() << "no browser came";
             WhenModal<QFileDialog>(
                 [&](QFileDialog &browser) {
                     listed = testsupport::WaitUntil("the folder's files listed in the browser",
                                                     [&] { return t.ListedByOneOf(browser); });
                     browser.reject();
                 },
                 &browsed);
             QMetaObject::invokeMethod(browse, "click", Qt::QueuedConnection);
             QPointer<QWidget> alive(&dialog);
             const testing::AssertionResult back = testsupport::WaitUntil(
                 "the browser come and gone, the print dialog in front again",
                 [&] { return browsed && QApplication::activeModalWidget() == alive.data(); });
             if (!back)
                 return back;
             return listed;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FifoWatch fifoWatch(fifo);
        testsupport::LeaseWatch leaseWatch(held);
        ASSERT_TRUE(leaseWatch.Ok()) << "no lease on " << held.toStdString();
        bool seen = false;
        testing::AssertionResult listed = testing::AssertionFailure() << "no dialog to list in";
        const auto act = [&](QDialog &dialog) {
            listed = c.list(*this, dialog);
            dialog.reject();
        };
        if (QString::fromLatin1(c.menuItem) == QLatin1String("MenuPrint"))
            WhenModal<QPrintDialog>(act, &seen);
        else
            WhenModal<QFileDialog>(act, &seen);
        Item(*form, c.menuItem)->trigger();
        EXPECT_TRUE(seen) << "no dialog came";
        EXPECT_TRUE(listed) << "the folder's files were not listed";
        EXPECT_FALSE(fifoWatch.Stop()) << "the FIFO was opened";
        EXPECT_FALSE(leaseWatch.Stop()) << "the file held was opened";
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        boxes.clear();
    }
}
