// A file chosen in one of Qt's file dialogs as a person chooses it: the path
// typed into the name field, then OK.
//
// QFileDialog::selectFile leaves the name field as it was while that field
// has the focus, and whether it has it when a test's answer comes depends on
// how soon the dialog was made active: on a busy machine it often was, and
// OK then took the field's old text (the folder, for an empty one) and kept
// the dialog open. The name is typed in here whatever has the focus; a
// dialog that is still open after OK is closed and the choice fails, so no
// test waits on it.
#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

inline testing::AssertionResult ChooseInFileDialog(QFileDialog &dialog, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool mustExist =
        dialog.acceptMode() == QFileDialog::AcceptOpen && dialog.fileMode() != QFileDialog::AnyFile;
    if (mustExist && !QFileInfo::exists(absolute)) {
        // OK would open a box of Qt's own and wait for it.
        dialog.reject();
        return testing::AssertionFailure() << "no file " << absolute.toStdString() << " to open";
    }
    dialog.selectFile(absolute);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (name)
        name->setText(absolute);
    static_cast<QDialog &>(dialog).accept();
    if (dialog.isVisible()) {
        dialog.reject();
        return testing::AssertionFailure() << "the file dialog did not take " << absolute.toStdString();
    }
    if (dialog.selectedFiles() != QStringList{absolute}) {
        return testing::AssertionFailure() << "the file dialog took "
                                           << dialog.selectedFiles().join(QLatin1Char('|')).toStdString()
                                           << " for " << absolute.toStdString();
    }
    return testing::AssertionSuccess();
}

} // namespace testsupport
