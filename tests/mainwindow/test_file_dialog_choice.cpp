// The window tests answer the program's file dialogs by choosing a path as
// a person would; the choice is taken however soon the dialog became active
// (on a busy machine its name field often has the focus before the answer
// comes), and a choice the dialog does not take fails instead of leaving the
// dialog open for ever.
#include "support/file_dialog_choice.h"
#include "support/lib/wait_until.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileDialogChoice, ThePathIsTakenWhetherOrNotTheNameFieldHasTheFocus)
{
    QTemporaryDir start, other;
    ASSERT_TRUE(start.isValid());
    ASSERT_TRUE(other.isValid());
    const QString existing = other.filePath(QStringLiteral("there.vrt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case {
        const char *name;
        QFileDialog::AcceptMode mode;
        QString path;
        bool focused;
        bool taken;
    };
    const Case cases[] = {
        {"open, name field without the focus", QFileDialog::AcceptOpen, existing, false, true},
        {"open, name field with the focus", QFileDialog::AcceptOpen, existing, true, true},
        {"save, name field without the focus", QFileDialog::AcceptSave, other.filePath("new.vrt"), false, true},
        {"save, name field with the focus", QFileDialog::AcceptSave, other.filePath("new.vrt"), true, true},
        {"open of a file that is not there", QFileDialog::AcceptOpen, other.filePath("gone.vrt"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFileDialog dialog(nullptr, QString(), start.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(c.mode);
        dialog.setFileMode(c.mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.show();
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        if (c.focused) {
            dialog.activateWindow();
            name->setFocus();
            ASSERT_TRUE(testsupport::WaitUntil("the name field with the focus", [name] { return name->hasFocus(); }));
        }
        const testing::AssertionResult chosen = testsupport::ChooseInFileDialog(dialog, c.path);
        EXPECT_EQ(bool(chosen), c.taken) << chosen.message();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.taken ? QDialog::Accepted : QDialog::Rejected);
        if (c.taken) {
            EXPECT_EQ(dialog.selectedFiles().join(QLatin1Char('|')).toStdString(), c.path.toStdString());
        }
    }
}
