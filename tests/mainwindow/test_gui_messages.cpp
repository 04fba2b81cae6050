// The message boxes the program shows: Enter gives the answer the question
// names as its default.
#include "mainwindow/gui_messages.h"
#include "platform/messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

TEST(GuiMessages, EnterGivesTheDefaultAnswer)
{
    struct Case {
        platform::MsgButtons buttons;
        std::optional<platform::MsgResult> defaultButton;
        platform::MsgResult enter;
    };
    const Case cases[] = {
        {platform::MsgButtons::OkCancel, platform::MsgResult::Cancel, platform::MsgResult::Cancel},
        {platform::MsgButtons::OkCancel, std::nullopt, platform::MsgResult::Ok},
        {platform::MsgButtons::YesNoCancel, platform::MsgResult::No, platform::MsgResult::No},
        {platform::MsgButtons::YesNoCancel, std::nullopt, platform::MsgResult::Yes},
    };
    auto previous = platform::SetMessageHandler(nullptr);
    InstallGuiMessageHandler();
    for (const Case &c : cases) {
        bool pressed = false;
        QTimer::singleShot(0, [&pressed] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                QTest::keyClick(box, Qt::Key_Return);
                pressed = true;
            }
        });
        const platform::MsgResult answer = platform::ShowMessage(
            QStringLiteral("Sure?"), QStringLiteral("Warning"), platform::MsgIcon::Warning, c.buttons,
            c.defaultButton);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(answer, c.enter);
    }
    platform::SetMessageHandler(previous);
}

// A box names files and folders, whose names may look like markup: the text
// is shown as it stands, never taken for rich text.
TEST(GuiMessages, ATextIsShownAsItStandsEvenWhereItLooksLikeMarkup)
{
    auto previous = platform::SetMessageHandler(nullptr);
    InstallGuiMessageHandler();
    const QString text = QStringLiteral("Cannot open /home/u/<b>bold</b> &amp; <i>x</i>.vrt: the file is empty");
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // What the box's label draws: rich text would drop the tags.
            for (auto *label : box->findChildren<QLabel *>())
                if (label->objectName() == QLatin1String("qt_msgbox_label"))
                    shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    platform::ShowMessage(text, QStringLiteral("Error"), platform::MsgIcon::Error, platform::MsgButtons::Ok);
    EXPECT_EQ(shown, text);
    platform::SetMessageHandler(previous);
}
