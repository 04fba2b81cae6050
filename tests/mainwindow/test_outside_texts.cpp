// Texts from outside the program (a unit's name, a file's name, a monitor
// set's texts, a reason that quotes a path) are shown as the characters they
// hold wherever they are shown: no label of the program's forms, and no tool
// tip that passes such a text on, takes one as markup.
#include "extmonitor/monitor_window.h"
#include "mainwindow/app.h"
#include "mainwindow/hlav.h"
#include "mainwindow/status_bar.h"
#include "platform/gui/plain_texts.h"
#include "platform/messages.h"
#include "support/lib/test_data_home.h"
#include "texts/lngstr.h"
#include "support/lib/wait_until.h"
#include "window_parts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Markup that, taken as rich text, makes a label 4000 pixels wide.
const QString kTagged = QStringLiteral("<img width=4000 height=4000>");

class OutsideTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dir.Enter();
        LanguageIndex = LangEnglish;
        previous = platform::SetMessageHandler([](const platform::MessageRequest &) { return platform::MsgResult::Ok; });
    }
    void TearDown() override
    {
        DestroyForms(forms);
        platform::SetMessageHandler(previous);
        dir.Leave();
    }

    testsupport::TestDataHome dir;
    AppForms forms;
    platform::MessageHandler previous;
};

// Every label of the five forms (the main window with its pages, live
// panel and status bar, the About box, the external monitor, the picker and
// the indicator dialog), fed a tagged text, shows those characters at the
// size plain text takes.
TEST_F(OutsideTexts, EveryLabelOfTheFormsShowsATaggedTextAsItsCharacters)
{
    forms = CreateForms();
    MainLoopTimer(*forms.FormHlav)->stop();
    forms.FormHlav->show();
    int labels = 0;
    for (QWidget *form : forms.Order()) {
        for (QLabel *label : form->findChildren<QLabel *>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            ++labels;
            label->setText(kTagged);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_LT(label->sizeHint().width(), 1000);
            EXPECT_LT(label->sizeHint().height(), 200);
        }
    }
    EXPECT_GT(labels, 100);
}

// The hint panel's tool tip holds the whole hint: as its characters.
TEST_F(OutsideTexts, AToolTipThatPassesATextOnShowsItsCharacters)
{
    TStatusBar1 bar;
    bar.resize(400, 20);
    const QString hint = kTagged + QStringLiteral("  /tmp/<b>x</b> & y\n") + QString(300, QLatin1Char('w'));
    bar.OnHint(hint);
    const QString tip = bar.PanelLabel(TStatusBar1::PanelHint)->toolTip();
    ASSERT_FALSE(tip.isEmpty());
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText(), hint);

    // A text without markup stays as it is (the hints of the program's own
    // controls keep their short and long parts).
    EXPECT_EQ(platform::ToolTipAsIs(QStringLiteral("Open|Open a file")), QStringLiteral("Open|Open a file"));
}

// The boxes of Qt's own dialogs (the Open dialog's "File not found", the
// print dialog's question before it replaces its file) quote the name that
// was typed: as its characters too, at the size plain text takes.
TEST_F(OutsideTexts, ABoxOfQtsOwnDialogsShowsATypedNameAsItsCharacters)
{
    platform::ShowMessageBoxesAsPlainText();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
    QTimer::singleShot(0, [&] {
        testsupport::WaitUntil("the box shown", [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); });
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        icon = box->icon();
        format = box->textFormat();
        size = box->size();
        box->done(QMessageBox::No);
    });
    // As Qt's dialogs ask.
    QMessageBox::question(nullptr, QStringLiteral("Print"),
                          QStringLiteral("/tmp/%1.pdf already exists.\nDo you want to overwrite it?").arg(kTagged),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_LT(size.width(), 1000);
    EXPECT_LT(size.height(), 300);
}

} // namespace
