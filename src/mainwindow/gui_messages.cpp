/*
 * Hands the platform message layer a callback that turns each request into a modal QMessageBox.
 * The callback maps the caption, text, icon, buttons and default button one to one, then maps the
 * button that was pressed back to a MsgResult.
 */
#include "mainwindow/gui_messages.h"

#include "platform/messages.h"

#include <QMessageBox>

void InstallGuiMessageHandler()
{
    platform::SetMessageHandler([](const platform::MessageRequest &req) {
        // The box has no parent, and exec runs it modally in its own event loop.
        QMessageBox box;
        box.setWindowTitle(req.caption);
        // Texts name files and folders, which may look like markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(req.text);
        switch (req.icon) {
        case platform::MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case platform::MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case platform::MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case platform::MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        // A request without an icon leaves the box without one.
        case platform::MsgIcon::None: break;
        }
        switch (req.buttons) {
        case platform::MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case platform::MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case platform::MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case platform::MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // Without a requested default, Qt chooses the default button itself.
        if (req.defaultButton) {
            switch (*req.defaultButton) {
            case platform::MsgResult::Ok: box.setDefaultButton(QMessageBox::Ok); break;
            case platform::MsgResult::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
            case platform::MsgResult::Yes: box.setDefaultButton(QMessageBox::Yes); break;
            case platform::MsgResult::No: box.setDefaultButton(QMessageBox::No); break;
            }
        }
        switch (box.exec()) {
        case QMessageBox::Cancel: return platform::MsgResult::Cancel;
        case QMessageBox::Yes: return platform::MsgResult::Yes;
        case QMessageBox::No: return platform::MsgResult::No;
        // Any other result, Ok included, is reported as Ok.
        default: return platform::MsgResult::Ok;
        }
    });
}
